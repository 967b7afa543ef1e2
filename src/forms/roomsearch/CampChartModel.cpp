#include "forms/roomsearch/CampChartModel.h"

#include <QFont>
#include <QLocale>

#include "forms/common/FormUtils.h"

TCampChartModel::TCampChartModel(QObject* AParent) : QAbstractTableModel(AParent) {
  for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
    FWeekdays += Caption(QStringLiteral("Common"), QLatin1String(day), QLatin1String(day));
}

void TCampChartModel::SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay,
                                int ADays) {
  beginResetModel();
  FTiles.SetPeriod(std::move(ABeds), AFirstDay, ADays);
  endResetModel();
}

const TRoomSearch* TCampChartModel::Bed(int ARow) const {
  return ARow >= 0 && ARow < FTiles.BedCount() ? FTiles.Beds().Items(ARow) : nullptr;
}

std::optional<TSearchCell> TCampChartModel::Stay(int ARow, int AColumn) const {
  const TSearchCell* cell = FTiles.Cell(ARow, AColumn - 1);
  if (!cell || cell->ReservationID.isEmpty()) return std::nullopt;
  return *cell;
}

int TCampChartModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : FTiles.BedCount();
}

int TCampChartModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : 1 + FTiles.DayCount();
}

QVariant TCampChartModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid()) return {};
  if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (AIndex.column() == 0)
    return ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole ? Bed(AIndex.row())->Bed
                                                                : QVariant();
  if (ARole == LoadedRole) return FTiles.Loaded(AIndex.row(), AIndex.column() - 1);
  if (ARole == Qt::ToolTipRole) {
    // Each day tells its bed and date, so a cell far from both headers still reads alone.
    const std::optional<TSearchCell> stay = Stay(AIndex.row(), AIndex.column());
    return Bed(AIndex.row())->Bed + QStringLiteral(", ") + DayCaption(AIndex.column(), true) +
           (stay ? QStringLiteral(": ") + SearchCellText(*stay) : QString());
  }
  if (ARole != Qt::DisplayRole && ARole != ReservationIDRole && ARole != GuestNameRole &&
      ARole != ReservationStatusRole)
    return {};
  const std::optional<TSearchCell> stay = Stay(AIndex.row(), AIndex.column());
  if (!stay) return {};
  switch (ARole) {
    case Qt::DisplayRole:
      return SearchCellText(*stay);
    case ReservationIDRole:
      return stay->ReservationID;
    case GuestNameRole:
      return stay->GuestName;
    default:
      return SearchCellStatus(*stay);
  }
}

QString TCampChartModel::DayCaption(int AColumn, bool AOneLine) const {
  const QDate day = DayOfColumn(AColumn);
  return QLocale().toString(day, QLocale::ShortFormat) + (AOneLine ? u' ' : u'\n') +
         FWeekdays.value(day.dayOfWeek() - 1);
}

QVariant TCampChartModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (AOrientation == Qt::Vertical) {
    const TRoomSearch* bed = Bed(ASection);
    return bed && (ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole) ? QVariant(bed->Bed)
                                                                         : QVariant();
  }
  if (ASection == 0) return ARole == Qt::DisplayRole ? QVariant(FBedCaption) : QVariant();
  const QDate day = DayOfColumn(ASection);
  switch (ARole) {
    case Qt::DisplayRole:
      return DayCaption(ASection, false);
    case Qt::FontRole:
      if (day == QDate::currentDate()) {
        QFont font = DefaultFont();
        font.setBold(true);
        return font;
      }
      return {};
    case DayRole:
      return day;
    case FreeBedsRole: {
      const int free = FTiles.FreeBeds(ASection - 1);
      return free < 0 ? QVariant() : QVariant(free);
    }
    default:
      return {};
  }
}

bool TCampChartModel::setHeaderData(int ASection, Qt::Orientation AOrientation,
                                    const QVariant& AValue, int ARole) {
  if (ASection != 0 || AOrientation != Qt::Horizontal || ARole != Qt::EditRole) return false;
  FBedCaption = AValue.toString();
  emit headerDataChanged(AOrientation, 0, 0);
  return true;
}
