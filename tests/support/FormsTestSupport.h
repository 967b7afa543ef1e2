#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "forms/common/ErrorBox.h"
#include "forms/common/ModalDialogs.h"
#include "forms/main/Application.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

// A private data folder (XDG_DATA_HOME) holding a new camp database, and on request the started
// manager of a run on it. Queued dialog answers that a test left over are dropped with it.
class TCampSession {
 public:
  // A new camp database, or the camp in ADatabase (used in place).
  explicit TCampSession(const QString& ADatabase = {});
  ~TCampSession();
  TCampSession(const TCampSession&) = delete;
  TCampSession& operator=(const TCampSession&) = delete;

  QString DataFolder() const;
  void Start();
  void Stop();
  void Restart() {
    Stop();
    Start();
  }
  TFrameManager& Manager() { return *FManager; }
  // Logs in as Admin (an administrator), or as a new ordinary user when AAdministrator is false.
  void LogIn(bool AAdministrator = true);
  // Makes every AEvent ("Insert", "Update") on ATable fail with "disk full", as a full disk
  // would, until RepairWrites.
  void BreakWrites(const QString& ATable, const QString& AEvent = QStringLiteral("Insert")) const;
  void RepairWrites() const;
  // Runs a statement, or reads the first column of the first row, on a second connection.
  void Exec(const QString& ASQL) const;
  QString Scalar(const QString& ASQL) const;

 private:
  QTemporaryDir FHome;
  std::unique_ptr<TMainDataModule> FDataModule;
  std::unique_ptr<TFrameManager> FManager;
};

// A small camp built through the manager, as the screens' tests need it.
TRoom SaveRoom(TFrameManager& AManager, const QString& ABlockNo, const QString& ARoomNo,
               int ABedNum);
TGuest SaveGuest(TFrameManager& AManager, const QString& AName, const QString& ACompany = {});
// A stay of the lodger on bed ABedID from AArrival up to ADeparture, saved through the manager
// with the bed's copies filled in as the reservation dialog fills them; the record as saved.
TReservation Reserve(TCampSession& ASession, const TGuest& AGuest, const QString& ABedID,
                     const QDate& AArrival, const QDate& ADeparture, int AStatus = rsConfirmed);
// The same on bed ABedNo of ARoom.
TReservation Reserve(TCampSession& ASession, const TGuest& AGuest, const TRoom& ARoom, int ABedNo,
                     const QDate& AArrival, const QDate& ADeparture, int AStatus = rsConfirmed);

// The text a grid, list or chart shows in a cell (a chart's once it has read its days).
QString Cell(const QAbstractItemView& AView, int ARow, int AColumn);
// The camp chart reads its days and free-bed counts on a thread of its own: waits up to 5 s until
// every cell of AView's chart is read and nothing read is outdated. True at once for another view.
bool WaitForChart(const QAbstractItemView& AView);

// Answers the next modal dialog with AResult after handing it to AInspect.
template <class F>
void QueueAnswer(int AResult, F AInspect) {
  QueueModalAnswer([AResult, AInspect](QDialog& ADialog) {
    AInspect(ADialog);
    return AResult;
  });
}
inline void QueueAnswer(int AResult) {
  QueueAnswer(AResult, [](QDialog&) {});
}
// Answers the next file dialog with AFileName (Accepted) after handing it to AInspect.
void QueueFileAnswer(const QString& AFileName,
                     std::function<void(QFileDialog& ADialog)> AInspect = {});
// Answers the next message dialog, keeping its message text in *AText.
void QueueMessageAnswer(int AResult, QString* AText);
// The bold message of one of the program's message dialogs or of the error box.
QString MessageText(const QDialog& ADialog);

// A child of AParent by object name; ends the test run when there is none.
template <class T>
T& Child(const QObject& AParent, const QString& AName) {
  T* child = AParent.findChild<T*>(AName);
  if (!child) qFatal("%s has no %s", qPrintable(AParent.objectName()), qPrintable(AName));
  return *child;
}
// Clicks btnOK as the user would: the dialog's result, Accepted when it closed.
int ClickOK(QDialog& ADialog);
// Answers the next dialog by filling it with AFill, then a click on its OK button.
void QueueOK(std::function<void(QDialog& ADialog)> AFill);

// Records the URLs the program asks the desktop to open, instead of opening them.
class TUrlRecorder : public QObject {
  Q_OBJECT
 public:
  TUrlRecorder();
  ~TUrlRecorder() override;
  QList<QUrl> Urls;

 public slots:
  void Open(const QUrl& AUrl) { Urls += AUrl; }
};

QByteArray FileContent(const QString& AFileName);

// Runs a Qt Test class in the program's own application object, with a private runtime folder.
int RunFormsTest(int argc, char** argv, QObject& ATest);
#define HALVERN_FORMS_TEST_MAIN(TestClass) \
  int main(int argc, char** argv) {        \
    TestClass test;                        \
    return RunFormsTest(argc, argv, test); \
  }
