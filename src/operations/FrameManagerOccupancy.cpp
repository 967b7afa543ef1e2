#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"

namespace {

// Numbers the identifiers read from one result, so that later results' rows find them by their
// text views without copying them.
class TIdNumbers {
 public:
  int Add(std::string_view AID) {
    const auto found = FNumbers.find(AID);
    if (found != FNumbers.end()) return found->second;
    FTexts.emplace_back(AID);
    return FNumbers.emplace(FTexts.back(), int(FNumbers.size())).first->second;
  }
  // -1 when AID was not added.
  int Find(std::string_view AID) const {
    const auto found = FNumbers.find(AID);
    return found == FNumbers.end() ? -1 : found->second;
  }
  int Count() const { return int(FNumbers.size()); }

 private:
  std::deque<std::string> FTexts;  // never moved: the map's keys view them
  std::unordered_map<std::string_view, int> FNumbers;
};

}  // namespace

void TFrameManager::RefreshOccupancy(TOccupancyDayList& ADays, TCompanyNightsList* ACompanies,
                                     int AFirstDay, int ALastDay) {
  TOccupancyDayList::TUpdate bracket(ADays);
  ADays.Clear();
  if (ACompanies) ACompanies->Clear();
  if (ALastDay < AFirstDay) return;
  OpenMainQuery(QStringLiteral("Select ID From Bed Where IsDelete = 0 "));
  TIdNumbers liveBeds;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) liveBeds.Add(FMainQuery.TextAt(0));
  std::vector<TOccupancyDay*> days;
  for (int day = AFirstDay; day <= ALastDay; ++day) {
    auto line = std::make_unique<TOccupancyDay>();
    line->Day = DateTimeToDate(day);
    line->Beds = liveBeds.Count();
    days.push_back(line.get());
    ADays.Add(std::move(line));
  }

  // A company's lodgers, and the rooms a report line can name (any room, as the report joins).
  TIdNumbers guests;
  std::vector<QString> companyOfGuest;
  TIdNumbers rooms;
  if (ACompanies) {
    OpenMainQuery(QStringLiteral("Select ID, Company From Guest "));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
      if (guests.Add(FMainQuery.TextAt(0)) == int(companyOfGuest.size()))
        companyOfGuest.push_back(FMainQuery.StringAt(1));
    OpenMainQuery(QStringLiteral("Select ID From Room "));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) rooms.Add(FMainQuery.TextAt(0));
  }
  // By the company's case-folded name, which also gives their order.
  std::map<QString, std::unique_ptr<TCompanyNights>> companies;
  std::unordered_set<quint64> marked;  // room, lodger and night of each report mark

  OpenMainQuery(TSqlFormat(QStringLiteral("Select OccupationDate, ReservationStatus, BedID, "
                                          "RoomID, GuestID From RoomOccupation Where IsDelete = 0 "
                                          "And OccupationDate Between %s And %s "))
                    .Literal(DateLiteral(AFirstDay))
                    .Literal(DateLiteral(ALastDay)));
  std::string_view lastDate;
  int index = -1;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const std::string_view date = FMainQuery.TextAt(0);
    if (date != lastDate) {
      lastDate = date;
      index = DateTimeDays(FMainQuery.DateTimeAt(0)) - AFirstDay;
    }
    if (index < 0 || index >= int(days.size())) continue;
    TOccupancyDay& day = *days[size_t(index)];
    const int status = FMainQuery.IntegerAt(1);
    // A cut bed's nights are no longer the camp's beds.
    if (liveBeds.Find(FMainQuery.TextAt(2)) >= 0) {
      if (status == rsCheckIn)
        ++day.CheckedIn;
      else if (status == rsCheckOut)
        ++day.CheckedOut;
      else
        ++day.Reserved;
    }
    if (!ACompanies || (status != rsConfirmed && status != rsCheckIn && status != rsCheckOut))
      continue;
    const int room = rooms.Find(FMainQuery.TextAt(3));
    const int guest = guests.Find(FMainQuery.TextAt(4));
    if (room < 0 || guest < 0) continue;
    // A lodger holding two beds of one room on a night has one mark that night.
    const quint64 mark =
        (quint64(room) * quint64(guests.Count()) + quint64(guest)) * quint64(days.size()) +
        quint64(index);
    if (!marked.insert(mark).second) continue;
    const QString& name = companyOfGuest[size_t(guest)];
    std::unique_ptr<TCompanyNights>& company = companies[name.toCaseFolded()];
    if (!company) {
      company = std::make_unique<TCompanyNights>();
      company->Company = name;
    }
    ++company->Nights;
  }
  if (ACompanies) {
    TCompanyNightsList::TUpdate companiesBracket(*ACompanies);
    for (auto& [name, company] : companies) ACompanies->Add(std::move(company));
  }

  const QList<int> outOfService = OutOfServiceCounts(AFirstDay, int(days.size()));
  for (size_t day = 0; day < days.size(); ++day)
    days[day]->OutOfService = outOfService[qsizetype(day)];
}

void TFrameManager::RefreshHeadcount(THeadcountList& ATonight, THeadcountList& ADueOut) {
  const int today = DateTimeDays(Today());
  THeadcountList::TUpdate tonightBracket(ATonight);
  THeadcountList::TUpdate dueOutBracket(ADueOut);
  ATonight.Clear();
  ADueOut.Clear();
  OpenMainQuery(TSqlFormat(QStringLiteral("Select BlockNo, GuestName, Bed, GuestCompany, "
                                          "CheckOutDate From Reservation Where IsDelete = 0 And "
                                          "Status = %d Order By BlockNo, Bed, GuestName "))
                    .Int(rsCheckIn));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    auto line = std::make_unique<THeadcount>();
    line->BlockNo = FMainQuery.StringAt(0);
    line->Name = FMainQuery.StringAt(1);
    line->Bed = FMainQuery.StringAt(2);
    line->Company = FMainQuery.StringAt(3);
    const TDateTime departure = FMainQuery.DateTimeAt(4);
    line->Departure = DateTimeToDate(departure);
    // Tonight is one of his nights, or he is still in camp on his last day (or after it).
    (DateTimeDays(departure) > today ? ATonight : ADueOut).Add(std::move(line));
  }
}
