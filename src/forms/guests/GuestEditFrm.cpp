/*
 * Edits one lodger: builds the fields, fills them from the caller's record and, on OK, writes them
 * back into that same record and saves it through the frame manager. The constructor makes the
 * widgets and the pickers; InitialInstance has to follow, because it sets the record that
 * btnOKClick writes to. An empty ID marks a new lodger: it decides the title, whether fields are
 * filled and whether there is a history button. The dialog is accepted after the save has
 * returned, so an exception on the way leaves it open.
 */
#include "forms/guests/GuestEditFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GenderComboBox.h"
#include "forms/common/GridRecords.h"
#include "forms/common/ManagerWait.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "forms/lookups/LookupComboBox.h"
#include "operations/FrameManagerClasses.h"

TGuestEditForm::TGuestEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("GuestEditForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  // These buttons are made before the rows because rows.Add takes each one along with the combo
  // box it stands beside.
  btnNationality = NewEllipsisButton(*MainPanel, QStringLiteral("btnNationality"));
  btnPosition = NewEllipsisButton(*MainPanel, QStringLiteral("btnPosition"));
  btnGuestType = NewEllipsisButton(*MainPanel, QStringLiteral("btnGuestType"));
  TFormRows rows(*MainPanel, 2);
  edtName = rows.Add<QLineEdit>(QStringLiteral("lblName"), QStringLiteral("edtName"));
  cbbGender = rows.Add<QComboBox>(QStringLiteral("lblGender"), QStringLiteral("cbbGender"));
  edtIDCard = rows.Add<QLineEdit>(QStringLiteral("lblIDCard"), QStringLiteral("edtIDCard"));
  edtPassport = rows.Add<QLineEdit>(QStringLiteral("lblPassport"), QStringLiteral("edtPassport"));
  cbbNationality = rows.Add<QComboBox>(QStringLiteral("lblNationality"),
                                       QStringLiteral("cbbNationality"), btnNationality);
  edtCompany = rows.Add<QLineEdit>(QStringLiteral("lblCompany"), QStringLiteral("edtCompany"));
  edtEmployeeNo =
      rows.Add<QLineEdit>(QStringLiteral("lblEmployeeNo"), QStringLiteral("edtEmployeeNo"));
  cbbPosition = rows.Add<QComboBox>(QStringLiteral("lblPosition"), QStringLiteral("cbbPosition"),
                                    btnPosition);
  cbbGuestType = rows.Add<QComboBox>(QStringLiteral("lblGuestType"), QStringLiteral("cbbGuestType"),
                                     btnGuestType);
  edtPhone = rows.Add<QLineEdit>(QStringLiteral("lblPhone"), QStringLiteral("edtPhone"));
  edtEmail = rows.Add<QLineEdit>(QStringLiteral("lblEmail"), QStringLiteral("edtEmail"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  // Row by row, left to right, as the fields are laid out.
  QWidget* order[] = {edtName,        cbbGender,      edtIDCard,    edtPassport,
                      cbbNationality, btnNationality, edtCompany,   edtEmployeeNo,
                      cbbPosition,    btnPosition,    cbbGuestType, btnGuestType,
                      edtPhone,       edtEmail,       btnOK,        btnCancel};
  // Links neighbours pair by pair: i = 1 puts cbbGender after edtName, i = 15 puts btnCancel after
  // btnOK. Without it Qt goes by the order of creation, in which the three ellipsis buttons come
  // before the name.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // The pickers work on combo boxes that must exist already, so they are made after the rows. From
  // here on the gender and the three lookups are read and set through them, not through the boxes.
  FGender = new TGenderPicker(*cbbGender);
  FNationalities = new TLookupPicker(ltNationality, *cbbNationality, btnNationality);
  FPositions = new TLookupPicker(ltPosition, *cbbPosition, btnPosition);
  FGuestTypes = new TLookupPicker(ltLodgerType, *cbbGuestType, btnGuestType);
  connect(edtName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TGuestEditForm::SetCaptions() {
  SetComponentCaptions(*this, {{"lblName", "&Name *"},
                               {"lblGender", "&Gender"},
                               {"lblIDCard", "&ID Card"},
                               {"lblPassport", "&Passport"},
                               {"lblNationality", "N&ationality"},
                               {"lblCompany", "Com&pany"},
                               {"lblEmployeeNo", "E&mployee No."},
                               {"lblPosition", "Po&sition"},
                               {"lblGuestType", "&Type"},
                               {"lblPhone", "P&hone"},
                               {"lblEmail", "&Email"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"}});
}

void TGuestEditForm::InitialInstance(TGuest& AGuest) {
  SetDefaultFont(*MainPanel);
  SetCaptions();
  FGuest = &AGuest;
  // The lookup lists are loaded before SetValue below names the lodger's own entries.
  FNationalities->Reload();
  FGuestTypes->Reload();
  FPositions->Reload();
  LimitTextEditLength(*MainPanel);
  MarkRequiredLabels(*MainPanel);
  if (!AGuest.ID.isEmpty()) {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("EditCaption"), QStringLiteral("Edit Lodger")));
    edtName->setText(AGuest.Name);
    edtIDCard->setText(AGuest.IDCard);
    edtPassport->setText(AGuest.Passport);
    // A lookup gets both the ID and the name the lodger carries, and btnOKClick reads both back.
    FNationalities->SetValue(AGuest.NationalityID, AGuest.Nationality);
    edtCompany->setText(AGuest.Company);
    edtEmployeeNo->setText(AGuest.EmployeeNo);
    FPositions->SetValue(AGuest.PositionID, AGuest.Position);
    FGuestTypes->SetValue(AGuest.GuestTypeID, AGuest.GuestType);
    edtPhone->setText(AGuest.Phone);
    edtEmail->setText(AGuest.Email);
  } else {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("AddCaption"), QStringLiteral("Add Lodger")));
  }
  // Set for a new lodger too, so the box shows the gender that the caller's record came with.
  FGender->SetGender(AGuest.Gender);
  // Needed even though textChanged is connected: a new lodger's name stays empty, which is no
  // change and gives no signal, so OK would keep the state it was created in.
  UpdateOK();
  AddHistoryButton(*this, *btnOK, QStringLiteral("Guest"), AGuest.ID, AGuest.Name);
  FixDialogSize(*this, 544, 0);
}

// Blanks alone do not count as a name: "  " leaves OK disabled, " Ann " enables it.
void TGuestEditForm::UpdateOK() {
  btnOK->setEnabled(!edtName->text().trimmed().isEmpty());
}

// Filling the record and saving it both happen inside SaveOrRestore, which is given the record as
// well. An exception that leaves it skips accept(), and the fields stay on screen as typed.
void TGuestEditForm::btnOKClick() {
  SaveOrRestore(*FGuest, [&] {
    FGuest->Name = edtName->text();
    FGuest->Gender = FGender->Gender();
    FGuest->IDCard = edtIDCard->text();
    FGuest->Passport = edtPassport->text();
    // ID and name come from the same picker, so the two stay in step in the record. The same holds
    // for the position and the type.
    FGuest->NationalityID = FNationalities->ID();
    FGuest->Nationality = FNationalities->Name();
    FGuest->Company = edtCompany->text();
    FGuest->EmployeeNo = edtEmployeeNo->text();
    FGuest->PositionID = FPositions->ID();
    FGuest->Position = FPositions->Name();
    FGuest->GuestTypeID = FGuestTypes->ID();
    FGuest->GuestType = FGuestTypes->Name();
    FGuest->Phone = edtPhone->text();
    FGuest->Email = edtEmail->text();
    WaitForManager(QStringLiteral("Saving the lodger..."),
                   [this] { FrameManager->InsertOrUpdateGuest(*FGuest); });
  });
  accept();
}
