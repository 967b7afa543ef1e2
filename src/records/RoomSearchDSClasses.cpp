#include "records/RoomSearchDSClasses.h"

#include "records/ReservationDSClasses.h"

namespace {

TColumn<TRoomSearch> BedColumn() {
  return {QStringLiteral("colRoom"), QStringLiteral("Camp/Bed"),
          [](const TRoomSearch& r) { return QVariant(r.Bed); }};
}

}  // namespace

int SearchCellStatus(const TSearchCell& ACell) {
  const int status = ACell.ReservationStatus;
  return status >= rsConfirmed && status <= rsCancel ? status : rsNew;
}

QString SearchCellText(const TSearchCell& ACell) {
  if (ACell.GuestName.isEmpty()) return {};
  return ACell.GuestName + u'\r' + ReservationStatusText(SearchCellStatus(ACell));
}

TRoomSearchDataSource::TRoomSearchDataSource(TRoomSearchList* ARecords, QObject* AParent)
    : TRecordModel<TRoomSearch>(ARecords, {BedColumn()}, AParent) {}

void TRoomSearchDataSource::SetDayCount(int ADays) {
  std::vector<TColumn<TRoomSearch>> columns{BedColumn()};
  for (int day = 0; day < ADays; ++day)
    columns.push_back({QStringLiteral("colDay%1").arg(day + 1), QString::number(day + 1),
                       [day](const TRoomSearch& r) {
                         return day < r.Cells.Count()
                                    ? QVariant(SearchCellText(*r.Cells.Items(day)))
                                    : QVariant();
                       }});
  SetColumns(std::move(columns));
}

QVariant TRoomSearchDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole != ReservationIDRole && ARole != GuestNameRole && ARole != ReservationStatusRole)
    return TRecordModel<TRoomSearch>::data(AIndex, ARole);
  if (!AIndex.isValid() || AIndex.column() < 1 || AIndex.row() >= rowCount()) return {};
  const TSearchCellList& cells = Record(AIndex.row()).Cells;
  const int day = AIndex.column() - 1;
  if (day >= cells.Count()) return {};
  const TSearchCell& cell = *cells.Items(day);
  if (cell.ReservationID.isEmpty()) return {};
  switch (ARole) {
    case ReservationIDRole:
      return cell.ReservationID;
    case GuestNameRole:
      return cell.GuestName;
    default:
      return SearchCellStatus(cell);
  }
}
