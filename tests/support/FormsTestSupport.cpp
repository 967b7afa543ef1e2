/*
 * Gives a test its own camp to work on: a private data folder with a database, the manager started
 * over it, helpers that store rooms, guests and reservations, and prepared answers for modal
 * dialogs. A session creates or links the database when constructed, Start builds the data module
 * and then the manager, and LogIn and the saving helpers need that manager. Exec and Scalar open
 * connections of their own to the same file. Dialog answers are queued before the code that opens
 * the dialog, since a modal dialog holds up its caller.
 */
#include "FormsTestSupport.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "forms/common/GridView.h"
#include "forms/roomsearch/CampChartModel.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

// XDG_DATA_HOME is set before the folder and file name are asked for, so that both lie in FHome.
// The variable belongs to the whole process, so keep one session alive at a time. A hard link
// cannot cross file systems; a copy is then made instead, and writes no longer reach ADatabase.
TCampSession::TCampSession(const QString& ADatabase) {
  qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
  QDir().mkpath(GetDBFolder());
  if (ADatabase.isEmpty()) {
    CreateDatabase(GetDBFileName());
    return;
  }
  // A large camp is linked rather than copied; the session then writes to that file.
  if (::link(ADatabase.toLocal8Bit().constData(), GetDBFileName().toLocal8Bit().constData()) != 0 &&
      !QFile::copy(ADatabase, GetDBFileName()))
    qFatal("cannot use the camp %s", qPrintable(ADatabase));
}

// The body runs before the members are destroyed, so the database is let go before FHome deletes
// its folder.
TCampSession::~TCampSession() {
  Stop();
  ClearModalAnswers();
}

QString TCampSession::DataFolder() const {
  return GetDBFolder();
}

// The globals only point at the objects this session owns. Call Stop before a second Start, as
// Restart does, or the old module is destroyed under the manager built on it.
void TCampSession::Start() {
  FDataModule = std::make_unique<TMainDataModule>();
  MainDataModule = FDataModule.get();
  FManager = std::make_unique<TFrameManager>(*FDataModule);
  FrameManager = FManager.get();
  FManager->InitialInstance();
}

void TCampSession::LogIn(bool AAdministrator) {
  QString code = QStringLiteral("Admin");
  if (!AAdministrator) {
    TSysUser user;
    user.Name = user.Code = QStringLiteral("clerk");
    user.Password = PasswordDigest({});
    user.RoleID = 2;
    user.Status = 1;
    FManager->InsertOrUpdateSysUser(user);
    code = user.Code;
  }
  // An empty result counts as a refused login and ends the run, so callers have nothing to check.
  if (FManager->Login(code, {}).isEmpty()) qFatal("cannot log in as %s", qPrintable(code));
}

// Takes down in the reverse order of Start, as the manager was built on the module. A second call
// finds both pointers empty, which lets the destructor call it after a test did.
void TCampSession::Stop() {
  FManager.reset();
  MainDataModule = nullptr;
  FDataModule.reset();
}

void TCampSession::Exec(const QString& ASQL) const {
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  engine.Execute(ASQL);
}

// The trigger is stored in the database, so it also fires for the manager's connection. Its name
// is fixed: a second call fails until RepairWrites has dropped the first trigger.
void TCampSession::BreakWrites(const QString& ATable, const QString& AEvent) const {
  Exec(QStringLiteral("Create Trigger Broken Before %1 On %2 Begin Select Raise(Abort, 'disk "
                      "full'); End")
           .arg(AEvent, ATable));
}

void TCampSession::RepairWrites() const {
  Exec(QStringLiteral("Drop Trigger Broken"));
}

// No row gives a null string, which isEmpty cannot tell from an empty value.
QString TCampSession::Scalar(const QString& ASQL) const {
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  TDataSet result;
  engine.Open(ASQL, result);
  return result.RecordCount() ? result.Fields(0).AsString() : QString();
}

TRoom SaveRoom(TFrameManager& AManager, const QString& ABlockNo, const QString& ARoomNo,
               int ABedNum) {
  TRoom room;
  room.BlockNo = ABlockNo;
  room.RoomNo = ARoomNo;
  room.BedNum = ABedNum;
  AManager.InsertOrUpdateRoom(room);
  return room;
}

TGuest SaveGuest(TFrameManager& AManager, const QString& AName, const QString& ACompany) {
  TGuest guest;
  guest.Name = AName;
  guest.Company = ACompany;
  AManager.InsertOrUpdateGuest(guest);
  return guest;
}

TReservation Reserve(TCampSession& ASession, const TGuest& AGuest, const QString& ABedID,
                     const QDate& AArrival, const QDate& ADeparture, int AStatus) {
  // Each column is read over a new connection, so the bed must already be committed. An unknown
  // ABedID leaves these fields empty instead of stopping here.
  const auto bed = [&](const char* AColumn) {
    return ASession.Scalar(
        QStringLiteral("Select %1 From Bed Where ID = '%2'").arg(QLatin1String(AColumn), ABedID));
  };
  TReservation r;
  r.GuestID = AGuest.ID;
  r.GuestName = AGuest.Name;
  r.GuestGender = AGuest.Gender;
  r.GuestCompany = AGuest.Company;
  r.BedID = ABedID;
  r.Bed = bed("Name");
  r.RoomID = bed("RoomID");
  r.BlockNo = bed("BlockNo");
  r.RoomNo = bed("RoomNo");
  r.BedNo = bed("BedNo");
  r.CheckInDate = DateToDateTime(AArrival);
  r.CheckOutDate = DateToDateTime(ADeparture);
  r.Status = AStatus;
  // Screens' camps put a lodger in two beds where a report or a chart must show it, as a desk
  // that was asked may.
  ASession.Manager().InsertOrUpdateReservation(r, TOtherStays::Accept);
  return r;
}

TReservation Reserve(TCampSession& ASession, const TGuest& AGuest, const TRoom& ARoom, int ABedNo,
                     const QDate& AArrival, const QDate& ADeparture, int AStatus) {
  // Deleted beds are passed over. A number the room lacks gives an empty ID, which goes on to the
  // other overload.
  const QString bedID = ASession.Scalar(
      QStringLiteral("Select ID From Bed Where IsDelete = 0 And RoomID = '%1' And BedNo = '%2'")
          .arg(ARoom.ID)
          .arg(ABedNo));
  return Reserve(ASession, AGuest, bedID, AArrival, ADeparture, AStatus);
}

QString Cell(const QAbstractItemView& AView, int ARow, int AColumn) {
  WaitForChart(AView);
  return AView.model()->index(ARow, AColumn).data().toString();
}

bool WaitForChart(const QAbstractItemView& AView) {
  const auto* grid = qobject_cast<const TGridView*>(&AView);
  auto* chart = grid ? qobject_cast<TCampChartModel*>(grid->SourceModel()) : nullptr;
  if (!chart) return true;
  QDeadlineTimer deadline(5000);
  for (;;) {
    // Every pass asks for all cells again. The request stands apart from the && below, so it is
    // made even after one cell was found unread. Column 0 is left out.
    bool read = true;
    for (int row = 0; row < chart->rowCount(); ++row)
      for (int column = 1; column < chart->columnCount(); ++column) {
        const QModelIndex cell = chart->index(row, column);
        cell.data(TCampChartModel::ReservationIDRole);  // asks for its tile
        read = read && cell.data(TCampChartModel::LoadedRole).toBool();
      }
    // Steps by FreeDays, so each block of days is asked for once a pass.
    for (int day = 0; day < chart->Tiles().DayCount(); day += TCampTiles::FreeDays)
      chart->Tiles().AskFreeBeds(day);
    // Loaded cells say nothing of the free-bed requests just made, so ReadingDone has to agree
    // too.
    if (read && chart->ReadingDone()) return true;
    if (deadline.hasExpired()) return false;
    // Waits with the event loop running, so events posted to this thread are still handled.
    QTest::qWait(5);
  }
}

void QueueFileAnswer(const QString& AFileName, std::function<void(QFileDialog&)> AInspect) {
  // Both values are captured by copy because the answer runs after this call has returned. The
  // reference cast throws std::bad_cast if the next dialog is no file dialog.
  QueueAnswer(QDialog::Accepted, [AFileName, AInspect](QDialog& ADialog) {
    auto& files = dynamic_cast<QFileDialog&>(ADialog);
    if (AInspect) AInspect(files);
    files.selectFile(AFileName);
  });
}

void QueueMessageAnswer(int AResult, QString* AText) {
  // AText must stay valid until the dialog has been answered.
  QueueAnswer(AResult, [AText](QDialog& ADialog) { *AText = MessageText(ADialog); });
}

QString MessageText(const QDialog& ADialog) {
  if (const auto* box = qobject_cast<const QMessageBox*>(&ADialog)) return box->text();
  for (const char* name : {"lblInfo", "lblConfirmInfo", "lblTitle"})
    if (const auto* label = ADialog.findChild<QLabel*>(QLatin1String(name))) return label->text();
  return {};
}

int ClickOK(QDialog& ADialog) {
  // Preset so that a click which leaves the dialog open reads as Rejected, not as an older result.
  ADialog.setResult(QDialog::Rejected);
  QTest::mouseClick(&Child<QPushButton>(ADialog, QStringLiteral("btnOK")), Qt::LeftButton);
  return ADialog.result();
}

void QueueOK(std::function<void(QDialog& ADialog)> AFill) {
  QueueModalAnswer([AFill](QDialog& ADialog) {
    AFill(ADialog);
    return ClickOK(ADialog);
  });
}

TUrlRecorder::TUrlRecorder() {
  // The slot is found by its name at run time, so renaming Open breaks this without a compile
  // error.
  for (const char* scheme : {"file", "mailto", "http", "https"})
    QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
}

TUrlRecorder::~TUrlRecorder() {
  for (const char* scheme : {"file", "mailto", "http", "https"})
    QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

QByteArray FileContent(const QString& AFileName) {
  QFile file(AFileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int RunFormsTest(int argc, char** argv, QObject& ATest) {
  // Never the desktop session's folders: the single-instance guard, the data and the help page
  // written for the browser all stay private to the test.
  QTemporaryDir runtime;
  // Both folders are declared before the application and so are removed after it is gone.
  QTemporaryDir home;
  // The XDG rules want a runtime folder that its owner alone can access.
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
  TApplication application(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&ATest, argc, argv);
}
