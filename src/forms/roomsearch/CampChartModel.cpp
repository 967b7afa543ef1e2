/*
 * Lays the bed-by-day matrix held in FTiles out as table rows and columns, with heading rows
 * between the beds of different blocks. FRowBed ties the two together: a value of 0 or more is a
 * place in the tiles' bed list, a negative one stands for a block. Day columns run one ahead of
 * the tiles' day numbers, because column 0 is the bed name. The view pulls through data() and
 * headerData(), which answer with what the tiles hold at that moment; what is read later comes
 * back through the callbacks set in the constructor and goes out as change signals, so the view
 * asks again.
 */
#include "forms/roomsearch/CampChartModel.h"

#include <QFont>
#include <QLocale>

#include "common/Counted.h"
#include "common/DateUtils.h"
#include "forms/common/FormUtils.h"

TCampChartModel::TCampChartModel(QObject* AParent)
    : QAbstractTableModel(AParent),
      FHeadingCaption(Caption(QStringLiteral("RoomSearchSectionForm"),
                              QStringLiteral("BlockHeading"), QStringLiteral("Block %1: %2"))),
      FOutOfServiceCaption(Caption(QStringLiteral("RoomSearchSectionForm"),
                                   QStringLiteral("OutOfServiceTip"),
                                   QStringLiteral("Out of service: %1"))) {
  for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
    FWeekdays += Caption(QStringLiteral("Common"), QLatin1String(day), QLatin1String(day));
  // The tiles count days from 0, so days 16 to 31 are columns 17 to 32. The callback does not say
  // which beds arrived, so the whole height of those columns is announced. With no rows the bottom
  // index would be row -1, hence the check.
  FTiles.OnTileRead = [this](int AFirstDay, int ADays) {
    if (rowCount() > 0 && ADays > 0)
      emit dataChanged(index(0, AFirstDay + 1), index(rowCount() - 1, AFirstDay + ADays));
  };
  FTiles.OnFreeBedsRead = [this](int AFirstDay, int ADays) {
    emit headerDataChanged(Qt::Horizontal, AFirstDay + 1, AFirstDay + ADays);
  };
  FTiles.OnReadFailed = [this](const QString& AFailure) { emit ReadFailed(AFailure); };
}

void TCampChartModel::SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay,
                                int ADays) {
  beginResetModel();
  // The rows are built from the tiles' bed list, so the tiles change first. Both steps stay inside
  // the reset, or a view could ask for a row whose bed is already gone.
  FTiles.SetPeriod(std::move(ABeds), AFirstDay, ADays);
  BuildRows();
  endResetModel();
}

void TCampChartModel::ReloadDays() {
  FTiles.DropDays();
  // With no rows or no day columns the indexes below would not exist. The signals make the view
  // ask for the days again.
  if (rowCount() == 0 || columnCount() < 2) return;
  emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 1, columnCount() - 1);
}

// The day is kept beside the states because the tooltip's text is worded from both.
void TCampChartModel::SetBedStates(QHash<QString, TBedState> AStates, TDateTime ADay) {
  FBedStates = std::move(AStates);
  FBedStatesDay = ADay;
  if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void TCampChartModel::BuildRows() {
  FBlocks.clear();
  FRowBed.clear();
  const TRoomSearchList& beds = FTiles.Beds();
  for (int bed = 0; bed < FTiles.BedCount(); ++bed) {
    const QString& block = beds.Items(bed)->BlockNo;
    // A block is a run of neighbouring beds, so the list has to come grouped by block: A, A, B
    // gives A with FirstBed 0 and 2 beds, then B with FirstBed 2 and 1 bed. A block gets its first
    // bed on the spot, so none is empty.
    if (FBlocks.isEmpty() || FBlocks.last().Name != block) FBlocks.append({block, bed, 0});
    ++FBlocks.last().Beds;
  }
  // With a single block there is no heading to open it by, so its entry in FClosedBlocks is
  // ignored and its beds show.
  const bool headings = HasBlocks();
  FRowBed.reserve(FTiles.BedCount() + (headings ? FBlocks.size() : 0));
  for (int block = 0; block < FBlocks.size(); ++block) {
    const TBlock& each = FBlocks[block];
    if (headings) {
      // Block 0 is stored as -1 and block 1 as -2, which keeps headings apart from bed 0. Two beds
      // in A and one in B give -1, 0, 1, -2, 2; with A closed, -1, -2, 2.
      FRowBed += -1 - block;
      if (FClosedBlocks.contains(each.Name)) continue;
    }
    for (int bed = each.FirstBed; bed < each.FirstBed + each.Beds; ++bed) FRowBed += bed;
  }
}

int TCampChartModel::ColumnOfDay(int ADay) const {
  // ADay is an absolute day number. The period's first day gives 1, the day before it 0; nothing
  // is clamped, so callers must do that.
  return ADay - DateTimeDays(DateToDateTime(FTiles.FirstDay())) + 1;
}

const TRoomSearch* TCampChartModel::Bed(int ARow) const {
  const int bed = BedIndex(ARow);
  return bed >= 0 ? FTiles.Beds().Items(bed) : nullptr;
}

int TCampChartModel::RowOfBed(const QString& ABedID) {
  for (int row = 0; row < FRowBed.size(); ++row) {
    if (IsHeading(row)) {
      const TBlock& block = BlockOfHeading(row);
      // An open block's beds have rows of their own further down, so only a closed one is searched
      // here.
      if (!BlockClosed(row)) continue;
      for (int bed = block.FirstBed; bed < block.FirstBed + block.Beds; ++bed)
        if (FTiles.Beds().Items(bed)->BedID == ABedID) {
          ToggleBlock(row);
          // Opening inserts rows below the heading and leaves the heading where it was. With the
          // heading in row 5 and FirstBed 40, bed 42 is in row 8.
          return row + 1 + bed - block.FirstBed;
        }
    } else if (Bed(row)->BedID == ABedID)
      return row;
  }
  return -1;
}

bool TCampChartModel::BlockClosed(int AHeadingRow) const {
  return IsHeading(AHeadingRow) && FClosedBlocks.contains(BlockOfHeading(AHeadingRow).Name);
}

void TCampChartModel::ToggleBlock(int AHeadingRow) {
  if (!IsHeading(AHeadingRow)) return;
  const TBlock block = BlockOfHeading(AHeadingRow);
  const int first = AHeadingRow + 1;
  // remove() tells whether the block was closed and reopens it in one step. FRowBed must change
  // between the begin and end calls, as views shift their indexes by the range announced.
  if (FClosedBlocks.remove(block.Name)) {
    beginInsertRows({}, first, first + block.Beds - 1);
    // Room is made with zeros and then filled: for FirstBed 2 and 3 beds under heading row 4, rows
    // 5 to 7 get 2, 3, 4.
    FRowBed.insert(first, block.Beds, 0);
    for (int bed = 0; bed < block.Beds; ++bed) FRowBed[first + bed] = block.FirstBed + bed;
    endInsertRows();
  } else {
    FClosedBlocks.insert(block.Name);
    beginRemoveRows({}, first, first + block.Beds - 1);
    FRowBed.remove(first, block.Beds);
    endRemoveRows();
  }
  // The row signals cover only the beds, so the heading is announced separately to have its arrow
  // redrawn.
  emit headerDataChanged(Qt::Vertical, AHeadingRow, AHeadingRow);
  emit dataChanged(index(AHeadingRow, 0), index(AHeadingRow, columnCount() - 1));
}

void TCampChartModel::SetAllBlocksClosed(bool AClosed) {
  beginResetModel();
  FClosedBlocks.clear();
  if (AClosed)
    for (const TBlock& block : FBlocks) FClosedBlocks.insert(block.Name);
  BuildRows();
  endResetModel();
}

QString TCampChartModel::HeadingText(int ARow) const {
  const TBlock& block = BlockOfHeading(ARow);
  return FHeadingCaption.arg(block.Name, Counted(block.Beds, QStringLiteral("bed")));
}

std::optional<TSearchCell> TCampChartModel::Stay(int ARow, int AColumn) const {
  // Nothing comes back for a day not read yet, too, so an empty answer alone does not prove the
  // bed free.
  const TSearchCell* cell = FTiles.Cell(BedIndex(ARow), AColumn - 1);
  if (!cell || cell->ReservationID.isEmpty()) return std::nullopt;
  return *cell;
}

int TCampChartModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : int(FRowBed.size());
}

Qt::ItemFlags TCampChartModel::flags(const QModelIndex& AIndex) const {
  // The keyboard reaches a heading (Enter opens or closes it); a selection never holds one.
  return IsHeading(AIndex.row()) ? Qt::ItemIsEnabled : QAbstractTableModel::flags(AIndex);
}

int TCampChartModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : 1 + FTiles.DayCount();
}

QVariant TCampChartModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid()) return {};
  if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  // Headings must be answered before the code below, which uses Bed() without a null check. They
  // count as loaded, as there is nothing to read for them.
  if (IsHeading(AIndex.row())) {
    if (ARole == BlockRole || ARole == Qt::ToolTipRole) return HeadingText(AIndex.row());
    if (ARole == Qt::DisplayRole && AIndex.column() == 0) return BlockOfHeading(AIndex.row()).Name;
    return ARole == LoadedRole ? QVariant(true) : QVariant();
  }
  if (AIndex.column() == 0)
    return ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole ? Bed(AIndex.row())->Bed
                                                                : QVariant();
  const int bed = BedIndex(AIndex.row());
  if (ARole == LoadedRole) return FTiles.Loaded(bed, AIndex.column() - 1);
  if (ARole == OutOfServiceRole) {
    const QString* reason = FTiles.OutOfService(bed, AIndex.column() - 1);
    return reason ? QVariant(*reason) : QVariant();
  }
  if (ARole == Qt::ToolTipRole) {
    // Each day tells its bed and date, so a cell far from both headers still reads alone.
    const std::optional<TSearchCell> stay = Stay(AIndex.row(), AIndex.column());
    const QString* reason = FTiles.OutOfService(bed, AIndex.column() - 1);
    return Bed(AIndex.row())->Bed + QStringLiteral(", ") + DayCaption(AIndex.column(), true) +
           (stay ? QStringLiteral(": ") + SearchCellText(*stay) + StayDatesLine(AIndex, *stay)
                 : QString()) +
           (reason ? QStringLiteral("\n") + FOutOfServiceCaption.arg(*reason) : QString());
  }
  // Other roles leave here, before Stay() looks up a cell and may have its tile asked for.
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

QString TCampChartModel::StayDatesLine(const QModelIndex& AIndex, const TSearchCell& AStay) const {
  const auto dates =
      FTiles.StayDates(BedIndex(AIndex.row()), AIndex.column() - 1, AStay.ReservationID);
  if (!dates) return {};
  const auto [arrival, departure] = *dates;
  // The departure day is not a night, so day 10 to day 15 makes 5 nights.
  return u'\n' + StayDatesText(arrival, departure) + QStringLiteral(", ") +
         Counted(departure - arrival, QStringLiteral("night"));
}

QString TCampChartModel::DayCaption(int AColumn, bool AOneLine) const {
  const QDate day = DayOfColumn(AColumn);
  // dayOfWeek() runs from 1 for Monday to 7, the list from 0.
  return QLocale().toString(day, QLocale::ShortFormat) + (AOneLine ? u' ' : u'\n') +
         FWeekdays.value(day.dayOfWeek() - 1);
}

QVariant TCampChartModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (AOrientation == Qt::Vertical) {
    if (IsHeading(ASection)) {
      switch (ARole) {
        case Qt::DisplayRole:
          return (BlockClosed(ASection) ? QStringLiteral("\u25B8 ") : QStringLiteral("\u25BE ")) +
                 BlockOfHeading(ASection).Name;
        case Qt::ToolTipRole:
          return HeadingText(ASection);
        case Qt::FontRole: {
          QFont font = DefaultFont();
          font.setBold(true);
          return font;
        }
        default:
          return {};
      }
    }
    const TRoomSearch* bed = Bed(ASection);
    if (!bed) return {};
    // Only beds that are not ready have an entry, so a missing one means no mark and no second
    // tooltip line.
    const auto state = FBedStates.constFind(bed->BedID);
    switch (ARole) {
      case Qt::DisplayRole:
        return bed->Bed;
      case Qt::ToolTipRole:
        return state == FBedStates.cend() ? bed->Bed
                                          : bed->Bed + u'\n' + BedStateText(*state, FBedStatesDay);
      case BedStateRole:
        return state == FBedStates.cend() ? QVariant() : QVariant(state->State);
      default:
        return {};
    }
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
      // 0 is a real count, a full night, and must stay distinct from -1, not read yet.
      return free < 0 ? QVariant() : QVariant(free);
    }
    default:
      return {};
  }
}

// Only the bed column's caption can be set; the day captions are worked out from the period.
bool TCampChartModel::setHeaderData(int ASection, Qt::Orientation AOrientation,
                                    const QVariant& AValue, int ARole) {
  if (ASection != 0 || AOrientation != Qt::Horizontal || ARole != Qt::EditRole) return false;
  FBedCaption = AValue.toString();
  emit headerDataChanged(AOrientation, 0, 0);
  return true;
}
