/*
 * Builds a list page, with filters and the search button on the left and the grid tab and command
 * bar on the right, and leads the ways of starting a record command into shared actions. Buttons,
 * grid keys and double clicks go through AddAction, EditAction and DeleteAction, whose handlers
 * call the derived page's methods. The constructor sets no captions: fields and columns are
 * recorded with their default texts, and SetCaptions later turns these into what is shown. A
 * derived page therefore adds its fields and calls SetUpGrid first, then SetCaptions and
 * LoadColumnWidths, and calls FormDestroy from its destructor.
 */
#include "forms/common/ListSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/ExportFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridView.h"
#include "forms/common/PeriodFields.h"
#include "forms/common/RecordCountFooter.h"

namespace {

// In pixels. It is also the base of the splitter's first division, 172 + 20 = 192 for the left
// panel, so the panel starts a little wider than its minimum.
constexpr int LeftPanelMinWidth = 172;

}  // namespace

TListSectionForm::TListSectionForm(const QString& AName, const QString& ADefaultTitle,
                                   const QString& AGridName, QWidget* AParent)
    : TListSectionForm(AName, ADefaultTitle, new TGridView(AGridName), AParent) {
  // Only the grid made here is switched to sorting; one handed in by a page keeps the setting it
  // came with.
  MainGrid->SetSortable(true);
}

// AGrid must not be null: it is reparented and connected below, and from then on belongs to the
// page.
TListSectionForm::TListSectionForm(const QString& AName, const QString& ADefaultTitle,
                                   TGridView* AGrid, QWidget* AParent)
    : TSectionBaseForm(AParent), MainGrid(AGrid), FDefaultTitle(ADefaultTitle) {
  // The column widths are loaded and saved under this name, so it must stay the same for the life
  // of the page.
  setObjectName(AName);
  SetDefaultFont(*this);

  SearchAction = NewAction(*this, QStringLiteral("SearchAction"));
  AddAction = NewAction(*this, QStringLiteral("AddAction"));
  EditAction = NewAction(*this, QStringLiteral("EditAction"));
  DeleteAction = NewAction(*this, QStringLiteral("DeleteAction"));

  auto* leftPanel = new QWidget(this);
  leftPanel->setObjectName(QStringLiteral("LeftPanel"));
  leftPanel->setMinimumWidth(LeftPanelMinWidth);
  grpGroups = new QGroupBox(leftPanel);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  btnSearch = NewActionButton(*grpGroups, QStringLiteral("btnSearch"), *SearchAction);
  auto* groupLayout = new QVBoxLayout(grpGroups);
  // The search button is the first item of this layout, and filter fields are later inserted in
  // front of it.
  groupLayout->addWidget(btnSearch);
  auto* leftLayout = new QVBoxLayout(leftPanel);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(grpGroups);
  leftLayout->addStretch();

  auto* dataPart = new QWidget(this);
  dataPart->setObjectName(QStringLiteral("DataPart"));
  MainPages = new QTabWidget(dataPart);
  MainPages->setObjectName(QStringLiteral("MainPages"));
  DataPage = new QWidget(MainPages);
  DataPage->setObjectName(QStringLiteral("DataPage"));
  MainGrid->setParent(DataPage);
  auto* pageLayout = new QVBoxLayout(DataPage);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  pageLayout->addWidget(MainGrid);
  // SetCaptions titles this tab by index 0, so a page with more tabs has to add them after it.
  MainPages->addTab(DataPage, QString());

  btnAdd = NewActionButton(*dataPart, QStringLiteral("btnAdd"), *AddAction);
  btnEdit = NewActionButton(*dataPart, QStringLiteral("btnEdit"), *EditAction);
  btnDelete = NewActionButton(*dataPart, QStringLiteral("btnDelete"), *DeleteAction);
  ExportImage = NewExportPicture(*dataPart, QStringLiteral("ExportImage"));
  FCommandBar = new QHBoxLayout;
  FCommandBar->addWidget(btnAdd);
  FCommandBar->addWidget(btnEdit);
  FCommandBar->addWidget(btnDelete);
  FCommandBar->addStretch();
  FCommandBar->addWidget(ExportImage);
  auto* dataLayout = new QVBoxLayout(dataPart);
  dataLayout->setContentsMargins(0, 0, 0, 0);
  dataLayout->addWidget(MainPages, 1);
  dataLayout->addLayout(FCommandBar);

  DataSplitter = new QSplitter(Qt::Vertical, this);
  DataSplitter->setObjectName(QStringLiteral("DataSplitter"));
  DataSplitter->addWidget(dataPart);
  // The records can't be dragged out of sight; only a part added by AddLowerPart can collapse.
  DataSplitter->setCollapsible(0, false);

  CaptionSplitter = new QSplitter(Qt::Horizontal, this);
  CaptionSplitter->setObjectName(QStringLiteral("CaptionSplitter"));
  CaptionSplitter->addWidget(leftPanel);
  CaptionSplitter->addWidget(DataSplitter);
  CaptionSplitter->setCollapsible(0, false);
  // Extra width goes to the data side when the window grows, while the left panel keeps its size.
  CaptionSplitter->setStretchFactor(1, 1);
  CaptionSplitter->setSizes({LeftPanelMinWidth + 20, 800});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(CaptionSplitter);

  // These handlers call virtual methods, some of them pure here, so nothing may trigger them until
  // this constructor has finished.
  connect(SearchAction, &QAction::triggered, this, Guarded([this] { RefreshSection(); }));
  connect(AddAction, &QAction::triggered, this, Guarded([this] { AddActionExecute(); }));
  connect(EditAction, &QAction::triggered, this, Guarded([this] { EditActionExecute(); }));
  connect(DeleteAction, &QAction::triggered, this, Guarded([this] { DeleteActionExecute(); }));
  connect(ExportImage, &QToolButton::clicked, this, Guarded([this] { ExportImageClick(); }));
  // The grid reports its keys whatever state the actions are in, so the enabled check is made
  // here. That is how disabling an action silences its key as well as its button.
  connect(MainGrid, &TGridView::ActivateRequested, this, [this] { TriggerIfEnabled(*EditAction); });
  connect(MainGrid, &TGridView::DeleteRequested, this, [this] { TriggerIfEnabled(*DeleteAction); });
  connect(MainGrid, &TGridView::InsertRequested, this, [this] { TriggerIfEnabled(*AddAction); });
  connect(MainGrid, &TGridView::SelectedRecordChanged, this, Guarded([this] { UpdateActions(); }));

  // Each call puts its second widget right after its first, so the chain has to be built from
  // front to back.
  setTabOrder(btnSearch, MainGrid);
  setTabOrder(MainGrid, btnAdd);
  setTabOrder(btnAdd, btnEdit);
  setTabOrder(btnEdit, btnDelete);
  setTabOrder(btnDelete, ExportImage);
}

void TListSectionForm::showEvent(QShowEvent* AEvent) {
  TSectionBaseForm::showEvent(AEvent);
  // This happens on every show, not just the first: a page left with the cursor in a filter box
  // comes back with the grid in focus.
  MainGrid->setFocus();
}

// Each field goes directly behind btnDelete, so a later one lands to the left of those added
// before: adding A, then B shows Delete, B, A. The label stays blank until SetCaptions runs.
void TListSectionForm::AddCommandBarField(const QString& ALabelName, const QString& ADefaultCaption,
                                          QWidget* AField) {
  auto* label = new QLabel(this);
  label->setObjectName(ALabelName);
  label->setBuddy(AField);
  // After the record commands, before the stretch that keeps the export picture on the right.
  const int at = FCommandBar->indexOf(btnDelete) + 1;
  FCommandBar->insertWidget(at, label);
  FCommandBar->insertWidget(at + 1, AField);
  FFilterLabels.emplace_back(label, ADefaultCaption);
}

// Fields keep the order of the calls, because the button's position is looked up anew each time.
// The first pair goes in at 0 and 1 and moves the button to 2, where the next pair starts. The
// cast relies on the constructor having given grpGroups a QVBoxLayout.
void TListSectionForm::AddFilterField(const QString& ALabelName, const QString& ADefaultCaption,
                                      QWidget* AField) {
  auto* label = new QLabel(grpGroups);
  label->setObjectName(ALabelName);
  label->setBuddy(AField);
  AField->setParent(grpGroups);
  auto* layout = static_cast<QVBoxLayout*>(grpGroups->layout());
  const int at = layout->indexOf(btnSearch);
  layout->insertWidget(at, label);
  layout->insertWidget(at + 1, AField);
  FFilterLabels.emplace_back(label, ADefaultCaption);
  // The fields come first in the tab order, then the search button and the grid.
  QWidget::setTabOrder(AField, btnSearch);
}

QLineEdit* TListSectionForm::AddFilterBox(const QString& ALabelName, const QString& ADefaultCaption,
                                          const QString& AName) {
  auto* box = new QLineEdit(grpGroups);
  box->setObjectName(AName);
  box->setClearButtonEnabled(true);
  AddFilterField(ALabelName, ADefaultCaption, box);
  // Enter calls RefreshSection directly, without passing through SearchAction.
  connect(box, &QLineEdit::returnPressed, this, Guarded([this] { RefreshSection(); }));
  return box;
}

TPeriodFields* TListSectionForm::AddPeriodFields(TDateEdit* AFrom, TDateEdit* ATo) {
  auto* period = new QComboBox(grpGroups);
  period->setObjectName(QStringLiteral("cbbPeriod"));
  AddFilterField(QStringLiteral("lblPeriod"), QStringLiteral("&Period"), period);
  AddFilterField(QStringLiteral("lblFrom"), QStringLiteral("&From"), AFrom);
  AddFilterField(QStringLiteral("lblTo"), QStringLiteral("&To"), ATo);
  auto* note = new QLabel(grpGroups);
  auto* layout = static_cast<QVBoxLayout*>(grpGroups->layout());
  // The note goes below the To box, just above the button. It isn't in FFilterLabels, so
  // SetCaptions leaves its text alone.
  layout->insertWidget(layout->indexOf(btnSearch), note);
  return new TPeriodFields(*period, *AFrom, *ATo, *note, [this] { SearchAction->trigger(); });
}

void TListSectionForm::HideRecordCommands() {
  for (QPushButton* button : {btnAdd, btnEdit, btnDelete}) button->hide();
  // Hiding the buttons would leave the grid's Enter, Insert and Delete working. A page's
  // UpdateActions must not enable these actions again.
  for (QAction* action : {AddAction, EditAction, DeleteAction}) action->setEnabled(false);
}

void TListSectionForm::FormDestroy() {
  // Widths are saved while the grid still has its columns, so this comes before the model is
  // dropped. A page that never loaded its widths saves none, and so can't overwrite the stored
  // ones.
  if (FWidthsLoaded) SaveGridColumnWidths(objectName(), *MainGrid, FColumnNames);
  MainGrid->SetSourceModel(nullptr);
}

// AColumnNames follows the model's column order, since name i is paired with header i. The headers
// are copied as defaults before SetCaptions overwrites them; setting up the same model again later
// would take the captions shown by then as defaults.
void TListSectionForm::SetUpGrid(QAbstractItemModel* AModel, const QStringList& AColumnNames,
                                 const QString& AFooterFormat, int AFooterColumn) {
  MainGrid->SetSourceModel(AModel);
  FColumnNames = AColumnNames;
  FColumnDefaults.clear();
  for (int column = 0; column < AColumnNames.size(); ++column)
    FColumnDefaults += AModel->headerData(column, Qt::Horizontal).toString();
  if (!AFooterFormat.isEmpty()) AddRecordCountFooter(*MainGrid, AFooterFormat, AFooterColumn);
}

// Needs the column names from SetUpGrid. The flag is set last, so a load that throws also keeps
// FormDestroy from saving.
void TListSectionForm::LoadColumnWidths() {
  LoadGridColumnWidths(objectName(), *MainGrid, FColumnNames);
  FWidthsLoaded = true;
}

void TListSectionForm::AddLowerPart(QWidget* AWidget) {
  DataSplitter->addWidget(AWidget);
  DataSplitter->setCollapsible(DataSplitter->indexOf(AWidget), true);
}

// Can run repeatedly, as each text is worked out from its stored default and not from what is on
// screen.
void TListSectionForm::SetCaptions() {
  grpGroups->setTitle(GetComponentCaption(*this, *grpGroups, FDefaultTitle));
  for (const auto& [label, caption] : FFilterLabels)
    label->setText(GetComponentCaption(*this, *label, caption));
  // The button's caption serves as the default for the action's.
  SearchAction->setText(GetComponentCaption(
      *this, *SearchAction, GetComponentCaption(*this, *btnSearch, QStringLiteral("Search(F5)"))));
  MainPages->setTabText(0, GetComponentCaption(*this, *DataPage, QStringLiteral("Data")));
  AddAction->setText(GetComponentCaption(*this, *AddAction, QStringLiteral("&Add...")));
  EditAction->setText(GetComponentCaption(*this, *EditAction, QStringLiteral("&Edit...")));
  DeleteAction->setText(GetComponentCaption(*this, *DeleteAction, QStringLiteral("&Delete")));
  ExportImage->setToolTip(GetComponentCaption(*this, *ExportImage, QStringLiteral("Export")));
  ExportImage->setText(ExportImage->toolTip());
  // There is no model before SetUpGrid or after FormDestroy, and the headers are then skipped.
  // Captions go to the source model, whose columns FColumnNames follows.
  QAbstractItemModel* model = MainGrid->SourceModel();
  for (int column = 0; model && column < FColumnNames.size(); ++column)
    model->setHeaderData(column, Qt::Horizontal,
                         GetComponentCaption(*this, FColumnNames[column], FColumnDefaults[column]));
}

void TListSectionForm::ExportImageClick() {
  // The grid and file name are asked for at each click, so they match what the page shows at that
  // moment.
  ShowExportDialog(ExportedGrid(), ExportFileName());
}
