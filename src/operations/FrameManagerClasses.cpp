/*
 * Brings the camp's database into use and gives the manager's saves their shared guards: refusal
 * of deleted records and missing beds, room locks and the transaction. Control runs from the
 * constructor, which opens the data module, to InitialInstance, which loads the camp unless the
 * connection waits for the login. The SQL here runs through one shared query, FMainQuery, so a
 * result must be read before the next statement is opened.
 */
#include "operations/FrameManagerClasses.h"

#include "common/AppError.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/ChangeJournal.h"
#include "storage/DatabaseCheck.h"
#include "storage/MainDM.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

TFrameManager* FrameManager = nullptr;

TFrameManager::TFrameManager(TMainDataModule& ADataModule)
    : FMainDataModule(ADataModule),
      FSysUser(std::make_unique<TSysUser>()),
      FCaptionTable(std::make_unique<THashTable>()),
      FSysConfigList(std::make_unique<TSysConfigList>()),
      FMainQuery(ADataModule.MainQuery),
      FJournal(std::make_unique<TChangeJournal>()) {
  // Callers look for a failed connection afterwards: NewReader asks Connected(), InitialInstance
  // reads ConnectError().
  FMainDataModule.InitialInstance();
}

std::unique_ptr<TFrameManager> TFrameManager::NewReader() {
  std::unique_ptr<TMainDataModule> module = FMainDataModule.NewSibling();
  // Declared after module, so if the check below raises, the reader is destroyed first and its
  // destructor still finds the module alive.
  auto reader = std::make_unique<TFrameManager>(*module);
  if (!module->MainConnection().Connected())
    throw EDatabaseError(QStringLiteral("The chart's reading connection did not open: ") +
                         module->ConnectError());
  // Moving the pointer leaves the module where it is, so the reader's references to it and to its
  // query stay valid.
  reader->FOwnDataModule = std::move(module);
  return reader;
}

TFrameManager::~TFrameManager() {
  FSysUser.reset();
  FSysUserList.reset();
  FCaptionTable.reset();
  FSysConfigList.reset();
  FMainDataModule.DestroyInstance();
  // Readers are destroyed here too, so the global is cleared only by the manager it points to.
  if (FrameManager == this) FrameManager = nullptr;
}

void TFrameManager::InitialInstance() {
  if (!FMainDataModule.ConnectsAtLogin()) {
    LoadCamp();
    return;
  }
  // What can be told without a session: the settings themselves.
  if (!FMainDataModule.ConnectError().isEmpty())
    throw EDatabaseError(QStringLiteral("database error\n") + FMainDataModule.ConnectError());
}

void TFrameManager::LoadCamp() {
  // Someone may have changed the file with another tool: a trigger or view would act inside the
  // program. Checked before anything writes, so a refused file stays as it was.
  try {
    TDbEngine& engine = FMainDataModule.MainConnection();
    if (engine.Connected()) CheckOpenedDatabase(engine);
  } catch (const EDatabaseError& e) {
    qCWarning(lcStartup).noquote() << "The database is refused:" << e.Message();
    // A server's office cannot look into a file: its desks say what they found.
    throw EDatabaseError(QStringLiteral("database error") +
                         (OnServer() ? u'\n' + e.Message() : QString()));
  }
  // Runs before UpgradeSchema, so reading the users has to work on a schema not yet upgraded.
  LoadSysUserList();
  // Only a database that proved to be ours is switched to its write settings.
  FMainDataModule.MainConnection().PrepareForWrites();
  UpgradeSchema(FMainDataModule.MainConnection());
  LoadSysConfigList();
  LoadCaptions();
}

void TFrameManager::OpenMainQuery(const QString& ASQL) {
  FMainDataModule.OpenQuery(FMainQuery, ASQL);
}

void TFrameManager::ExecMainQuery(const QString& ASQL) {
  FMainDataModule.ExecQuery(FMainQuery, ASQL);
}

void TFrameManager::RefuseDeleted(const QString& ATable, const QString& AID, const QString& AWhat) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From %s Where ID = %s And IsDelete = 1 "))
                    .Literal(ATable)
                    .Quoted({AID}));
  // An ID with no row at all passes, so a record not yet stored is not refused.
  if (FMainQuery.RecordCount() > 0)
    throw EAppError(AWhat + QStringLiteral(" was deleted at another desk, so it cannot be saved. "
                                           "Close this window and refresh the list."));
}

void TFrameManager::CheckBedExists(const QString& ABedID, const QString& ABedName) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From Bed Where ID = %s And IsDelete = 0 "))
                    .Quoted({ABedID}));
  // No row means the bed is either absent or marked deleted; ABedName serves the message only.
  if (FMainQuery.RecordCount() == 0)
    throw EAppError(QStringLiteral("The bed %1 no longer exists (its room was cut or deleted). "
                                   "Choose another bed for this stay.")
                        .arg(ABedName));
}

// Setting ID to itself changes no data but takes the row's lock, which lasts until the transaction
// ends, so call this inside the save's transaction and before its checks.
void TFrameManager::LockRoomNights(const std::function<QStringList()>& ARoomIDs) {
  if (!OnServer()) return;
  QStringList roomIDs = ARoomIDs();
  // StoredRoomID gives "" for a record without a row. With the sorting below, R2, "", R1, R2
  // becomes R1, R2.
  roomIDs.removeAll(QString());
  roomIDs.sort();
  roomIDs.removeDuplicates();
  // Always in the same order: two saves over the same rooms never wait for each other in a ring.
  for (const QString& roomID : roomIDs)
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update Room Set ID = ID Where ID = %s ")).Quoted({roomID}));
}

QString TFrameManager::StoredRoomID(const QString& ATable, const QString& AID) {
  // IsDelete is not tested, so a deleted bed or stay still yields its room.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select RoomID From %s Where ID = %s "))
                    .Literal(ATable)
                    .Quoted({AID}));
  return FMainQuery.RecordCount() == 1 ? FMainQuery.Fields(0).AsString() : QString();
}

void TFrameManager::InterruptOperation() {
  FMainDataModule.InterruptQuery();
}

std::function<bool()> TFrameManager::AnotherDeskMonitor() {
  return FMainDataModule.MainConnection().NewWaitMonitor();
}

void TFrameManager::Atomically(const std::function<void()>& AWork) {
  TTransaction transaction(FMainDataModule.MainConnection());
  AWork();
  // Reached only when AWork returns; an exception from it skips the commit.
  transaction.Commit();
}
