/*
 * Lists the values of one lookup type in a dialog and lets the user add, edit and delete them.
 * InitialInstance must run before the dialog is shown, as it creates the list and its source and
 * reads the values from the manager. Buttons and grid keys both go through the three actions,
 * whose enabled state follows the selected row. The ID of the last value added is kept for the
 * caller to read after closing.
 */
#include "forms/lookups/LookupEditFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/lookups/TypeEditFrm.h"
#include "operations/FrameManagerClasses.h"

TLookupEditForm::TLookupEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("LookupEditForm"));
  AddAction = NewAction(*this, QStringLiteral("AddAction"));
  EditAction = NewAction(*this, QStringLiteral("EditAction"));
  DeleteAction = NewAction(*this, QStringLiteral("DeleteAction"));

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Window, Qt::white);
  header->setPalette(palette);
  lblCaption = new QLabel(header);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->addWidget(lblCaption);

  MainGrid = new TGridView(QStringLiteral("MainGrid"), this);
  MainGrid->FitColumnsOnFirstRows();
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("BottomPanel"));
  btnAdd = NewActionButton(*bottom, QStringLiteral("btnAdd"), *AddAction);
  btnEdit = NewActionButton(*bottom, QStringLiteral("btnEdit"), *EditAction);
  btnDelete = NewActionButton(*bottom, QStringLiteral("btnDelete"), *DeleteAction);
  btnClose = new QPushButton(bottom);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // As the default button, Close answers Enter when no other control takes the key.
  btnClose->setDefault(true);
  btnClose->setMinimumWidth(85);
  auto* bar = new QHBoxLayout(bottom);
  bar->setContentsMargins(8, 4, 8, 8);
  bar->addWidget(btnAdd);
  bar->addWidget(btnEdit);
  bar->addWidget(btnDelete);
  bar->addStretch();
  bar->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(header);
  layout->addWidget(MainGrid, 1);
  layout->addWidget(bottom);

  connect(AddAction, &QAction::triggered, this, Guarded([this] { AddActionExecute(); }));
  connect(EditAction, &QAction::triggered, this, Guarded([this] { EditActionExecute(); }));
  connect(DeleteAction, &QAction::triggered, this, Guarded([this] { DeleteActionExecute(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(MainGrid, &TGridView::ActivateRequested, this, [this] { TriggerIfEnabled(*EditAction); });
  connect(MainGrid, &TGridView::DeleteRequested, this, [this] { TriggerIfEnabled(*DeleteAction); });
  // Needs no enabled check, since UpdateActions leaves adding on at all times.
  connect(MainGrid, &TGridView::InsertRequested, AddAction, &QAction::trigger);
  connect(MainGrid, &TGridView::SelectedRecordChanged, this, [this] { UpdateActions(); });
  resize(460, 360);
}

// The grid is a child widget and is deleted after this class's members, so it has to let go of the
// source before FLookupDS is destroyed.
TLookupEditForm::~TLookupEditForm() {
  MainGrid->SetSourceModel(nullptr);
}

// The order counts: the source needs the list, SetCaptions dereferences the source, and the list
// is filled before the grid receives the source, so that FocusFirstRow finds the rows.
void TLookupEditForm::InitialInstance(int ALookupTypeID, const QString& ALookupCaption,
                                      const QString& ALookupName) {
  QFont captionFont = DefaultFont();
  captionFont.setPointSize(18);
  lblCaption->setFont(captionFont);
  QPalette palette = lblCaption->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
  lblCaption->setPalette(palette);
  FLookupTypeID = ALookupTypeID;
  FLookupList = std::make_unique<TLookupList>();
  FLookupDS = std::make_unique<TLookupDataSource>(FLookupList.get());
  SetCaptions();
  setWindowTitle(ALookupCaption);
  lblCaption->setText(ALookupCaption);
  // Comes after SetCaptions, which sets the general column captions and would otherwise replace
  // the name given for this type.
  FLookupDS->SetColumnCaption(0, ALookupName);
  FrameManager->RefreshLookupListByTypeID(*FLookupList, FLookupTypeID);
  MainGrid->SetSourceModel(FLookupDS.get());
  MainGrid->FocusFirstRow();
  UpdateActions();
  MainGrid->setFocus();
}

void TLookupEditForm::SetCaptions() {
  AddAction->setText(GetComponentCaption(*this, *AddAction, QStringLiteral("&Add...")));
  EditAction->setText(GetComponentCaption(*this, *EditAction, QStringLiteral("&Edit...")));
  DeleteAction->setText(GetComponentCaption(*this, *DeleteAction, QStringLiteral("&Delete")));
  btnClose->setText(GetComponentCaption(*this, *btnClose, QStringLiteral("&Close")));
  SetColumnCaptions(*this, *FLookupDS);
}

void TLookupEditForm::UpdateActions() {
  // The list is tested first because a selection signal may arrive before InitialInstance has
  // created it.
  const bool selected = FLookupList && SelectedRecord(*MainGrid, *FLookupList);
  AddAction->setEnabled(true);
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected);
}

void TLookupEditForm::AddActionExecute() {
  auto value = std::make_unique<TLookup>();
  value->LookupTypeID = FLookupTypeID;
  TTypeEditForm form(this);
  form.InitialInstance(*value, lblCaption->text());
  if (ExecModal(form) != QDialog::Accepted) return;
  // The ID is taken before std::move hands the record to the list and leaves value empty. A second
  // add overwrites the first ID.
  FAddedID = value->ID;
  AppendAndFocus(*MainGrid, *FLookupList, std::move(value));
  UpdateActions();
}

// The dialog gets the listed record itself, not a copy. The dialog's result is not looked at: the
// grid is told to show the records anew after OK and Cancel alike.
void TLookupEditForm::EditActionExecute() {
  TLookup* value = SelectedRecord(*MainGrid, *FLookupList);
  if (!value) return;
  TTypeEditForm form(this);
  form.InitialInstance(*value, lblCaption->text());
  ExecModal(form);
  FLookupDS->RecordsChanged();
  UpdateActions();
}

// The manager's delete is passed as a callback, to be run for the selected value once the user has
// confirmed. The actions are updated only when the helper reports true.
void TLookupEditForm::DeleteActionExecute() {
  if (DeleteSelectedAfterConfirm(
          *MainGrid, *FLookupList,
          QStringLiteral("Are you sure you want to delete this %1?").arg(lblCaption->text()),
          [](const TLookup& AValue) { FrameManager->DeleteLookupByID(AValue.ID); }))
    UpdateActions();
}
