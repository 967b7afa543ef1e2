#include <QHash>
#include <algorithm>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/SearchFold.h"

namespace {

// The live lodgers a crew list may name, found by ID card, passport, or name and company.
struct TKnownLodgers {
  QHash<QString, QString> ByDocument;  // ID card or passport -> lodger
  QHash<QString, QString> ByNameAndCompany;
  // The last stay of each lodger: its bed and its departure.
  QHash<QString, std::pair<QString, int>> LastBed;
  // Each lodger's live stays, as (arrival, departure).
  QMultiHash<QString, std::pair<int, int>> Stays;
};

QString NameAndCompany(const QString& AName, const QString& ACompany) {
  return SearchFolded(AName.simplified()) + u'\n' + SearchFolded(ACompany.simplified());
}

}  // namespace

TCampNights TFrameManager::ReadCampNights(int AFirstDay, int ADays) {
  OpenMainQuery(QStringLiteral(
      "Select ID, Name, RoomID, BlockNo, RoomType From Bed Where IsDelete = 0 Order By Name "));
  std::vector<TCampBed> beds;
  beds.reserve(size_t(FMainQuery.RecordCount()));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    beds.push_back({FMainQuery.StringAt(0), FMainQuery.StringAt(1), FMainQuery.StringAt(2),
                    FMainQuery.StringAt(3), FMainQuery.StringAt(4)});
  TCampNights camp(AFirstDay, ADays, std::move(beds));
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select O.BedID, O.OccupationDate, G.Gender From RoomOccupation O "
                                "Left Join Guest G On G.ID = O.GuestID Where O.IsDelete = 0 And "
                                "O.OccupationDate >= %s And O.OccupationDate < %s "))
          .Literal(DateLiteral(AFirstDay))
          .Literal(DateLiteral(AFirstDay + ADays)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    camp.Hold(camp.BedIndex(FMainQuery.StringAt(0)), DateTimeDays(FMainQuery.DateTimeAt(1)),
              FMainQuery.IsNullAt(2) ? -1 : FMainQuery.Fields(2).AsInteger());
  const std::vector<QSet<QString>> outOfService = BedsOutOfServiceByNight(AFirstDay, ADays);
  for (size_t night = 0; night < outOfService.size(); ++night)
    for (const QString& bedID : outOfService[night])
      camp.OutOfService(camp.BedIndex(bedID), AFirstDay + int(night));
  return camp;
}

TCrewProposal TFrameManager::ProposeCrewImport(const QList<TCrewRow>& ARows,
                                               const TAllocationChoices& AChoices) {
  TKnownLodgers known;
  OpenMainQuery(
      QStringLiteral("Select ID, Name, Company, IDCard, Passport From Guest Where IsDelete = 0 "));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString id = FMainQuery.StringAt(0);
    for (const int document : {3, 4})
      if (const QString text = FMainQuery.StringAt(document).trimmed(); !text.isEmpty())
        known.ByDocument.insert(text.toUpper(), id);
    known.ByNameAndCompany.insert(NameAndCompany(FMainQuery.StringAt(1), FMainQuery.StringAt(2)),
                                  id);
  }
  OpenMainQuery(
      QStringLiteral("Select GuestID, BedID, CheckInDate, CheckOutDate From Reservation "
                     "Where IsDelete = 0 And Status <> 4 "));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString guest = FMainQuery.StringAt(0);
    const int arrival = DateTimeDays(FMainQuery.DateTimeAt(2));
    const int departure = DateTimeDays(FMainQuery.DateTimeAt(3));
    known.Stays.insert(guest, {arrival, departure});
    if (departure >= known.LastBed.value(guest, {QString(), INT_MIN}).second)
      known.LastBed.insert(guest, {FMainQuery.StringAt(1), departure});
  }

  TCrewProposal proposal;
  int firstDay = INT_MAX;
  int lastDay = INT_MIN;
  for (const TCrewRow& row : ARows) {
    TCrewProposalRow proposed;
    proposed.Row = row;
    proposed.Excluded = !row.Fault.isEmpty();
    for (const QString& document : {row.IDCard, row.Passport})
      if (proposed.GuestID.isEmpty() && !document.trimmed().isEmpty()) {
        proposed.GuestID = known.ByDocument.value(document.trimmed().toUpper());
        if (!proposed.GuestID.isEmpty()) proposed.Lodger = TCrewLodger::Matched;
      }
    if (proposed.GuestID.isEmpty() && row.IDCard.trimmed().isEmpty() &&
        row.Passport.trimmed().isEmpty()) {
      proposed.GuestID = known.ByNameAndCompany.value(NameAndCompany(row.Name, row.Company));
      if (!proposed.GuestID.isEmpty()) proposed.Lodger = TCrewLodger::Likely;
    }
    for (const TCrewStay& stay : row.Stays) {
      TCrewProposedStay proposedStay{stay.Arrival, stay.Departure, {}, {}, false};
      const auto booked = known.Stays.equal_range(proposed.GuestID);
      proposedStay.AlreadyBooked =
          !proposed.GuestID.isEmpty() &&
          std::any_of(booked.first, booked.second, [&](const std::pair<int, int>& AStay) {
            return AStay.first == stay.Arrival && AStay.second == stay.Departure;
          });
      proposed.Stays.push_back(proposedStay);
      if (!proposed.Excluded && !proposedStay.AlreadyBooked) {
        firstDay = std::min(firstDay, stay.Arrival);
        lastDay = std::max(lastDay, stay.Departure);
      }
    }
    proposal.Rows.push_back(proposed);
  }
  if (firstDay >= lastDay) return proposal;

  const TCampNights camp = ReadCampNights(firstDay, lastDay - firstDay);
  std::vector<TCrewRequest> crew;
  std::vector<std::pair<size_t, std::vector<size_t>>> asked;  // row, and its stays asked for
  for (size_t r = 0; r < proposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = proposal.Rows[r];
    if (row.Excluded) continue;
    TCrewRequest request{row.Row.Company, row.Row.Gender, {}, -1};
    std::vector<size_t> stays;
    for (size_t s = 0; s < row.Stays.size(); ++s)
      if (!row.Stays[s].AlreadyBooked) {
        request.Stays.push_back({row.Stays[s].Arrival, row.Stays[s].Departure});
        stays.push_back(s);
      }
    if (stays.empty()) continue;
    if (!row.GuestID.isEmpty())
      request.LastBed = camp.BedIndex(known.LastBed.value(row.GuestID).first);
    crew.push_back(request);
    asked.emplace_back(r, stays);
  }
  proposal.Allocation = AllocateCrew(camp, crew, AChoices);
  for (size_t w = 0; w < asked.size(); ++w) {
    const TCrewPlacement& placement = proposal.Allocation.Placements[w];
    TCrewProposalRow& row = proposal.Rows[asked[w].first];
    row.Unplaced = placement.Unplaced;
    if (placement.Partner >= 0)
      row.Partner = proposal.Rows[asked[size_t(placement.Partner)].first].Row.Name;
    for (size_t s = 0; s < asked[w].second.size(); ++s) {
      const int bed = placement.BedOfStay[s];
      if (bed < 0) continue;
      TCrewProposedStay& stay = row.Stays[asked[w].second[s]];
      stay.BedID = camp.Beds()[size_t(bed)].ID;
      stay.Bed = camp.Beds()[size_t(bed)].Name;
    }
  }
  return proposal;
}

int TFrameManager::ConfirmCrewImport(const TCrewProposal& AProposal, int AStatus) {
  int saved = 0;
  Atomically([&] {
    QHash<QString, TBed> beds;
    OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 "));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      TBed bed;
      bed.LoadData(FMainQuery);
      beds.insert(bed.ID, bed);
    }
    QStringList matched;
    for (const TCrewProposalRow& row : AProposal.Rows)
      if (!row.Excluded && !row.GuestID.isEmpty()) matched += QuotedStr(row.GuestID);
    QHash<QString, TGuest> lodgers;
    if (!matched.isEmpty()) {
      TGuestList stored;
      RefreshList(stored, TSqlFormat(QStringLiteral("Select * From Guest Where IsDelete = 0 And "
                                                    "ID In (%s) "))
                              .Literal(matched.join(QStringLiteral(", "))));
      for (const auto& guest : stored) lodgers.insert(guest->ID, *guest);
    }
    for (const TCrewProposalRow& row : AProposal.Rows) {
      if (row.Excluded) continue;
      const bool anyStay =
          std::any_of(row.Stays.begin(), row.Stays.end(),
                      [](const TCrewProposedStay& S) { return !S.BedID.isEmpty(); });
      if (!anyStay) continue;
      TGuest lodger;
      if (!row.GuestID.isEmpty()) {
        if (!lodgers.contains(row.GuestID))
          throw EAppError(QStringLiteral("The lodger %1 was deleted at another desk meanwhile; "
                                         "read the list again.")
                              .arg(row.Row.Name));
        lodger = lodgers.value(row.GuestID);
      }
      // The list's details win where it gives them, as a lodger's save does; a lodger it leaves
      // as stored is not written (a save copies him into every stay of his).
      bool changed = lodger.ID.isEmpty();
      const auto take = [&changed](auto& AField, const auto& AValue) {
        if (AField != AValue) changed = true;
        AField = AValue;
      };
      for (const auto& [field, value] : {std::pair{&lodger.Name, row.Row.Name},
                                         {&lodger.IDCard, row.Row.IDCard},
                                         {&lodger.Passport, row.Row.Passport},
                                         {&lodger.Company, row.Row.Company},
                                         {&lodger.Position, row.Row.Position},
                                         {&lodger.Nationality, row.Row.Nationality},
                                         {&lodger.Phone, row.Row.Phone}})
        if (!value.trimmed().isEmpty()) take(*field, value.trimmed());
      if (row.Row.Gender >= 0) take(lodger.Gender, row.Row.Gender);
      if (changed) InsertOrUpdateGuest(lodger);
      for (const TCrewProposedStay& stay : row.Stays) {
        if (stay.BedID.isEmpty()) continue;
        const auto bed = beds.constFind(stay.BedID);
        if (bed == beds.constEnd())
          throw EAppError(QStringLiteral("The bed %1 was cut or deleted meanwhile; allocate the "
                                         "list again.")
                              .arg(stay.Bed));
        TReservation reservation;
        reservation.Status = AStatus;
        reservation.TakeLodger(lodger);
        reservation.TakeBed(*bed);
        reservation.CheckInDate = stay.Arrival;
        reservation.CheckOutDate = stay.Departure;
        InsertOrUpdateReservation(reservation);
        ++saved;
      }
    }
  });
  return saved;
}
