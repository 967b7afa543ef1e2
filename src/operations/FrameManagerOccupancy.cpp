#include <QHash>

#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"

void TFrameManager::RefreshOccupancyDays(TOccupancyDayList& AList, int AFirstDay, int ALastDay) {
  TOccupancyDayList::TUpdate bracket(AList);
  AList.Clear();
  if (ALastDay < AFirstDay) return;
  OpenMainQuery(QStringLiteral("Select ID, RoomID From Bed Where IsDelete = 0 "));
  QHash<QString, int> bedsOfRoom;
  QSet<QString> liveBeds;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    liveBeds.insert(FMainQuery.StringAt(0));
    ++bedsOfRoom[FMainQuery.StringAt(1)];
  }
  std::vector<TOccupancyDay*> days;
  for (int day = AFirstDay; day <= ALastDay; ++day) {
    auto line = std::make_unique<TOccupancyDay>();
    line->Day = DateTimeToDate(day);
    line->Beds = liveBeds.size();
    days.push_back(line.get());
    AList.Add(std::move(line));
  }
  const auto dayOf = [&](TDateTime AValue) -> TOccupancyDay* {
    const int index = DateTimeDays(AValue) - AFirstDay;
    return index >= 0 && index < int(days.size()) ? days[size_t(index)] : nullptr;
  };

  // The stays on live beds; a cut bed's nights are no longer the camp's beds.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select O.OccupationDate, O.ReservationStatus, Count(*) "
                                          "As Beds From RoomOccupation O, Bed B Where O.IsDelete "
                                          "= 0 And B.IsDelete = 0 And B.ID = O.BedID And "
                                          "O.OccupationDate Between %s And %s Group By "
                                          "O.OccupationDate, O.ReservationStatus "))
                    .Literal(DateLiteral(AFirstDay))
                    .Literal(DateLiteral(ALastDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    TOccupancyDay* day = dayOf(FMainQuery.DateTimeAt(0));
    if (!day) continue;
    const int beds = FMainQuery.IntegerAt(2);
    switch (FMainQuery.IntegerAt(1)) {
      case rsCheckIn:
        day->CheckedIn += beds;
        break;
      case rsCheckOut:
        day->CheckedOut += beds;
        break;
      default:
        day->Reserved += beds;
    }
  }

  OpenMainQuery(TSqlFormat(QStringLiteral("Select RoomID, BedID, FromDate, ToDate From "
                                          "OutOfService Where IsDelete = 0 And FromDate <= %s And "
                                          "ToDate >= %s "))
                    .Literal(DateLiteral(ALastDay))
                    .Literal(DateLiteral(AFirstDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString bed = FMainQuery.StringAt(1);
    const int beds =
        bed.isEmpty() ? bedsOfRoom.value(FMainQuery.StringAt(0)) : liveBeds.contains(bed);
    const int first = std::max(AFirstDay, DateTimeDays(FMainQuery.DateTimeAt(2)));
    const int last = std::min(ALastDay, DateTimeDays(FMainQuery.DateTimeAt(3)));
    for (int d = first; d <= last; ++d) dayOf(d)->OutOfService += beds;
  }
}

void TFrameManager::RefreshCompanyNights(TCompanyNightsList& AList, int AFirstDay, int ALastDay) {
  TCompanyNightsList::TUpdate bracket(AList);
  AList.Clear();
  // A lodger holding two beds of one room on a night has one mark that night, as on the report.
  OpenMainQuery(
      TSqlFormat(QStringLiteral(
                     "Select G.Company, Count(*) As Nights From (Select Distinct RoomID, GuestID, "
                     "OccupationDate From RoomOccupation Where IsDelete = 0 And OccupationDate "
                     "Between %s And %s And (ReservationStatus = %d Or ReservationStatus = %d Or "
                     "ReservationStatus = %d)) As X, Room As R, Guest As G Where X.RoomID = R.ID "
                     "And X.GuestID = G.ID Group By G.Company Order By G.Company "))
          .Literal(DateLiteral(AFirstDay))
          .Literal(DateLiteral(ALastDay))
          .Int(rsConfirmed)
          .Int(rsCheckIn)
          .Int(rsCheckOut));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    auto line = std::make_unique<TCompanyNights>();
    line->Company = FMainQuery.StringAt(0);
    line->Nights = FMainQuery.IntegerAt(1);
    AList.Add(std::move(line));
  }
}

void TFrameManager::RefreshHeadcount(THeadcountList& AList) {
  THeadcountList::TUpdate bracket(AList);
  AList.Clear();
  OpenMainQuery(TSqlFormat(QStringLiteral("Select BlockNo, GuestName, Bed, GuestCompany From "
                                          "Reservation Where IsDelete = 0 And Status = %d Order By "
                                          "BlockNo, Bed, GuestName "))
                    .Int(rsCheckIn));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    auto line = std::make_unique<THeadcount>();
    line->BlockNo = FMainQuery.StringAt(0);
    line->Name = FMainQuery.StringAt(1);
    line->Bed = FMainQuery.StringAt(2);
    line->Company = FMainQuery.StringAt(3);
    AList.Add(std::move(line));
  }
}
