/*
 * Drives the camp manager with random but repeatable steps and checks it against a simple model
 * kept in memory. A seed becomes a list of steps, and Apply turns a step's raw numbers into one
 * manager call, having first worked out from the model whether the call must be refused. The model
 * changes only when the manager accepts, and any disagreement is returned as a mismatch.
 * CompareViews then renders the camp search, the free beds and the monthly report from both sides
 * as text lines and reports the first difference. For a database that already holds data, Load
 * must fill the model before the first step, because steps pick their rooms, lodgers and stays by
 * position in it.
 */
#include "CampWorkload.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "storage/SearchFold.h"
#include "storage/SqliteText.h"

namespace {

// Four blocks of nine rooms give 36 names, A-101 to D-109. PickName fails once the model holds a
// room under each of them.
constexpr int BlockCount = 4;
constexpr int RoomsPerBlock = 9;

// The names cover quotes, SQL comment marks, LIKE wildcards, an empty text, outer spaces, several
// scripts and a pair that differs only in case. A failure in quoting, searching or ordering
// therefore shows up as a difference between model and manager.
const std::array<const char*, 12> GuestNames = {"Ann Lee",    "O'Brien",          "Zoë Ångström",
                                                "José Núñez", "李小龍",           "Ян Ковальчук",
                                                "D'Arcy; --", "50% Off_ [x] #1#", "",
                                                "  Spaced  ", "ann lee",          "Émile Zola"};
const std::array<const char*, 5> Companies = {"Acme", "Nord & Süd", "", "O'Neil Ltd", "Ödön Kft"};

// The modulo makes any random number a valid index: 14 in the pool of twelve names gives entry 2.
// The pool must not be empty.
QString Pick(uint32_t APick, const auto& APool) {
  return QString::fromUtf8(APool[APick % APool.size()]);
}

// Changes a to z alone and leaves letters such as ö as they are, which QString::toUpper() would
// not. The bed filter of the model depends on this narrower rule.
QString UpperAsciiLetters(QString AText) {
  for (QChar& c : AText)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return AText;
}

bool NoCaseLess(const QString& A, const QString& B) {
  // The byte arrays are named locals so that the pointers passed on stay valid during the call.
  // The sizes are counted in bytes, not in characters.
  const QByteArray a = A.toUtf8(), b = B.toUtf8();
  return CompareNoCase(a.constData(), int(a.size()), b.constData(), int(b.size())) < 0;
}

// Gives the three-way result that the report's order check needs to go on to the next key when two
// values are equal.
int NoCaseCompare(const QString& A, const QString& B) {
  const QByteArray a = A.toUtf8(), b = B.toUtf8();
  return CompareNoCase(a.constData(), int(a.size()), b.constData(), int(b.size()));
}

// Used for the model's lines and for the manager's, so two lines differ only where their data
// does.
QString RowHeader(const QString& ABed, const QString& ABedID, const QString& ARoomID,
                  const QString& ABlockNo, const QString& ARoomNo) {
  return ABed + u'|' + ABedID + u'|' + ARoomID + u'|' + ABlockNo + u'|' + ARoomNo + u':';
}

// " ." for an empty cell, else " name/reservation/status".
void AppendCell(QString& ALine, const QString& AGuestName, const QString& AReservationID,
                int AStatus) {
  ALine += u' ';
  // All three values are tested, because a lodger may have an empty name: his stay still has an ID
  // and must not be printed as a free day.
  if (AGuestName.isEmpty() && AReservationID.isEmpty() && AStatus == 0) {
    ALine += u'.';
    return;
  }
  ALine += AGuestName;
  ALine += u'/';
  ALine += AReservationID;
  ALine += u'/';
  ALine += QString::number(AStatus);
}

// The code is a fixed prefix, the month and day of today, and the number padded to three digits.
// Number 7 on 5 March gives 130305007; a number above 999 simply takes more digits.
QString ExpectedCode(int ANumber) {
  return QStringLiteral("13") + QDate::currentDate().toString(u"MMdd") +
         QStringLiteral("%1").arg(ANumber, 3, 10, QLatin1Char('0'));
}

// An empty result means that the lists are equal. Otherwise it gives both sizes and the first line
// that differs, which is usually enough to find the row.
QString Difference(const QString& AView, const QStringList& AExpected, const QStringList& AActual) {
  if (AExpected == AActual) return {};
  QString text = QStringLiteral("%1: the model has %2 lines, the manager %3")
                     .arg(AView)
                     .arg(AExpected.size())
                     .arg(AActual.size());
  for (qsizetype i = 0; i < std::max(AExpected.size(), AActual.size()); ++i) {
    const QString e = AExpected.value(i, QStringLiteral("<none>"));
    const QString a = AActual.value(i, QStringLiteral("<none>"));
    if (e != a) {
      // The two lines go in through one arg() call, which replaces both markers in a single pass.
      // With chained calls, a percent marker inside the first text would be taken for the next
      // placeholder.
      text += QStringLiteral("; first difference at line %1:\n  model:   %2\n  manager: %3")
                  .arg(i)
                  .arg(e, a);
      break;
    }
  }
  return text;
}

// The weights add up to 31, so a new reservation comes up in 8 of 31 steps and a room is deleted
// in 1 of 31. A kind missing from this table would not be drawn at all.
constexpr std::array<std::pair<TStepKind, int>, 13> StepWeights = {{
    {TStepKind::NewRoom, 2},
    {TStepKind::ResizeRoom, 2},
    {TStepKind::RenameRoom, 1},
    {TStepKind::DeleteRoom, 1},
    {TStepKind::NewGuest, 2},
    {TStepKind::EditGuest, 2},
    {TStepKind::DeleteGuest, 1},
    {TStepKind::NewReservation, 8},
    {TStepKind::EditReservation, 4},
    {TStepKind::SetStatus, 3},
    {TStepKind::CheckIn, 2},
    {TStepKind::CheckOut, 2},
    {TStepKind::DeleteReservation, 1},
}};

const char* KindName(TStepKind AKind) {
  // The enum value is the index, so this list has to keep the order of TStepKind and grow with it.
  static const char* const names[] = {
      "NewRoom",   "ResizeRoom",  "RenameRoom",       "DeleteRoom",      "NewGuest",
      "EditGuest", "DeleteGuest", "NewReservation",   "EditReservation", "SetStatus",
      "CheckIn",   "CheckOut",    "DeleteReservation"};
  return names[static_cast<int>(AKind)];
}

}  // namespace

// Draws a kind by weight and then six raw numbers. The numbers carry no meaning yet; Apply reduces
// them to what the model offers when the step is run.
TStep RandomStep(std::mt19937_64& ARandom) {
  int total = 0;
  for (const auto& weight : StepWeights) total += weight.second;
  // The engine's output is fixed by the C++ standard, but that of the standard distributions is
  // not. With a plain modulo, one seed gives the same steps on every platform.
  int pick = static_cast<int>(ARandom() % static_cast<uint64_t>(total));
  TStep step;
  for (const auto& weight : StepWeights) {
    // Subtracting the weights walks through the ranges. A pick of 5 becomes 3 after NewRoom, 1
    // after ResizeRoom and 0 after RenameRoom, and 0 is below DeleteRoom's weight of 1.
    if (pick < weight.second) {
      step.Kind = weight.first;
      break;
    }
    pick -= weight.second;
  }
  // The order of these draws is part of what a seed means: swapping two of them changes all later
  // steps of a recorded seed.
  for (uint32_t* value : {&step.A, &step.B, &step.C, &step.D, &step.E, &step.View})
    *value = static_cast<uint32_t>(ARandom());
  return step;
}

// A longer list from the same seed begins with the shorter one, so a failing run can be cut after
// the failing step. ACount must not be negative.
std::vector<TStep> RandomSteps(uint64_t ASeed, int ACount) {
  std::mt19937_64 random(ASeed);
  std::vector<TStep> steps;
  steps.reserve(static_cast<size_t>(ACount));
  for (int i = 0; i < ACount; ++i) steps.push_back(RandomStep(random));
  return steps;
}

// Prints the raw numbers, which are all a step consists of, so the step can be rebuilt from a log
// line.
QString StepText(const TStep& AStep) {
  return QStringLiteral("%1(%2, %3, %4, %5, %6; view %7)")
      .arg(QString::fromLatin1(KindName(AStep.Kind)))
      .arg(AStep.A)
      .arg(AStep.B)
      .arg(AStep.C)
      .arg(AStep.D)
      .arg(AStep.E)
      .arg(AStep.View);
}

// ---- the model ----

void TCampModel::Load(TDbEngine& AEngine) {
  // Clearing first lets the same model be loaded again, for example after the database was
  // reopened.
  Rooms.clear();
  Guests.clear();
  Reservations.clear();
  TDataSet q;
  // The row order matters because steps choose rooms by position. Deleted rooms are loaded too,
  // marked as not live, so that later steps can try to use them.
  AEngine.Open(
      QStringLiteral("Select ID, BlockNo, RoomNo, BedNum, IsDelete From Room Order By rowid"), q);
  // Maps a room's ID to its position. A pointer would not do, since the vector moves its elements
  // as it grows.
  std::map<QString, size_t> roomIndex;
  for (q.First(); !q.Eof(); q.Next()) {
    TModelRoom room;
    room.ID = q.Fields(0).AsString();
    room.BlockNo = q.Fields(1).AsString();
    room.RoomNo = q.Fields(2).AsString();
    room.BedNum = q.Fields(3).AsInteger();
    room.Live = q.Fields(4).AsInteger() == 0;
    roomIndex[room.ID] = Rooms.size();
    Rooms.push_back(room);
  }
  // Whether a bed is live is not read here: BedLive works it out from the room and the bed's
  // number.
  AEngine.Open(QStringLiteral("Select ID, RoomID, BedNo From Bed"), q);
  for (q.First(); !q.Eof(); q.Next()) {
    // A bed whose room is not in the table is left out of the model.
    const auto room = roomIndex.find(q.Fields(1).AsString());
    if (room != roomIndex.end())
      Rooms[room->second].Beds[q.Fields(2).AsString().toInt()] = q.Fields(0).AsString();
  }
  AEngine.Open(QStringLiteral("Select ID, Name, Company, IsDelete From Guest Order By rowid"), q);
  for (q.First(); !q.Eof(); q.Next())
    Guests.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                      q.Fields(3).AsInteger() == 0});
  // The name shown on the chart is the copy in the occupation rows. A stay without such rows takes
  // the name from the reservation itself, see below.
  std::map<QString, QString> rowNames;
  AEngine.Open(QStringLiteral("Select ReservationID, GuestName From RoomOccupation"), q);
  for (q.First(); !q.Eof(); q.Next()) rowNames[q.Fields(0).AsString()] = q.Fields(1).AsString();
  AEngine.Open(QStringLiteral("Select ID, Code, GuestID, BedID, RoomID, GuestName, CheckInDate, "
                              "CheckOutDate, Status, IsDelete From Reservation Order By rowid"),
               q);
  for (q.First(); !q.Eof(); q.Next()) {
    TModelReservation r;
    r.ID = q.Fields(0).AsString();
    r.Code = q.Fields(1).AsString();
    r.GuestID = q.Fields(2).AsString();
    r.BedID = q.Fields(3).AsString();
    r.RoomID = q.Fields(4).AsString();
    const auto rowName = rowNames.find(r.ID);
    r.RowGuestName = rowName != rowNames.end() ? rowName->second : q.Fields(5).AsString();
    // Arrival and departure become whole day numbers, so nights can be counted and compared as
    // plain integers.
    r.Arrival = DateTimeDays(ParseStoredDateTime(q.Fields(6).AsString()));
    r.Departure = DateTimeDays(ParseStoredDateTime(q.Fields(7).AsString()));
    r.Status = q.Fields(8).AsInteger();
    r.Live = q.Fields(9).AsInteger() == 0;
    Reservations.push_back(r);
  }
  // Finds the nights spent in a bed other than the stay's present one, left behind when a lodger
  // moved during his stay. Just these exceptions go into Slept.
  AEngine.Open(QStringLiteral("Select O.ReservationID, O.OccupationDate, O.BedID, O.RoomID From "
                              "RoomOccupation As O, Reservation As R Where O.ReservationID = R.ID "
                              "And O.IsDelete = 0 And O.BedID <> R.BedID"),
               q);
  for (q.First(); !q.Eof(); q.Next())
    for (TModelReservation& r : Reservations)
      if (r.ID == q.Fields(0).AsString())
        r.Slept[DateTimeDays(ParseStoredDateTime(q.Fields(1).AsString()))] = {
            q.Fields(2).AsString(), q.Fields(3).AsString()};
  AEngine.Open(QStringLiteral("Select [Count] From NameCount Where Name = 'Reservation'"), q);
  // Without a counter row no reservation has been numbered yet, so the first one gets number 1.
  NextNumber = q.RecordCount() ? q.Fields(0).AsInteger() : 1;
}

QString TCampModel::BedNameOf(const TModelRoom& ARoom, int ABedNo) {
  return ARoom.BlockNo + u'-' + ARoom.RoomNo + u'-' + QString::number(ABedNo);
}

// A room that was made smaller keeps its upper beds in Beds with their IDs. With BedNum 2, bed 3
// is still known but not live, and it becomes live again when the room grows.
bool TCampModel::BedLive(const TModelRoom& ARoom, int ABedNo) const {
  return ARoom.Live && ABedNo >= 1 && ABedNo <= ARoom.BedNum;
}

// Searches all rooms, deleted ones included; an ID that no room has counts as not live.
bool TCampModel::BedIDLive(const QString& ABedID) const {
  for (const TModelRoom& room : Rooms)
    for (const auto& [bedNo, bedID] : room.Beds)
      if (bedID == ABedID) return BedLive(room, bedNo);
  return false;
}

// Tells from which night a save may change the bed. Usually that is the arrival, so all nights are
// written anew. For a lodger who has slept here it is today: with arrival 100, stored departure
// 105 and today 103, nights 100 to 102 stay where they were.
int TCampModel::FirstNightToRewrite(const TModelReservation& AStored, int AStatus, int AArrival,
                                    int ADeparture, int AToday) {
  const auto slept = [](int AStatusOf) {
    return AStatusOf == rsCheckIn || AStatusOf == rsCheckOut;
  };
  // All nights are rewritten unless the stay is live, was and remains checked in or out, and keeps
  // its arrival. A stay that was checked out and remains so is rewritten as a whole as well.
  if (!AStored.Live || !slept(AStored.Status) || !slept(AStatus) ||
      (AStored.Status == rsCheckOut && AStatus == rsCheckOut) || AStored.Arrival != AArrival)
    return AArrival;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not permit, when the departure lies before the arrival. The outer min stops at the stored end:
  // if the stay of 100 to 105 is extended to 110 on day 107, the rewrite starts at 105, as later
  // nights were not booked before.
  return std::min(std::clamp(AToday, AArrival, std::max(AArrival, ADeparture)),
                  std::max(AArrival, AStored.Departure));
}

// The period runs from AFrom up to, not including, ATo, so stays may meet on one day: 10 to 12
// against a stay of 12 to 14 gives an empty loop and a free bed. An empty or reversed period finds
// every bed free.
bool TCampModel::BedTaken(const QString& ABedID, int AFrom, int ATo,
                          const QString& AExceptID) const {
  for (const TModelReservation& r : Reservations) {
    if (!HoldsBed(r) || r.ID == AExceptID) continue;
    // The bed is asked for night by night, since a stay that moved holds different beds on
    // different nights.
    for (int d = std::max(AFrom, r.Arrival); d < std::min(ATo, r.Departure); ++d)
      if (r.BedOn(d) == ABedID) return true;
  }
  return false;
}

// Tells whether a bed numbered above AAbove is still needed. Deleting a room asks with 0 and so
// covers all beds; shrinking it to 2 asks about bed 3 and up.
bool TCampModel::RoomInUse(const TModelRoom& ARoom, int AAbove, int AToday) const {
  for (const auto& [bedNo, bedID] : ARoom.Beds) {
    if (bedNo <= AAbove || !BedLive(ARoom, bedNo)) continue;
    // A checked-in stay holds its bed whatever its dates say. Any other stay counts only while it
    // has a night from today on, so past stays do not block a change. Nights slept in a bed that
    // the lodger has since left do not count.
    for (const TModelReservation& r : Reservations)
      if (HoldsBed(r) && r.BedID == bedID &&
          (r.Status == rsCheckIn || std::max(AToday, r.Arrival) < r.Departure))
        return true;
  }
  return false;
}

// Also finds deleted lodgers. The pointer leads into the Guests vector and is no longer valid once
// a lodger is added.
TModelGuest* TCampModel::Guest(const QString& AID) {
  for (TModelGuest& guest : Guests)
    if (guest.ID == AID) return &guest;
  return nullptr;
}

namespace {

// Room points into the model's own list, so these entries are meant for use within one view and
// not across a step.
struct TModelBed {
  QString Name, ID;
  const TModelRoom* Room;
};

std::vector<TModelBed> LiveBedsByName(const TCampModel& AModel) {
  std::vector<TModelBed> beds;
  for (const TModelRoom& room : AModel.Rooms)
    for (const auto& [bedNo, bedID] : room.Beds)
      if (AModel.BedLive(room, bedNo))
        beds.push_back({TCampModel::BedNameOf(room, bedNo), bedID, &room});
  // The order ignores case, and beds with equal names keep the order of the model. SearchView and
  // SelectView compare line by line, so the order itself is checked too.
  std::stable_sort(beds.begin(), beds.end(), [](const TModelBed& A, const TModelBed& B) {
    return NoCaseLess(A.Name, B.Name);
  });
  return beds;
}

using TStays = std::vector<const TModelReservation*>;
// Gives the loop in SearchView an object to refer to when a bed has no stays, so that neither
// branch of the choice there makes a copy.
const TStays NoStays;

// The reservations that hold a bed on some night, by bed.
std::map<QString, TStays> StaysByBed(const TCampModel& AModel) {
  std::map<QString, TStays> stays;
  for (const TModelReservation& r : AModel.Reservations) {
    if (!TCampModel::HoldsBed(r)) continue;
    stays[r.BedID].push_back(&r);
    // Lists the stay once per earlier bed, however many nights it has there. Listed twice, it
    // would meet itself in SearchView and be reported as two stays on one day.
    std::set<QString> earlier;
    for (const auto& [night, place] : r.Slept)
      if (place.first != r.BedID && earlier.insert(place.first).second)
        stays[place.first].push_back(&r);
  }
  return stays;
}

}  // namespace

// Builds one line per live bed, with a cell for each day from the first to the last, both
// included. The work goes bed by bed through StaysByBed instead of searching all stays for every
// cell.
QStringList TCampModel::SearchView(int AFirstDay, int ALastDay) const {
  QStringList lines;
  if (ALastDay < AFirstDay) return lines;
  const int days = ALastDay - AFirstDay + 1;
  const auto stays = StaysByBed(*this);
  std::vector<const TModelReservation*> cells;
  for (const TModelBed& bed : LiveBedsByName(*this)) {
    cells.assign(static_cast<size_t>(days), nullptr);
    bool twice = false;
    const auto own = stays.find(bed.ID);
    for (const TModelReservation* r : own == stays.end() ? NoStays : own->second)
      for (int d = std::max(r->Arrival, AFirstDay); d < std::min(r->Departure, ALastDay + 1); ++d) {
        // A stay that moved is listed under each of its beds, so nights spent in another one are
        // skipped here.
        if (r->BedOn(d) != bed.ID) continue;
        // The cell is checked before it is overwritten. A second stay on the same day marks the
        // line, which then cannot match the manager's.
        twice = twice || cells[static_cast<size_t>(d - AFirstDay)];
        cells[static_cast<size_t>(d - AFirstDay)] = r;
      }
    QString line = RowHeader(bed.Name, bed.ID, bed.Room->ID, bed.Room->BlockNo, bed.Room->RoomNo);
    for (const TModelReservation* r : cells)
      AppendCell(line, r ? r->RowGuestName : QString(), r ? r->ID : QString(), r ? r->Status : 0);
    lines += twice ? line + QStringLiteral(" <two stays on one day>") : line;
  }
  return lines;
}

QStringList TCampModel::SelectView(int ACheckIn, int ACheckOut, const QString& AFilter,
                                   const QString& AReservationID) const {
  QStringList lines;
  // The filter and the bed names go through the same conversion, so "a-1" finds A-101-2.
  const QString filter = UpperAsciiLetters(AFilter);
  // A lodger who has slept here moves from tonight: only the nights that move must be free.
  for (const TModelReservation& r : Reservations)
    if (!AReservationID.isEmpty() && r.ID == AReservationID)
      ACheckIn = FirstNightToRewrite(r, r.Status, ACheckIn, ACheckOut, DateTimeDays(Today()));
  for (const TModelBed& bed : LiveBedsByName(*this)) {
    // The stay being edited is left out, so it does not block its own bed.
    const bool taken = BedTaken(bed.ID, ACheckIn, ACheckOut, AReservationID);
    if (taken || (!filter.isEmpty() && !UpperAsciiLetters(bed.Name).contains(filter))) continue;
    lines += bed.Name + u'|' + bed.ID;
  }
  return lines;
}

QStringList TCampModel::ReportView(int AFirstDay, int ALastDay, const QString& AFilter) const {
  // (room, lodger) -> live rows per day of the period in the statuses the report counts.
  std::map<std::pair<QString, QString>, std::vector<int>> counts;
  // A booking that is merely new does not count as accommodation, unless Faults.ReportCountsNew
  // makes the model count it as well.
  for (const TModelReservation& r : Reservations) {
    const bool counted = r.Status == rsConfirmed || r.Status == rsCheckIn ||
                         r.Status == rsCheckOut || (Faults.ReportCountsNew && r.Status == rsNew);
    if (!HoldsBed(r) || !counted) continue;
    const int from = std::max(r.Arrival, AFirstDay), to = std::min(r.Departure, ALastDay + 1);
    for (int d = from; d < to; ++d) {
      // The room is looked up for each night, so a lodger who moved gets a line in both rooms with
      // the days spent in each.
      auto& days = counts[{r.RoomOn(d), r.GuestID}];
      // The first call creates the days as zeros; for an existing entry the size is already right
      // and nothing changes.
      days.resize(static_cast<size_t>(ALastDay - AFirstDay + 1));
      ++days[static_cast<size_t>(d - AFirstDay)];
    }
  }
  const QString filter = SearchFolded(AFilter);
  QStringList lines;
  for (const auto& [key, days] : counts) {
    const TModelRoom* room = nullptr;
    for (const TModelRoom& candidate : Rooms)
      if (candidate.ID == key.first) room = &candidate;
    // Guest() is not const because it hands out a pointer for changes. Nothing is changed through
    // it here.
    const TModelGuest* guest = const_cast<TCampModel*>(this)->Guest(key.second);
    if (!room || !guest) continue;
    const QString roomName = room->BlockNo + u'-' + room->RoomNo;
    // A line stays when the filter is found in the room name, the lodger's name or his company,
    // with both sides folded by the same function.
    if (!filter.isEmpty() && !SearchFolded(roomName).contains(filter) &&
        !SearchFolded(guest->Name).contains(filter) &&
        !SearchFolded(guest->Company).contains(filter))
      continue;
    QStringList fields{roomName, guest->Name, guest->Company};
    // A day with two of the room's beds held by the lodger is a day stayed there too.
    for (const int count : days) fields += count >= 1 ? QStringLiteral("X") : QString();
    lines += fields.join(u'|');
  }
  // Sorted as plain text merely to give a fixed order. The manager's real order is judged in
  // ManagerReportView, and CompareViews sorts its lines in the same way.
  lines.sort();
  return lines;
}

// Puts the manager's chart into the line format of SearchView. The rows keep the order in which
// the manager returned them.
QStringList ManagerSearchView(TFrameManager& AManager, int AFirstDay, int ALastDay) {
  TRoomSearchList list;
  AManager.RefreshRoomSearchList(list, AFirstDay, ALastDay);
  QStringList lines;
  for (const auto& row : list) {
    QString line = RowHeader(row->Bed, row->BedID, row->RoomID, row->BlockNo, row->RoomNo);
    for (const auto& cell : row->Cells)
      AppendCell(line, cell->GuestName, cell->ReservationID, cell->ReservationStatus);
    lines += line;
  }
  return lines;
}

QStringList ManagerSelectView(TFrameManager& AManager, int ACheckIn, int ACheckOut,
                              const QString& AFilter, const QString& AReservationID) {
  TBedList list;
  AManager.RefreshRoomSelectList(list, ACheckIn, ACheckOut, AFilter, AReservationID);
  QStringList lines;
  for (const auto& bed : list) lines += bed->Name + u'|' + bed->ID;
  return lines;
}

// Returns the report in the manager's own order and checks that order on the way. AOrderFault may
// be null; otherwise it receives the first pair of lines in the wrong order.
QStringList ManagerReportView(TFrameManager& AManager, int AFirstDay, int ALastDay,
                              const QString& AFilter, QString* AOrderFault) {
  TReportList list;
  // Days are the unit here, so the added fraction moves the end of the period close to midnight of
  // the last day and includes times within it.
  AManager.RefreshDailyAccommodationReport(list, AFirstDay, ALastDay + 0.999, AFilter);
  QStringList lines;
  QString lastBlockNo, lastRoomNo, lastName;
  for (const auto& line : list) {
    // Lines come ordered by block, room number, then lodger name, so one room's lines stay
    // together where blocks share room numbers.
    const QString blockNo = line->Fields.value(0).section(u'-', 0, 0);
    // Everything after the first dash is the room number: A-101 splits into A and 101, and a
    // number with a dash of its own would stay whole.
    const QString roomNo = line->Fields.value(0).section(u'-', 1);
    const QString name = line->Fields.value(1);
    // The first line has nothing before it to be compared with, and once a fault is noted the
    // later ones are not examined.
    if (!lines.isEmpty() && AOrderFault && AOrderFault->isEmpty()) {
      int order = NoCaseCompare(lastBlockNo, blockNo);
      if (order == 0) order = NoCaseCompare(lastRoomNo, roomNo);
      if (order == 0) order = NoCaseCompare(lastName, name);
      if (order > 0)
        *AOrderFault = QStringLiteral("report line '%1' comes after '%2'")
                           .arg(line->Fields.join(u'|'), lines.last());
    }
    lastBlockNo = blockNo;
    lastRoomNo = roomNo;
    lastName = name;
    lines += line->Fields.join(u'|');
  }
  return lines;
}

// ---- the workload ----

namespace {

// True when ACall was refused as the user would be told (an application error); a database
// error is no refusal and goes on up.
bool RefusedBy(const std::function<void()>& ACall) {
  try {
    // Handlers are tried from top to bottom, so a database error is thrown on before the handler
    // for application errors could take it for a refusal. Other exceptions pass through untouched.
    ACall();
  } catch (const EDatabaseError&) {
    throw;
  } catch (const EAppError&) {
    return true;
  }
  return false;
}

}  // namespace

// The reader is owned, while the manager is just referred to and must outlive the workload. The
// reader shows what is really stored, independent of what the manager reports.
TCampWorkload::TCampWorkload(TFrameManager& AManager, std::unique_ptr<TDbEngine> AReader)
    : FManager(AManager), FReader(std::move(AReader)) {}

std::map<int, QString> TCampWorkload::ReadBedIDs(const QString& ARoomID) {
  TDataSet q;
  FReader->Open(
      QStringLiteral("Select ID, BedNo From Bed Where RoomID = %1").arg(QuotedStr(ARoomID)), q);
  std::map<int, QString> beds;
  // A bed number found twice cannot be kept in the map, so the finding is stored as text under -1.
  // SaveRoom treats a negative number as a mismatch and passes that text on.
  for (q.First(); !q.Eof(); q.Next())
    if (!beds.emplace(q.Fields(1).AsString().toInt(), q.Fields(0).AsString()).second)
      beds[-1] = QStringLiteral("duplicate bed number %1").arg(q.Fields(1).AsString());
  return beds;
}

// Starts at the name the number points to and tries the following ones until one is unused. A pick
// of 40 gives 40 % 36 = 4, which is A-105, and then A-106 if that is in use.
bool TCampWorkload::PickName(uint32_t APick, QString& ABlockNo, QString& ARoomNo) const {
  const int count = BlockCount * RoomsPerBlock;
  for (int k = 0; k < count; ++k) {
    const int index = static_cast<int>((APick + static_cast<uint32_t>(k)) % count);
    const QString block = QString(QChar(u'A' + index / RoomsPerBlock));
    const QString number = QString::number(101 + index % RoomsPerBlock);
    // Deleted rooms count as well, so a name is not handed out again after its room is gone.
    const bool used = std::any_of(Model.Rooms.begin(), Model.Rooms.end(), [&](const TModelRoom& r) {
      return r.BlockNo == block && r.RoomNo == number;
    });
    if (!used) {
      ABlockNo = block;
      ARoomNo = number;
      return true;
    }
  }
  return false;
}

// Returns null when there is no bed to choose, and then leaves ARoomID alone. The pointer leads
// into the model's rooms, so the caller copies the ID before any room changes. With AAnyBed set,
// beds that are no longer live can be drawn too, which leads to saves that must be refused.
const QString* TCampWorkload::PickBed(uint32_t APick, bool AAnyBed, QString* ARoomID) const {
  std::vector<std::pair<const QString*, const QString*>> beds;
  for (const TModelRoom& room : Model.Rooms)
    for (const auto& [bedNo, bedID] : room.Beds)
      if (AAnyBed || Model.BedLive(room, bedNo)) beds.emplace_back(&bedID, &room.ID);
  if (beds.empty()) return nullptr;
  const auto& bed = beds[APick % beds.size()];
  *ARoomID = *bed.second;
  return bed.first;
}

QString TCampWorkload::RoomFact(const TModelRoom& ARoom) {
  return QStringLiteral("ROOM %1 %2 %3").arg(ARoom.ID).arg(ARoom.BedNum).arg(ARoom.Live ? 1 : 0);
}

// A new reservation has no number until it is saved, so its intended fact carries "*", which
// FactMatches accepts for any number.
QString TCampWorkload::ReservationFact(const TModelReservation& AReservation) {
  return QStringLiteral("RES %1 %2 %3 %4")
      .arg(AReservation.ID, AReservation.Code.isEmpty() ? QStringLiteral("*") : AReservation.Code)
      .arg(AReservation.Status)
      .arg(AReservation.Live ? 1 : 0);
}

// Saves a new or changed room and then compares the stored beds with the model. An existing room
// must be refused when it is deleted or when a bed above the new count is still needed. ARoom is a
// copy, so a refusal leaves the model as it was.
TStepOutcome TCampWorkload::SaveRoom(TModelRoom ARoom, bool AIsNew) {
  const int today = DateTimeDays(Today());
  TStepOutcome out;
  out.Key = QStringLiteral("ROOM ") + ARoom.ID;
  auto old = std::find_if(Model.Rooms.begin(), Model.Rooms.end(),
                          [&](const TModelRoom& r) { return r.ID == ARoom.ID; });
  // A room deleted meanwhile is not brought back by a save.
  out.ModelRefuses = !AIsNew && (!old->Live || Model.RoomInUse(*old, ARoom.BedNum, today));
  TRoom record;
  record.ID = ARoom.ID;
  record.BlockNo = ARoom.BlockNo;
  record.RoomNo = ARoom.RoomNo;
  record.BedNum = ARoom.BedNum;
  record.RoomType = QStringLiteral("Standard");
  ARoom.Live = true;
  // The intended state is announced before the call, so it is known even when the call does not
  // come back.
  if (BeforeCall) BeforeCall(out.Key, RoomFact(ARoom));
  out.Refused = RefusedBy([&] { FManager.InsertOrUpdateRoom(record); });
  if (out.Refused) {
    out.Fact = AIsNew ? out.Key + QStringLiteral(" none") : RoomFact(*old);
    return out;
  }
  // The manager hands out the bed IDs, so they are read back from the database. A new bed is added
  // to the model, while a known one must still have its old ID: reservations refer to it.
  for (const auto& [bedNo, bedID] : ReadBedIDs(ARoom.ID)) {
    const auto known = ARoom.Beds.find(bedNo);
    if (bedNo < 0)
      out.Mismatch = bedID;
    else if (known == ARoom.Beds.end())
      ARoom.Beds[bedNo] = bedID;
    else if (known->second != bedID)
      out.Mismatch = QStringLiteral("bed %1 of room %2 changed its ID").arg(bedNo).arg(ARoom.ID);
  }
  // Every number from 1 to BedNum needs a bed. More beds than that are accepted, since a smaller
  // room keeps its upper ones.
  for (int n = 1; n <= ARoom.BedNum; ++n)
    if (!ARoom.Beds.count(n)) out.Mismatch = QStringLiteral("bed %1 was not made").arg(n);
  if (AIsNew)
    Model.Rooms.push_back(ARoom);
  else
    *old = ARoom;
  out.Fact = RoomFact(ARoom);
  return out;
}

// Saves a new or edited stay. It works out the nights that stay in earlier beds and whether the
// save must be refused, calls the manager, and carries the result over to the stay, its lodger and
// his other stays.
TStepOutcome TCampWorkload::SaveReservation(TModelReservation AReservation, bool AIsNew,
                                            uint32_t AFlags) {
  TModelGuest* guest = Model.Guest(AReservation.GuestID);
  if (!guest) {
    TStepOutcome skipped;
    skipped.Skipped = true;
    return skipped;
  }
  // AFlags holds several choices in one number. The callers use the remainder by 8 for the bed;
  // the next factor of 6 decides on a name that differs from the lodger's present one, and the
  // rest selects it. With 96, 96 / 8 = 12 is divisible by 6, and 96 / 48 = 2 picks the third name.
  const bool stale = (AFlags / 8) % 6 == 0;
  const QString name = stale ? Pick(AFlags / 48, GuestNames) : guest->Name;
  const QString company = guest->Company;
  TStepOutcome out;
  out.Key = QStringLiteral("RES ") + AReservation.ID;
  auto old = std::find_if(Model.Reservations.begin(), Model.Reservations.end(),
                          [&](const TModelReservation& r) { return r.ID == AReservation.ID; });
  const int firstNight =
      AIsNew ? AReservation.Arrival
             : TCampModel::FirstNightToRewrite(*old, AReservation.Status, AReservation.Arrival,
                                               AReservation.Departure, DateTimeDays(Today()));
  // The nights before the first one rewritten stay on the beds they were slept in.
  AReservation.Slept.clear();
  // With arrival 100 and first night 103, nights 100 to 102 are noted with their old bed and room
  // if that bed is not the new one. A new stay has no earlier nights, so the loop does not run.
  for (int d = AReservation.Arrival; !AIsNew && d < firstNight; ++d)
    if (old->BedOn(d) != AReservation.BedID)
      AReservation.Slept[d] = {old->BedOn(d), old->RoomOn(d)};
  // A cancelled stay needs neither a live nor a free bed. For the others the bed has to be free
  // from the first rewritten night on; when all nights are already slept, there is nothing left to
  // check. The rule for status changes applies to existing stays, as a new one may start in any
  // status.
  out.ModelRefuses =
      (!AIsNew && !old->Live) ||
      (!AIsNew && old->Status != AReservation.Status &&
       !StatusChangeAllowed(old->Status, AReservation.Status)) ||
      // No stay ends before it starts, and a live one has a night.
      AReservation.Departure < AReservation.Arrival ||
      (AReservation.Departure == AReservation.Arrival && AReservation.Status != rsCheckOut &&
       AReservation.Status != rsCancel) ||
      (AReservation.Status != rsCancel && !Model.BedIDLive(AReservation.BedID)) ||
      (AReservation.Status != rsCancel && AReservation.Departure > firstNight &&
       Model.BedTaken(AReservation.BedID, firstNight, AReservation.Departure, AReservation.ID));
  TReservation record;
  record.ID = AReservation.ID;
  record.Code = AReservation.Code;
  record.Status = AReservation.Status;
  record.GuestID = AReservation.GuestID;
  record.GuestName = name;
  record.GuestCompany = company;
  record.BedID = AReservation.BedID;
  record.RoomID = AReservation.RoomID;
  record.CheckInDate = AReservation.Arrival;
  record.CheckOutDate = AReservation.Departure;
  record.Notes = QStringLiteral("Room for one; 'quiet' please");
  AReservation.Live = true;
  AReservation.RowGuestName = name;
  if (BeforeCall) BeforeCall(out.Key, ReservationFact(AReservation));
  // The model books a lodger into several beds a night as a desk that was asked and said yes.
  out.Refused = RefusedBy([&] { FManager.InsertOrUpdateReservation(record, TOtherStays::Accept); });
  if (out.Refused) {
    // The caller's record must come back from a refused save with the number it had; a new one
    // stays without.
    if (record.Code != AReservation.Code)
      out.Mismatch =
          QStringLiteral("a refused save left the number %1 in the record").arg(record.Code);
    out.Fact = AIsNew ? out.Key + QStringLiteral(" none") : ReservationFact(*old);
    return out;
  }
  if (AIsNew) {
    // The counter moves only for a new stay that was accepted. A refused save must not use up a
    // number, or the next code would differ from the expected one.
    const QString expected = ExpectedCode(Model.NextNumber++);
    if (record.Code != expected)
      out.Mismatch =
          QStringLiteral("new reservation numbered %1, expected %2").arg(record.Code, expected);
    AReservation.Code = record.Code;
    Model.Reservations.push_back(AReservation);
  } else {
    *old = AReservation;
  }
  guest->Name = name;
  guest->Company = company;
  // The lodger's details saved through one stay reach the copies of all his stays.
  for (TModelReservation& r : Model.Reservations)
    if (r.GuestID == guest->ID) r.RowGuestName = name;
  out.Fact = ReservationFact(AReservation);
  return out;
}

// Handles the three ways to change a status. A live stay in a status that allows the change is
// required. Unless the new status is cancelled, the bed must still be live, and any nights the
// stay gains must be free: those before an early arrival, or the whole period when a cancelled
// stay is taken up again.
TStepOutcome TCampWorkload::ChangeStatus(TStepKind AKind, TModelReservation& AReservation,
                                         int AStatus) {
  TStepOutcome out;
  out.Key = QStringLiteral("RES ") + AReservation.ID;
  const bool holds = AReservation.Live && AStatus != rsCancel;
  const int today = DateTimeDays(Today());
  TModelReservation after = AReservation;
  after.Status = AStatus;
  const bool hasNights = AReservation.Arrival < AReservation.Departure;
  // An early arrival takes the bed from today; an early departure gives it back from today.
  const bool early = holds && hasNights && AStatus == rsCheckIn && today < AReservation.Arrival;
  // For an arrival on day 105 and a check-in on day 103 the stay now begins on 103, so the bed
  // must also be free on nights 103 and 104.
  if (early) after.Arrival = today;
  // A stay of 100 to 105 checked out on day 103 ends on 103. Checked out before its arrival, it
  // ends on the arrival day and keeps no night.
  if (holds && hasNights && AStatus == rsCheckOut && today < AReservation.Departure)
    after.Departure = std::max(today, AReservation.Arrival);
  // A stay follows its life: a deleted one changes no more, nor does one asked for a change its
  // status does not allow.
  out.ModelRefuses =
      !AReservation.Live || !StatusChangeAllowed(AReservation.Status, AStatus) ||
      (holds &&
       (!Model.BedIDLive(AReservation.BedID) ||
        (early &&
         Model.BedTaken(AReservation.BedID, today, AReservation.Arrival, AReservation.ID)) ||
        (AReservation.Status == rsCancel &&
         Model.BedTaken(AReservation.BedID, after.Arrival, after.Departure, AReservation.ID))));
  if (BeforeCall) BeforeCall(out.Key, ReservationFact(after));
  // Each call reports a refusal in its own way: the status change throws, check-in returns false,
  // and for check-out the stored row has to be read.
  if (AKind == TStepKind::SetStatus) {
    out.Refused = RefusedBy(
        [&] { FManager.UpdateReservationStatus(AReservation.ID, AStatus, TOtherStays::Accept); });
  } else if (AKind == TStepKind::CheckIn) {
    out.Refused = !FManager.CheckInReservationByID(AReservation.ID, TOtherStays::Accept);
  } else {
    // Check-out drops its errors; whether it happened shows in the stored status.
    FManager.CheckOutReservationByID(AReservation.ID);
    TDataSet q;
    FReader->Open(QStringLiteral("Select Status From Reservation Where ID = %1")
                      .arg(QuotedStr(AReservation.ID)),
                  q);
    // A row that is missing counts as refused too, not just one with another status.
    out.Refused = q.RecordCount() != 1 || q.Fields(0).AsInteger() != AStatus;
    // Checked out already, a refused check-out leaves the same status: nothing tells them apart.
    if (AReservation.Status == AStatus && !out.Refused) out.Refused = out.ModelRefuses;
  }
  // AReservation refers to the entry in the model, so this assignment is what updates the model.
  if (!out.Refused) AReservation = after;
  out.Fact = ReservationFact(AReservation);
  return out;
}

// Reduces the raw numbers by the present size of the model's lists, so what a step does depends on
// all steps before it. Deleted entries can be drawn too, which tests that they are not brought
// back.
TStepOutcome TCampWorkload::Apply(const TStep& AStep) {
  const int today = DateTimeDays(Today());
  // Returned when the model has nothing the step could act on. The manager is not called then, and
  // such a step says nothing about it.
  TStepOutcome skipped;
  skipped.Skipped = true;
  TStepOutcome out;
  switch (AStep.Kind) {
    case TStepKind::NewRoom: {
      TModelRoom room;
      if (!PickName(AStep.A, room.BlockNo, room.RoomNo)) return skipped;
      room.ID = NewID();
      // A new room gets 0 to 6 beds, and a resize gives 0 to 8, so rooms without any bed occur as
      // well.
      room.BedNum = static_cast<int>(AStep.B % 7);
      out = SaveRoom(room, true);
      break;
    }
    case TStepKind::ResizeRoom:
    case TStepKind::RenameRoom: {
      if (Model.Rooms.empty()) return skipped;
      // A copy is changed here; SaveRoom puts it into the model once the manager has accepted it.
      TModelRoom room = Model.Rooms[AStep.A % Model.Rooms.size()];
      if (AStep.Kind == TStepKind::ResizeRoom)
        room.BedNum = static_cast<int>(AStep.B % 9);
      else if (!PickName(AStep.B, room.BlockNo, room.RoomNo))
        return skipped;
      out = SaveRoom(room, false);
      break;
    }
    case TStepKind::DeleteRoom: {
      if (Model.Rooms.empty()) return skipped;
      TModelRoom& room = Model.Rooms[AStep.A % Model.Rooms.size()];
      out.Key = QStringLiteral("ROOM ") + room.ID;
      // Zero means that all beds are examined. A room already deleted has no live bed, so deleting
      // it again is expected to pass.
      out.ModelRefuses = Model.RoomInUse(room, 0, today);
      TModelRoom after = room;
      after.Live = false;
      if (BeforeCall) BeforeCall(out.Key, RoomFact(after));
      out.Refused = RefusedBy([&] { FManager.DeleteRoomByID(room.ID); });
      if (!out.Refused) room.Live = false;
      out.Fact = RoomFact(room);
      break;
    }
    case TStepKind::NewGuest:
    case TStepKind::EditGuest: {
      const bool isNew = AStep.Kind == TStepKind::NewGuest;
      if (!isNew && Model.Guests.empty()) return skipped;
      TModelGuest model =
          isNew ? TModelGuest{NewID(), {}, {}, true} : Model.Guests[AStep.A % Model.Guests.size()];
      // For an edit the first number has already chosen the lodger, so the name and company come
      // from the next two.
      model.Name = Pick(isNew ? AStep.A : AStep.B, GuestNames);
      model.Company = Pick(isNew ? AStep.B : AStep.C, Companies);
      // A lodger deleted meanwhile is not brought back by a save.
      out.ModelRefuses = !model.Live;
      model.Live = true;
      TGuest guest;
      guest.ID = model.ID;
      guest.Name = model.Name;
      guest.Company = model.Company;
      out.Key = QStringLiteral("GUEST ") + model.ID;
      out.Fact = out.Key + QStringLiteral(" 1");
      if (BeforeCall) BeforeCall(out.Key, out.Fact);
      out.Refused = RefusedBy([&] { FManager.InsertOrUpdateGuest(guest); });
      if (out.Refused) {
        // The refusal expected here is that of a deleted lodger, whose stored state remains "not
        // live".
        out.Fact = out.Key + QStringLiteral(" 0");
        break;
      }
      if (isNew)
        Model.Guests.push_back(model);
      else
        *Model.Guest(model.ID) = model;
      // A rename reaches every stay's copy and the chart.
      for (TModelReservation& r : Model.Reservations)
        if (r.GuestID == model.ID) r.RowGuestName = model.Name;
      break;
    }
    case TStepKind::DeleteGuest: {
      if (Model.Guests.empty()) return skipped;
      TModelGuest& guest = Model.Guests[AStep.A % Model.Guests.size()];
      out.Key = QStringLiteral("GUEST ") + guest.ID;
      out.Fact = out.Key + QStringLiteral(" 0");
      if (BeforeCall) BeforeCall(out.Key, out.Fact);
      // No refusal is foreseen for this call, so an error from it is not caught here. The lodger's
      // reservations stay in the model unchanged.
      FManager.DeleteGuestByID(guest.ID);
      guest.Live = false;
      break;
    }
    case TStepKind::NewReservation: {
      if (Model.Guests.empty()) return skipped;
      TModelReservation r;
      // The remainder of E by 5 is the status, so the other choices are taken from E / 5. One in
      // eight of these allows a bed that is no longer live.
      const bool anyBed = (AStep.E / 5) % 8 == 0;
      const QString* bed = PickBed(AStep.B, anyBed, &r.RoomID);
      if (!bed) return skipped;
      r.ID = NewID();
      r.BedID = *bed;
      r.GuestID = Model.Guests[AStep.A % Model.Guests.size()].ID;
      // The arrival lies between 20 days ago and 40 days ahead, so past, running and future stays
      // all occur.
      r.Arrival = today + static_cast<int>(AStep.C % 61) - 20;
      // The length runs from -1 to 10 nights. The values -1 and 0 test that a stay ending before
      // it starts, or one without a night, is treated as the model says.
      r.Departure = r.Arrival + static_cast<int>(AStep.D % 12) - 1;
      r.Status = static_cast<int>(AStep.E % 5);
      out = SaveReservation(r, true, AStep.E / 5);
      break;
    }
    case TStepKind::EditReservation: {
      if (Model.Reservations.empty()) return skipped;
      TModelReservation r = Model.Reservations[AStep.A % Model.Reservations.size()];
      // One edit changes one thing: the dates, the bed or the status. The fourth case saves the
      // stay as it is, which has to be harmless for its nights.
      switch (AStep.B % 4) {
        case 0:
          r.Arrival = today + static_cast<int>(AStep.C % 61) - 20;
          r.Departure = r.Arrival + static_cast<int>(AStep.D % 12) - 1;
          break;
        case 1: {
          QString roomID;
          // If there is no bed to choose from, the stay keeps the one it has and is still saved.
          if (const QString* bed = PickBed(AStep.C, AStep.E % 8 == 0, &roomID)) {
            r.BedID = *bed;
            r.RoomID = roomID;
          }
          break;
        }
        case 2:
          r.Status = static_cast<int>(AStep.C % 5);
          break;
        default:
          break;
      }
      out = SaveReservation(r, false, AStep.E);
      break;
    }
    case TStepKind::SetStatus:
    case TStepKind::CheckIn:
    case TStepKind::CheckOut: {
      if (Model.Reservations.empty()) return skipped;
      // A reference this time, because ChangeStatus writes an accepted change straight into the
      // model.
      TModelReservation& r = Model.Reservations[AStep.A % Model.Reservations.size()];
      const int status = AStep.Kind == TStepKind::SetStatus ? static_cast<int>(AStep.B % 5)
                         : AStep.Kind == TStepKind::CheckIn ? int(rsCheckIn)
                                                            : int(rsCheckOut);
      out = ChangeStatus(AStep.Kind, r, status);
      break;
    }
    case TStepKind::DeleteReservation: {
      if (Model.Reservations.empty()) return skipped;
      TModelReservation& r = Model.Reservations[AStep.A % Model.Reservations.size()];
      out.Key = QStringLiteral("RES ") + r.ID;
      TModelReservation after = r;
      after.Live = false;
      if (BeforeCall) BeforeCall(out.Key, ReservationFact(after));
      // Deleting a stay is expected to succeed in any status, also when it is deleted already, so
      // ModelRefuses keeps its default.
      FManager.DeleteReservationByID(r.ID);
      r.Live = false;
      out.Fact = ReservationFact(r);
      break;
    }
  }
  // A mismatch found earlier says more and is kept. Otherwise both sides must agree on the
  // refusal, in either direction: refusing too much is as wrong as allowing too much.
  if (out.Mismatch.isEmpty() && out.Refused != out.ModelRefuses)
    out.Mismatch = out.Refused ? QStringLiteral("the manager refused what the model allows")
                               : QStringLiteral("the manager allowed what the model refuses");
  return out;
}

// Compares the three views in turn and returns the first difference, or an empty text when all
// agree. It reads from both sides without changing either, so it can follow any step.
QString TCampWorkload::CompareViews(const TStep& AStep) {
  // The step's own number seeds the periods and filters, so repeating the step repeats the same
  // questions. The order of the draws below must stay fixed for that.
  std::mt19937 random(AStep.View);
  const int today = DateTimeDays(Today());
  // The period starts 5 to 25 days ago and covers 14 to 48 days, so today is usually inside it.
  const int first = today - 25 + static_cast<int>(random() % 21);
  const int last = first + 13 + static_cast<int>(random() % 35);
  QString fault =
      Difference(QStringLiteral("camp search %1..%2").arg(FormatDate(first), FormatDate(last)),
                 Model.SearchView(first, last), ManagerSearchView(FManager, first, last));
  if (!fault.isEmpty()) return fault;

  static const std::array<const char*, 7> bedFilters = {"", "", "", "a-1", "-1", "c-10", "B"};
  const int checkIn = today - 20 + static_cast<int>(random() % 61);
  // The check-out lies from one day before the check-in to nine days after it, so reversed and
  // empty periods are asked about as well.
  const int checkOut = checkIn + static_cast<int>(random() % 11) - 1;
  const QString bedFilter = Pick(random(), bedFilters);
  const uint32_t exclude = random();
  // In about a third of the cases an existing stay is left out of the check, as when its own bed
  // is being changed.
  const QString except = exclude % 3 == 0 && !Model.Reservations.empty()
                             ? Model.Reservations[exclude % Model.Reservations.size()].ID
                             : QString();
  fault = Difference(QStringLiteral("free beds %1..%2 filter '%3' except '%4'")
                         .arg(FormatDate(checkIn), FormatDate(checkOut), bedFilter, except),
                     Model.SelectView(checkIn, checkOut, bedFilter, except),
                     ManagerSelectView(FManager, checkIn, checkOut, bedFilter, except));
  if (!fault.isEmpty()) return fault;

  static const std::array<const char*, 7> reportFilters = {"", "", "", "a-1", "ANN", "acme", "ö"};
  // The offset is -1, 0 or 1, which gives last month, this month or the next one.
  const QDate month = QDate::currentDate().addMonths(static_cast<int>(random() % 3) - 1);
  const int monthFirst = DateTimeDays(DateToDateTime(QDate(month.year(), month.month(), 1)));
  const int monthLast = monthFirst + month.daysInMonth() - 1;
  const QString reportFilter = Pick(random(), reportFilters);
  QString orderFault;
  QStringList actual =
      ManagerReportView(FManager, monthFirst, monthLast, reportFilter, &orderFault);
  // The order is judged before the lines are sorted, since sorting removes any trace of it.
  if (!orderFault.isEmpty()) return orderFault;
  actual.sort();
  return Difference(
      QStringLiteral("report %1 filter '%2'").arg(month.toString(u"yyyy-MM"), reportFilter),
      Model.ReportView(monthFirst, monthLast, reportFilter), actual);
}
