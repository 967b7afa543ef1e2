#include "records/RoomSearchDSClasses.h"

#include "records/ReservationDSClasses.h"

namespace {

TColumn<TRoomSearch> BedColumn() {
  return {QStringLiteral("colRoom"), QStringLiteral("Camp/Bed"),
          [](const TRoomSearch& r) { return QVariant(r.Bed); }};
}

}  // namespace

QString SearchCellText(const TSearchCell& ACell) {
  if (ACell.GuestName.isEmpty()) return {};
  // Any code the status list does not know reads as New here.
  const int status = ACell.ReservationStatus;
  return ACell.GuestName + u'\r' +
         ReservationStatusText(status >= rsConfirmed && status <= rsCancel ? status : rsNew);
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
