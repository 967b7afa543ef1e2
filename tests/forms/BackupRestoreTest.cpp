/*
 * Drives the backup and restore commands as a user would, with answers to their modal dialogs
 * queued beforehand, and then checks the message, the files on disk and the database name in use.
 * A test gets a new session and a new backup folder from init, and cleanup fails it if a queued
 * answer was not used. Backup and Restore wrap the queueing, so most tests only compare the text
 * they return. The slow cases first enlarge the database with AddBulk and watch the work from a
 * timer through TicksDuring. MakeBadFile produces the files that a restore has to refuse.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "FormsTestSupport.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "forms/main/BackupRestore.h"
#include "storage/DatabaseCheck.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

namespace {

// The tests compare these texts in full, so a change of wording in the program has to be made here
// too.
const QString Succeeded = QStringLiteral("The backup operation has been completed successfully.");
const QString BackupFailed = QStringLiteral("Failed to backup, Please try again.");
const QString Restored = QStringLiteral(
    "The restore operation has been completed successfully, please restart the application.");
const QString RestoreFailed = QStringLiteral("Failed to restore, Please try again.");

// Backs up through the ribbon command, answering its dialogs; returns the message shown.
QString Backup(const QString& AFileName, std::function<void(QFileDialog&)> AInspect = {}) {
  // Filled in by the queued message answer while the command runs; it stays empty if no message is
  // shown.
  QString message;
  // Answers are queued in the order the dialogs open, file first and message second, and before
  // the command starts, because the command returns only after its dialogs have closed.
  QueueFileAnswer(AFileName, std::move(AInspect));
  QueueMessageAnswer(QDialog::Accepted, &message);
  BackupDatabase(nullptr);
  return message;
}

// Works as Backup does, without a look at the file dialog. If the command ended without a message,
// its answer would stay queued and cleanup would fail the test.
QString Restore(const QString& AFileName) {
  QString message;
  QueueFileAnswer(AFileName);
  QueueMessageAnswer(QDialog::Accepted, &message);
  RestoreDatabase(nullptr);
  return message;
}

// Sorted by name, so that two listings of the same folder can be compared directly.
QStringList DatabaseFiles(const QString& AFolder) {
  return QDir(AFolder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
}

// The password is the digest of an empty one, so a test can log this user in with {}. Name and
// code are both ACode.
TSysUser NewUser(const QString& ACode) {
  TSysUser user;
  user.Name = ACode;
  user.Code = ACode;
  user.Password = PasswordDigest({});
  user.RoleID = 2;
  return user;
}

}  // namespace

class TBackupRestoreTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and again for each data row, so rows do not see
  // one another's files.
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FBackups = std::make_unique<QTemporaryDir>();
    QVERIFY(FBackups->isValid());
  }
  void cleanup() {
    // An answer left over means that an expected dialog never opened.
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  void backupCopiesOpenDatabaseWithCommittedWrites() {
    TSysUser user = NewUser(QStringLiteral("clerk"));
    // Written just before the backup, so finding this user in the copy shows that the latest
    // committed data got into it.
    FSession->Manager().InsertOrUpdateSysUser(user);
    const QString fileName = FBackups->filePath(QStringLiteral("camp.bak"));
    QStringList filters;
    QString suffix;
    QString proposed;
    // Starts as true, the value that fails below, so the check cannot pass if the dialog was never
    // inspected.
    bool asksToReplace = true;
    QCOMPARE(Backup(fileName,
                    [&](QFileDialog& ADialog) {
                      filters = ADialog.nameFilters();
                      suffix = ADialog.defaultSuffix();
                      proposed = ADialog.selectedFiles().value(0);
                      asksToReplace = !ADialog.testOption(QFileDialog::DontConfirmOverwrite);
                    }),
             Succeeded);
    QCOMPARE(filters, QStringList{QStringLiteral("Halvern Database Backup Files(*.bak)")});
    QCOMPARE(suffix, QStringLiteral("bak"));
    QVERIFY(!asksToReplace);
    QVERIFY2(QRegularExpression(QStringLiteral("/Orvell\\d{14}\\.bak$")).match(proposed).hasMatch(),
             qPrintable(proposed));

    // The copy is checked and then opened with an engine of its own, apart from the session, so
    // the user found below comes from the backup file and not from the live database.
    CheckCampDatabase(fileName);
    TSqliteEngine backup;
    backup.Connect(fileName);
    TDataSet result;
    backup.Open(QStringLiteral("Select Name From SysUser Where ID = '%1' ").arg(user.ID), result);
    QCOMPARE(result.RecordCount(), 1);
    // The running program still works on its own database.
    QCOMPARE(FSession->Manager().Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
  }

  void backupNeverOverwrites() {
    const QString fileName = FBackups->filePath(QStringLiteral("taken.bak"));
    {
      // The inner block destroys the QFile, which writes out and closes it before the backup runs
      // into the name.
      QFile file(fileName);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("keep me");
    }
    QCOMPARE(Backup(fileName), BackupFailed);
    QCOMPARE(FileContent(fileName), QByteArray("keep me"));
  }

  void cancelledDialogsDoNothing() {
    // One answer for each command: after a cancelled file dialog no message follows.
    QueueAnswer(QDialog::Rejected);
    BackupDatabase(nullptr);
    QueueAnswer(QDialog::Rejected);
    RestoreDatabase(nullptr);
    QVERIFY(QDir(FBackups->path()).isEmpty());
    // A cancelled restore adds no second database beside the first.
    QCOMPARE(DatabaseFiles(FSession->DataFolder()), QStringList{QStringLiteral("KDB.mdb")});
  }

  void restoreCopiesBackupForNextStart() {
    TSysUser user = NewUser(QStringLiteral("restored"));
    FSession->Manager().InsertOrUpdateSysUser(user);
    const QString backup = FBackups->filePath(QStringLiteral("good.bak"));
    QCOMPARE(Backup(backup), Succeeded);
    // Deleting the user after the backup makes the two databases differ. Only the backup still has
    // the login, so the one at the end proves which file is open.
    FSession->Manager().DeleteSysUserByID(user.ID);
    // Read after the deletion and before the restore, to show later that the old file was left
    // untouched.
    const QByteArray oldDatabase = FileContent(GetDBFileName());
    const QByteArray backupBytes = FileContent(backup);

    QCOMPARE(Restore(backup), Restored);
    // The restored copy gets a new name, KDB with 14 digits, and GetDBName gives it at once. The
    // old KDB.mdb stays where it is, so from here on it has to be named outright.
    QVERIFY(QRegularExpression(QStringLiteral("^KDB\\d{14}\\.mdb$")).match(GetDBName()).hasMatch());
    QVERIFY(QFileInfo::exists(FSession->DataFolder() + GetDBName()));
    QCOMPARE(FileContent(FSession->DataFolder() + QStringLiteral("KDB.mdb")), oldDatabase);
    QCOMPARE(FileContent(backup), backupBytes);

    // The session goes over to the restored file at this restart.
    FSession->Restart();
    QCOMPARE(FSession->Manager().Login(QStringLiteral("restored"), {}), QStringLiteral("restored"));
  }

  void restoreRejectsFilesThatAreNotOurDatabase_data() {
    QTest::addColumn<QString>("kind");
    // These words pick the branch in MakeBadFile and must match it letter for letter; an unknown
    // kind would create no file at all.
    for (const char* kind : {"empty", "text", "foreign sqlite", "no live user", "missing column",
                             "truncated", "damaged page"})
      QTest::newRow(kind) << QString::fromLatin1(kind);
  }
  void restoreRejectsFilesThatAreNotOurDatabase() {
    QFETCH(QString, kind);
    const QString fileName = FBackups->filePath(QStringLiteral("bad.bak"));
    MakeBadFile(kind, fileName);
    // Taken before the attempt, so a half-made copy left in the data folder would show up as a
    // difference.
    const QStringList before = DatabaseFiles(FSession->DataFolder());

    QCOMPARE(Restore(fileName), RestoreFailed);
    QCOMPARE(DatabaseFiles(FSession->DataFolder()), before);
    QCOMPARE(GetDBName(), QStringLiteral("KDB.mdb"));
    // A refused restore leaves no config file behind either, so the next start opens the same
    // database as before.
    QVERIFY(!QFileInfo::exists(GetConfigFileName()));
  }

  void eventLoopRunsWhileBackupAndRestoreWork() {
    AddBulk();
    const QString backup = FBackups->filePath(QStringLiteral("big.bak"));
    // The order matters: the first round writes big.bak and the second restores it.
    for (const bool restore : {false, true}) {
      QString message;
      bool dialogSeen = false;
      const int ticks = TicksDuring([&] { message = restore ? Restore(backup) : Backup(backup); },
                                    [&] {
                                      // Early ticks may come before the dialog is up, hence the
                                      // null check. The flag ends up true only if a visible
                                      // progress dialog was modal to its window.
                                      if (const QProgressDialog* dialog = ProgressDialog())
                                        dialogSeen = dialog->windowModality() == Qt::WindowModal;
                                    });
      QCOMPARE(message, restore ? Restored : Succeeded);
      // The caller waits for the work, yet its timer goes on firing: the event loop runs.
      QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
      QVERIFY(dialogSeen);
      // The dialog must be gone, or at least hidden, once the command has returned.
      QVERIFY(!ProgressDialog());
    }
  }

  void cancelStopsTheWorkAndLeavesNothing_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
  }
  void cancelStopsTheWorkAndLeavesNothing() {
    QFETCH(bool, restore);
    AddBulk();
    const QString backup = FBackups->filePath(QStringLiteral("big.bak"));
    // Made through the manager, not the command, so it opens no dialogs and uses no queued
    // answers.
    if (restore) FSession->Manager().BackupDatabase(backup);
    // Listed after the bulk rows and the backup are in place, so what differs later was left by
    // the cancelled work.
    const QStringList dataFiles = QDir(FSession->DataFolder()).entryList(QDir::Files);
    const QStringList backupFiles = QDir(FBackups->path()).entryList(QDir::Files);

    bool clicked = false;
    QString message;
    QueueFileAnswer(restore ? backup : FBackups->filePath(QStringLiteral("cancelled.bak")));
    // Queued although no message is expected: it must still be there afterwards, which is how the
    // test shows that none appeared.
    QueueMessageAnswer(QDialog::Accepted, &message);
    TicksDuring([&] { restore ? RestoreDatabase(nullptr) : BackupDatabase(nullptr); },
                [&] {
                  QProgressDialog* dialog = ProgressDialog();
                  auto* button = dialog
                                     ? dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))
                                     : nullptr;
                  // The timer goes on firing after the click, so the flag keeps it to a single
                  // click.
                  if (button && !clicked) {
                    button->click();
                    clicked = true;
                  }
                });
    QVERIFY(clicked);
    // Stopped by the user, who needs no message about it.
    QCOMPARE(QueuedModalAnswers(), 1);
    // The unused message answer has to go, or cleanup would fail the test.
    ClearModalAnswers();
    QCOMPARE(QDir(FSession->DataFolder()).entryList(QDir::Files), dataFiles);
    QCOMPARE(QDir(FBackups->path()).entryList(QDir::Files), backupFiles);
    QCOMPARE(GetDBName(), QStringLiteral("KDB.mdb"));
  }

 private:
  // Makes the open database big enough (64 MB) that its backup and restore take a while, in a
  // table of its own schema so the backup stays restorable.
  void AddBulk() {
    // The recursive N runs from 1 to 64, giving rows n1 to n64 with a blob of 1,000,000 zero bytes
    // each, all in one statement.
    FSession->Exec(QStringLiteral(
        "Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) With Recursive N(I) "
        "As (Select 1 Union All Select I + 1 From N Where I < 64) Select 'Bulk', 'n' || I, "
        "zeroblob(1000000), 99 From N"));
  }
  // Runs AWork while a 10 ms timer of this thread calls AOnTick; the number of ticks.
  static int TicksDuring(const std::function<void()>& AWork,
                         const std::function<void()>& AOnTick = {}) {
    int ticks = 0;
    // The timer fires only while AWork lets this thread's event loop run. Work that blocked the
    // thread throughout would give 0 ticks, which is what callers test for. It is a local, so it
    // stops on return, before the references its callback holds go out of scope.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++ticks;
      if (AOnTick) AOnTick();
    });
    timer.start();
    AWork();
    return ticks;
  }
  // The progress dialog on screen, if any.
  static QProgressDialog* ProgressDialog() {
    // Visibility is tested as well as the name, because a closed dialog can remain among the
    // top-level widgets until it is deleted.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == u"dlgProgress" && window->isVisible())
        return qobject_cast<QProgressDialog*>(window);
    return nullptr;
  }

  void MakeBadFile(const QString& AKind, const QString& AFileName) {
    QFile::remove(AFileName);
    // A failed QVERIFY in here returns from the lambda only, not from MakeBadFile, though the test
    // is still marked as failed.
    auto writeBytes = [&](const QByteArray& ABytes) {
      QFile file(AFileName);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(ABytes);
    };
    // Starts from a complete camp database and spoils it with one statement, so a refusal can be
    // put down to that one change. An empty ASQL leaves the database whole.
    auto fromCamp = [&](const QString& ASQL) {
      CreateDatabase(AFileName);
      TSqliteEngine engine;
      engine.Connect(AFileName);
      if (!ASQL.isEmpty()) engine.Execute(ASQL);
    };
    if (AKind == u"empty") writeBytes({});
    // Begins like the header of a real SQLite file, but with a question mark where the header has
    // a zero byte.
    if (AKind == u"text") writeBytes("SQLite format 3? Not at all.\n");
    // A valid SQLite file without any of the camp's tables, so a check of the file format alone
    // would let it pass.
    if (AKind == u"foreign sqlite") {
      TSqliteEngine::CreateFile(AFileName);
      TSqliteEngine engine;
      engine.Connect(AFileName);
      engine.Execute(QStringLiteral("Create Table Notes(Body Text)"));
    }
    // The schema is complete here and only the data rules it out: with all users marked deleted,
    // nobody could log in.
    if (AKind == u"no live user") fromCamp(QStringLiteral("Update SysUser Set IsDelete = 1"));
    if (AKind == u"missing column") fromCamp(QStringLiteral("Alter Table Room Drop Column BedNum"));
    if (AKind == u"truncated" || AKind == u"damaged page") {
      fromCamp({});
      QByteArray bytes = FileContent(AFileName);
      QFile::remove(AFileName);
      if (AKind == u"truncated") {
        // The header survives the cut, so the damage shows only when the missing half is needed.
        bytes.truncate(bytes.size() / 2);
      } else {
        // Every page after the first two overwritten: the schema is readable, the tables not.
        for (qsizetype i = 8192; i < bytes.size(); ++i) bytes[i] = char(0x5a);
      }
      writeBytes(bytes);
    }
  }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<QTemporaryDir> FBackups;
};

// The .moc file included next holds the meta-object code for the Q_OBJECT class above. The class
// is defined in a .cpp, so without that include the program would not link.
HALVERN_FORMS_TEST_MAIN(TBackupRestoreTest)
#include "BackupRestoreTest.moc"
