#include "forms/reservations/ReservationSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "data/FrameManagerClasses.h"
#include "forms/common/DateEdit.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/PeriodBox.h"
#include "forms/reservations/ReservationEditFrm.h"

namespace {

constexpr int ThisWeek = 3;

}  // namespace

TReservationSectionForm::TReservationSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("ReservationSectionForm"), QStringLiteral("Reservations"),
                       QStringLiteral("MainGrid"), AParent),
      cbbPeriod(new QComboBox(this)),
      edtFrom(new TDateEdit(QStringLiteral("edtFrom"), this)),
      edtTo(new TDateEdit(QStringLiteral("edtTo"), this)) {
  cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
  AddFilterField(QStringLiteral("lblPeriod"), QStringLiteral("&Period"), cbbPeriod);
  AddFilterField(QStringLiteral("lblFrom"), QStringLiteral("&From"), edtFrom);
  AddFilterField(QStringLiteral("lblTo"), QStringLiteral("&To"), edtTo);
  edtName =
      AddFilterBox(QStringLiteral("lblName"), QStringLiteral("&Lodger"), QStringLiteral("edtName"));
}

TReservationSectionForm::~TReservationSectionForm() {
  FormDestroy();
}

void TReservationSectionForm::InitialInstance() {
  ConnectPastPeriod(*cbbPeriod, *edtFrom, *edtTo, ThisWeek);
  FReservationList = std::make_unique<TReservationList>();
  FReservationDS = std::make_unique<TReservationDataSource>(FReservationList.get());
  SetUpGrid(FReservationDS.get(), ColumnNames(*FReservationDS), QStringLiteral(",0 Reservation(s)"),
            0);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TReservationSectionForm::RefreshSection() {
  FrameManager->RefreshReservationList(*FReservationList, DateToDateTime(edtFrom->date()),
                                       DateToDateTime(edtTo->date()), edtName->text().trimmed());
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TReservationSectionForm::UpdateActions() {
  const bool selected = FReservationList && SelectedRecord(*MainGrid, *FReservationList);
  AddAction->setEnabled(true);
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected && IsAdministrator());
}

void TReservationSectionForm::AddActionExecute() {
  auto reservation = std::make_unique<TReservation>();
  TReservationEditForm form(this);
  form.InitialInstance(*reservation);
  if (ExecModal(form) != QDialog::Accepted) return;
  // The new row stays until the next search, even outside the period.
  AppendAndFocus(*MainGrid, *FReservationList, std::move(reservation));
  UpdateActions();
}

void TReservationSectionForm::EditActionExecute() {
  TReservation* selected = SelectedRecord(*MainGrid, *FReservationList);
  if (!selected) return;
  TReservation reservation = *selected;
  TReservationEditForm form(this);
  form.InitialInstance(reservation);
  if (ExecModal(form) == QDialog::Accepted) CopyBack(*FReservationDS, *selected, reservation);
}

void TReservationSectionForm::DeleteActionExecute() {
  const TReservation* selected = SelectedRecord(*MainGrid, *FReservationList);
  if (!selected) return;
  if (!ShowConfirmDialog(
          Caption(objectName(), QStringLiteral("ReservationDelete"),
                  QStringLiteral("Are you sure you want to delete this reservation?"))))
    return;
  FrameManager->DeleteReservationByID(selected->ID);
  RemoveSelectedAndFocusPrevious(*MainGrid, *FReservationList);
  UpdateActions();
}
