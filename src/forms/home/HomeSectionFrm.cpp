/*
 * Shows the arrivals and departures of a chosen day in two grids under a line of bed figures, and
 * checks in, checks out, postpones or cancels the selected stay. The constructor builds the
 * widgets, and InitialInstance creates the lists and data sources, which are null until then.
 * SearchActionExecute loads both lists and the figures. The commands act on the selected stay,
 * save it through the frame manager or the edit dialog, and then call SearchKeepingSelection,
 * which loads the day again and puts the focus back.
 */
#include "forms/home/HomeSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/common/CheckInQuestion.h"
#include "forms/common/CheckOutQuestion.h"
#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/ExportFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/OtherStaysQuestion.h"
#include "forms/common/Resources.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "operations/FrameManagerClasses.h"
#include "records/OccupancyDSClasses.h"

namespace {

// Serves as the least width of the left panel and as the base of its starting width.
constexpr int LeftPanelMinWidth = 172;

// The grid's column names: the source's own with "col" turned into APrefix ("colCheckInCode").
QStringList PaneColumnNames(const TReservationDataSource& ADS, const QString& APrefix) {
  // Both grids show the same type of source, so its own column names would clash; the prefix gives
  // each grid separate names for its saved widths and captions. Exactly three characters are
  // replaced, whatever they are, so the source's names have to start with "col".
  QStringList names = ColumnNames(ADS);
  for (QString& name : names) name.replace(0, 3, APrefix);
  return names;
}

// Today as dd/mm/yyyy with the system's own date separator (a slash where the short format
// parts the date with blanks only).
QString TodayText() {
  QString separator = QStringLiteral("/");
  for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace()) {
      // Takes the first character that is neither a letter nor a blank: the short format
      // "dd.MM.yyyy" gives ".", and 5 March 2024 becomes "05.03.2024". Day and month always have
      // two digits here, even if the system's format is shorter.
      separator = c;
      break;
    }
  return QDate::currentDate().toString(QStringLiteral("dd%1MM%1yyyy").arg(separator));
}

}  // namespace

THomeSectionForm::THomeSectionForm(QWidget* AParent) : TSectionBaseForm(AParent) {
  setObjectName(QStringLiteral("HomeSectionForm"));
  SetDefaultFont(*this);

  SearchAction = NewAction(*this, QStringLiteral("SearchAction"));
  CheckInAction = NewAction(*this, QStringLiteral("CheckInAction"));
  CheckInPostponeAction = NewAction(*this, QStringLiteral("CheckInPostponeAction"));
  CancelAction = NewAction(*this, QStringLiteral("CancelAction"));
  CheckOutAction = NewAction(*this, QStringLiteral("CheckOutAction"));
  CheckOutPostponeAction = NewAction(*this, QStringLiteral("CheckOutPostponeAction"));

  LeftPanel = new QWidget(this);
  LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
  LeftPanel->setMinimumWidth(LeftPanelMinWidth);
  WelcomePanel = new QWidget(LeftPanel);
  WelcomePanel->setObjectName(QStringLiteral("WelcomePanel"));
  // A plain child widget does not paint its own background, so without this the white set below
  // would not show.
  WelcomePanel->setAutoFillBackground(true);
  QPalette white = WelcomePanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  WelcomePanel->setPalette(white);
  lblWelcome = new QLabel(WelcomePanel);
  lblWelcome->setObjectName(QStringLiteral("lblWelcome"));
  imgWelcome = new QLabel(WelcomePanel);
  imgWelcome->setObjectName(QStringLiteral("imgWelcome"));
  imgWelcome->setPixmap(ResourcePixmap(QStringLiteral("home"), {64, 64}));
  lblUser = new QLabel(WelcomePanel);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  lblTime = new QLabel(WelcomePanel);
  lblTime->setObjectName(QStringLiteral("lblTime"));
  auto* welcomeLayout = new QVBoxLayout(WelcomePanel);
  welcomeLayout->addWidget(lblWelcome);
  // The picture and the two texts stay centred however wide the panel is.
  for (QLabel* label : {imgWelcome, lblUser, lblTime}) {
    label->setAlignment(Qt::AlignCenter);
    welcomeLayout->addWidget(label);
  }
  // A long user name breaks into lines instead of widening the panel.
  lblUser->setWordWrap(true);

  grpGroups = new QGroupBox(LeftPanel);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  lblDate = new QLabel(grpGroups);
  lblDate->setObjectName(QStringLiteral("lblDate"));
  edtDate = new TDateEdit(QStringLiteral("edtDate"), grpGroups);
  lblDate->setBuddy(edtDate);
  btnSearch = NewActionButton(*grpGroups, QStringLiteral("btnSearch"), *SearchAction);
  auto* groupLayout = new QVBoxLayout(grpGroups);
  groupLayout->addWidget(lblDate);
  groupLayout->addWidget(edtDate);
  groupLayout->addWidget(btnSearch);
  auto* leftLayout = new QVBoxLayout(LeftPanel);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(WelcomePanel);
  leftLayout->addWidget(grpGroups);
  leftLayout->addStretch();

  PaneSplitter = new QSplitter(Qt::Vertical, this);
  PaneSplitter->setObjectName(QStringLiteral("PaneSplitter"));
  FCheckInPane =
      NewPane(QStringLiteral("CheckInPage"), QStringLiteral("CheckInGrid"),
              {CheckInAction, CheckInPostponeAction, CancelAction}, QStringLiteral("Arrivals"));
  FCheckOutPane = NewPane(QStringLiteral("CheckOutPage"), QStringLiteral("CheckOutGrid"),
                          {CheckOutAction, CheckOutPostponeAction}, QStringLiteral("Departures"));
  // Equal factors let both panes grow alike, and neither can be dragged shut.
  for (int pane = 0; pane < 2; ++pane) {
    PaneSplitter->setStretchFactor(pane, 1);
    PaneSplitter->setCollapsible(pane, false);
  }

  auto* captionSplitter = new QSplitter(Qt::Horizontal, this);
  captionSplitter->setObjectName(QStringLiteral("CaptionSplitter"));
  lblToday = new QLabel(this);
  lblToday->setObjectName(QStringLiteral("lblToday"));
  lblToday->setWordWrap(true);
  auto* rightPart = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(rightPart);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(lblToday);
  rightLayout->addWidget(PaneSplitter, 1);
  captionSplitter->addWidget(LeftPanel);
  captionSplitter->addWidget(rightPart);
  captionSplitter->setCollapsible(0, false);
  // Extra width goes to the lists alone. The left panel starts at 172 + 20 = 192 pixels, a little
  // above its minimum.
  captionSplitter->setStretchFactor(1, 1);
  captionSplitter->setSizes({LeftPanelMinWidth + 20, 800});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(captionSplitter);

  connect(SearchAction, &QAction::triggered, this, Guarded([this] { SearchActionExecute(); }));
  connect(CheckInAction, &QAction::triggered, this, Guarded([this] { CheckInActionExecute(); }));
  connect(CancelAction, &QAction::triggered, this, Guarded([this] { CancelActionExecute(); }));
  connect(CheckOutAction, &QAction::triggered, this, Guarded([this] { CheckOutActionExecute(); }));
  // The lists do not exist yet at this point. The lambda dereferences them when the action is
  // triggered, which is why nothing may trigger it before InitialInstance has run.
  connect(CheckInPostponeAction, &QAction::triggered, this,
          Guarded([this] { Postpone(*FCheckInPane.Grid, *FCheckInList); }));
  connect(CheckOutPostponeAction, &QAction::triggered, this,
          Guarded([this] { Postpone(*FCheckOutPane.Grid, *FCheckOutList); }));
  // Enter or a double click on a row postpones it, when that may be done.
  connect(FCheckInPane.Grid, &TGridView::ActivateRequested, this,
          [this] { TriggerIfEnabled(*CheckInPostponeAction); });
  connect(FCheckOutPane.Grid, &TGridView::ActivateRequested, this,
          [this] { TriggerIfEnabled(*CheckOutPostponeAction); });
  // Each grid governs the buttons of its own pane, so moving through the departures leaves the
  // arrival buttons alone.
  connect(FCheckInPane.Grid, &TGridView::SelectedRecordChanged, this,
          Guarded([this] { UpdateArrivalActions(); }));
  connect(FCheckOutPane.Grid, &TGridView::SelectedRecordChanged, this,
          Guarded([this] { UpdateDepartureActions(); }));

  // NewPane has already linked each grid to the buttons below it; this puts the date and the
  // search button ahead of the arrivals.
  setTabOrder(edtDate, btnSearch);
  setTabOrder(btnSearch, FCheckInPane.Grid);
}

// Builds one half of the splitter: a tab page with the grid and, below it, a bar with a button for
// each action and the export button. The object names are derived from the arguments:
// "CheckInPage" gives "CheckInPagePart", "CheckInPages" and "CheckInExportImage". APageName must
// therefore end in "Page", whose four letters are cut off for the last of these.
THomeSectionForm::TPane THomeSectionForm::NewPane(const QString& APageName,
                                                  const QString& AGridName,
                                                  std::initializer_list<QAction*> AActions,
                                                  const QString& AExportFileName) {
  auto* part = new QWidget(PaneSplitter);
  part->setObjectName(APageName + QStringLiteral("Part"));
  TPane pane{};
  pane.Pages = new QTabWidget(part);
  pane.Pages->setObjectName(APageName + QStringLiteral("s"));
  pane.Page = new QWidget(pane.Pages);
  pane.Page->setObjectName(APageName);
  pane.Grid = new TGridView(AGridName, pane.Page);
  pane.Grid->SetSortable(true);
  pane.Grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(215, 215, 255); }"));
  auto* pageLayout = new QVBoxLayout(pane.Page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(pane.Grid);
  // The tab stays without a text until SetCaptions gives it one.
  pane.Pages->addTab(pane.Page, QString());

  auto* bar = new QHBoxLayout;
  // Carries the end of the tab chain along: from the grid through the buttons in the order of
  // AActions, then to the export button.
  QWidget* previous = pane.Grid;
  for (QAction* action : AActions) {
    // Cuts the six letters of "Action" off the name, so "CheckInAction" gets the button
    // "btnCheckIn"; the actions passed in must be named that way.
    QPushButton* button =
        NewActionButton(*part, QStringLiteral("btn") + action->objectName().chopped(6), *action);
    bar->addWidget(button);
    setTabOrder(previous, button);
    previous = button;
  }
  bar->addStretch();
  pane.ExportImage = NewExportPicture(*part, APageName.chopped(4) + QStringLiteral("ExportImage"));
  bar->addWidget(pane.ExportImage);
  setTabOrder(previous, pane.ExportImage);
  // The grid pointer and the file name are captured as copies, since pane and the argument no
  // longer exist when the click comes.
  connect(
      pane.ExportImage, &QToolButton::clicked, this,
      Guarded([grid = pane.Grid, AExportFileName] { ShowExportDialog(*grid, AExportFileName); }));

  auto* partLayout = new QVBoxLayout(part);
  partLayout->setContentsMargins(0, 0, 0, 0);
  partLayout->addWidget(pane.Pages, 1);
  partLayout->addLayout(bar);
  PaneSplitter->addWidget(part);
  return pane;
}

THomeSectionForm::~THomeSectionForm() {
  for (const auto& [pane, ds, prefix] :
       {std::tuple{&FCheckInPane, FCheckInDS.get(), QStringLiteral("colCheckIn")},
        std::tuple{&FCheckOutPane, FCheckOutDS.get(), QStringLiteral("colCheckOut")}}) {
    // The source is null when InitialInstance has not run; then there are no widths to save and
    // nothing to detach.
    if (!ds) continue;
    // Has to come before the source is taken away, because the grid has its columns from the
    // source.
    SaveGridColumnWidths(objectName(), *pane->Grid, PaneColumnNames(*ds, prefix));
    // The sources go before the lists they show.
    pane->Grid->SetSourceModel(nullptr);
  }
  FCheckInDS.reset();
  FCheckOutDS.reset();
}

void THomeSectionForm::InitialInstance() {
  const QFont bold = BoldFont(font().pointSize());
  for (QLabel* label : {lblWelcome, lblUser, lblTime}) label->setFont(bold);
  QPalette navy = lblUser->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  lblUser->setPalette(navy);

  // Each list is made before its source, which is given a pointer to it.
  FCheckInList = std::make_unique<TReservationList>();
  FCheckInDS = std::make_unique<TReservationDataSource>(FCheckInList.get());
  FCheckOutList = std::make_unique<TReservationList>();
  FCheckOutDS = std::make_unique<TReservationDataSource>(FCheckOutList.get());
  FCheckInPane.Grid->SetSourceModel(FCheckInDS.get());
  FCheckOutPane.Grid->SetSourceModel(FCheckOutDS.get());
  // Comes after the sources are made: SetCaptions passes over a missing source, and the columns
  // would keep their built-in captions.
  SetCaptions();
  LoadGridColumnWidths(objectName(), *FCheckInPane.Grid,
                       PaneColumnNames(*FCheckInDS, QStringLiteral("colCheckIn")));
  LoadGridColumnWidths(objectName(), *FCheckOutPane.Grid,
                       PaneColumnNames(*FCheckOutDS, QStringLiteral("colCheckOut")));

  // Without a frame manager the name is left blank.
  lblUser->setText(FrameManager ? FrameManager->GetSysUser().Name : QString());
  lblTime->setText(TodayText());
  edtDate->SetToday();
  ShowDayAtOnce(*edtDate, Guarded([this] { SearchActionExecute(); }));
  // As long as no stay is selected, these two calls leave all five stay commands disabled.
  UpdateArrivalActions();
  UpdateDepartureActions();
}

void THomeSectionForm::SetCaptions() {
  lblWelcome->setText(GetComponentCaption(*this, *lblWelcome, QStringLiteral("Welcome")));
  grpGroups->setTitle(GetComponentCaption(*this, *grpGroups, QStringLiteral("Search")));
  lblDate->setText(GetComponentCaption(*this, *lblDate, QStringLiteral("Select date")));
  SearchAction->setText(GetComponentCaption(*this, *SearchAction, QStringLiteral("Search(F5)")));
  // Pairs each action with the caption used as its default. The two postponing actions have object
  // names of their own, so each can be given its own caption.
  const struct {
    QAction* Action;
    const char* Default;
  } actions[] = {
      {CheckInAction, "Check In"},   {CheckInPostponeAction, "Postpone"},  {CancelAction, "Cancel"},
      {CheckOutAction, "Check Out"}, {CheckOutPostponeAction, "PostPone"},
  };
  for (const auto& [action, caption] : actions)
    action->setText(GetComponentCaption(*this, *action, QLatin1String(caption)));
  for (const TPane* pane : {&FCheckInPane, &FCheckOutPane}) {
    pane->Pages->setTabText(
        0, GetComponentCaption(
               *this, *pane->Page,
               pane == &FCheckInPane ? QStringLiteral("Arrivals") : QStringLiteral("Departures")));
    pane->ExportImage->setToolTip(
        GetComponentCaption(*this, *pane->ExportImage, QStringLiteral("Export")));
    pane->ExportImage->setText(pane->ExportImage->toolTip());
  }
  for (const auto& [ds, prefix] : {std::pair{FCheckInDS.get(), QStringLiteral("colCheckIn")},
                                   std::pair{FCheckOutDS.get(), QStringLiteral("colCheckOut")}}) {
    // Skips the column captions when called before InitialInstance.
    if (!ds) continue;
    // The arrivals and the departures column of one field share the built-in caption.
    const QStringList names = PaneColumnNames(*ds, prefix);
    // PaneColumnNames keeps the order of the source's columns, so one index serves for the name,
    // the built-in caption and the column to set.
    for (int column = 0; column < names.size(); ++column)
      ds->SetColumnCaption(
          column, GetComponentCaption(*this, names[column], ds->Columns()[size_t(column)].Caption));
  }
}

void THomeSectionForm::RefreshSection() {
  SearchActionExecute();
}

// QSplitter fits the sizes to the height it has, so only their ratio matters: of 600 pixels each
// pane gets about 300. A divider the user has dragged returns to the middle with the next resize.
void THomeSectionForm::resizeEvent(QResizeEvent* AEvent) {
  TSectionBaseForm::resizeEvent(AEvent);
  // Arrivals and departures share the height equally again.
  PaneSplitter->setSizes({1000, 1000});
}

// Loads the arrivals, the departures and then the figures; the figures come last because two of
// them are counted from the lists. An exception in one step skips the later ones, so the line of
// figures can still show the previous day while a list above is already new.
void THomeSectionForm::SearchActionExecute() {
  const TDateTime date = DateToDateTime(edtDate->date());
  RefreshWaiting(
      *FCheckInList, QStringLiteral("Loading the arrivals..."),
      [date](TReservationList& AList) { FrameManager->RefreshCheckInList(AList, date); });
  FCheckInPane.Grid->FocusFirstRow();
  UpdateArrivalActions();
  RefreshWaiting(
      *FCheckOutList, QStringLiteral("Loading the departures..."),
      [date](TReservationList& AList) { FrameManager->RefreshCheckOutList(AList, date); });
  FCheckOutPane.Grid->FocusFirstRow();
  UpdateDepartureActions();
  TOccupancyDayList night;
  THousekeepingList cleans;
  WaitForManager(QStringLiteral("Counting the beds..."), [&] {
    // The first and the last day are the same, so the answer covers a single night, the one read
    // with Items(0) below.
    FrameManager->RefreshOccupancy(night, nullptr, DateTimeDays(date), DateTimeDays(date));
    FrameManager->RefreshHousekeepingList(cleans, DateTimeDays(date));
  });
  // Counts beds, not tasks: two open tasks for one bed and a finished task for another give 1.
  QSet<QString> toClean;
  for (const auto& task : cleans)
    if (!task->Done) toClean.insert(task->BedID);
  const TOccupancyDay& counts = *night.Items(0);
  // The lists show cancelled stays too; the figures count the stays that arrive or leave.
  const auto live = [](const TReservationList& AList, std::initializer_list<int> AStatuses) {
    // Counts the stays whose status is among those given. Of three arrivals that are new,
    // cancelled and checked in, it gives 2, as the call for the arrivals does not name rsCancel.
    return int(std::count_if(AList.begin(), AList.end(), [&](const auto& AStay) {
      return std::find(AStatuses.begin(), AStatuses.end(), AStay->Status) != AStatuses.end();
    }));
  };
  // Compared with the clock at each search. Any day but today is written out in the line of
  // figures, so that its numbers are not taken for tonight's.
  const bool tonight = edtDate->date() == QDate::currentDate();
  // Each arg call fills the lowest-numbered marker still left, so the calls have to stay in the
  // order of %1 to %8.
  lblToday->setText(
      QStringLiteral("%1: beds %2 · occupied %3 · free %4 · out of service %5 · arrivals %6 · "
                     "departures %7 · to clean %8")
          .arg(tonight ? QStringLiteral("Tonight")
                       : QStringLiteral("The night of %1").arg(DisplayDate(date)))
          .arg(counts.Beds)
          .arg(counts.Occupied())
          .arg(counts.Free())
          .arg(counts.OutOfService)
          .arg(live(*FCheckInList, {rsNew, rsConfirmed, rsCheckIn}))
          .arg(live(*FCheckOutList, {rsNew, rsConfirmed, rsCheckIn, rsCheckOut}))
          .arg(toClean.size()));
}

// Loads the day again and puts the focus back in both grids. IDs and row numbers are copied
// beforehand, because the record pointers belong to lists that the search fills anew.
void THomeSectionForm::SearchKeepingSelection() {
  const TReservation* arrival = SelectedRecord(*FCheckInPane.Grid, *FCheckInList);
  const TReservation* departure = SelectedRecord(*FCheckOutPane.Grid, *FCheckOutList);
  const QString arrivalID = arrival ? arrival->ID : QString();
  const QString departureID = departure ? departure->ID : QString();
  const int arrivalRow = FCheckInPane.Grid->SelectedViewRow();
  const int departureRow = FCheckOutPane.Grid->SelectedViewRow();
  SearchActionExecute();
  // The stay saved keeps the focus while it is listed; one that left the day leaves it on the
  // row that took its place.
  for (const auto& [grid, list, id, row] :
       {std::tuple{FCheckInPane.Grid, FCheckInList.get(), arrivalID, arrivalRow},
        std::tuple{FCheckOutPane.Grid, FCheckOutList.get(), departureID, departureRow}}) {
    // Focuses the old position first, or the top row if none was selected. With stays A, B and C
    // and B moved to another day, row 1 now holds C; no ID matches below, so the focus stays
    // there.
    grid->FocusViewRow(std::max(row, 0));
    // Here index is a place in the list, not on the screen: the grid can be sorted, so the two may
    // differ, and each has its own focusing method. A match overrides the position set above.
    for (int index = 0; index < list->Count(); ++index)
      if (list->Items(index)->ID == id) grid->FocusSourceRow(index);
  }
  // The search set the buttons for the first rows; the focus may have moved since, so they are set
  // again for the stays now selected.
  UpdateArrivalActions();
  UpdateDepartureActions();
}

// Works before the list exists and with nothing selected; in both cases all three arrival commands
// are disabled.
void THomeSectionForm::UpdateArrivalActions() {
  const TReservation* arrival =
      FCheckInList ? SelectedRecord(*FCheckInPane.Grid, *FCheckInList) : nullptr;
  // Still to come: a stay checked in, out or cancelled keeps its arrival.
  const bool toCome = arrival && (arrival->Status == rsNew || arrival->Status == rsConfirmed);
  // Checking in and cancelling follow the general rule for status changes, while postponing
  // follows the narrower test above.
  CheckInAction->setEnabled(arrival && StatusChangeAllowed(arrival->Status, rsCheckIn));
  CheckInPostponeAction->setEnabled(toCome);
  CancelAction->setEnabled(arrival && StatusChangeAllowed(arrival->Status, rsCancel));
}

// Differs from the arrivals in what may be postponed: a stay with status rsCheckIn can still have
// its departure moved here, though its arrival is settled in the other pane.
void THomeSectionForm::UpdateDepartureActions() {
  const TReservation* departure =
      FCheckOutList ? SelectedRecord(*FCheckOutPane.Grid, *FCheckOutList) : nullptr;
  // Still in camp or to come: a stay checked out or cancelled keeps its departure.
  const bool live = departure && departure->Status != rsCheckOut && departure->Status != rsCancel;
  CheckOutAction->setEnabled(departure && StatusChangeAllowed(departure->Status, rsCheckOut));
  CheckOutPostponeAction->setEnabled(live);
}

// Saves a new status for the selected stay and loads the day again; the check-in, check-out and
// cancel commands all end here. The record in the list is not changed directly: the new status
// appears through the reload, which an exception from the save skips.
void THomeSectionForm::ChangeStatus(TGridView& AGrid, TReservationList& AList, int AStatus,
                                    TOtherStays AOtherStays) {
  TReservation* selected = SelectedRecord(AGrid, AList);
  if (!selected) return;
  // A change the manager refuses raises here, before the list shows anything new.
  const QString id = selected->ID;
  WaitForManager(QStringLiteral("Saving the reservation..."),
                 [&] { FrameManager->UpdateReservationStatus(id, AStatus, AOtherStays); });
  SearchKeepingSelection();
}

void THomeSectionForm::CheckInActionExecute() {
  const TReservation* arriving = SelectedRecord(*FCheckInPane.Grid, *FCheckInList);
  // The question about the bed comes first; a refusal ends the command with nothing saved.
  if (!arriving || !ConfirmCheckInOnBed(arriving->BedID, arriving->Bed)) return;
  // The save is handed over as a function, to be run with the AOtherStays value chosen there.
  // ChangeStatus looks up the selected stay on every run, and an attempt that throws does not
  // reach the reload, so another attempt would still find the same stay.
  SaveAskingAboutOtherStays(QStringLiteral("Check in anyway?"), [this](TOtherStays AOtherStays) {
    ChangeStatus(*FCheckInPane.Grid, *FCheckInList, rsCheckIn, AOtherStays);
  });
}

void THomeSectionForm::CancelActionExecute() {
  // Tested before the question, so that the user is not asked about a stay when none is selected.
  if (!SelectedRecord(*FCheckInPane.Grid, *FCheckInList)) return;
  if (!ShowConfirmDialog(
          Caption(objectName(), QStringLiteral("CancelReservation"),
                  QStringLiteral("Are you sure you want to cancel this reservation?"))))
    return;
  ChangeStatus(*FCheckInPane.Grid, *FCheckInList, rsCancel);
}

void THomeSectionForm::CheckOutActionExecute() {
  const TReservation* leaving = SelectedRecord(*FCheckOutPane.Grid, *FCheckOutList);
  // Gets the days of arrival and departure to judge by; a false answer leaves the stay as it was.
  if (!leaving || !ConfirmEarlyCheckOut(leaving->GuestName, DateTimeDays(leaving->CheckInDate),
                                        DateTimeDays(leaving->CheckOutDate)))
    return;
  ChangeStatus(*FCheckOutPane.Grid, *FCheckOutList, rsCheckOut);
}

void THomeSectionForm::showEvent(QShowEvent* AEvent) {
  TSectionBaseForm::showEvent(AEvent);
  // Puts the keyboard on the arrivals whenever the page is shown, rather than on the date field
  // that comes first in the tab order.
  FCheckInPane.Grid->setFocus();
}

// Opens the reservation editor for the selected stay of either pane. The form works on a copy, so
// cancelling it leaves the listed record untouched. Nothing is saved or copied back here: once the
// form is accepted, the day is loaded again, and a stay moved to another date drops out of the
// list.
void THomeSectionForm::Postpone(TGridView& AGrid, TReservationList& AList) {
  TReservation* selected = SelectedRecord(AGrid, AList);
  if (!selected) return;
  TReservation reservation;
  reservation.Clone(*selected);
  TReservationEditForm form(this);
  form.InitialInstance(reservation);
  if (ExecModal(form) != QDialog::Accepted) return;
  SearchKeepingSelection();
}
