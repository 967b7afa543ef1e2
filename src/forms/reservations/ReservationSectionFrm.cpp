/*
 * Lists the reservations of a period, optionally narrowed by lodger name, and opens the edit
 * dialog to add or change one. InitialInstance must run before RefreshSection, because it creates
 * the list and the data source the grid shows. Each refresh fills the list from the period and
 * name boxes, then puts the grid on its first row and updates the actions to match.
 */
#include "forms/reservations/ReservationSectionFrm.h"

#include <QAction>
#include <QLineEdit>

#include "forms/common/DateEdit.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/PeriodFields.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int ThisWeek = 3;

}  // namespace

TReservationSectionForm::TReservationSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("ReservationSectionForm"), QStringLiteral("Reservations"),
                       QStringLiteral("MainGrid"), AParent),
      edtFrom(new TDateEdit(QStringLiteral("edtFrom"), this)),
      edtTo(new TDateEdit(QStringLiteral("edtTo"), this)) {
  FPeriod = AddPeriodFields(edtFrom, edtTo);
  edtName =
      AddFilterBox(QStringLiteral("lblName"), QStringLiteral("&Lodger"), QStringLiteral("edtName"));
}

// Runs before the members are destroyed, so the list and the data source still exist during
// FormDestroy.
TReservationSectionForm::~TReservationSectionForm() {
  FormDestroy();
}

void TReservationSectionForm::InitialInstance() {
  FPeriod->Connect(false, ThisWeek);
  FReservationList = std::make_unique<TReservationList>();
  // Works on the list by pointer. It is declared after the list in the class, so it is destroyed
  // first.
  FReservationDS = std::make_unique<TReservationDataSource>(FReservationList.get());
  SetUpGrid(FReservationDS.get(), ColumnNames(*FReservationDS), QStringLiteral(",0 Reservation(s)"),
            0);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TReservationSectionForm::RefreshSection() {
  // With the dates out of order nothing is loaded and the rows already shown stay.
  if (!FPeriod->InOrder()) return;
  // The box values are copied into the lambda here, so the load itself does not touch the widgets.
  RefreshWaiting(*FReservationList, QStringLiteral("Loading the reservations..."),
                 [from = DateToDateTime(edtFrom->date()), to = DateToDateTime(edtTo->date()),
                  name = edtName->text().trimmed()](TReservationList& AList) {
                   FrameManager->RefreshReservationList(AList, from, to, name);
                 });
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TReservationSectionForm::UpdateActions() {
  // Also called before a list exists, when it counts as nothing selected.
  const bool selected = FReservationList && SelectedRecord(*MainGrid, *FReservationList);
  AddAction->setEnabled(true);
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected && IsAdministrator());
}

void TReservationSectionForm::AddActionExecute() {
  if (AddThroughDialog<TReservationEditForm>(*this, *MainGrid, *FReservationList)) UpdateActions();
}

void TReservationSectionForm::EditActionExecute() {
  EditThroughDialog<TReservationEditForm>(*this, *MainGrid, *FReservationList, *FReservationDS);
}

void TReservationSectionForm::DeleteActionExecute() {
  if (DeleteSelectedAfterConfirm(
          *MainGrid, *FReservationList,
          Caption(objectName(), QStringLiteral("ReservationDelete"),
                  QStringLiteral("Are you sure you want to delete this reservation?")),
          [](const TReservation& AReservation) {
            FrameManager->DeleteReservationByID(AReservation.ID);
          }))
    UpdateActions();
}
