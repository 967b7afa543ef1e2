#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "operations/FrameManagerClasses.h"
#include "storage/SqliteEngine.h"

// One step of a random camp workload: an operation and the random numbers that pick its target
// and values relative to the state it meets, so that any subsequence of steps is again a valid
// program (what the shrinking of a failure relies on). View holds the randomness of the views
// compared after the step.
enum class TStepKind : uint8_t {
  NewRoom,
  ResizeRoom,
  RenameRoom,
  DeleteRoom,
  NewGuest,
  EditGuest,
  DeleteGuest,
  NewReservation,
  EditReservation,
  SetStatus,
  CheckIn,
  CheckOut,
  DeleteReservation,
};

struct TStep {
  TStepKind Kind = TStepKind::NewRoom;
  uint32_t A = 0, B = 0, C = 0, D = 0, E = 0, View = 0;
};

TStep RandomStep(std::mt19937_64& ARandom);
std::vector<TStep> RandomSteps(uint64_t ASeed, int ACount);
QString StepText(const TStep& AStep);

// The reference model: which rooms, beds, lodgers and reservations exist, and so which bed each
// reservation holds on which day. Days are day numbers (day 0 = 30 December 1899).
struct TModelRoom {
  QString ID, BlockNo, RoomNo;
  int BedNum = 0;
  bool Live = true;
  std::map<int, QString> Beds;  // bed number -> bed ID, every bed the room ever had
};

struct TModelGuest {
  QString ID, Name, Company;
  bool Live = true;
};

struct TModelReservation {
  QString ID, Code, GuestID, BedID, RoomID;
  QString RowGuestName;  // the lodger name its occupation rows carry (copied when saved)
  int Arrival = 0, Departure = 0, Status = 0;
  bool Live = true;
  // Nights slept before a room change, on the bed and room they were slept in.
  std::map<int, std::pair<QString, QString>> Slept;
  QString BedOn(int ANight) const {
    const auto slept = Slept.find(ANight);
    return slept == Slept.end() ? BedID : slept->second.first;
  }
  QString RoomOn(int ANight) const {
    const auto slept = Slept.find(ANight);
    return slept == Slept.end() ? RoomID : slept->second.second;
  }
};

// Faults the model can be told to make, to prove that a comparison catches them.
struct TModelFaults {
  bool ReportCountsNew = false;
};

class TCampModel {
 public:
  std::vector<TModelRoom> Rooms;
  std::vector<TModelGuest> Guests;
  std::vector<TModelReservation> Reservations;
  int NextNumber = 1;  // the next number of the reservation counter
  TModelFaults Faults;

  // Reads the whole state back from a database file (used by a process that resumes a camp).
  void Load(TDbEngine& AEngine);

  static QString BedNameOf(const TModelRoom& ARoom, int ABedNo);
  bool BedLive(const TModelRoom& ARoom, int ABedNo) const;
  // The bed exists: its room is live and has that many beds.
  bool BedIDLive(const QString& ABedID) const;
  static bool HoldsBed(const TModelReservation& AReservation) {
    return AReservation.Live && AReservation.Status != rsCancel;
  }
  // The first night a save of AStored in AStatus from AArrival to ADeparture puts on its bed:
  // a checked-in stay moves from tonight, its nights slept stay where they were slept.
  static int FirstNightToRewrite(const TModelReservation& AStored, int AStatus, int AArrival,
                                 int ADeparture, int AToday);
  // A reservation other than AExceptID holds ABedID on a day of [AFrom, ATo).
  bool BedTaken(const QString& ABedID, int AFrom, int ATo, const QString& AExceptID) const;
  // A live bed of the room numbered above AAbove holds a checked-in stay, or a stay today or
  // later.
  bool RoomInUse(const TModelRoom& ARoom, int AAbove, int AToday) const;
  TModelGuest* Guest(const QString& AID);

  // The views as the manager must show them.
  QStringList SearchView(int AFirstDay, int ALastDay) const;
  QStringList SelectView(int ACheckIn, int ACheckOut, const QString& AFilter,
                         const QString& AReservationID) const;
  QStringList ReportView(int AFirstDay, int ALastDay, const QString& AFilter) const;
};

// Views of the manager in the same text form as the model's.
QStringList ManagerSearchView(TFrameManager& AManager, int AFirstDay, int ALastDay);
QStringList ManagerSelectView(TFrameManager& AManager, int ACheckIn, int ACheckOut,
                              const QString& AFilter, const QString& AReservationID);
// Lines in the manager's order; AOrderFault gets a message when two neighbours are out of order.
QStringList ManagerReportView(TFrameManager& AManager, int AFirstDay, int ALastDay,
                              const QString& AFilter, QString* AOrderFault);

// What a step did.
struct TStepOutcome {
  bool Skipped = false;       // nothing to act on
  bool Refused = false;       // the manager refused it (EAppError, or false from check-in)
  bool ModelRefuses = false;  // the model expected a refusal
  QString Key;                // "RES <id>", "ROOM <id>", "GUEST <id>"
  QString Fact;               // the key's state afterwards
  QString Mismatch;           // a difference between manager and model seen by the step
};

// Applies steps to a manager and to the model in step with it. ABeforeCall, when set, sees the
// key and the intended fact just before the manager is called.
class TCampWorkload {
 public:
  // AReader: a connection of its own to the manager's database.
  TCampWorkload(TFrameManager& AManager, std::unique_ptr<TDbEngine> AReader);
  TCampModel Model;
  std::function<void(const QString& AKey, const QString& AIntendedFact)> BeforeCall;

  TStepOutcome Apply(const TStep& AStep);
  // Compares the three views chosen by the step's View number; empty when they agree.
  QString CompareViews(const TStep& AStep);

 private:
  std::map<int, QString> ReadBedIDs(const QString& ARoomID);
  bool PickName(uint32_t APick, QString& ABlockNo, QString& ARoomNo) const;
  const QString* PickBed(uint32_t APick, bool AAnyBed, QString* ARoomID) const;
  TStepOutcome SaveRoom(TModelRoom ARoom, bool AIsNew);
  TStepOutcome SaveReservation(TModelReservation AReservation, bool AIsNew, uint32_t AFlags);
  TStepOutcome ChangeStatus(TStepKind AKind, TModelReservation& AReservation, int AStatus);
  static QString ReservationFact(const TModelReservation& AReservation);
  static QString RoomFact(const TModelRoom& ARoom);

  TFrameManager& FManager;
  std::unique_ptr<TDbEngine> FReader;
};
