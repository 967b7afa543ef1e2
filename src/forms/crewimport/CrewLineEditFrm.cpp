/*
 * Lets the user correct one line of a crew list: the worker's particulars and the dates of one of
 * his stays. InitialInstance has to run before the dialog is shown; it copies the row into FRow
 * and fills the boxes from it. UpdateOK then keeps OK disabled until the entries can stand, and
 * btnOKClick writes them back into FRow, which the caller reads after the dialog is accepted.
 * Cancelling leaves the caller's row untouched, as only the copy is ever changed.
 */
#include "forms/crewimport/CrewLineEditFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DateUtils.h"
#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GenderComboBox.h"

TCrewLineEditForm::TCrewLineEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("CrewLineEditForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  TFormRows rows(*MainPanel, 2);
  edtName = rows.Add<QLineEdit>(QStringLiteral("lblName"), QStringLiteral("edtName"));
  cbbGender = rows.Add<QComboBox>(QStringLiteral("lblGender"), QStringLiteral("cbbGender"));
  edtIDCard = rows.Add<QLineEdit>(QStringLiteral("lblIDCard"), QStringLiteral("edtIDCard"));
  edtPassport = rows.Add<QLineEdit>(QStringLiteral("lblPassport"), QStringLiteral("edtPassport"));
  edtArrivalDate = new TDateEdit(QStringLiteral("edtArrivalDate"), MainPanel);
  rows.Add(QStringLiteral("lblArrivalDate"), edtArrivalDate);
  edtDepartDate = new TDateEdit(QStringLiteral("edtDepartDate"), MainPanel);
  rows.Add(QStringLiteral("lblDepartDate"), edtDepartDate);
  edtEmployeeNo =
      rows.Add<QLineEdit>(QStringLiteral("lblEmployeeNo"), QStringLiteral("edtEmployeeNo"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  // Row by row, left to right, as the fields are laid out.
  QWidget* order[] = {edtName,       cbbGender,     edtIDCard, edtPassport, edtArrivalDate,
                      edtDepartDate, edtEmployeeNo, btnOK,     btnCancel};
  // Links each widget to the one before it, so a new field needs a place in the array above to be
  // reached in turn by Tab.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  FGender = new TGenderPicker(*cbbGender);
  // Name and dates are watched because UpdateOK depends on them; the other boxes may be left
  // empty.
  connect(edtName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(edtArrivalDate, &QDateEdit::dateChanged, this, [this] { UpdateOK(); });
  connect(edtDepartDate, &QDateEdit::dateChanged, this, [this] { UpdateOK(); });
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TCrewLineEditForm::SetCaptions() {
  // The keys are the object names given in the constructor, so a label renamed there has to be
  // renamed here too. The starred captions are the three entries UpdateOK insists on.
  SetComponentCaptions(*this, {{"lblName", "&Name *"},
                               {"lblGender", "&Gender"},
                               {"lblIDCard", "&ID Card"},
                               {"lblPassport", "&Passport"},
                               {"lblEmployeeNo", "E&mployee No."},
                               {"lblArrivalDate", "&Arrival *"},
                               {"lblDepartDate", "&Departure *"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"}});
}

void TCrewLineEditForm::InitialInstance(const TCrewRow& ARow, int AStay) {
  SetDefaultFont(*MainPanel);
  SetCaptions();
  setWindowTitle(Caption(objectName(), QStringLiteral("Caption"),
                         QStringLiteral("Edit Line %1 of the List").arg(ARow.Line)));
  // The whole row is copied, so whatever has no box here, such as Line and the worker's other
  // stays, comes back unchanged. The page files the correction under that Line.
  FRow = ARow;
  FStay = AStay;
  edtName->setText(ARow.Name);
  FGender->SetGender(ARow.Gender);
  edtIDCard->setText(ARow.IDCard);
  edtPassport->setText(ARow.Passport);
  edtEmployeeNo->setText(ARow.EmployeeNo);
  // A line without a stay comes with a negative index. It starts from today to tomorrow, the
  // shortest stay UpdateOK accepts.
  const bool stay = AStay >= 0 && AStay < ARow.Stays.size();
  edtArrivalDate->setDate(stay ? DateTimeToDate(ARow.Stays[AStay].Arrival) : QDate::currentDate());
  edtDepartDate->setDate(stay ? DateTimeToDate(ARow.Stays[AStay].Departure)
                              : QDate::currentDate().addDays(1));
  LimitTextEditLength(*MainPanel);
  MarkRequiredLabels(*MainPanel);
  // Setting a box to the value it already holds sends no signal, so the button's state is worked
  // out once more after all are filled.
  UpdateOK();
  FixDialogSize(*this, 544, 0);
}

void TCrewLineEditForm::UpdateOK() {
  // A name of blanks alone counts as empty, as it would be trimmed to nothing on saving. Departure
  // has to be later than arrival: 3 March to 3 March keeps OK disabled, 3 March to 4 March enables
  // it.
  btnOK->setEnabled(!edtName->text().trimmed().isEmpty() &&
                    edtArrivalDate->date() < edtDepartDate->date());
}

void TCrewLineEditForm::btnOKClick() {
  FRow.Name = edtName->text().trimmed();
  FRow.Gender = FGender->Gender();
  FRow.IDCard = edtIDCard->text().trimmed();
  FRow.Passport = edtPassport->text().trimmed();
  FRow.EmployeeNo = edtEmployeeNo->text().trimmed();
  const TCrewStay dates{DateTimeDays(DateToDateTime(edtArrivalDate->date())),
                        DateTimeDays(DateToDateTime(edtDepartDate->date()))};
  // Only the stay being edited is replaced: with index 1 of three stays, the first and third
  // remain. Without a valid index the dates become the row's single stay, which is how a line
  // whose dates could not be read gets one.
  if (FStay >= 0 && FStay < FRow.Stays.size())
    FRow.Stays[FStay] = dates;
  else
    FRow.Stays = {dates};
  // The fault described the row as it was read. It has to go before the row is handed back,
  // because the page will not let a row with a fault be left out or taken in.
  FRow.Fault.clear();
  accept();
}
