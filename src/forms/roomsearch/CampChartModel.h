#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QStringList>
#include <optional>

#include "forms/roomsearch/CampTiles.h"

// The camp chart's rows and days: column 0 is the bed name ("colRoom"), then one column per day
// of the period. A day cell reads "name (status)" (as exports show it) and gives its stay typed
// through the roles below (invalid on a free day), so a view never reads a stay back out of the
// text; the cells come from the tiles near the view. A day's header holds the
// date over the weekday (today's in bold), the date itself and the night's free beds.
class TCampChartModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int ReservationIDRole = Qt::UserRole + 2;
  static constexpr int GuestNameRole = Qt::UserRole + 3;
  static constexpr int ReservationStatusRole = Qt::UserRole + 4;  // the status number
  static constexpr int DayRole = Qt::UserRole + 10;               // header: the QDate of the column
  static constexpr int FreeBedsRole = Qt::UserRole + 11;          // header: invalid until counted
  static constexpr int LoadedRole = Qt::UserRole + 12;  // cell: false while its tile is unread

  explicit TCampChartModel(QObject* AParent = nullptr);

  // A new chart: these beds over ADays days from AFirstDay, nothing of the last one kept.
  void SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay, int ADays);
  TCampTiles& Tiles() const { return FTiles; }
  QDate DayOfColumn(int AColumn) const { return FTiles.FirstDay().addDays(AColumn - 1); }
  const TRoomSearch* Bed(int ARow) const;
  // The stay under a day cell; none on a free day or the bed column.
  std::optional<TSearchCell> Stay(int ARow, int AColumn) const;
  // The day captions as an export writes them: on one line.
  QString DayCaption(int AColumn, bool AOneLine) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation,
                      int ARole = Qt::DisplayRole) const override;
  bool setHeaderData(int ASection, Qt::Orientation AOrientation, const QVariant& AValue,
                     int ARole = Qt::EditRole) override;

 private:
  mutable TCampTiles FTiles;
  QString FBedCaption = QStringLiteral("Camp/Bed");
  QStringList FWeekdays;  // Mon ... Sun, in the caption language
};
