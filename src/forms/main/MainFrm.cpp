/*
 * Builds the main window from one table of ribbon commands and keeps one section page at a time in
 * view. The constructor makes the ribbon, the status bar and the timer but leaves the actions
 * disabled; the first show event sets the captions, creates the pages, opens the home page and
 * starts the timer. A click or shortcut goes through its QAction to ShowSection or to one of the
 * execute methods. FSections owns the pages while FActiveFrame only points into it. Timer ticks
 * run FollowOtherDesks, which hands over to FollowReconnect while the server connection is lost.
 */
#include "forms/main/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/admin/PasswordFrm.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/Resources.h"
#include "forms/common/SectionBaseFrm.h"
#include "forms/main/AboutFrm.h"
#include "forms/main/BackupRestore.h"
#include "forms/main/Help.h"
#include "forms/main/Ribbon.h"
#include "forms/options/OptionFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int MinimumWidth = 700;
constexpr int MinimumHeight = 500;
// How often the window asks whether another desk saved a reservation: its page follows well
// within two seconds.
constexpr int OtherDesksInterval = 500;

// One ribbon command: its action, button, icon, screen tip and what it does. Sections are shown by
// their page; the other commands run a handler of the window.
struct TCommand {
  // The object name of the QAction, and the key that ties the table together: SectionOfAction, the
  // handler map in BuildRibbon, findChild in SetCaptions and the caption lookup use the same
  // string.
  const char* Action;
  const char* Caption;
  const char* Button;
  const char* Icon;
  // The caption key of the heading; with "Description" appended it is the key of the description,
  // so "stCrewImport" also gives "stCrewImportDescription".
  const char* Tip;
  const char* TipHeading;
  const char* TipDescription;  // empty: the tip has a heading only
  int SectionKey;              // 1..6: Ctrl+digit, also on the keypad; 0: none
};

// Name serves both as the ribbon's name for the group and as its caption key; Caption is the
// default text handed to the lookup.
struct TGroup {
  const char* Name;
  const char* Caption;
  std::vector<TCommand> Commands;
};

struct TTab {
  const char* Name;
  const char* Caption;
  std::vector<TGroup> Groups;
};

// Built on the first call and then shared. BuildRibbon and SetCaptions walk the same table, so a
// command added here gets its button and its texts from one entry, but it does something only if
// its action name is also in SectionOfAction or in BuildRibbon's handlers.
const std::vector<TTab>& RibbonTabs() {
  static const std::vector<TTab> tabs = {
      {"HomeTab",
       "Home",
       {
           {"ReservationBar",
            "Reservation Management",
            {
                {"HomeAction", "Home", "barHome", "home", "stHome", "Home", "", 0},
                {"RoomSearchCenterAction", "Camp Control Center", "barRoomSearchCenter",
                 "roomsearch", "stRoomSearch", "Camp Control Center", "", 1},
                {"ReservationAction", "Reservations", "barReservation", "reservation",
                 "stReservation", "Reservations", "", 2},
                {"CrewImportAction", "Crew import", "barCrewImport", "crewimport", "stCrewImport",
                 "Crew import",
                 "A contractor's crew list (CSV or Excel) made into lodgers and stays, with beds "
                 "found by the camp's rules",
                 7},
            }},
           {"HotelBar",
            "Camp Management",
            {
                {"RoomAction", "Camps/Beds", "barRoom", "room", "stRoom", "Camps/Beds", "", 3},
                {"GuestAction", "Lodgers", "barGuest", "guest", "stGuest", "Lodgers", "", 4},
            }},
           {"ReportBar",
            "Reports",
            {
                {"DailyAccommodationReportAction", "Daily Accommodation Report",
                 "barDailyAccommodationReport", "report", "stDailyAccommodationReport",
                 "Daily Accommodation Report",
                 "This report shows daily accommodations of every month", 0},
                {"OccupancyAction", "Occupancy", "barOccupancy", "occupancy", "stOccupancy",
                 "Occupancy",
                 "How full the camp is each night of a month, bed-nights by company, and "
                 "tonight's lodgers by block",
                 6},
                {"HousekeepingAction", "Housekeeping", "barHousekeeping", "housekeeping",
                 "stHousekeeping", "Housekeeping",
                 "The beds to clean on a day, block by block, marked clean or inspected from the "
                 "list, and the sheets the cleaners carry",
                 8},
                {"ChangesAction", "Changes", "barChanges", "changes", "stChanges", "Changes",
                 "Who changed what, when and at which desk, for a period", 9},
            }},
           {"AdminBar",
            "Administration",
            {
                {"AdminAction", "Users", "barStaff", "users", "stAdmin", "Users", "", 5},
                {"ChangePasswordAction", "Change Password", "barChangePassword", "password",
                 "stChangePassword", "Change Password", "", 0},
            }},
           {"HelpBar",
            "Help",
            {
                {"HelpAction", "&Online Help", "barHelp", "help", "stHelp", "Online Help", "", 0},
                {"AboutAction", "&About", "barAbout", "about", "stAbout", "About", "", 0},
            }},
       }},
      {"MaintenanceTab",
       "Maintenance",
       {
           {"MaintenanceBar",
            "Maintenance",
            {
                {"BackupDBAction", "Backup Database", "barBackupDB", "backup", "stBackupDB",
                 "Backup Database",
                 "You can backup your database to a specified folder or a movable disk.", 0},
                {"RestoreDBAction", "Restore Database", "barRestoreDB", "restore", "stRestoreDB",
                 "Restore Database", "You can restore your database backup file.", 0},
                {"CommonOptionAction", "Settings", "barCommonOption", "settings", "stCommonOption",
                 "Settings", "", 0},
            }},
       }},
  };
  return tabs;
}

// The section each section action shows.
const std::map<QString, TSection>& SectionOfAction() {
  // A name listed here makes a checkable action that opens a page; BuildRibbon looks for the other
  // names among its handlers.
  static const std::map<QString, TSection> sections = {
      {QStringLiteral("HomeAction"), TSection::Home},
      {QStringLiteral("ReservationAction"), TSection::Reservation},
      {QStringLiteral("RoomSearchCenterAction"), TSection::RoomSearch},
      {QStringLiteral("RoomAction"), TSection::Room},
      {QStringLiteral("GuestAction"), TSection::Guest},
      {QStringLiteral("DailyAccommodationReportAction"), TSection::DailyAccommodationReport},
      {QStringLiteral("OccupancyAction"), TSection::Occupancy},
      {QStringLiteral("AdminAction"), TSection::Admin},
      {QStringLiteral("CrewImportAction"), TSection::CrewImport},
      {QStringLiteral("HousekeepingAction"), TSection::Housekeeping},
      {QStringLiteral("ChangesAction"), TSection::Changes},
  };
  return sections;
}

QString Text(const char* AText) {
  return QString::fromUtf8(AText);
}

QString MainCaption(const char* AName, const char* ADefault) {
  return Caption(QStringLiteral("MainForm"), Text(AName), Text(ADefault));
}

// A screen tip: a bold heading, and a description below when there is one.
QString ScreenTip(const TCommand& ACommand) {
  // The tip is rich text, so the captions are escaped: a "<" or "&" in one would otherwise be read
  // as markup.
  QString tip = QStringLiteral("<b>%1</b>")
                    .arg(MainCaption(ACommand.Tip, ACommand.TipHeading).toHtmlEscaped());
  if (*ACommand.TipDescription)
    tip += QStringLiteral("<br/>") +
           MainCaption((std::string(ACommand.Tip) + "Description").c_str(), ACommand.TipDescription)
               .toHtmlEscaped();
  return tip;
}

}  // namespace

// The pages are not made here: the factory is only stored, and FormShow calls it when the window
// is first shown.
TMainForm::TMainForm(TSectionFactory AFactory) : FFactory(std::move(AFactory)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(ApplicationTitle());
  setMinimumSize(MinimumWidth, MinimumHeight);
  // Where no window manager maximises it, the window still covers the screen.
  setGeometry(screen()->availableGeometry());

  auto* central = new QWidget(this);
  MainMenu = new TRibbon(central);
  MainPanel = new QWidget(central);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  auto* panelLayout = new QVBoxLayout(MainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 2, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(MainMenu);
  layout->addWidget(MainPanel, 1);
  setCentralWidget(central);
  statusBar()->setSizeGripEnabled(true);
  lblServerState = new QLabel(statusBar());
  lblServerState->setObjectName(QStringLiteral("lblServerState"));
  lblServerState->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
  lblServerState->hide();
  statusBar()->addWidget(lblServerState, 1);

  BuildRibbon();
  auto* refresh = new QAction(this);
  refresh->setObjectName(QStringLiteral("RefreshAction"));
  refresh->setShortcut(Qt::Key_F5);
  connect(refresh, &QAction::triggered, this, Guarded([this] { RefreshActionExecute(); }));
  addAction(refresh);
  FActions.push_back(refresh);
  // Created stopped; FormShow starts it, so no tick comes before the window has been shown.
  FOtherDesksTimer = new QTimer(this);
  FOtherDesksTimer->setInterval(OtherDesksInterval);
  connect(FOtherDesksTimer, &QTimer::timeout, this, [this] { FollowOtherDesks(); });
  // The action list stays inactive until the window is first shown.
  for (QAction* action : FActions) action->setEnabled(false);
}

// Does nothing more after a normal close, which has emptied FSections already. For a window
// destroyed without closing, it frees the pages while the ribbon and the panel still exist.
TMainForm::~TMainForm() {
  FreeSections();
}

// Makes a tab, group or button for each entry of RibbonTabs, in table order. The texts set here
// are the defaults; SetCaptions replaces them at the first show.
void TMainForm::BuildRibbon() {
  const std::map<QString, void (TMainForm::*)()> handlers = {
      {QStringLiteral("HelpAction"), &TMainForm::HelpActionExecute},
      {QStringLiteral("AboutAction"), &TMainForm::AboutActionExecute},
      {QStringLiteral("BackupDBAction"), &TMainForm::BackupDBActionExecute},
      {QStringLiteral("RestoreDBAction"), &TMainForm::RestoreDBActionExecute},
      {QStringLiteral("CommonOptionAction"), &TMainForm::CommonOptionActionExecute},
      {QStringLiteral("ChangePasswordAction"), &TMainForm::ChangePasswordActionExecute},
  };
  for (const TTab& tab : RibbonTabs()) {
    QWidget* page = MainMenu->AddTab(Text(tab.Name));
    for (const TGroup& group : tab.Groups) {
      QWidget* groupWidget = MainMenu->AddGroup(*page, Text(group.Name));
      for (const TCommand& command : group.Commands) {
        auto* action = new QAction(ResourceIcon(Text(command.Icon)), Text(command.Caption), this);
        action->setObjectName(Text(command.Action));
        // Adding the action to the window itself keeps its shortcut working while another ribbon
        // tab is in front.
        addAction(action);
        FActions.push_back(action);
        if (command.SectionKey > 0) {
          // The digit keys follow one another in Qt::Key, so a SectionKey of 3 gives Qt::Key_3 and
          // thus Ctrl+3. The value must stay a single digit, since Key_0 + 10 is no longer a digit
          // key. The keypad needs its own sequence because Qt marks its keys with KeypadModifier.
          const auto key = Qt::Key(Qt::Key_0 + command.SectionKey);
          action->setShortcuts({QKeySequence(Qt::ControlModifier | key),
                                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | key)});
        }
        if (action->objectName() == u"HelpAction") action->setShortcut(Qt::Key_F1);
        const auto section = SectionOfAction().find(action->objectName());
        if (section != SectionOfAction().end()) {
          action->setCheckable(true);
          FSectionActions[section->second] = action;
          // The lambda keeps the section, not the page: pages do not exist yet while the ribbon is
          // built. SectionPage looks the page up at each click, and ShowSection ignores the null
          // it gives when there is none.
          connect(action, &QAction::triggered, this,
                  Guarded([this, which = section->second] { ShowSection(SectionPage(which)); }));
        } else if (const auto handler = handlers.find(action->objectName());
                   handler != handlers.end()) {
          // The member pointer is copied into the lambda because the handlers map is gone once
          // BuildRibbon returns.
          connect(action, &QAction::triggered, this,
                  Guarded([this, execute = handler->second] { (this->*execute)(); }));
        }
        MainMenu->AddButton(*groupWidget, *action, Text(command.Button));
      }
    }
  }
}

// Needs BuildRibbon to have run: each action is found by its object name and used without a null
// test, so both must go by the same table.
void TMainForm::SetCaptions() {
  setWindowTitle(ApplicationTitle());
  for (const TTab& tab : RibbonTabs()) {
    MainMenu->SetTabCaption(Text(tab.Name), MainCaption(tab.Name, tab.Caption));
    for (const TGroup& group : tab.Groups) {
      MainMenu->SetGroupCaption(Text(group.Name), MainCaption(group.Name, group.Caption));
      for (const TCommand& command : group.Commands) {
        auto* action = findChild<QAction*>(Text(command.Action));
        action->setText(MainCaption(command.Action, command.Caption));
        action->setToolTip(ScreenTip(command));
      }
    }
  }
  MainMenu->FitHeight();
}

void TMainForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  // Show events come again whenever the window is shown after being hidden, but the setup must run
  // once. The flag is set before FormShow, so a setup that fails is not repeated by the next show
  // event.
  if (!FShown) {
    FShown = true;
    Guarded([this] { FormShow(); })();
  }
}

// The font is set before the captions because SetCaptions ends by fitting the ribbon's height to
// its contents. All pages are made before the first one is shown, so from then on changing
// sections only swaps existing widgets.
void TMainForm::FormShow() {
  SetDefaultFont(*this);
  SetCaptions();
  for (QAction* action : FActions) action->setEnabled(true);
  for (const TSection section : AllSections) FSections[section] = FFactory(section);
  ShowSection(SectionPage(TSection::Home));
  FOtherDesksTimer->start();
}

void TMainForm::FollowOtherDesks() {
  // A tick that finds no manager or a busy one is simply dropped; the next comes half a second
  // later.
  if (!FrameManager || ManagerBusy()) return;
  LogErrorAndGoOn(lcForms, "Listening to the other desks failed:", [this] {
    // The call stands left of the || so that it is made on every tick; the other way round, a flag
    // already set would skip it. The flag keeps an earlier change that still waits for a dialog to
    // close, even when this call reports nothing new.
    FOtherDeskChanged = FrameManager->ReservationsChangedElsewhere() || FOtherDeskChanged;
  });
  // While the server stays away the tick ends here and a pending change remains noted in the flag.
  if (FrameManager->ConnectionLost() && !FollowReconnect()) return;
  // Not under a dialog: its page would change beneath it. The page refreshes once it closes.
  if (!FOtherDeskChanged || QApplication::activeModalWidget()) return;
  // Cleared before the refresh, so a refresh that fails is not tried again on every tick.
  FOtherDeskChanged = false;
  // Another page refreshes anyway when it is next shown.
  if (FActiveFrame && (FActiveFrame == SectionPage(TSection::Home) ||
                       FActiveFrame == SectionPage(TSection::RoomSearch)))
    LogErrorAndGoOn(lcForms, "Refreshing after another desk failed:", [this] {
      FActiveFrame->RefreshSection();
    });
}

// Called on each tick while the connection is lost. The first call puts up the offline label, each
// call polls once for the reconnect, and the one that succeeds takes the label down and catches
// up.
bool TMainForm::FollowReconnect() {
  if (!lblServerState->isVisible()) {
    lblServerState->setText(
        Caption(objectName(), QStringLiteral("Offline"),
                QStringLiteral("Offline: the database server cannot be reached. Reconnecting...")));
    lblServerState->show();
    // A temporary status message covers widgets added with addWidget, so an "Online" message still
    // up from a recent reconnect would hide the label.
    statusBar()->clearMessage();
  }
  if (!FrameManager->PollReconnect()) return false;
  lblServerState->hide();
  statusBar()->showMessage(Caption(objectName(), QStringLiteral("Online"),
                                   QStringLiteral("Connected to the database server again.")),
                           5000);
  // What other desks saved meanwhile was never heard: the page in view is read again (after the
  // dialog, when one is open).
  if (QApplication::activeModalWidget() || !FActiveFrame) {
    // FollowOtherDesks goes on after the true returned here and tests the flag itself; with a
    // dialog open it leaves the flag set for a later tick.
    FOtherDeskChanged = true;
    return true;
  }
  LogErrorAndGoOn(
      lcForms, "Refreshing after reconnecting failed:", [this] { FActiveFrame->RefreshSection(); });
  return true;
}

// Uses find, not the index operator, which would insert an empty entry. Gives null before FormShow
// has made the pages and after FreeSections.
TSectionBaseForm* TMainForm::SectionPage(TSection ASection) const {
  const auto page = FSections.find(ASection);
  return page == FSections.end() ? nullptr : page->second.get();
}

void TMainForm::ShowSection(TSectionBaseForm* APage) {
  if (!APage) return;
  // The buttons follow first, so that a failing refresh leaves them matching the shown page.
  UpdateSectionButtons(APage);
  // Clicking the button of the page in view has just unchecked it, as the action is checkable; the
  // update above checks it again before this return. The page is not read anew here; F5 does that.
  if (APage == FActiveFrame) return;
  if (FActiveFrame) {
    FActiveFrame->hide();
    MainPanel->layout()->removeWidget(FActiveFrame);
    // Taken out of the panel but not deleted: FSections still owns the page, and it comes back in
    // the state it was left in.
    FActiveFrame->setParent(nullptr);
  }
  // Set before the refresh, so if that raises an error FActiveFrame still names the page on screen
  // and F5 can try again.
  FActiveFrame = APage;
  MainPanel->layout()->addWidget(APage);
  APage->show();
  APage->RefreshSection();
}

// Checks the one action whose page is APage and unchecks the rest. APage must not be null, or
// sections without a page would match it; ShowSection has ruled that out.
void TMainForm::UpdateSectionButtons(TSectionBaseForm* APage) {
  for (const auto& [section, action] : FSectionActions)
    action->setChecked(SectionPage(section) == APage);
}

void TMainForm::BringToFront() {
  // A modal dialog blocks input to the window beneath it, so the dialog must be the one raised.
  // With no dialog and the window not yet shown, nothing happens. A minimized window still counts
  // as visible in Qt, so it gets as far as showNormal.
  QWidget* window = QApplication::activeModalWidget();
  if (!window && isVisible()) window = this;
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
  FormClose();
  AEvent->accept();
}

void TMainForm::FormClose() {
  // Directly connected slots have finished when emit returns, so their work is done before the
  // first page is freed.
  emit ShuttingDown();
  FreeSections();
}

void TMainForm::FreeSections() {
  // Cleared first, so that code testing FActiveFrame while the pages go, or on a later timer tick,
  // never meets a freed page. Erasing a missing key does nothing, which lets both FormClose and
  // the destructor call this.
  FActiveFrame = nullptr;
  // Freed in the order of creation; pages save their column widths as they go.
  for (const TSection section : AllSections) FSections.erase(section);
}

void TMainForm::RefreshActionExecute() {
  if (FActiveFrame) FActiveFrame->RefreshSection();
}

// The form lives on the stack, so each call starts with a new one that is destroyed when the
// handler returns; the two handlers below do the same.
void TMainForm::AboutActionExecute() {
  TAboutForm about(this);
  ExecModal(about);
}

void TMainForm::CommonOptionActionExecute() {
  TOptionForm options(this);
  options.InitialInstance(QStringLiteral("CommonOptionFrame"));
  ExecModal(options);
}

void TMainForm::ChangePasswordActionExecute() {
  TPasswordForm form(this);
  form.InitialInstance();
  ExecModal(form);
}

// OpenHelp raises EFileError when the page cannot be written; the error passes through here to the
// Guarded wrapper that BuildRibbon put around the call.
void TMainForm::HelpActionExecute() {
  OpenHelp();
}

// Returns only when the work has ended. The event loop goes on meanwhile, so FollowOtherDesks
// keeps ticking, but the modal progress dialog holds back its page refresh.
void TMainForm::BackupDBActionExecute() {
  BackupDatabase(this);
}

// The pages are not refreshed afterwards: the restored copy becomes the database only at the next
// start.
void TMainForm::RestoreDBActionExecute() {
  RestoreDatabase(this);
}
