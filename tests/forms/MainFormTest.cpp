/*
 * Drives the main window through its actions, keys and ribbon buttons, and checks which page is
 * shown, which button is pressed and what the user is told. Probe pages handed to the window
 * through a factory replace the real ones in nearly all tests; they write their creation and
 * destruction to a log the test owns and count their refreshes. Each test starts with a window
 * that is built but not yet shown, because the first show is itself under test. Answers to dialogs
 * are queued before the key or click that opens them, since a modal dialog holds up the test until
 * it is answered.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "forms/common/ManagerWait.h"
#include "forms/main/MainFrm.h"
#include "forms/options/OptionBaseFrm.h"
#include "forms/options/OptionFrm.h"

namespace {

// Entry i belongs to AllSections[i]: ribbonButtonsShowTheirPage walks both with one index, so a
// new button must go in at its section's position. AllSections is longer; its last two sections,
// Housekeeping and Changes, have no entry here.
const char* const SectionButtons[] = {
    "barHome",      "barReservation", "barRoomSearchCenter",
    "barRoom",      "barGuest",       "barDailyAccommodationReport",
    "barOccupancy", "barStaff",       "barCrewImport"};

// A page that remembers how often it was refreshed, and can fail its next refresh.
class TProbeSection : public TSectionBaseForm {
 public:
  // The log is held by reference, so it must outlive the page, whose destructor still writes to
  // it.
  TProbeSection(const QString& AName, QStringList& ALog) : FLog(ALog) {
    setObjectName(AName);
    FLog += QStringLiteral("create ") + AName;
  }
  ~TProbeSection() override { FLog += QStringLiteral("free ") + objectName(); }
  // The count goes up before any throw, so a failed refresh counts too. The exchange disarms the
  // failure as it reads it: one setting of FailNextRefresh fails one refresh, and the next
  // succeeds.
  void RefreshSection() override {
    ++Refreshes;
    switch (std::exchange(FailNextRefresh, TFailure::None)) {
      case TFailure::None:
        break;
      case TFailure::AppError:
        throw EDatabaseError(QStringLiteral("The page failed."));
      case TFailure::Fault:
        // Stands for an internal fault; its text must not reach the user, which the "fault" row
        // checks by expecting UnexpectedErrorText() instead.
        throw std::out_of_range("vector index 7");
    }
  }
  enum class TFailure { None, AppError, Fault };
  int Refreshes = 0;
  TFailure FailNextRefresh = TFailure::None;

 private:
  QStringList& FLog;
};

// The cast is unchecked and holds just for a form built with the factory of init(). The form in
// realPagesShowTheirTitles has real pages and must not be passed here.
TProbeSection* Probe(const TMainForm& AForm, TSection ASection) {
  return static_cast<TProbeSection*>(AForm.SectionPage(ASection));
}

}  // namespace

class TMainFormTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FLog.clear();
    // The factory is kept by the form and called at the first show, not here, so what it captures
    // has to live until then. The page's name carries the section's number: section 3 becomes
    // "Page3", which is what the log lines are compared with.
    FForm = std::make_unique<TMainForm>([this](TSection ASection) {
      return std::make_unique<TProbeSection>(QStringLiteral("Page%1").arg(int(ASection)), FLog);
    });
  }
  // The form goes first, while the session and the log its pages write to still exist.
  void cleanup() {
    FForm.reset();
    FSession.reset();
  }

  void actionsWaitForTheFirstShow() {
    QList<QAction*> actions;
    QStringList names;
    // The search goes through all descendants, so the suffix picks out the window's own commands
    // from any other actions its widgets carry.
    for (QAction* action : FForm->findChildren<QAction*>())
      if (action->objectName().endsWith(u"Action")) {
        actions += action;
        names += action->objectName();
      }
    names.sort();
    QCOMPARE(names, (QStringList{"AboutAction", "AdminAction", "BackupDBAction",
                                 "ChangePasswordAction", "ChangesAction", "CommonOptionAction",
                                 "CrewImportAction", "DailyAccommodationReportAction",
                                 "GuestAction", "HelpAction", "HomeAction", "HousekeepingAction",
                                 "OccupancyAction", "RefreshAction", "ReservationAction",
                                 "RestoreDBAction", "RoomAction", "RoomSearchCenterAction"}));
    for (const QAction* action : actions) QVERIFY(!action->isEnabled());
    // An empty log proves that building the window creates no page.
    QVERIFY(FLog.isEmpty());
    Show();
    for (const QAction* action : actions)
      QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
  }

  void firstShowBuildsEveryPageAndShowsHome() {
    Show();
    QCOMPARE(FLog, (QStringList{"create Page0", "create Page1", "create Page2", "create Page3",
                                "create Page4", "create Page5", "create Page6", "create Page7",
                                "create Page8", "create Page9", "create Page10"}));
    QCOMPARE(FForm->ActiveFrame(), FForm->SectionPage(TSection::Home));
    // Every page is created at the first show, but a page is refreshed when it is shown: Home has
    // one refresh, Admin none.
    QCOMPARE(Probe(*FForm, TSection::Home)->Refreshes, 1);
    QCOMPARE(Probe(*FForm, TSection::Admin)->Refreshes, 0);
    QCOMPARE(PressedButtons(), QStringList{"barHome"});
    QCOMPARE(FForm->windowTitle(), QStringLiteral("Halvern Camp Management System"));
    QCOMPARE(FForm->minimumSize(), QSize(700, 500));
  }

  void sectionKeysShowTheirPage_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("button");
    const struct {
      int Key;
      TSection Section;
      const char* Button;
    } keys[] = {{Qt::Key_1, TSection::RoomSearch, "barRoomSearchCenter"},
                {Qt::Key_2, TSection::Reservation, "barReservation"},
                {Qt::Key_3, TSection::Room, "barRoom"},
                {Qt::Key_4, TSection::Guest, "barGuest"},
                {Qt::Key_5, TSection::Admin, "barStaff"},
                {Qt::Key_6, TSection::Occupancy, "barOccupancy"},
                {Qt::Key_7, TSection::CrewImport, "barCrewImport"}};
    // Each key gives two rows, such as "barRoom" and "barRoom keypad", so the seven keys make
    // fourteen runs.
    for (const auto& k : keys)
      for (const bool keypad : {false, true})
        QTest::addRow("%s%s", k.Button, keypad ? " keypad" : "")
            << k.Key << keypad << int(k.Section) << k.Button;
  }
  void sectionKeysShowTheirPage() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, section);
    QFETCH(QString, button);
    Show();
    // A digit from the number pad has the same key code as one from the main row and differs by
    // KeypadModifier; both must reach the page.
    QTest::keyClick(FForm.get(), Qt::Key(key),
                    Qt::ControlModifier | (keypad ? Qt::KeypadModifier : Qt::NoModifier));
    TProbeSection* page = Probe(*FForm, TSection(section));
    QCOMPARE(FForm->ActiveFrame(), page);
    QVERIFY(page->isVisible());
    QVERIFY(!FForm->SectionPage(TSection::Home)->isVisible());
    QCOMPARE(page->Refreshes, 1);
    QCOMPARE(PressedButtons(), QStringList{button});
    // Comparing the whole list shows that the other pages are not merely hidden but are no direct
    // children of the panel while this one is shown.
    QCOMPARE(FForm->findChild<QWidget*>(QStringLiteral("MainPanel"))
                 ->findChildren<TSectionBaseForm*>(Qt::FindDirectChildrenOnly),
             QList<TSectionBaseForm*>{page});
  }

  void ribbonButtonsShowTheirPage() {
    Show();
    // Runs from the last button to the first because Home is already shown: clicked first, its
    // button would prove nothing, while clicked last it has to switch back from another page.
    for (int i = int(std::size(SectionButtons)) - 1; i >= 0; --i) {
      QTest::mouseClick(Button(SectionButtons[i]), Qt::LeftButton);
      QCOMPARE(FForm->ActiveFrame(), FForm->SectionPage(AllSections[size_t(i)]));
      QCOMPARE(PressedButtons(), QStringList{SectionButtons[i]});
    }
  }

  void showingTheShownPageDoesNotRefreshButF5Does() {
    Show();
    QTest::keyClick(FForm.get(), Qt::Key_3, Qt::ControlModifier);
    QTest::mouseClick(Button("barRoom"), Qt::LeftButton);  // would otherwise toggle it off
    QTest::keyClick(FForm.get(), Qt::Key_3, Qt::ControlModifier);
    TProbeSection* rooms = Probe(*FForm, TSection::Room);
    // Three requests for the same page, by key, click and key, make one refresh; F5 then brings it
    // to two and leaves Home at its one from the first show.
    QCOMPARE(rooms->Refreshes, 1);
    QCOMPARE(PressedButtons(), QStringList{"barRoom"});
    QTest::keyClick(FForm.get(), Qt::Key_F5);
    QCOMPARE(rooms->Refreshes, 2);
    QCOMPARE(Probe(*FForm, TSection::Home)->Refreshes, 1);
  }

  // The user sees the message of the program's own errors; a fault of the program shows a
  // general text and never the internal detail.
  void failedRefreshIsReportedAndThePageStays_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("application error")
        << int(TProbeSection::TFailure::AppError) << QStringLiteral("The page failed.");
    QTest::newRow("fault") << int(TProbeSection::TFailure::Fault) << UnexpectedErrorText();
  }
  void failedRefreshIsReportedAndThePageStays() {
    QFETCH(int, failure);
    QFETCH(QString, message);
    Show();
    // Armed after Show(), so that the failure meets the refresh made by Ctrl+4.
    Probe(*FForm, TSection::Guest)->FailNextRefresh = TProbeSection::TFailure(failure);
    QString error;
    QueueMessageAnswer(QDialog::Accepted, &error);
    QTest::keyClick(FForm.get(), Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(error, message);
    // The switch is not undone by the failure: the page and its pressed button stay as if the
    // refresh had worked.
    QCOMPARE(FForm->ActiveFrame(), FForm->SectionPage(TSection::Guest));
    QCOMPARE(PressedButtons(), QStringList{"barGuest"});
  }

  void closingFreesTheManagerBeforeThePages() {
    Show();
    connect(FForm.get(), &TMainForm::ShuttingDown, this,
            [this] { FLog += QStringLiteral("manager"); });
    // Drops the "create" lines, leaving just what closing adds. "manager" has to come before the
    // first "free", so pages are still alive when ShuttingDown is emitted.
    FLog.clear();
    QVERIFY(FForm->close());
    QCOMPARE(FLog, (QStringList{"manager", "free Page0", "free Page1", "free Page2", "free Page3",
                                "free Page4", "free Page5", "free Page6", "free Page7",
                                "free Page8", "free Page9", "free Page10"}));
    QCOMPARE(FForm->ActiveFrame(), nullptr);
  }

  void ribbonTextsAndScreenTipsComeFromTheCaptionTable() {
    FSession->Exec(QStringLiteral(
        "Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values "
        "('MainForm', 'HomeTab', 'Start', 1), ('MainForm', 'RoomAction', 'Lager', 1), "
        "('MainForm', 'stBackupDBDescription', 'Sichern Sie die Daten.', 1)"));
    // The captions are stored before the session restarts, and the window is first shown after
    // that. Texts without a row, such as "Maintenance" and "Reports", keep their built-in wording.
    FSession->Restart();
    Show();
    auto* ribbon = FForm->findChild<QTabWidget*>(QStringLiteral("MainMenu"));
    QCOMPARE(ribbon->tabText(0), QStringLiteral("Start"));
    QCOMPARE(ribbon->tabText(1), QStringLiteral("Maintenance"));
    QCOMPARE(FForm->findChild<QLabel*>(QStringLiteral("ReportBar"))->text(),
             QStringLiteral("Reports"));
    QCOMPARE(Button("barRoom")->text(), QStringLiteral("Lager"));
    QCOMPARE(Button("barBackupDB")->toolTip(),
             QStringLiteral("<b>Backup Database</b><br/>Sichern Sie die Daten."));
    QCOMPARE(Button("barDailyAccommodationReport")->toolTip(),
             QStringLiteral("<b>Daily Accommodation Report</b><br/>This report shows daily "
                            "accommodations of every month"));
    // A command without a description gets the bold title alone, with no line break after it.
    QCOMPARE(Button("barStaff")->toolTip(), QStringLiteral("<b>Users</b>"));
    for (QToolButton* button : FForm->findChildren<QToolButton*>())
      if (button->objectName().startsWith(u"bar"))
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
  }

  void commandsOpenTheirDialogs() {
    Show();
    QStringList opened;
    // Notes the class of each dialog, and for the options dialog also the page it opened on, so
    // four commands give five entries.
    auto record = [&](QDialog& ADialog) {
      opened += QString::fromLatin1(ADialog.metaObject()->className());
      if (auto* options = qobject_cast<TOptionForm*>(&ADialog))
        opened += options->ActiveFrame()->objectName();
    };
    QueueAnswer(QDialog::Accepted, record);
    FForm->findChild<QAction*>(QStringLiteral("AboutAction"))->trigger();
    QueueAnswer(QDialog::Rejected, record);
    QTest::mouseClick(Button("barCommonOption"), Qt::LeftButton);
    QueueAnswer(QDialog::Rejected, record);
    QTest::mouseClick(Button("barBackupDB"), Qt::LeftButton);
    QueueAnswer(QDialog::Rejected, record);
    QTest::mouseClick(Button("barRestoreDB"), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"TAboutForm", "TOptionForm", "CommonOptionFrame", "QFileDialog",
                                  "QFileDialog"}));
  }

  void f1OpensTheHelpPageShippedWithTheProgram() {
    Show();
    // Has to exist before F1 is pressed, to catch the address the window opens.
    const TUrlRecorder urls;
    QTest::keyClick(FForm.get(), Qt::Key_F1);
    QCOMPARE(urls.Urls.size(), 1);
    QVERIFY(urls.Urls[0].isLocalFile());
    const QByteArray page = FileContent(urls.Urls[0].toLocalFile());
    QVERIFY(page.contains("<h1>Halvern Camp Management System</h1>"));
    QVERIFY(page.contains("Backup Database"));
  }

  // A statement that runs for ever, unless it is stopped, stands for any slow call.
  void aLongCallPaintsTakesNoInputAndStopsOnCancel() {
    Show();
    const int refreshes = Probe(*FForm, TSection::Home)->Refreshes;
    bool busyCursor = false;
    // -1 means the wait dialog has not been seen yet; the first sighting replaces it, so Cancel is
    // clicked once.
    qint64 dialogAfter = -1;
    QElapsedTimer clock;
    QTimer user;
    user.setInterval(25);
    // These ticks arrive while WaitForManager has not returned, so they also show that events are
    // still handled during the call. The flag is joined with |= because one tick with the wait
    // cursor is enough.
    connect(&user, &QTimer::timeout, this, [&] {
      busyCursor |= QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      // The window must not act on the user's keys while the call runs.
      QTest::keyClick(FForm.get(), Qt::Key_F5);
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"dlgWait" && window->isVisible() && dialogAfter < 0) {
          dialogAfter = clock.elapsed();
          QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                            Qt::LeftButton);
        }
    });
    clock.start();
    user.start();
    bool cancelled = false;
    try {
      WaitForManager(QStringLiteral("Counting..."), [] {
        TDataSet result;
        // The recursion has no end condition, so the count never finishes by itself and the test
        // gets past it just by cancelling.
        MainDataModule->MainConnection().Open(
            QStringLiteral("With Recursive c(x) As (Select 1 Union All Select x + 1 From c) "
                           "Select Count(*) From c"),
            result);
      });
    } catch (const EWorkCancelled&) {
      cancelled = true;
    }
    user.stop();
    QVERIFY(cancelled);
    QVERIFY(busyCursor);
    // The dialog is to appear after about a second: 900 ms passes, 2000 ms fails. A call shorter
    // than that would not flash a dialog.
    QVERIFY2(dialogAfter >= 900 && dialogAfter < 2000, qPrintable(QString::number(dialogAfter)));
    QVERIFY2(clock.elapsed() < dialogAfter + 1000, "Cancel did not stop the statement");
    QVERIFY(!QApplication::overrideCursor());
    // F5 was pressed at every tick, yet no refresh was added, neither during the call nor
    // afterwards from keys held back.
    QCOMPARE(Probe(*FForm, TSection::Home)->Refreshes, refreshes);
    QVERIFY(!ManagerBusy());
    // The connection serves the next call at once.
    WaitForManager(QStringLiteral("Reading..."),
                   [] { FrameManager->ReservationsChangedElsewhere(); });
  }

  void realPagesShowTheirTitles() {
    // Built without a factory, so it creates the real pages; FForm stays unshown in this test.
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList titles = {"Search",       "Reservations", "Camp Search Center",
                                "Camps/Beds",   "Lodgers",      "Daily Accommodation Report",
                                "Occupancy",    "Users",        "Crew import",
                                "Housekeeping", "Changes"};
    // The titles stand in the order of AllSections and must be extended together with it.
    for (size_t i = 0; i < AllSections.size(); ++i) {
      form.ShowSection(form.SectionPage(AllSections[i]));
      // A list page heads its filter panel with the title; a placeholder page shows only it.
      const QObject* group = form.ActiveFrame()->findChild<QObject*>(QStringLiteral("grpGroups"));
      // The cast gives null when the object is not a group box, and the text is then read from it
      // as a label.
      const auto* box = qobject_cast<const QGroupBox*>(group);
      QCOMPARE(box ? box->title() : qobject_cast<const QLabel*>(group)->text(),
               titles[qsizetype(i)]);
    }
    QCOMPARE(form.SectionPage(TSection::Guest)->objectName(), QStringLiteral("GuestSectionForm"));
  }

 private:
  // Waits for the window to be active, not just exposed, since the shortcuts the tests press go to
  // the active window. A failed QVERIFY here leaves this helper but not the test that called it.
  void Show() {
    FForm->show();
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
  }
  // Null for an unknown name, and callers use the result unchecked, so a renamed button crashes
  // the test.
  QToolButton* Button(const char* AName) const {
    return FForm->findChild<QToolButton*>(QLatin1String(AName));
  }
  // Returns all pressed buttons in table order, so comparing with a single name also proves that
  // the others are up.
  QStringList PressedButtons() const {
    QStringList pressed;
    for (const char* name : SectionButtons)
      if (Button(name)->isChecked()) pressed += QLatin1String(name);
    return pressed;
  }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TMainForm> FForm;
  // Declared last and so destroyed first; cleanup() must therefore have freed the form before the
  // test object goes.
  QStringList FLog;
};

HALVERN_FORMS_TEST_MAIN(TMainFormTest)
#include "MainFormTest.moc"
