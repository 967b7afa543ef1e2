#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

#include "forms/roomsearch/CampTiles.h"
#include "records/HousekeepingDSClasses.h"

// The camp chart's rows and days: column 0 is the bed name ("colRoom"), then one column per day
// of the period. When the beds span more than one block, each block's beds follow a heading row
// that closes and opens them; a heading has no stays and is not selectable. A day cell reads "name
// (status)" (as exports show it) and gives its stay typed through the roles below (invalid on a
// free day), so a view never reads a stay back out of the text; the cells come from the tiles near
// the view. A day's header holds the date over the weekday (today's in bold), the date itself and
// the night's free beds.
class TCampChartModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int ReservationIDRole = Qt::UserRole + 2;
  static constexpr int GuestNameRole = Qt::UserRole + 3;
  static constexpr int ReservationStatusRole = Qt::UserRole + 4;  // the status number
  static constexpr int DayRole = Qt::UserRole + 10;               // header: the QDate of the column
  static constexpr int FreeBedsRole = Qt::UserRole + 11;          // header: invalid until counted
  static constexpr int LoadedRole = Qt::UserRole + 12;  // cell: false while its tile is unread
  static constexpr int BlockRole = Qt::UserRole + 13;   // heading row: "Block A: 120 beds"
  static constexpr int OutOfServiceRole = Qt::UserRole + 14;  // cell: the reason, when out of it
  static constexpr int BedStateRole = Qt::UserRole + 15;  // bed header: its state, when not ready

  explicit TCampChartModel(QObject* AParent = nullptr);
  // True when every part of the chart asked for has been read, none outdated by a save.
  bool ReadingDone() const { return FTiles.Idle(); }
  // Whether a day cell shows what the database held at the last read (true on a heading).
  bool DayRead(int ARow, int AColumn) const {
    return IsHeading(ARow) || FTiles.Fresh(BedIndex(ARow), AColumn - 1);
  }

 signals:
  // A part of the chart could not be read; said once until a read succeeds again.
  void ReadFailed(const QString& AFailure);

 public:
  // A new chart: these beds over ADays days from AFirstDay, nothing of the last one kept.
  void SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay, int ADays);
  // Reads the days again, keeping the rows, the focus and the view: after a stay was saved.
  void ReloadDays();
  // The beds not ready for a lodger as of ADay, by bed ID (as BedsNotReady gives them): each is
  // marked in the bed column and its tooltip says since when. Read where the chart reads its beds
  // and after its own saves, never in a paint.
  void SetBedStates(QHash<QString, TBedState> AStates, TDateTime ADay);
  TCampTiles& Tiles() const { return FTiles; }
  QDate DayOfColumn(int AColumn) const { return FTiles.FirstDay().addDays(AColumn - 1); }
  // The column of a day number, outside 1..DayCount() when the day is outside the period.
  int ColumnOfDay(int ADay) const;
  // Null on a heading row.
  const TRoomSearch* Bed(int ARow) const;
  // The bed's place in Tiles().Beds(), -1 on a heading row.
  int BedIndex(int ARow) const { return FRowBed.value(ARow, -1); }
  bool IsHeading(int ARow) const { return ARow >= 0 && ARow < FRowBed.size() && FRowBed[ARow] < 0; }
  // The row of a bed, its block opened when it was closed; -1 when the chart lacks the bed.
  int RowOfBed(const QString& ABedID);
  // Closes an open block or opens a closed one, by its heading row.
  void ToggleBlock(int AHeadingRow);
  bool BlockClosed(int AHeadingRow) const;
  void SetAllBlocksClosed(bool AClosed);
  bool HasBlocks() const { return FBlocks.size() > 1; }
  // The stay under a day cell; none on a free day or the bed column.
  std::optional<TSearchCell> Stay(int ARow, int AColumn) const;
  // The day captions as an export writes them: on one line.
  QString DayCaption(int AColumn, bool AOneLine) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation,
                      int ARole = Qt::DisplayRole) const override;
  bool setHeaderData(int ASection, Qt::Orientation AOrientation, const QVariant& AValue,
                     int ARole = Qt::EditRole) override;

 private:
  // A run of consecutive beds of one block.
  struct TBlock {
    QString Name;
    int FirstBed;
    int Beds;
  };
  void BuildRows();
  const TBlock& BlockOfHeading(int ARow) const { return FBlocks[-1 - FRowBed[ARow]]; }
  QString HeadingText(int ARow) const;
  // "\nfrom ... to ... (departure), 5 nights": the whole stay, for a day's tooltip.
  QString StayDatesLine(const QModelIndex& AIndex, const TSearchCell& AStay) const;

  mutable TCampTiles FTiles{*this};
  QList<TBlock> FBlocks;
  // The bed's place in FTiles.Beds() for a bed row, -1 - the block's for a heading row.
  QList<int> FRowBed;
  QHash<QString, TBedState> FBedStates;
  TDateTime FBedStatesDay = 0;
  QSet<QString> FClosedBlocks;  // kept through refreshes and period changes
  QString FBedCaption = QStringLiteral("Camp/Bed");
  QString FHeadingCaption;
  QString FOutOfServiceCaption;
  QStringList FWeekdays;  // Mon ... Sun, in the caption language
};
