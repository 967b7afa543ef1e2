/*
 * Lets the user find one lodger by a filter and copies him into the caller's record. Typing
 * restarts a timer whose end runs Search, which reloads the list, selects the first row and sets
 * the buttons. Lodgers can also be added, edited and deleted here, through the same dialog and
 * delete function as on the Lodgers page. InitialInstance must run after the constructor and
 * before any search, because it creates the list and source behind the grid.
 */
#include "forms/guests/GuestSelectFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/Resources.h"
#include "forms/guests/GuestActions.h"
#include "forms/guests/GuestEditFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

// The columns this dialog shows, by their place in the lodger grid source, with its captions.
struct TSelectColumn {
  // The column's number in the lodger source, not its place in this table; a column inserted in
  // the source shifts these numbers.
  int Column;
  const char* Name;
  const char* Caption;
};
constexpr TSelectColumn SelectColumns[] = {
    {0, "colName", "Lodger"},       {2, "colIDCard", "ID Card"},
    {3, "colPassport", "Passport"}, {4, "colNationality", "Nationality"},
    {5, "colCompany", "Company"},   {7, "colGuestType", "Type"},
};

QPushButton* PictureButton(QWidget& AParent, const QString& AName, const QString& AIcon) {
  auto* button = new QPushButton(&AParent);
  button->setObjectName(AName);
  button->setIcon(ResourceIcon(AIcon));
  button->setIconSize({16, 16});
  return button;
}

}  // namespace

TGuestSelectForm::TGuestSelectForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("GuestSelectForm"));
  lblFilter = new QLabel(this);
  lblFilter->setObjectName(QStringLiteral("lblFilter"));
  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setClearButtonEnabled(true);
  lblFilter->setBuddy(edtFilter);
  btnAdd = PictureButton(*this, QStringLiteral("btnAdd"), QStringLiteral("guest"));
  btnEdit = PictureButton(*this, QStringLiteral("btnEdit"), QStringLiteral("edit"));
  btnDelete = PictureButton(*this, QStringLiteral("btnDelete"), QStringLiteral("delete"));
  MainGrid = new TGridView(QStringLiteral("MainGrid"), this);
  MainGrid->FitColumnsOnFirstRows();
  ForwardUpDownToGrid(*MainGrid, {edtFilter});

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(lblFilter);
  filterRow->addWidget(edtFilter, 1);
  auto* commandRow = new QHBoxLayout;
  commandRow->addWidget(btnAdd);
  commandRow->addWidget(btnEdit);
  commandRow->addWidget(btnDelete);
  commandRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterRow);
  layout->addLayout(commandRow);
  layout->addWidget(MainGrid, 1);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;

  auto* searchAction = NewAction(*this, QStringLiteral("SearchAction"));
  searchAction->setShortcut(Qt::Key_F5);
  connect(searchAction, &QAction::triggered, this, Guarded([this] { Search(); }));
  // The list fills once the user pauses: a search per keystroke would hold up the typing.
  FilterTimer = StartInputPause(*this, Guarded([this] { Search(); }));
  // Each change starts the wait anew, so a burst of typing leads to one search after its last key.
  // qOverload picks the start that takes no interval, which keeps the one already set.
  connect(edtFilter, &QLineEdit::textChanged, FilterTimer, qOverload<>(&QTimer::start));
  connect(btnAdd, &QPushButton::clicked, this, Guarded([this] {
            if (AddThroughDialog<TGuestEditForm>(*this, *MainGrid, *FGuestList)) UpdateButtons();
          }));
  connect(btnEdit, &QPushButton::clicked, this, Guarded([this] {
            EditThroughDialog<TGuestEditForm>(*this, *MainGrid, *FGuestList, *FGuestDS);
          }));
  connect(btnDelete, &QPushButton::clicked, this, Guarded([this] {
            if (DeleteSelectedGuest(*this, *MainGrid, *FGuestList)) UpdateButtons();
          }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  // Activating a row does not pass through the OK button, so its disabled state gives no
  // protection here and btnOKClick checks the selection itself.
  connect(MainGrid, &TGridView::ActivateRequested, this, Guarded([this] { btnOKClick(); }));
  // The grid's insert and delete requests click the buttons, and a click on a disabled button does
  // nothing: a delete request with no lodger selected is ignored.
  connect(MainGrid, &TGridView::InsertRequested, btnAdd, &QPushButton::click);
  connect(MainGrid, &TGridView::DeleteRequested, btnDelete, &QPushButton::click);
  connect(MainGrid, &TGridView::SelectedRecordChanged, this, [this] { UpdateButtons(); });
}

TGuestSelectForm::~TGuestSelectForm() {
  // The list and source members are destroyed before the base class deletes the grid, so the grid
  // must let go of the source first.
  MainGrid->SetSourceModel(nullptr);
}

void TGuestSelectForm::InitialInstance(TGuest& AGuest) {
  // The caller's record is written only on OK, so cancelling leaves it unchanged. It must outlive
  // the dialog.
  FGuest = &AGuest;
  FGuestList = std::make_unique<TGuestList>();
  FGuestDS = std::make_unique<TGuestDataSource>(FGuestList.get());
  MainGrid->SetSourceModel(FGuestDS.get());
  // All columns are hidden first and the six in the table shown again, so 1 and 6 stay hidden, as
  // does any column later added to the source.
  for (int column = 0; column < FGuestDS->columnCount(); ++column)
    MainGrid->setColumnHidden(column, true);
  for (const auto& shown : SelectColumns) MainGrid->setColumnHidden(shown.Column, false);
  SetCaptions();
  UpdateButtons();
  // The larger value counts in each direction: a minimum hint of 520 by 290 gives 520 by 305. It
  // comes after SetCaptions because longer captions can raise the hint.
  setFixedSize(QSize(503, 305).expandedTo(minimumSizeHint()));
  edtFilter->setFocus();
}

void TGuestSelectForm::SetCaptions() {
  setWindowTitle(
      Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Select a lodger")));
  lblFilter->setText(GetComponentCaption(*this, *lblFilter, QStringLiteral("&Filter")));
  btnAdd->setText(GetComponentCaption(*this, *btnAdd, QStringLiteral("Add Lodger")));
  // The picture buttons say in words what they do, for the tooltip and for screen readers.
  btnEdit->setToolTip(GetComponentCaption(*this, *btnEdit, QStringLiteral("Edit Lodger")));
  btnDelete->setToolTip(GetComponentCaption(*this, *btnDelete, QStringLiteral("Delete Lodger")));
  btnEdit->setAccessibleName(btnEdit->toolTip());
  btnDelete->setAccessibleName(btnDelete->toolTip());
  // The captions are written into the source, so this method can run only once InitialInstance has
  // created it.
  for (const auto& shown : SelectColumns)
    FGuestDS->SetColumnCaption(shown.Column, GetComponentCaption(*this, QLatin1String(shown.Name),
                                                                 QLatin1String(shown.Caption)));
  btnOK->setText(GetComponentCaption(*this, *btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetComponentCaption(*this, *btnCancel, QStringLiteral("&Cancel")));
}

void TGuestSelectForm::Search() {
  // A search started by F5 or OK also covers the one still waiting. Left running, the timer would
  // load the list again and move the selection back to the first row.
  FilterTimer->stop();
  RefreshWaiting(*FGuestList, QStringLiteral("Loading the lodgers..."),
                 [filter = edtFilter->text()](TGuestList& AList) {
                   FrameManager->RefreshGuestList(AList, filter);
                 });
  MainGrid->FocusFirstRow();
  UpdateButtons();
}

void TGuestSelectForm::UpdateButtons() {
  // Without a list, as before InitialInstance, nothing counts as selected. Editing, deleting and
  // OK all need a lodger; adding does not.
  const bool selected = FGuestList && SelectedRecord(*MainGrid, *FGuestList);
  btnEdit->setEnabled(selected);
  btnDelete->setEnabled(selected);
  btnOK->setEnabled(selected);
}

void TGuestSelectForm::btnOKClick() {
  // Enter right after typing takes the first lodger the typed filter finds, not the old list's.
  if (FilterTimer->isActive()) Search();
  // Looked up after the possible search, which may have replaced the list's records. When the
  // filter finds nobody there is no selection, and the dialog stays open.
  const TGuest* selected = SelectedRecord(*MainGrid, *FGuestList);
  if (!selected) return;
  // The selected lodger belongs to the dialog's own list, which goes with the dialog, so his
  // contents are copied to the caller before closing.
  FGuest->Clone(*selected);
  accept();
}
