#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/AppError.h"
#include "common/DataSet.h"
#include "common/HashClasses.h"
#include "common/WorkProgress.h"
#include "operations/CrewImport.h"
#include "operations/StatusChanges.h"
#include "records/BedDSClasses.h"
#include "records/ChangeHistoryDSClasses.h"
#include "records/CrewImportDSClasses.h"
#include "records/GuestDSClasses.h"
#include "records/HousekeepingDSClasses.h"
#include "records/LookupDSClasses.h"
#include "records/OccupancyDSClasses.h"
#include "records/OutOfServiceDSClasses.h"
#include "records/ReportDSClasses.h"
#include "records/ReservationDSClasses.h"
#include "records/RoomDSClasses.h"
#include "records/RoomSearchDSClasses.h"
#include "records/SysConfigDSClasses.h"
#include "records/SysUserDSClasses.h"

class TMainDataModule;
class TChangeJournal;
struct TCrewLookups;
struct TJournalEntry;
struct TRowImage;

// The central manager: owns the logged-in user, the configuration and the captions, and alone
// composes SQL. Every statement goes through OpenMainQuery or ExecMainQuery.
class TFrameManager {
 public:
  // Creates the owned objects and opens the database of the data module.
  explicit TFrameManager(TMainDataModule& ADataModule);
  // A manager for reading beside this one, on a connection of its own to the same camp as the
  // same user: a second session on a server, a second connection to a file (which reads beside a
  // writer). For one other thread; raises when it cannot connect.
  std::unique_ptr<TFrameManager> NewReader();
  ~TFrameManager();
  TFrameManager(const TFrameManager&) = delete;
  TFrameManager& operator=(const TFrameManager&) = delete;

  // Loads users, configuration and captions; raises "database error" without a live user. A
  // server desk has no session before the login, which loads them instead.
  void InitialInstance();
  TSysUser& GetSysUser() { return *FSysUser; }

  // Configuration (in memory until UpdateSysConfigBySection writes a section).
  QString GetConfigStr(const QString& ASection, const QString& AIdent, const QString& ADefault);
  int GetConfigInt(const QString& ASection, const QString& AIdent, int ADefault);
  bool GetConfigBool(const QString& ASection, const QString& AIdent, bool ADefault);
  void SetConfigStr(const QString& ASection, const QString& AIdent, const QString& AValue);
  void SetConfigInt(const QString& ASection, const QString& AIdent, int AValue);
  void SetConfigBool(const QString& ASection, const QString& AIdent, bool AValue);
  // Swallows (logs) a failed write: the settings stay in memory for this run.
  void UpdateSysConfigBySection(const QString& ASection);
  QString GetConfigStr(const TConfigKey& AKey);
  void SetConfigStr(const TConfigKey& AKey, const QString& AValue);
  // Writes the section of AKey to the table.
  void UpdateSysConfigBySection(const TConfigKey& AKey);
  QString CurrencySymbol() { return GetConfigStr(CurrencyMaskKey); }

  // Accounts. Login returns the account on success (the user is then GetSysUser), else "".
  // Swallows (logs) a database error on a file: it reads as a failed login. On a server the
  // login opens the desk's session as the user's role, and a server that cannot be reached
  // raises, saying why.
  QString Login(const QString& AAccount, const QString& APassword);
  // A legacy digest is replaced by the password's hash at its first successful login.
  void ChangePassword(const QString& AOldPassword, const QString& ANewPassword);
  // The user "Admin" still logs in with an empty password (the login dialog then says so).
  bool DefaultLoginOpen();
  void RefreshSysUserList(TSysUserList& ASysUserList, const QString& AName);
  bool ExistSysUser(const QString& AID, const QString& AName);
  // An edit keeps the stored password unless the record carries a new stored form. On a server
  // the user's role follows the row, and a non-empty ANewPassword becomes the role's password.
  void InsertOrUpdateSysUser(TSysUser& ASysUser, const QString& ANewPassword = {});
  void DeleteSysUserByID(const QString& AID);
  // False on a server desk whose role may not change users (a front desk).
  bool MayAdministerUsers();
  // Whether the camp is on a database server (its users' passwords are then the server's).
  bool OnServer();

  // Rooms and their beds. Saving a room regenerates its beds 1..BedNum; a bed holding a stay
  // today or later cannot be dropped.
  void RefreshRoomList(TRoomList& ARoomList, const QString& AFilter);
  bool ExistRoom(const QString& AID, const QString& ABlockNo, const QString& ARoomNo);
  void InsertOrUpdateRoom(TRoom& ARoom);
  bool ExistUsingBed(const QString& AID);
  void DeleteRoomByID(const QString& AID);
  void LoadRoomByID(TRoom& ARoom, const QString& AID);

  // Rooms and beds out of service. A period may not cover a night of a live stay (New,
  // Confirmed, CheckIn) on its beds; no stay may be saved onto a night out of service, and the
  // free-bed list leaves such beds out.
  void RefreshOutOfServiceList(TOutOfServiceList& AList, const QString& ARoomID);
  // The live beds of a room, by name.
  void RefreshBedListByRoomID(TBedList& ABedList, const QString& ARoomID);
  void InsertOrUpdateOutOfService(TOutOfService& APeriod);
  void DeleteOutOfServiceByID(const QString& AID);
  // The live beds out of service on some night of [AFromDay, AToDay).
  QSet<QString> BedsOutOfService(int AFromDay, int AToDay);

  // The camp's occupancy, night by night from AFirstDay to ALastDay, in one pass over the
  // occupation rows: its live beds, the stays on them by status, and its beds out of service;
  // with ACompanies, each company's bed-nights, counted as the daily accommodation report marks
  // them (what a company is billed on).
  void RefreshOccupancy(TOccupancyDayList& ADays, TCompanyNightsList* ACompanies, int AFirstDay,
                        int ALastDay);
  // The checked-in lodgers, by block and bed: those who sleep in camp tonight, and those due out
  // today (or overdue), who are in camp now but have no night left.
  void RefreshHeadcount(THeadcountList& ATonight, THeadcountList& ADueOut);

  // Housekeeping. A bed turns Dirty at a check-out, and on each weekly-clean day of a lodger
  // checked into it (every WeeklyCleanDays() days from his arrival; 0: none), until it is marked
  // Clean or Inspected. ADay is a day number.
  int WeeklyCleanDays();
  TBedState BedCleanState(const QString& ABedID, int ADay);
  // The beds not ready on ADay (neither Clean nor Inspected), by bed identifier.
  QHash<QString, TBedState> BedsNotReady(int ADay);
  // The beds to see to on ADay: the arrivals whose bed is not ready first, then by block, room
  // and bed the departures to turn and the weekly cleans.
  void RefreshHousekeepingList(THousekeepingList& AList, int ADay);
  // Marks the beds ABedIDs Clean or Inspected (or Dirty) now, by the logged-in user, in one save.
  void SetBedCleanStates(const QStringList& ABedIDs, int AState);

  // Lookup values. Swallows (logs) a failed refresh: the list keeps what was read.
  void RefreshLookupListByTypeID(TLookupList& ALookupList, int AID);
  bool ExistLookup(const QString& AID, int ALookupID, const QString& AName);
  void InsertOrUpdateLookup(TLookup& ALookup);
  void DeleteLookupByID(const QString& AID);

  // Lodgers.
  void RefreshGuestList(TGuestList& AGuestList, const QString& AFilter);
  void DeleteGuestByID(const QString& AID);
  void InsertOrUpdateGuest(TGuest& AGuest);
  // One person recorded as several lodgers becomes AKeptID: the others' stays move to him and
  // they are deleted, as one save. Refused, naming them, when two live stays would share a night.
  void MergeLodgers(const QString& AKeptID, const QStringList& AOtherIDs);

  // Reservations and their occupation rows (one per occupied day).
  void RefreshReservationList(TReservationList& AReservationList, TDateTime AFromDate,
                              TDateTime AToDate, const QString& AName);
  // A lodger sleeps in one bed a night: every save that would give him a night of another live
  // stay of his (or check him in while he is checked in on another stay that night) raises
  // ELodgerElsewhere naming it, unless AOtherStays says the desk asked and the user accepted.
  void InsertOrUpdateReservation(TReservation& AReservation,
                                 TOtherStays AOtherStays = TOtherStays::Refuse);
  void DeleteReservationByID(const QString& AID);
  // Draws ACount numbers in a row from the counter AName; returns the first.
  int GetNoByName(const QString& AName, int ACount = 1);
  void LoadReservationByBedIDAndDate(TReservation& AReservation, const QString& ABedID,
                                     TDateTime AOccupationDate);
  // Both swallow (log) a database error; check-in returns whether it was done, and a caller of
  // check-out reads the stored status to know.
  bool CheckInReservationByID(const QString& AReservationID,
                              TOtherStays AOtherStays = TOtherStays::Refuse);
  void CheckOutReservationByID(const QString& AReservationID);
  void RefreshReservationListByGuestID(TReservationList& AReservationList, const QString& AGuestID);
  void RefreshCheckInList(TReservationList& AReservationList, TDateTime ADate);
  void RefreshCheckOutList(TReservationList& AReservationList, TDateTime ADate);
  void UpdateReservationStatus(const QString& AReservationID, int AStatus,
                               TOtherStays AOtherStays = TOtherStays::Refuse);
  // The stored status of a live reservation, -1 when there is none.
  int ReservationStatusByID(const QString& AReservationID);
  // Edits on the chart. The place a reservation holds now (Status -1 when it is gone).
  TStayPlace StayPlaceByID(const QString& AReservationID);
  // Puts a stay from AFrom to ATo in one save, with the booking's checks: refused when the stored
  // stay is no longer AFrom (changed at another desk meanwhile), when another stay holds a night
  // of ATo (naming its lodger and nights) or a night is out of service. The save is recorded as
  // the user's, as a dialog's is; the history calls it AKind (the chart's move, undo or redo).
  void ChangeStayPlace(const TStayPlace& AFrom, const TStayPlace& ATo,
                       TChangeKind AKind = TChangeKind::Moved);
  // True when another desk of a shared database saved a reservation since the last call.
  bool ReservationsChangedElsewhere();
  // A server desk whose connection broke: the operations raise EConnectionLost (saying so in
  // plain words) until PollReconnect, called now and then, finds the server again. It never
  // waits.
  bool ConnectionLost();
  bool PollReconnect();

  // Bed-by-day matrix, free beds of a stay, monthly report.
  void RefreshRoomSearchList(TRoomSearchList& ARoomSearchList, TDateTime ABeginTime,
                             TDateTime AEndTime);
  // The part of the matrix near the chart's view: the days from AFirstDay of the beds ABedIDs
  // (tile rows in that order), read by bed and day so its cost follows the tile, not the camp.
  void RefreshRoomSearchTile(TSearchTile& ATile, const QStringList& ABedIDs, TDateTime AFirstDay,
                             int ADays);
  // The same tile read along the days, the table's own order, a week at a time: for a good share
  // of the camp's beds over a long period (the chart's export) many times quicker, as the rows of
  // one bed lie scattered over the table. Its cells name the lodger and the status, what an export
  // writes, but not the stay (ReservationID is empty), and its stays have no dates.
  void RefreshRoomSearchTileAlongDays(TSearchTile& ATile, const QStringList& ABedIDs,
                                      TDateTime AFirstDay, int ADays);
  // For each of ADays nights from AFirstDay, the live beds that no live occupation row holds:
  // how many beds the free-bed list offers for that one night.
  QList<int> FreeBedCounts(TDateTime AFirstDay, int ADays);
  // Swallows (logs) a failed read: the free-bed list keeps the beds read so far; a lost
  // connection raises.
  // The live stays of the period [AFromDate, AToDate] whose lodger's name holds every word of
  // AText (in any order, blind to case and accents), or whose code, ID card or passport is AText;
  // in the chart's order.
  void FindStaysOnChart(TReservationList& AList, TDateTime AFromDate, TDateTime AToDate,
                        const QString& AText);
  void RefreshRoomSelectList(TBedList& ABedList, TDateTime ACheckIn, TDateTime ACheckOut,
                             const QString& AFilter, const QString& AReservationID);
  void RefreshDailyAccommodationReport(TReportList& AReportList, TDateTime AFromDate,
                                       TDateTime AToDate, const QString& AFilter);

  // The editor caption and name-column caption of a lookup type (empty for an unknown type);
  // they follow the caption language.
  TLookupTypeCaption GetLookupTypeCaption(int ALookupTypeID) const;

  // Crew lists. The columns of a list as the user took them the last time a list of the same
  // headings was read, or else as matched by their headings.
  QList<TCrewField> CrewImportMapping(const QStringList& AHeadings);
  void RememberCrewImportMapping(const QStringList& AHeadings, const QList<TCrewField>& AMapping);
  // A proposal matches each row's lodger and finds a bed for each of its stays, against
  // the camp as booked; nothing is written. AChoices say where and how. A person is matched once:
  // lines that name him again share his lodger, and a night he holds already (on another line,
  // or on a live stay of his, which the list then changes) books no second bed. A likely match
  // (the name and company of a lodger, nothing that tells them apart) is his lodger only when
  // its line is in ALikelyAccepted.
  TCrewProposal ProposeCrewImport(const QList<TCrewRow>& ARows, const TAllocationChoices& AChoices,
                                  const QSet<int>& ALikelyAccepted = {});
  // Saves the lodgers, every placed stay of the rows not excluded, in AStatus, and the changes of
  // stays the list revises, as one save: all or nothing. A bed booked meanwhile at another desk,
  // or a lodger of the list booked elsewhere on one of its nights, stops it before anything is
  // kept. The
  // import is kept under AFileName with what each line became. Returns the number of stays saved.
  int ConfirmCrewImport(const TCrewProposal& AProposal, int AStatus, const QString& AFileName);
  // Why the stay AStay of row ARow may not move to ABedID by the list's rules: another worker of
  // the list holds the bed on one of its nights, or the room then holds the other gender (the
  // camp's lodgers and the list's); "" when it may.
  QString CrewBedRefusal(const TCrewProposal& AProposal, size_t ARow, size_t AStay,
                         const QString& ABedID);
  // The crew lists booked, the latest first.
  void RefreshCrewImports(TCrewImportList& AList);
  // Cancels every stay of the import not yet checked in that is still its lodger's (not one the
  // desk handed to another lodger since), as one save, and marks the import withdrawn; returns
  // how many.
  int WithdrawCrewImport(const QString& AImportID);
  // The lodgers the import made who hold no stay but cancelled ones: a withdrawn list's people.
  void RefreshLodgersMadeByImportAlone(TGuestList& AList, const QString& AImportID);
  // Deletes them, as one save; returns how many.
  int DeleteLodgersMadeByImport(const QString& AImportID);

  // The history of changes: who changed which record, when, at which desk, and which fields from
  // what to what. On a file the manager writes each entry in its change's transaction; on a
  // server the server's own triggers do, for a change from any desk or tool. The lists are the
  // latest first.
  // The entries of the record ARecordID of ATable ("Reservation", "Guest", "Room", "Bed",
  // "OutOfService", "Lookup", "SysUser").
  void RefreshRecordHistory(TChangeEntryList& AList, const QString& ATable,
                            const QString& ARecordID);
  // The entries from AFromDate to AToDate (whole days, both included) that AFilter lets through,
  // filtered by the database: a month of a large camp is thousands of entries.
  struct THistoryFilter {
    QString UserName;  // exactly, when given
    QString Desk;      // exactly, when given
    std::optional<TChangeKind> Kind;
    QString Text;  // within the record's label or the changed fields
  };
  void RefreshChangeList(TChangeEntryList& AList, TDateTime AFromDate, TDateTime AToDate,
                         const THistoryFilter& AFilter = {});
  // An administrator's alone: deletes the entries before ADay, which is itself an entry. Returns
  // how many were deleted.
  int DeleteHistoryBefore(TDateTime ADay);
  // Makes a deleted stay live again, on its bed and nights: refused, naming the holder, when
  // another stay holds the bed on one of them (or a night is out of service), as a save is.
  void RestoreDeletedReservation(const QString& AID);
  void RestoreDeletedGuest(const QString& AID);

  // Backup and restore. Each works on connections of its own and touches nothing else of the
  // manager, so it may run on a worker thread while the caller's thread waits. AProgress hears how
  // far the work got; setting *ACancel stops it. Cancelled (EWorkCancelled) or failing (an
  // EAppError), it leaves nothing behind.
  // A consistent copy of the open database into the new file AFileName, reported in pages; never
  // overwrites a file.
  void BackupDatabase(const QString& AFileName, const TProgressFunc& AProgress = {},
                      const TCancelFlag* ACancel = nullptr);
  // Copies ABackupFileName into the data folder as "KDB<time stamp>.mdb" (reported in bytes),
  // checks the copy (no measure) and makes it the database of the next start; returns its name.
  // The database in use is never touched, and no file is overwritten.
  QString RestoreDatabase(const QString& ABackupFileName, const QDateTime& ATime,
                          const TProgressFunc& AProgress = {},
                          const TCancelFlag* ACancel = nullptr);

  // The one call that may come from another thread while an operation runs: stops the statement
  // under way, which then raises; a save it was part of is undone whole.
  void InterruptOperation();
  // A question to ask from another thread while an operation runs: true when it waits for another
  // desk's save. It keeps one connection for as long as a copy of it lives; empty on a file.
  std::function<bool()> AnotherDeskMonitor();

  // Translated text of a component or message, or ADefault; an empty result is logged.
  QString GetCaption(const QString& ASection, const QString& AName, const QString& ADefault);

 private:
  void OpenMainQuery(const QString& ASQL);
  void ExecMainQuery(const QString& ASQL);
  void LoadSysUserList();
  // Every save that touches the nights of a room's beds (a stay, a period out of service, the
  // room's beds) first takes its row's lock, inside the save's transaction: of two desks saving
  // over one room, the second waits, then checks what the first saved. ARoomIDs names the rooms;
  // it is not asked on a file, whose transaction holds the file's one write lock from its start.
  void LockRoomNights(const std::function<QStringList()>& ARoomIDs);
  // The room a stored bed or stay (ATable "Bed" or "Reservation") is in; "" when there is none.
  QString StoredRoomID(const QString& ATable, const QString& AID);
  // Raises when AStay's days cannot be a stay: a day missing, the departure before the arrival,
  // or no night for a live stay.
  void RefuseImpossibleNights(const TReservation& AStay, int AArrival, int ADeparture);
  // Checks the users, then reads the configuration and the captions.
  void LoadCamp();
  void SaveSysUser(TSysUser& ASysUser, const QString& ANewPassword);
  // The ID of the one live user AAccount and APassword open, or "".
  QString LoggedInUserID(const QString& AAccount, const QString& APassword);
  // The server role the user of login code ACode logs in as.
  QString ServerRoleOf(const QString& ACode);
  // On a file, passwords are checked against their stored forms under the user's settings.
  struct TPasswordSettings {
    QString UserID;
    QString Settings;
  };
  std::vector<TPasswordSettings> PasswordSettingsOfCode(const QString& ACode);
  bool ProofMatches(const QString& AUserID, const QString& AProof);
  // Replaces the stored form when AProof matches; false when it does not.
  bool StorePassword(const QString& AUserID, const QString& AProof, const QString& AStored);
  void LoadSysConfigList();
  void LoadCaptions();
  void RefreshLookupTypeNames();
  TSysConfig& ConfigItem(const QString& ASection, const QString& AIdent);
  // Runs AWork as one transaction (joined when one is already open): applied whole or not at all.
  void Atomically(const std::function<void()>& AWork);
  // The rows of a table of the history that a change may touch, chosen by a condition or by
  // their IDs (which a change never alters, so they need no second condition afterwards).
  struct TWatchedRows {
    QString Table;
    QString Where;
    QStringList IDs;
  };
  // The rows of ATable: one by its ID (none while it is still to be made), some by theirs, or
  // those a condition chooses.
  static TWatchedRows RowByID(const QString& ATable, const QString& AID);
  static TWatchedRows RowsByID(const QString& ATable, const QStringList& AIDs) {
    return {ATable, QString(), AIDs};
  }
  static TWatchedRows RowsWhere(const QString& ATable, const QString& AWhere) {
    return {ATable, AWhere, {}};
  }
  // A room, its beds and the stays on them.
  static QList<TWatchedRows> RoomAndBedRows(const QString& ARoomID);
  // Runs AWork as Atomically does, with the history of what it changes: on a file the entries of
  // the rows AWatched names, asked before and after the work (so a record it makes is found, and
  // one already noted in the transaction keeps its first image); on a server the triggers write
  // them, told AKind. A save that is neither a move, an undo nor the like is Saved: its rows tell
  // whether it made, deleted or restored its record.
  void Recorded(TChangeKind AKind, const std::function<QList<TWatchedRows>()>& AWatched,
                const std::function<void()>& AWork);
  // The same for the one record AID of ATable, read whenever its rows are asked for (so the work
  // may give a new record its ID).
  void Recorded(TChangeKind AKind, const QString& ATable, const QString& AID,
                const std::function<void()>& AWork);
  // On a file: the images of the rows AWatched chooses, and of those whose IDs are AIDs.
  QHash<QString, TRowImage> ReadRowImages(const TWatchedRows& AWatched, const QStringList& AIDs);
  void WriteHistoryEntries(const std::vector<TJournalEntry>& AEntries);
  // On a server: the kind the triggers give plain saves of this transaction ("" for Saved).
  void SetServerChangeKind(const QString& AKind);
  // Changes the status of a stay, recorded as a status change; Write... is the change itself.
  void SetReservationStatus(const QString& AReservationID, int AStatus,
                            TOtherStays AOtherStays = TOtherStays::Refuse);
  void WriteReservationStatus(const QString& AReservationID, int AStatus, TOtherStays AOtherStays);
  // Raises ELodgerElsewhere, naming them, unless AOtherStays accepts it: when the save of AStay
  // from AArrival to ADeparture gives its lodger a night of another live stay of his that the
  // stay as stored (AStored, empty for a new one) did not hold already, or checks him in while he
  // is checked in on another stay on one of its nights.
  void RefuseLodgerElsewhere(const TReservation& AStored, const TReservation& AStay, int AArrival,
                             int ADeparture, TOtherStays AOtherStays);
  // The stored row of a reservation, deleted or not; empty (no ID) when there is none.
  TReservation StoredReservation(const QString& AReservationID);
  // One occupation row of AStay in AStatus per day of [AFromDay, AToDay).
  // Runs AHead followed by ARows, APerStatement rows to a statement: on a server each statement
  // is a round trip.
  void InsertRows(const QString& AHead, const QStringList& ARows, int APerStatement);
  // Writes the beds' housekeeping mark, replacing the last one, inside the caller's transaction.
  void WriteBedStates(const QStringList& ABedIDs, int AState, const QString& ACause);
  void MarkCheckedOutBedDirty(const TReservation& AStay);
  void InsertOccupationDays(const TReservation& AStay, int AStatus, int AFromDay, int AToDay);
  // Raises, naming the lodger and the nights, when another stay holds the bed of AReservation
  // between AToday and its arrival.
  void CheckEarlyArrival(const TReservation& AReservation, int AToday);
  // The first other stay holding ABedID on a night of [AFromDay, AToDay): its lodger and the
  // nights it holds there in a row.
  struct TBedHolder {
    QString GuestName;
    TDateTime FirstNight = 0;
    TDateTime LastNight = 0;
  };
  std::optional<TBedHolder> FirstHolder(const QString& AReservationID, const QString& ABedID,
                                        int AFromDay, int AToDay);
  // Raises, naming the stay that holds the bed, unless AStay's nights on its bed from AFromDay
  // to its departure are free.
  void CheckStayNightsFree(const TReservation& AStay, int AFromDay);
  // The first night a save of the stored stay AStored, now in AStatus from AArrival to
  // ADeparture, puts on the stay's bed. A checked-in stay (or a check-out, made or undone) keeps
  // its past nights on the beds they were slept in, so a room change moves tonight and later
  // only.
  static int FirstNightToRewrite(const TReservation& AStored, int AStatus, int AArrival,
                                 int ADeparture);
  // Replaces AStay's occupation rows from AFirstNight to ADeparture with rows on its bed; the
  // rows of the nights before keep their beds and follow the stay's lodger and status. AStored is
  // the stay as stored before the save (empty for a new one): a row it left that is already the
  // one the night needs stays as it is.
  void RewriteOccupationDays(const TReservation& AStored, const TReservation& AStay, int AArrival,
                             int AFirstNight, int ADeparture);
  // The nights from AFirstNight to ADeparture that AStay still has rows on; none when a night
  // has two rows, which a rewrite then replaces.
  std::optional<QSet<int>> NightsAsWritten(const TReservation& AStay, int AFirstNight,
                                           int ADeparture);
  // Raises when the record ID of ATable exists but was deleted (at another desk): saving it would
  // bring it back. AWhat names the record in the message.
  void RefuseDeleted(const QString& ATable, const QString& AID, const QString& AWhat);
  // Raises unless ABedID is a live bed: a stay must not hold a bed that was cut or deleted.
  void CheckBedExists(const QString& ABedID, const QString& ABedName);
  // Writes a lodger's fields into every stay's copy and its name into the occupation rows, so no
  // stay or chart cell keeps a stale copy.
  void CopyLodgerToStays(const TGuest& ALodger);
  // A merge's kept lodger takes each kind of document he lacks from ALodgers; two different
  // documents of one kind refuse the merge, which would lose one.
  void TakeDocuments(TGuest& AKept, const TGuestList& ALodgers);
  // True when the stored lodger holds exactly these details.
  bool LodgerStoredAs(const TGuest& ALodger);
  // The numbers of a room's beds that are in use: a stay on them is checked in, whatever its
  // dates, or holds a live day from today on.
  QList<int> BedNumbersInUse(const QString& ARoomID);
  // Raises, naming the period and its reason, when ABedID is out of service on a night of
  // [AFromDay, AToDay).
  void CheckBedInService(const QString& ABedID, int AFromDay, int AToDay);
  // Marks the nights of ATile's beds (ABedIDs, quoted in AIDList) that are out of service.
  void ReadTileOutOfService(TSearchTile& ATile, const QStringList& ABedIDs, const QString& AIDList,
                            int AFirstDay, int ADays);
  // For each of ADays nights from AFirstDay, the live beds out of service.
  QList<int> OutOfServiceCounts(int AFirstDay, int ADays);
  std::vector<QSet<QString>> BedsOutOfServiceByNight(int AFirstDay, int ADays);
  // The camp as booked from AFirstDay for ADays: its live beds by name, who holds them and what
  // is out of service, read in one pass each.
  // The nights of AReleasedStays are read as free: the list moves those stays.
  TCampNights ReadCampNights(int AFirstDay, int ADays, const QSet<QString>& AReleasedStays = {});
  // Locks the rooms of new stays and raises, naming the bed and the night, when one is held or
  // out of service on one of its nights (counting the stays before it in AStays).
  void CheckCrewNightsFree(const std::vector<TReservation>& AStays);
  // The pick-lists a crew list's positions and nationalities are values of.
  TCrewLookups ReadCrewLookups();
  // Raises, naming the stay, when a lodger of the new stays AStays holds another live stay on one
  // of its nights (one of AStays, or one booked at another desk since the list was read).
  void CheckCrewLodgersFree(const std::vector<TReservation>& AStays);
  // Raises, naming them and the night, when a lodger a list gave another gender shares a room
  // from tonight on with someone of the other gender (or either's gender is not known).
  void CheckRoomsOfRegendered(const QString& ALodgerID);
  // Raises EConnectionLost when the connection broke, after an error that was swallowed.
  void RefuseOffline();
  // Raises, naming the nights and the stay or the reason, when another stay holds the bed or the
  // bed is out of service on a night of [AFromDay, AToDay).
  void CheckBedFree(const QString& AReservationID, const QString& ABedID, int AFromDay, int AToDay);
  // After the database refused a bed-day pair another desk took first: raises the message of
  // CheckBedFree.
  [[noreturn]] void RefuseTakenBed(const QString& AReservationID, const QString& ABedID,
                                   int AFromDay, int AToDay);
  // Empties the list before the statement runs, so a failing statement leaves it empty.
  template <class T>
  void RefreshList(TObjectList<T>& AList, const QString& ASQL) {
    typename TObjectList<T>::TUpdate bracket(AList);
    AList.Clear();
    OpenMainQuery(ASQL);
    FillList(AList);
  }
  // Clears the list, then adds one record per row of the open result, in result order. A row
  // that fails to load leaves the records added before it.
  template <class T>
  void FillList(TObjectList<T>& AList) {
    typename TObjectList<T>::TUpdate bracket(AList);
    AList.Clear();
    AList.Reserve(FMainQuery.RecordCount());
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      auto record = std::make_unique<T>();
      record->LoadData(FMainQuery);
      AList.Add(std::move(record));
    }
  }

  TMainDataModule& FMainDataModule;
  std::unique_ptr<TMainDataModule> FOwnDataModule;  // a reader's own
  std::unique_ptr<TSysUser> FSysUser;
  std::unique_ptr<TSysUserList> FSysUserList;
  std::unique_ptr<THashTable> FCaptionTable;
  std::unique_ptr<TSysConfigList> FSysConfigList;
  TDataSet& FMainQuery;
  std::array<TLookupTypeCaption, LookupTypeCount> FLookupTypeCaptions;
  std::unique_ptr<TChangeJournal> FJournal;
  QString FServerChangeKind;
};

// The one manager of the process; null before start-up and after shut-down.
extern TFrameManager* FrameManager;
