#include <gtest/gtest.h>

#include "ManifestGenerator.h"
#include "TestSupport.h"
#include "common/ManifestReader.h"

namespace {

// Stays in a crew row hold whole day numbers, not dates, so dates pass through here first.
int Day(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

// ANights is the length of one swing, and the time off between two swings is just as long. The
// departure day is not a night, so another worker can arrive on it.
TCrewRow Worker(int ALine, const QString& AName, const QString& AIDCard, int AGender,
                const QDate& AArrival, int ANights, int ASwings = 1) {
  TCrewRow row;
  row.Line = ALine;
  row.Name = AName;
  row.IDCard = AIDCard;
  row.Company = QStringLiteral("Nordbau");
  row.Gender = AGender;
  // Swing k starts k * 2 * ANights days after the first arrival. With 14 nights from 1 March,
  // swing 0 runs from 1 to 15 March and swing 1 from 29 March to 12 April.
  for (int k = 0; k < ASwings; ++k)
    row.Stays += TCrewStay{Day(AArrival.addDays(k * 2 * ANights)),
                           Day(AArrival.addDays(k * 2 * ANights + ANights))};
  return row;
}

}  // namespace

// A crew list matched against the camp's lodgers, given beds and saved in one step.
class CrewImport : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 2);
    // Ann slept in B-201-2 last month.
    TGuest ann = SaveGuest(QStringLiteral("Ann Berg"));
    Reserve(ann, Scalar(QStringLiteral("Select ID From Bed Where Name = 'B-201-2'")),
            QDate(2027, 2, 1), QDate(2027, 2, 15));
    ann.IDCard = QStringLiteral("ID-1");
    ann.Gender = 1;
    FManager->InsertOrUpdateGuest(ann);
    TGuest cy = SaveGuest(QStringLiteral("Cy Dale"));
    cy.Company = QStringLiteral("Nordbau");
    FManager->InsertOrUpdateGuest(cy);
    FRows = {
        Worker(2, QStringLiteral("Ann Berg"), QStringLiteral("id-1"), 1, QDate(2027, 3, 1), 14),
        Worker(3, QStringLiteral("Bo Lind"), QStringLiteral("ID-2"), 0, QDate(2027, 3, 1), 14, 2),
        Worker(4, QStringLiteral("CY  DALE"), QString(), 0, QDate(2027, 3, 15), 14),
        Worker(5, QStringLiteral("Dee"), QStringLiteral("ID-4"), 0, QDate(2027, 3, 1), 14)};
    FRows[3].Fault = QStringLiteral("line 5: no departure");
  }
  int Stays() {
    return Count(QStringLiteral("Select Count(*) From Reservation Where IsDelete = 0"));
  }
  // The other bed of ABedID's room (the rooms here have two).
  QString BesideBed(const QString& ABedID) {
    return Scalar(QStringLiteral("Select ID From Bed Where RoomID = (Select RoomID From Bed Where "
                                 "ID = '%1') And ID <> '%1'")
                      .arg(ABedID));
  }
  TRoom FRoom;
  QList<TCrewRow> FRows;
};

TEST_F(CrewImport, RowsAreMatchedPlacedSavedAndNeverTwice) {
  // Cy's likely match, accepted.
  const TCrewProposal proposal = FManager->ProposeCrewImport(FRows, {}, {4});
  ASSERT_EQ(proposal.Rows.size(), 4u);
  const TCrewProposalRow& ann = proposal.Rows[0];
  const TCrewProposalRow& bo = proposal.Rows[1];
  const TCrewProposalRow& cy = proposal.Rows[2];
  EXPECT_EQ(ann.Lodger, TCrewLodger::Matched);
  EXPECT_EQ(bo.Lodger, TCrewLodger::New);
  EXPECT_EQ(cy.Lodger, TCrewLodger::Likely);
  EXPECT_TRUE(proposal.Rows[3].Excluded);
  // Ann back in her last bed; Bo's two swings on one bed, which Cy takes between them.
  ASSERT_EQ(ann.Stays.size(), 1u);
  EXPECT_EQ(ann.Stays[0].Bed, QStringLiteral("B-201-2"));
  ASSERT_EQ(bo.Stays.size(), 2u);
  EXPECT_EQ(bo.Stays[0].BedID, bo.Stays[1].BedID);
  EXPECT_FALSE(bo.Stays[0].Bed.startsWith(u'B')) << "a man in a woman's room";
  EXPECT_EQ(cy.Stays[0].BedID, bo.Stays[0].BedID);
  EXPECT_EQ(bo.Partner, QStringLiteral("CY  DALE"));
  EXPECT_EQ(proposal.Allocation.ReturningInLastBed, 1);

  const int before = Stays();
  EXPECT_EQ(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv")), 4);
  EXPECT_EQ(Stays(), before + 4);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), 3);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0 And "
                                 "ReservationStatus = 1")),
            14 + 14 + 28 + 14);

  // The same list again: every stay already booked, nothing new; Cy is known by his dates.
  const TCrewProposal again = FManager->ProposeCrewImport(FRows, {});
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(again.Rows[r].Lodger, TCrewLodger::Matched);
    for (const TCrewProposedStay& stay : again.Rows[r].Stays) EXPECT_TRUE(stay.AlreadyBooked);
  }
  EXPECT_EQ(FManager->ConfirmCrewImport(again, rsConfirmed, QStringLiteral("list.csv")), 0);
  EXPECT_EQ(Stays(), before + 4);
}

TEST_F(CrewImport, ABedBookedMeanwhileStopsTheConfirmBeforeAnythingIsKept) {
  const TCrewProposal proposal = FManager->ProposeCrewImport(FRows, {});
  const TCrewProposedStay& bo = proposal.Rows[1].Stays[1];
  // Eve takes the bed of Bo's second swing after the proposal was made, so the proposal is out of
  // date when it is confirmed.
  Reserve(SaveGuest(QStringLiteral("Eve")), bo.BedID, DateTimeToDate(bo.Arrival),
          DateTimeToDate(bo.Departure));
  // Both counts are taken after Eve is saved and booked, so they must not move at all. The lodger
  // count shows that no record for Bo is left behind by the failed confirm.
  const int stays = Stays();
  const int lodgers = Count(QStringLiteral("Select Count(*) From Guest"));
  EXPECT_THROW(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv")),
               EAppError);
  EXPECT_EQ(Stays(), stays);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest")), lodgers);
}

TEST_F(CrewImport, ABookedListIsKeptWithItsLinesAndWithdrawsItsStaysNotYetArrived) {
  const TCrewProposal proposal = FManager->ProposeCrewImport(FRows, {});
  ASSERT_EQ(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("week 9.csv")), 4);
  // Each stay and each row without one is a line, with what it became.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CrewImportLine")), 5);
  // A row without a stay keeps its own fault text as its outcome.
  EXPECT_EQ(Scalar(QStringLiteral("Select Outcome From CrewImportLine Where LineNo = 5")),
            QStringLiteral("line 5: no departure"));
  EXPECT_EQ(Scalar(QStringLiteral("Select Outcome From CrewImportLine Where LineNo = 2")),
            QStringLiteral("booked in B-201-2"));
  // Nothing booked, nothing kept.
  EXPECT_EQ(FManager->ConfirmCrewImport(FManager->ProposeCrewImport(FRows, {}), rsConfirmed,
                                        QStringLiteral("week 9.csv")),
            0);

  TCrewImportList imports;
  FManager->RefreshCrewImports(imports);
  // The list was confirmed twice, but the second time booked nothing and so left no import of its
  // own.
  ASSERT_EQ(imports.Count(), 1);
  EXPECT_EQ(imports.Items(0)->FileName, QStringLiteral("week 9.csv"));
  // Lines agrees with the four rows of the list and not with the five kept lines, where Bo has one
  // for each swing.
  EXPECT_EQ(imports.Items(0)->Lines, 4);
  EXPECT_EQ(imports.Items(0)->Stays, 4);
  EXPECT_EQ(imports.Items(0)->NotArrived, 4);

  // Bo arrives early for his first swing; the rest of the list is withdrawn.
  const QString bo =
      Scalar(QStringLiteral("Select ID From Reservation Where GuestName = 'Bo "
                            "Lind' Order By CheckInDate Limit 1"));
  FManager->UpdateReservationStatus(bo, rsCheckIn);
  // Of the four stays Bo's first is checked in, so three are left to withdraw.
  EXPECT_EQ(FManager->WithdrawCrewImport(imports.Items(0)->ID), 3);
  EXPECT_EQ(FManager->ReservationStatusByID(bo), rsCheckIn);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where Status = 4")), 3);
  // Bo's first stay ends on 15 March with its last night on the 14th, so it does not reach this
  // range. Cy's stay and Bo's second swing did, and their nights must be gone for the beds to be
  // free again.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0 And "
                                 "OccupationDate >= '2027-03-15'")),
            0);
  FManager->RefreshCrewImports(imports);
  EXPECT_EQ(imports.Items(0)->NotArrived, 0);
  EXPECT_EQ(FManager->WithdrawCrewImport(imports.Items(0)->ID), 0);
}

TEST_F(CrewImport, AnotherBedKeepsTheRoomsRules) {
  const TCrewProposal proposal = FManager->ProposeCrewImport(FRows, {});
  const QString boBed = proposal.Rows[1].Stays[0].BedID;
  const QString boRoomOther = BesideBed(boBed);
  const QString b1 = Scalar(QStringLiteral("Select ID From Bed Where Name = 'B-201-1'"));
  const auto refusal = [&](const QString& ABedID) {
    return FManager->CrewBedRefusal(proposal, 0, 0, ABedID);  // Ann's stay
  };
  EXPECT_EQ(refusal(b1), QString());
  const struct {
    QString Bed;
    QString Refusal;
  } cases[] = {
      {boBed, QStringLiteral("is proposed for Bo Lind on some of these nights.")},
      {boRoomOther, QStringLiteral("is proposed for Bo Lind on some of these nights: one gender")},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(refusal(c.Bed).contains(c.Refusal)) << refusal(c.Bed).toStdString();
  // A man the camp has booked in her room's other bed for one night of her stay.
  TGuest ed = SaveGuest(QStringLiteral("Ed Moss"));
  ed.Gender = 0;
  FManager->InsertOrUpdateGuest(ed);
  Reserve(ed, b1, QDate(2027, 3, 10), QDate(2027, 3, 11));
  EXPECT_EQ(refusal(b1).toStdString(),
            QStringLiteral("The room of B-201-1 holds Ed Moss on the night of %1: one gender a "
                           "room.")
                .arg(DisplayDate(DateToDateTime(QDate(2027, 3, 10))))
                .toStdString());
}

// One person is one lodger with one bed a night, however the list names him again.
TEST_F(CrewImport, APersonIsMatchedOnceAndNeverGivenTwoBedsANight) {
  const QDate march(2027, 3, 1);
  const auto withPassport = [](TCrewRow ARow, const QString& APassport) {
    ARow.IDCard.clear();
    ARow.Passport = APassport;
    return ARow;
  };
  // Ed holds the passport "P-9"; his ID card is no one's passport.
  TGuest ed = SaveGuest(QStringLiteral("Ed Moss"));
  ed.Passport = QStringLiteral("P-9");
  ed.Company = QStringLiteral("Nordbau");
  FManager->InsertOrUpdateGuest(ed);
  const struct {
    const char* Case;
    QList<TCrewRow> Rows;
    int NewLodgers;
    int Stays;
    const char* Note;  // on the last line
  } cases[] = {
      {"a known worker pasted twice",
       {Worker(2, QStringLiteral("Ann Berg"), QStringLiteral("ID-1"), 1, march, 14),
        Worker(3, QStringLiteral("Ann Berg"), QStringLiteral("ID-1"), 1, march, 14)},
       0,
       1,
       "the same stay as line 2"},
      {"a new worker twice, his swings overlapping",
       {Worker(2, QStringLiteral("Bo Lind"), QStringLiteral("ID-2"), 0, march, 14),
        Worker(3, QStringLiteral("Bo Lind"), QStringLiteral("id 2"), 0, march.addDays(7), 14)},
       1,
       1,
       "line 2 holds him on some of these nights"},
      {"one line a swing, one passport",
       {withPassport(Worker(2, QStringLiteral("Bo Lind"), {}, 0, march, 7), QStringLiteral("X1")),
        withPassport(Worker(3, QStringLiteral("Bo Lind"), {}, 0, march.addDays(14), 7),
                     QStringLiteral("x-1"))},
       1,
       2,
       "the same person as line 2"},
      {"an ID card that is another lodger's passport",
       {Worker(2, QStringLiteral("Ida Holm"), QStringLiteral("p 9"), 1, march, 7)},
       1,
       1,
       ""},
      {"a namesake with a document of his own",
       {withPassport(Worker(2, QStringLiteral("Ed Moss"), {}, 0, march, 7), QStringLiteral("Q-1"))},
       1,
       1,
       ""},
      {"two men of one name and dates, told apart by their dates of birth",
       {[] {
          TCrewRow row = Worker(2, QStringLiteral("Jo Lee"), {}, 0, QDate(2027, 3, 1), 7);
          row.BirthDate = QStringLiteral("1980-04-02");
          return row;
        }(),
        [] {
          TCrewRow row = Worker(3, QStringLiteral("Jo Lee"), {}, 0, QDate(2027, 3, 1), 7);
          row.BirthDate = QStringLiteral("1991-11-20");
          return row;
        }()},
       2,
       2,
       "another person of the same name as line 2"},
      {"two men of one name, no document, pasted apart",
       {Worker(2, QStringLiteral("Al Roe"), {}, 0, march, 7),
        Worker(3, QStringLiteral("Al Roe"), {}, 0, march.addDays(3), 7)},
       2,
       2,
       "another person of the same name as line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const int lodgers = Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0"));
    const int stays = Stays();
    const TCrewProposal proposal = FManager->ProposeCrewImport(c.Rows, {});
    EXPECT_EQ(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv")),
              c.Stays);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")),
              lodgers + c.NewLodgers);
    EXPECT_EQ(Stays(), stays + c.Stays);
    TCrewLineList lines;
    CrewLinesOf(proposal, lines);
    EXPECT_TRUE(lines.Items(lines.Count() - 1)->Note.contains(QLatin1String(c.Note)))
        << lines.Items(lines.Count() - 1)->Note.toStdString();
    // Nobody holds two live stays on one night.
    EXPECT_EQ(Count(QStringLiteral(
                  "Select Count(*) From RoomOccupation A Join RoomOccupation B On A.GuestID = "
                  "B.GuestID And A.OccupationDate = B.OccupationDate And A.ID < B.ID Where "
                  "A.IsDelete = 0 And B.IsDelete = 0")),
              0);
    Exec(QStringLiteral("Update Reservation Set Status = 4 Where CheckInDate >= '2027-03-01'"));
    Exec(
        QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where OccupationDate >= "
                       "'2027-03-01'"));
  }
}

// A likely match (name and company, nothing that tells them apart) is the lodger only when the
// user says so.
TEST_F(CrewImport, ALikelyMatchIsTheLodgerOnlyWhenAccepted) {
  const QList<TCrewRow> rows = {FRows[2]};  // CY  DALE, line 4
  const QString cy = Scalar(QStringLiteral("Select ID From Guest Where Name = 'Cy Dale'"));
  const TCrewProposal offered = FManager->ProposeCrewImport(rows, {});
  EXPECT_EQ(offered.Rows[0].Lodger, TCrewLodger::Likely);
  EXPECT_EQ(offered.Rows[0].LikelyGuestID, cy);
  EXPECT_TRUE(offered.Rows[0].GuestID.isEmpty());
  const TCrewProposal accepted = FManager->ProposeCrewImport(rows, {}, {4});
  EXPECT_EQ(accepted.Rows[0].GuestID, cy);
  ASSERT_EQ(FManager->ConfirmCrewImport(accepted, rsConfirmed, QStringLiteral("a.csv")), 1);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where GuestID = '%1'").arg(cy)),
            1);
}

// A revised list moves the stays it booked instead of giving their lodgers second beds.
TEST_F(CrewImport, ARevisedListChangesTheStaysItBooked) {
  const QList<TCrewRow> first = {FRows[0], FRows[1]};
  ASSERT_EQ(FManager->ConfirmCrewImport(FManager->ProposeCrewImport(first, {}), rsConfirmed,
                                        QStringLiteral("rev 0.csv")),
            3);
  const QString bed =
      Scalar(QStringLiteral("Select BedID From Reservation Where GuestName = "
                            "'Ann Berg' And CheckInDate = '2027-03-01'"));
  // Rev 1: Ann a day later; Bo's second swing a day longer.
  QList<TCrewRow> revised = first;
  revised[0].Stays[0].Arrival += 1;
  revised[1].Stays[1].Departure += 1;
  const TCrewProposal proposal = FManager->ProposeCrewImport(revised, {});
  EXPECT_FALSE(proposal.Rows[0].Stays[0].ChangesStayID.isEmpty());
  EXPECT_TRUE(proposal.Rows[1].Stays[0].AlreadyBooked);
  EXPECT_FALSE(proposal.Rows[1].Stays[1].ChangesStayID.isEmpty());
  const int stays = Stays();
  EXPECT_EQ(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("rev 1.csv")), 2);
  EXPECT_EQ(Stays(), stays);
  EXPECT_EQ(Scalar(QStringLiteral("Select BedID From Reservation Where GuestName = 'Ann Berg' "
                                  "And CheckInDate = '2027-03-02'")),
            bed);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0 And "
                                 "GuestName = 'Bo Lind'")),
            14 + 15);
}

// A lodger of the list booked at another desk on one of its nights stops the confirm.
TEST_F(CrewImport, ALodgerBookedElsewhereMeanwhileStopsTheConfirm) {
  const QList<TCrewRow> rows = {FRows[0]};
  const TCrewProposal proposal = FManager->ProposeCrewImport(rows, {});
  TGuest ann;
  ann.ID = Scalar(QStringLiteral("Select ID From Guest Where Name = 'Ann Berg'"));
  ann.Name = QStringLiteral("Ann Berg");
  Reserve(ann, Scalar(QStringLiteral("Select ID From Bed Where Name = 'A-101-1'")),
          QDate(2027, 3, 10), QDate(2027, 3, 12));
  const int stays = Stays();
  try {
    FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv"));
    ADD_FAILURE() << "Ann booked twice";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Ann Berg holds another bed")))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Stays(), stays);
}

// The rooms' rules hold to the commit: what another desk booked since the beds were found, and a
// worker whose gender is not known, who has a room alone both ways.
TEST_F(CrewImport, TheRoomsRulesHoldToTheCommitAndForAWorkerOfUnknownGender) {
  // Bo alone, in room A-101 (the woman Ann has B-201).
  const QList<TCrewRow> bo = {FRows[1]};
  const TCrewProposal proposal = FManager->ProposeCrewImport(bo, {});
  const QString boBed = proposal.Rows[0].Stays[0].BedID;
  ASSERT_FALSE(boBed.isEmpty());
  const QString otherBed = BesideBed(boBed);
  TGuest eve = SaveGuest(QStringLiteral("Eve Lund"));
  eve.Gender = 1;
  FManager->InsertOrUpdateGuest(eve);
  const TReservation eveStay = Reserve(eve, otherBed, QDate(2027, 3, 5), QDate(2027, 3, 6));
  const int stays = Stays();
  try {
    FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv"));
    ADD_FAILURE() << "a man put in a room with a woman";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("holds Eve Lund on the night of")))
        << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("one gender a room")));
  }
  EXPECT_EQ(Stays(), stays);
  FManager->UpdateReservationStatus(eveStay.ID, rsCancel);

  // A worker without a gender is a lodger of unknown gender, alone in his room.
  TCrewRow nobody =
      Worker(9, QStringLiteral("Kim Roe"), QStringLiteral("ID-9"), -1, QDate(2027, 3, 1), 14);
  const TCrewProposal both = FManager->ProposeCrewImport({FRows[1], nobody}, {});
  const QString kimBed = both.Rows[1].Stays[0].BedID;
  ASSERT_FALSE(kimBed.isEmpty());
  EXPECT_NE(Scalar(QStringLiteral("Select RoomID From Bed Where ID = '%1'").arg(kimBed)),
            Scalar(QStringLiteral("Select RoomID From Bed Where ID = '%1'")
                       .arg(both.Rows[0].Stays[0].BedID)));
  const QString besideBo = BesideBed(both.Rows[0].Stays[0].BedID);
  EXPECT_TRUE(FManager->CrewBedRefusal(both, 1, 0, besideBo)
                  .contains(QStringLiteral("a lodger whose gender is not known has a room alone")));
  ASSERT_EQ(FManager->ConfirmCrewImport(both, rsConfirmed, QStringLiteral("list.csv")), 3);
  EXPECT_EQ(Scalar(QStringLiteral("Select Gender From Guest Where Name = 'Kim Roe'")),
            QStringLiteral("-1"));
  // Booked, he keeps his room alone for the next list: Bo may not join him, nor he anyone.
  const QString besideKim = BesideBed(kimBed);
  TCrewRow later = FRows[0];  // Ann, a woman
  later.Line = 20;
  later.Stays = {{later.Stays[0].Arrival + 3, later.Stays[0].Arrival + 5}};
  const TCrewProposal next = FManager->ProposeCrewImport({later}, {});
  EXPECT_TRUE(FManager->CrewBedRefusal(next, 0, 0, besideKim).contains(QStringLiteral("Kim Roe")))
      << FManager->CrewBedRefusal(next, 0, 0, besideKim).toStdString();
}

// A bed changed by hand is the proposal's one truth: partners and beds are counted again, and an
// unplaced stay gives the reason of its own nights.
TEST_F(CrewImport, ABedChangedByHandIsCountedAgain) {
  TCrewProposal proposal = FManager->ProposeCrewImport(FRows, {}, {4});
  ASSERT_EQ(proposal.Rows[1].Partner, QStringLiteral("CY  DALE"));
  const int beds = proposal.Allocation.BedsUsed;
  // Cy to a bed of his own.
  TCrewProposedStay& cy = proposal.Rows[2].Stays[0];
  const QString free =
      Scalar(QStringLiteral("Select ID From Bed Where Name = 'A-101-1'")) == cy.BedID
          ? Scalar(QStringLiteral("Select ID From Bed Where Name = 'A-101-2'"))
          : Scalar(QStringLiteral("Select ID From Bed Where Name = 'A-101-1'"));
  cy.BedID = free;
  RecountCrewProposal(proposal);
  EXPECT_EQ(proposal.Rows[1].Partner, QString());
  EXPECT_EQ(proposal.Rows[2].Partner, QString());
  EXPECT_EQ(proposal.Allocation.BedsUsed, beds + 1);

  // Bo's second swing finds no bed: its reason names its nights, and his first swing has none.
  for (const char* name : {"A-101-1", "A-101-2", "B-201-1", "B-201-2"})
    Reserve(SaveGuest(QStringLiteral("Holder")),
            Scalar(QStringLiteral("Select ID From Bed Where Name = '%1'").arg(QLatin1String(name))),
            QDate(2027, 3, 29), QDate(2027, 4, 12));
  const TCrewProposal full = FManager->ProposeCrewImport({FRows[1]}, {});
  ASSERT_EQ(full.Rows[0].Stays.size(), 2u);
  EXPECT_FALSE(full.Rows[0].Stays[0].BedID.isEmpty());
  EXPECT_TRUE(full.Rows[0].Stays[0].Unplaced.isEmpty());
  EXPECT_TRUE(full.Rows[0].Stays[1].BedID.isEmpty());
  EXPECT_TRUE(full.Rows[0].Stays[1].Unplaced.contains(QStringLiteral("29 Mar")))
      << full.Rows[0].Stays[1].Unplaced.toStdString();
}

// A withdrawal cancels the stays that are still the list's lodgers', marks the import withdrawn,
// and offers the lodgers it made who are left with no stay.
TEST_F(CrewImport, AWithdrawalTakesBackOnlyWhatIsStillTheLists) {
  ASSERT_EQ(FManager->ConfirmCrewImport(FManager->ProposeCrewImport(FRows, {}, {4}), rsConfirmed,
                                        QStringLiteral("week 9.csv")),
            4);
  // The desk hands Bo's second swing to Eve.
  TReservation handed;
  FManager->LoadReservationByBedIDAndDate(
      handed,
      Scalar(QStringLiteral("Select BedID From Reservation Where GuestName = 'Bo Lind' Order By "
                            "CheckInDate Desc Limit 1")),
      DateToDateTime(QDate(2027, 3, 30)));
  ASSERT_FALSE(handed.ID.isEmpty());
  const TGuest eve = SaveGuest(QStringLiteral("Eve Lund"));
  handed.TakeLodger(eve);
  FManager->InsertOrUpdateReservation(handed);

  TCrewImportList imports;
  FManager->RefreshCrewImports(imports);
  ASSERT_EQ(imports.Count(), 1);
  EXPECT_EQ(imports.Items(0)->NotArrived, 3);
  EXPECT_EQ(imports.Items(0)->WithdrawTime, 0);
  EXPECT_EQ(FManager->WithdrawCrewImport(imports.Items(0)->ID), 3);
  EXPECT_EQ(FManager->ReservationStatusByID(handed.ID), rsConfirmed);
  FManager->RefreshCrewImports(imports);
  EXPECT_GT(imports.Items(0)->WithdrawTime, 0);

  // Bo was made by the list and holds nothing now; Ann and Cy were lodgers before it.
  TGuestList alone;
  FManager->RefreshLodgersMadeByImportAlone(alone, imports.Items(0)->ID);
  ASSERT_EQ(alone.Count(), 1);
  EXPECT_EQ(alone.Items(0)->Name, QStringLiteral("Bo Lind"));
  EXPECT_EQ(FManager->DeleteLodgersMadeByImport(imports.Items(0)->ID), 1);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0 And Name = 'Bo "
                                 "Lind'")),
            0);
}

// A camp file of the version before gets the withdrawal's columns when it opens.
TEST_F(CrewImport, AnOlderFileGetsTheWithdrawalsColumns) {
  if (OnServer()) GTEST_SKIP() << "the set-up brings a server camp up to date";
  StopManager();
  Exec(QStringLiteral("Alter Table CrewImport Drop Column WithdrawTime"));
  Exec(QStringLiteral("Alter Table CrewImportLine Drop Column LodgerMade"));
  Exec(QStringLiteral("PRAGMA user_version = %1").arg(CrewWithdrawalVersion - 1));
  StartManager();
  ASSERT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
  EXPECT_EQ(Count(QStringLiteral("PRAGMA user_version")), SchemaVersion);
  ASSERT_EQ(FManager->ConfirmCrewImport(FManager->ProposeCrewImport({FRows[1]}, {}), rsConfirmed,
                                        QStringLiteral("a.csv")),
            2);
  TCrewImportList imports;
  FManager->RefreshCrewImports(imports);
  EXPECT_EQ(FManager->WithdrawCrewImport(imports.Items(0)->ID), 2);
  TGuestList alone;
  FManager->RefreshLodgersMadeByImportAlone(alone, imports.Items(0)->ID);
  EXPECT_EQ(alone.Count(), 1);
}

// A list's position and nationality become values of the pick-lists: the known ones as stored,
// the others added and named in the summary.
TEST_F(CrewImport, PositionsAndNationalitiesAreValuesOfThePickLists) {
  TLookup norwegian;
  norwegian.LookupName = QStringLiteral("Norwegian");
  norwegian.LookupTypeID = ltNationality;
  FManager->InsertOrUpdateLookup(norwegian);
  TCrewRow bo = FRows[1];
  bo.Position = QStringLiteral("Rigger");
  bo.Nationality = QStringLiteral("NORWEGIAN");
  TCrewRow dee = FRows[3];  // a worker of the same new position, without the fault
  dee.Fault.clear();
  dee.Stays = {FRows[0].Stays[0]};
  dee.Position = QStringLiteral("rigger");
  const TCrewProposal proposal = FManager->ProposeCrewImport({bo, dee}, {});
  EXPECT_EQ(proposal.NewPositions, QStringList{QStringLiteral("Rigger")});
  EXPECT_TRUE(proposal.NewNationalities.isEmpty());
  TCrewLineList lines;
  EXPECT_TRUE(CrewSummary(proposal, CrewLinesOf(proposal, lines))
                  .endsWith(QStringLiteral("New in the pick-lists: position Rigger")));
  ASSERT_EQ(FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("a.csv")), 3);
  const QString rigger = Scalar(
      QStringLiteral("Select ID From Lookup Where LookupTypeID = 4 And LookupName = 'Rigger'"));
  ASSERT_FALSE(rigger.isEmpty());
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Lookup Where LookupTypeID = 4 And "
                                 "LookupName Like 'rigger'")),
            1);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where PositionID = '%1'").arg(rigger)),
            2);
  EXPECT_EQ(Scalar(QStringLiteral("Select Nationality || '/' || NationalityID From Guest Where "
                                  "Name = 'Bo Lind'")),
            QStringLiteral("Norwegian/") + norwegian.ID);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where GuestPositionID = '%1'")
                      .arg(rigger)),
            3);
}

// A contractor's own list (a title and a revision above the headings, "Emp #", a roster in one
// column, slashed dates, a worker pasted twice, two men of one name, footers) books each person
// once; its revision, every date a day later, moves the stays instead of adding beds.
TEST_F(CrewImport, AContractorsListAndItsRevisionBookEveryoneOnce) {
  for (int room = 1; room <= 6; ++room)
    SaveRoom(QStringLiteral("C"), QString::number(300 + room), 4);
  TContractorListOptions options;
  options.Crew.Workers = 24;
  options.Crew.FirstDay = QDate(2027, 3, 1);
  const auto read = [&](const QString& AName) {
    const QString file = FHome.filePath(AName);
    WriteContractorCsv(file, options);
    const TManifestSheet sheet = ReadManifest(file);
    EXPECT_EQ(sheet.HeadingLine, 4);
    const QList<TCrewField> mapping = MatchManifestColumns(sheet.Headings);
    EXPECT_FALSE(ManifestDateOrderNeeded(sheet, mapping));
    const QList<TCrewRow> rows = CrewRowsOf(sheet, mapping);
    EXPECT_EQ(rows.size(), 24 + options.PastedTwice);
    for (const TCrewRow& row : rows) EXPECT_EQ(row.Fault, QString());
    return rows;
  };
  const auto nobodyTwice = [&] {
    EXPECT_EQ(Count(QStringLiteral(
                  "Select Count(*) From RoomOccupation A Join RoomOccupation B On A.GuestID = "
                  "B.GuestID And A.OccupationDate = B.OccupationDate And A.ID < B.ID Where "
                  "A.IsDelete = 0 And B.IsDelete = 0")),
              0);
  };
  const int lodgers = Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0"));
  const int stays = Stays();
  const TCrewProposal first = FManager->ProposeCrewImport(read(QStringLiteral("rev0.csv")), {});
  EXPECT_EQ(FManager->ConfirmCrewImport(first, rsConfirmed, QStringLiteral("rev0.csv")), 48);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), lodgers + 24);
  EXPECT_EQ(Stays(), stays + 48);
  nobodyTwice();

  options.ShiftDays = 1;
  const TCrewProposal revised = FManager->ProposeCrewImport(read(QStringLiteral("rev1.csv")), {});
  int changes = 0;
  for (const TCrewProposalRow& row : revised.Rows)
    for (const TCrewProposedStay& stay : row.Stays) changes += stay.ChangesStayID.isEmpty() ? 0 : 1;
  EXPECT_EQ(changes, 48);
  EXPECT_EQ(FManager->ConfirmCrewImport(revised, rsConfirmed, QStringLiteral("rev1.csv")), 48);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), lodgers + 24);
  EXPECT_EQ(Stays(), stays + 48);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where CheckInDate = "
                                 "'2027-03-01'")),
            0);
  nobodyTwice();
}

// A list that corrects a lodger's gender checks the rooms he holds: a woman is not left in a
// room with a man.
TEST_F(CrewImport, AGenderCorrectedByTheListChecksTheRoomsHeHolds) {
  const QDate day = QDate::currentDate().addDays(3);
  TGuest kim = SaveGuest(QStringLiteral("Kim Roe"));
  TGuest ed = SaveGuest(QStringLiteral("Ed Moss"));
  kim.Gender = ed.Gender = 0;
  Reserve(kim, BedID(FRoom, 1), day, day.addDays(5));
  Reserve(ed, BedID(FRoom, 2), day, day.addDays(5));
  // A booking writes the lodger as its copy holds him: the ID card after.
  kim.IDCard = QStringLiteral("ID-7");
  FManager->InsertOrUpdateGuest(kim);
  TCrewRow row = Worker(2, QStringLiteral("Kim Roe"), QStringLiteral("ID-7"), 1, day, 5);
  const TCrewProposal proposal = FManager->ProposeCrewImport({row}, {});
  ASSERT_TRUE(proposal.Rows[0].Changes.contains(QStringLiteral("gender Male \u2192 Female")))
      << proposal.Rows[0].Changes.join(u';').toStdString();
  try {
    FManager->ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("list.csv"));
    ADD_FAILURE() << "a woman left in a man's room";
  } catch (const EAppError& e) {
    EXPECT_TRUE(
        e.Message().startsWith(QStringLiteral("Kim Roe, female by the list, shares a "
                                              "room with Ed Moss")))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Scalar(QStringLiteral("Select Gender From Guest Where ID = '%1'").arg(kim.ID)),
            QStringLiteral("0"));
}
