#include <QHash>
#include <algorithm>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/MainDM.h"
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
  // The details a list may change, as stored.
  QHash<QString, TGuest> Details;
};

// Spacing and case are no change of a detail: a list in capitals leaves the lodger as he is.
bool SameDetail(const QString& AStored, const QString& AListed) {
  return SearchFolded(AStored.simplified()) == SearchFolded(AListed.simplified());
}

// Gives ALodger the details ARow lists, as a lodger's save does, and returns what changed,
// "before -> after" (only "gender" for the gender).
QStringList TakeCrewDetails(TGuest& ALodger, const TCrewRow& ARow) {
  QStringList changes;
  for (const auto& [caption, field, listed] :
       {std::tuple{"name", &ALodger.Name, &ARow.Name},
        {"ID card", &ALodger.IDCard, &ARow.IDCard},
        {"passport", &ALodger.Passport, &ARow.Passport},
        {"company", &ALodger.Company, &ARow.Company},
        {"position", &ALodger.Position, &ARow.Position},
        {"nationality", &ALodger.Nationality, &ARow.Nationality},
        {"phone", &ALodger.Phone, &ARow.Phone}}) {
    if (listed->trimmed().isEmpty() || SameDetail(*field, *listed)) continue;
    changes += QStringLiteral("%1 %2 \u2192 %3")
                   .arg(QLatin1String(caption),
                        field->isEmpty() ? QStringLiteral("(none)") : *field, listed->trimmed());
    *field = listed->trimmed();
  }
  if (ARow.Gender >= 0 && ARow.Gender != ALodger.Gender) {
    changes += QStringLiteral("gender");
    ALodger.Gender = ARow.Gender;
  }
  return changes;
}

QString NameAndCompany(const QString& AName, const QString& ACompany) {
  return SearchFolded(AName.simplified()) + u'\n' + SearchFolded(ACompany.simplified());
}

const QString MappingSection = QStringLiteral("CrewImportColumns");

// What a stay of the list, or a row without one, became, as the import keeps it.
QString CrewOutcome(const TCrewProposalRow& ARow, const TCrewProposedStay* AStay) {
  const QString reason = CrewNotBookedReason(ARow, AStay);
  return reason.isEmpty() ? QStringLiteral("booked in %1").arg(AStay->Bed) : reason;
}

}  // namespace

QList<TCrewField> TFrameManager::CrewImportMapping(const QStringList& AHeadings) {
  QList<TCrewField> mapping = MatchManifestColumns(AHeadings);
  const QStringList remembered = GetConfigStr(MappingSection, ManifestLayoutKey(AHeadings), {})
                                     .split(u',', Qt::SkipEmptyParts);
  if (remembered.size() == mapping.size())
    for (int i = 0; i < mapping.size(); ++i)
      mapping[i] = TCrewField(std::clamp(remembered[i].toInt(), 0, int(TCrewField::LastDay)));
  return mapping;
}

void TFrameManager::RememberCrewImportMapping(const QStringList& AHeadings,
                                              const QList<TCrewField>& AMapping) {
  QStringList stored;
  for (const TCrewField field : AMapping) stored += QString::number(int(field));
  SetConfigStr(MappingSection, ManifestLayoutKey(AHeadings), stored.join(u','));
  UpdateSysConfigBySection(MappingSection);
}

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
                                               const TAllocationChoices& AChoices,
                                               const QSet<int>& ANotTheLikelyLodger) {
  TKnownLodgers known;
  OpenMainQuery(
      QStringLiteral("Select ID, Name, Company, IDCard, Passport, [Position], "
                     "Nationality, Phone, Gender From Guest Where IsDelete = 0 "));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString id = FMainQuery.StringAt(0);
    TGuest& details = known.Details[id];
    details.Name = FMainQuery.StringAt(1);
    details.Company = FMainQuery.StringAt(2);
    details.IDCard = FMainQuery.StringAt(3);
    details.Passport = FMainQuery.StringAt(4);
    details.Position = FMainQuery.StringAt(5);
    details.Nationality = FMainQuery.StringAt(6);
    details.Phone = FMainQuery.StringAt(7);
    details.Gender = FMainQuery.IsNullAt(8) ? -1 : FMainQuery.Fields(8).AsInteger();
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
        row.Passport.trimmed().isEmpty() && !ANotTheLikelyLodger.contains(row.Line)) {
      proposed.GuestID = known.ByNameAndCompany.value(NameAndCompany(row.Name, row.Company));
      if (!proposed.GuestID.isEmpty()) proposed.Lodger = TCrewLodger::Likely;
    }
    if (!proposed.GuestID.isEmpty()) {
      TGuest lodger = known.Details.value(proposed.GuestID);
      proposed.Changes = TakeCrewDetails(lodger, row);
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

int TFrameManager::ConfirmCrewImport(const TCrewProposal& AProposal, int AStatus,
                                     const QString& AFileName) {
  std::vector<TReservation> stays;
  try {
    Atomically([&] {
      const QString importID = NewID();
      QStringList lines;
      const auto keepLine = [&](const TCrewProposalRow& ARow, const QString& AGuestID,
                                const QString& AReservationID, const QString& AOutcome) {
        lines += TSqlFormat(QStringLiteral("(%s, %s, %d, %s, %s, %s, %s)"))
                     .Quoted({NewID(), importID})
                     .Int(ARow.Row.Line)
                     .Quoted({ARow.Row.Name, AGuestID, AReservationID, AOutcome});
      };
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
        RefreshList(stored, TSqlFormat(QStringLiteral("Select * From Guest Where IsDelete = 0 "
                                                      "And ID In (%s) "))
                                .Literal(matched.join(QStringLiteral(", "))));
        for (const auto& guest : stored) lodgers.insert(guest->ID, *guest);
      }
      QStringList newLodgers;
      QStringList madeIDs;
      for (const TCrewProposalRow& row : AProposal.Rows) {
        const bool anyStay = !row.Excluded && std::any_of(row.Stays.begin(), row.Stays.end(),
                                                          [](const TCrewProposedStay& S) {
                                                            return !S.BedID.isEmpty();
                                                          });
        if (!anyStay) {
          if (row.Stays.empty()) keepLine(row, row.GuestID, {}, CrewOutcome(row, nullptr));
          for (const TCrewProposedStay& stay : row.Stays)
            keepLine(row, row.GuestID, {}, CrewOutcome(row, &stay));
          continue;
        }
        TGuest lodger;
        if (!row.GuestID.isEmpty()) {
          if (!lodgers.contains(row.GuestID))
            throw EAppError(QStringLiteral("The lodger %1 was deleted at another desk meanwhile; "
                                           "read the list again.")
                                .arg(row.Row.Name));
          lodger = lodgers.value(row.GuestID);
        }
        // A lodger the list leaves as stored is not written: a save copies him into every
        // stay of his.
        const bool changed = !TakeCrewDetails(lodger, row.Row).isEmpty();
        if (lodger.ID.isEmpty()) {
          lodger.ID = NewID();
          newLodgers += GuestRow(lodger);
          madeIDs += lodger.ID;
        } else if (changed) {
          InsertOrUpdateGuest(lodger);
        }
        for (const TCrewProposedStay& stay : row.Stays) {
          if (stay.BedID.isEmpty()) {
            keepLine(row, lodger.ID, {}, CrewOutcome(row, &stay));
            continue;
          }
          const auto bed = beds.constFind(stay.BedID);
          if (bed == beds.constEnd())
            throw EAppError(QStringLiteral("The bed %1 was cut or deleted meanwhile; allocate "
                                           "the list again.")
                                .arg(stay.Bed));
          TReservation& reservation = stays.emplace_back();
          reservation.ID = NewID();
          reservation.Status = AStatus;
          reservation.TakeLodger(lodger);
          reservation.TakeBed(*bed);
          reservation.CheckInDate = stay.Arrival;
          reservation.CheckOutDate = stay.Departure;
          reservation.InsertorID = FSysUser->ID;
          reservation.Insertor = FSysUser->Name;
          RefuseImpossibleNights(reservation, stay.Arrival, stay.Departure);
          keepLine(row, lodger.ID, reservation.ID, CrewOutcome(row, &stay));
        }
      }
      // A list that booked nothing is not kept.
      if (stays.empty()) return;
      CheckCrewNightsFree(stays);
      for (const TReservation& stay : stays) madeIDs += stay.ID;
      // Lodgers and stays have IDs of their own: one list finds both kinds of rows.
      Recorded(
          TChangeKind::Saved,
          [&] {
            return QList{RowsByID(QStringLiteral("Guest"), madeIDs),
                         RowsByID(QStringLiteral("Reservation"), madeIDs)};
          },
          [&] {
            InsertRows(GuestInsert, newLodgers, 200);
            QStringList nights;
            for (const TReservation& stay : stays)
              nights += OccupationRows(stay, AStatus, DateTimeDays(stay.CheckInDate),
                                       DateTimeDays(stay.CheckOutDate));
            InsertRows(OccupationInsert, nights, 500);
            // Drawn late: the counter row, which every other desk's new booking waits for, is held
            // from here to the commit only.
            const int firstNumber = GetNoByName(QStringLiteral("Reservation"), int(stays.size()));
            QStringList reservations;
            for (size_t i = 0; i < stays.size(); ++i) {
              stays[i].Code = ReservationCode(firstNumber + int(i));
              reservations += ReservationRow(stays[i]);
            }
            InsertRows(ReservationInsert, reservations, 100);
          });
      ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into CrewImport(ID, FileName, ImportTime, "
                                              "UserID, Insertor, Lines, IsDelete) Values(%s, %s, "
                                              "Now(), %s, %s, %d, 0) "))
                        .Quoted({importID, AFileName, FSysUser->ID, FSysUser->Name})
                        .Int(int(AProposal.Rows.size())));
      InsertRows(QStringLiteral("Insert Into CrewImportLine(ID, ImportID, LineNo, Name, GuestID, "
                                "ReservationID, Outcome) Values"),
                 lines, 200);
      FMainDataModule.MainConnection().AnnounceReservationChange();
    });
  } catch (const EBedTaken&) {
    throw EAppError(
        QStringLiteral("A bed of the list was booked at another desk meanwhile. "
                       "Nothing was saved: find beds again."));
  }
  return int(stays.size());
}

void TFrameManager::CheckCrewNightsFree(const std::vector<TReservation>& AStays) {
  QStringList rooms;
  QStringList bedIDs;
  int firstDay = INT_MAX;
  int lastDay = INT_MIN;
  for (const TReservation& stay : AStays) {
    rooms += stay.RoomID;
    bedIDs += QuotedStr(stay.BedID);
    firstDay = std::min(firstDay, DateTimeDays(stay.CheckInDate));
    lastDay = std::max(lastDay, DateTimeDays(stay.CheckOutDate));
  }
  LockRoomNights([&] { return rooms; });
  bedIDs.removeDuplicates();
  // Read once the rooms are ours: what another desk saved over them has committed by now.
  QHash<QString, QHash<int, QString>> taken;  // bed -> night -> whose
  OpenMainQuery(TSqlFormat(QStringLiteral("Select BedID, OccupationDate, GuestName From "
                                          "RoomOccupation Where IsDelete = 0 And BedID In (%s) "
                                          "And OccupationDate >= %s And OccupationDate < %s "))
                    .Literal(bedIDs.join(QStringLiteral(", ")))
                    .Literal(DateLiteral(firstDay))
                    .Literal(DateLiteral(lastDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    taken[FMainQuery.StringAt(0)].insert(DateTimeDays(FMainQuery.DateTimeAt(1)),
                                         FMainQuery.StringAt(2));
  const std::vector<QSet<QString>> outOfService =
      BedsOutOfServiceByNight(firstDay, lastDay - firstDay);
  for (const TReservation& stay : AStays)
    for (int night = DateTimeDays(stay.CheckInDate); night < DateTimeDays(stay.CheckOutDate);
         ++night) {
      if (outOfService[size_t(night - firstDay)].contains(stay.BedID))
        throw EAppError(QStringLiteral("%1 is out of service on the night of %2. Nothing was "
                                       "saved: find beds again.")
                            .arg(stay.Bed, DisplayDate(night)));
      QHash<int, QString>& nights = taken[stay.BedID];
      if (nights.contains(night))
        throw EAppError(QStringLiteral("%1 was booked for %2 on the night of %3 meanwhile. "
                                       "Nothing was saved: find beds again.")
                            .arg(stay.Bed, nights.value(night), DisplayDate(night)));
      nights.insert(night, stay.GuestName);
    }
}

QString TFrameManager::CrewBedRefusal(const TCrewProposal& AProposal, size_t ARow, size_t AStay,
                                      const QString& ABedID) {
  const TCrewProposalRow& asking = AProposal.Rows[ARow];
  const TCrewProposedStay& asked = asking.Stays[AStay];
  const int gender = asking.Row.Gender;
  OpenMainQuery(TSqlFormat(QStringLiteral("Select B.ID, B.Name From Bed B Join Bed Mine On "
                                          "Mine.RoomID = B.RoomID Where Mine.ID = %s And "
                                          "B.IsDelete = 0 "))
                    .Quoted({ABedID}));
  QHash<QString, QString> roomBeds;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    roomBeds.insert(FMainQuery.StringAt(0), FMainQuery.StringAt(1));
  const QString bed = roomBeds.value(ABedID);
  for (size_t r = 0; r < AProposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = AProposal.Rows[r];
    if (row.Excluded) continue;
    for (size_t s = 0; s < row.Stays.size(); ++s) {
      const TCrewProposedStay& stay = row.Stays[s];
      if ((r == ARow && s == AStay) || !roomBeds.contains(stay.BedID) ||
          stay.Arrival >= asked.Departure || asked.Arrival >= stay.Departure)
        continue;
      if (stay.BedID == ABedID)
        return QStringLiteral("%1 is proposed for %2 on some of these nights.")
            .arg(bed, row.Row.Name);
      if (gender >= 0 && row.Row.Gender >= 0 && row.Row.Gender != gender)
        return QStringLiteral(
                   "The room of %1 is proposed for %2 on some of these nights: one "
                   "gender a room.")
            .arg(bed, row.Row.Name);
    }
  }
  if (gender < 0) return {};
  OpenMainQuery(TSqlFormat(QStringLiteral("Select O.GuestName, O.OccupationDate From "
                                          "RoomOccupation O Join Guest G On G.ID = O.GuestID "
                                          "Where O.IsDelete = 0 And O.RoomID = (Select RoomID "
                                          "From Bed Where ID = %s) And O.OccupationDate >= %s "
                                          "And O.OccupationDate < %s And G.Gender <> %d Order By "
                                          "O.OccupationDate "))
                    .Quoted({ABedID})
                    .Literal(DateLiteral(asked.Arrival))
                    .Literal(DateLiteral(asked.Departure))
                    .Int(gender));
  if (FMainQuery.RecordCount() == 0) return {};
  return QStringLiteral("The room of %1 holds %2 on the night of %3: one gender a room.")
      .arg(bed, FMainQuery.StringAt(0), DisplayDate(FMainQuery.DateTimeAt(1)));
}

void TFrameManager::RefreshCrewImports(TCrewImportList& AList) {
  RefreshList(
      AList,
      TSqlFormat(QStringLiteral(
                     "Select I.ID, I.FileName, I.ImportTime, I.Insertor, I.Lines, Count(R.ID) As "
                     "Stays, Sum(Case When R.IsDelete = 0 And R.Status In (%d, %d) Then 1 Else 0 "
                     "End) As NotArrived From CrewImport I Left Join CrewImportLine L On "
                     "L.ImportID = I.ID Left Join Reservation R On R.ID = L.ReservationID Where "
                     "I.IsDelete = 0 Group By I.ID, I.FileName, I.ImportTime, I.Insertor, I.Lines "
                     "Order By I.ImportTime Desc "))
          .Int(rsNew)
          .Int(rsConfirmed));
}

int TFrameManager::WithdrawCrewImport(const QString& AImportID) {
  int cancelled = 0;
  Atomically([&] {
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select R.ID From CrewImportLine L Join Reservation R On R.ID = "
                                  "L.ReservationID Where L.ImportID = %s And R.IsDelete = 0 And "
                                  "R.Status In (%d, %d) "))
            .Quoted({AImportID})
            .Int(rsNew)
            .Int(rsConfirmed));
    QStringList stays;
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) stays += FMainQuery.StringAt(0);
    for (const QString& stay : stays) SetReservationStatus(stay, rsCancel);
    cancelled = int(stays.size());
  });
  return cancelled;
}
