/*
 * Edits one stay in a dialog, new or stored: its dates and status, its lodger, its bed and its
 * notes. InitialInstance ties the dialog to the caller's TReservation and fills the boxes.
 * Choosing a lodger or a bed changes that record at once, while the other boxes reach it only in
 * Save. A date change keeps the two dates in order and checks the chosen bed again, dropping it
 * when it is taken. OK needs both a lodger and a bed; it looks the room up once more and then
 * saves.
 */
#include "forms/reservations/ReservationEditFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GenderComboBox.h"
#include "forms/common/GridRecords.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/OtherStaysQuestion.h"
#include "forms/guests/GuestSelectFrm.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "forms/lookups/LookupComboBox.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

// The object name matters beyond the layout: SetComponentCaptions works from the names in the
// table below, and InitialInstance picks out the notes group by its name.
QGroupBox* Group(QWidget& AParent, const QString& AName) {
  auto* group = new QGroupBox(&AParent);
  group->setObjectName(AName);
  return group;
}

// The group boxes and labels of the dialog with their built-in captions.
constexpr std::initializer_list<TCaptionDefault> Captions = {
    {"grpCommonInfo", "Common Information"},
    {"lblCode", "Reservation No."},
    {"lblStatus", "Status"},
    {"lblArrivalDate", "Arrival Date"},
    {"lblDepartDate", "Departure Date"},
    {"grpLodger", "Lodger Information"},
    {"lblLodgerName", "Name *"},
    {"lblGender", "Gender"},
    {"lblIDCard", "ID Card"},
    {"lblPassport", "Passport"},
    {"lblNationality", "Nationlity"},
    {"lblCompany", "Company"},
    {"lblPosition", "Position"},
    {"lblLodgerType", "Type"},
    {"lblPhone", "Phone"},
    {"lblEmail", "Email"},
    {"grpBed", "Bed Information"},
    {"lblBedName", "Bed *"},
    {"lblBlockNo", "Block No."},
    {"lblCampNo", "Room No."},
    {"lblBedNo", "Bed No."},
    {"lblCampType", "Room Type"},
    {"lblBedType", "Bed Type"},
    {"grpNotes", "Notes"},
    {"btnOK", "&OK"},
    {"btnCancel", "&Cancel"},
};

}  // namespace

// Builds the widgets, their layout and the signal connections. Captions, list contents and values
// come later, in InitialInstance, which has to run before the dialog is used because the handlers
// work on the record it sets.
TReservationEditForm::TReservationEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("ReservationEditForm"));
  // The four group boxes are direct children of this panel. InitialInstance searches only that
  // level when it limits text lengths and marks required labels, so a group nested deeper would be
  // passed over.
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));

  QGroupBox* common = Group(*MainPanel, QStringLiteral("grpCommonInfo"));
  TFormRows commonRows(*common, 2);
  edtCode = commonRows.Add<QLineEdit>(QStringLiteral("lblCode"), QStringLiteral("edtCode"));
  cbbStatus = commonRows.Add<QComboBox>(QStringLiteral("lblStatus"), QStringLiteral("cbbStatus"));
  edtArrivalDate = new TDateEdit(QStringLiteral("edtArrivalDate"), common);
  commonRows.Add(QStringLiteral("lblArrivalDate"), edtArrivalDate);
  edtDepartDate = new TDateEdit(QStringLiteral("edtDepartDate"), common);
  lblNights = new QLabel(common);
  lblNights->setObjectName(QStringLiteral("lblNights"));
  commonRows.Add(QStringLiteral("lblDepartDate"), edtDepartDate, lblNights);

  QGroupBox* lodger = Group(*MainPanel, QStringLiteral("grpLodger"));
  btnLodgerName = NewEllipsisButton(*lodger, QStringLiteral("btnLodgerName"));
  TFormRows lodgerRows(*lodger);
  edtLodgerName = lodgerRows.Add<QLineEdit>(QStringLiteral("lblLodgerName"),
                                            QStringLiteral("edtLodgerName"), btnLodgerName);
  cbbGender = lodgerRows.Add<QComboBox>(QStringLiteral("lblGender"), QStringLiteral("cbbGender"));
  edtIDCard = lodgerRows.Add<QLineEdit>(QStringLiteral("lblIDCard"), QStringLiteral("edtIDCard"));
  edtPassport =
      lodgerRows.Add<QLineEdit>(QStringLiteral("lblPassport"), QStringLiteral("edtPassport"));
  cbbNationality =
      lodgerRows.Add<QComboBox>(QStringLiteral("lblNationality"), QStringLiteral("cbbNationality"));
  edtCompany =
      lodgerRows.Add<QLineEdit>(QStringLiteral("lblCompany"), QStringLiteral("edtCompany"));
  cbbPosition =
      lodgerRows.Add<QComboBox>(QStringLiteral("lblPosition"), QStringLiteral("cbbPosition"));
  cbbLodgerType =
      lodgerRows.Add<QComboBox>(QStringLiteral("lblLodgerType"), QStringLiteral("cbbLodgerType"));
  edtPhone = lodgerRows.Add<QLineEdit>(QStringLiteral("lblPhone"), QStringLiteral("edtPhone"));
  edtEmail = lodgerRows.Add<QLineEdit>(QStringLiteral("lblEmail"), QStringLiteral("edtEmail"));
  // The rows keep their height; the group's spare room goes below them.
  lodgerRows.Layout().setRowStretch(lodgerRows.Layout().rowCount(), 1);

  QGroupBox* bed = Group(*MainPanel, QStringLiteral("grpBed"));
  btnBedName = NewEllipsisButton(*bed, QStringLiteral("btnBedName"));
  TFormRows bedRows(*bed);
  edtBedName = bedRows.Add<QLineEdit>(QStringLiteral("lblBedName"), QStringLiteral("edtBedName"),
                                      btnBedName);
  edtBlockNo = bedRows.Add<QLineEdit>(QStringLiteral("lblBlockNo"), QStringLiteral("edtBlockNo"));
  edtCampNo = bedRows.Add<QLineEdit>(QStringLiteral("lblCampNo"), QStringLiteral("edtCampNo"));
  edtBedNo = bedRows.Add<QLineEdit>(QStringLiteral("lblBedNo"), QStringLiteral("edtBedNo"));
  cbbCampType =
      bedRows.Add<QComboBox>(QStringLiteral("lblCampType"), QStringLiteral("cbbCampType"));
  cbbBedType = bedRows.Add<QComboBox>(QStringLiteral("lblBedType"), QStringLiteral("cbbBedType"));
  // Says why the bed box emptied after a date change.
  lblBedNote = new QLabel(bed);
  lblBedNote->setObjectName(QStringLiteral("lblBedNote"));
  lblBedNote->setWordWrap(true);
  lblBedNote->setStyleSheet(QStringLiteral("color: #b00020;"));
  bedRows.Layout().addWidget(lblBedNote, bedRows.Layout().rowCount(), 0, 1, -1);

  QGroupBox* notes = Group(*MainPanel, QStringLiteral("grpNotes"));
  memNotes = new QPlainTextEdit(notes);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memNotes->setTabChangesFocus(true);
  auto* notesLayout = new QVBoxLayout(notes);
  notesLayout->addWidget(memNotes);

  auto* panelLayout = new QGridLayout(MainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // The common group runs across both columns. The lodger group fills the left column over two
  // rows, with the bed above the notes on its right.
  panelLayout->addWidget(common, 0, 0, 1, 2);
  panelLayout->addWidget(lodger, 1, 0, 2, 1);
  panelLayout->addWidget(bed, 1, 1);
  panelLayout->addWidget(notes, 2, 1);
  panelLayout->setColumnStretch(0, 1);
  panelLayout->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  // Boxes that are only shown, such as the code, the lodger's name and the bed's fields, are
  // missing here because InitialInstance takes the keyboard focus from them. A new box the user
  // can fill in belongs in this list at its place on the screen.
  QWidget* order[] = {cbbStatus,     edtArrivalDate, edtDepartDate,  btnLodgerName, cbbGender,
                      edtIDCard,     edtPassport,    cbbNationality, edtCompany,    cbbPosition,
                      cbbLodgerType, edtPhone,       edtEmail,       btnBedName,    memNotes,
                      btnOK,         btnCancel};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  FGender = new TGenderPicker(*cbbGender);
  FNationalities = new TLookupPicker(ltNationality, *cbbNationality);
  FPositions = new TLookupPicker(ltPosition, *cbbPosition);
  FLodgerTypes = new TLookupPicker(ltLodgerType, *cbbLodgerType);
  FCampTypes = new TLookupPicker(ltRoomType, *cbbCampType);
  FBedTypes = new TLookupPicker(ltBedType, *cbbBedType);
  // dateChanged fires for setDate in code as well as for the user's input, so both handlers return
  // early while FInitializing is set.
  connect(edtArrivalDate, &QDateEdit::dateChanged, this, [this] { ArrivalChanged(); });
  connect(edtDepartDate, &QDateEdit::dateChanged, this, [this] { DepartureChanged(); });
  // textChanged, unlike textEdited, also fires when code sets the text. These two boxes are
  // read-only and filled only by code, so OK would not follow them otherwise.
  connect(edtLodgerName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(edtBedName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(btnLodgerName, &QToolButton::clicked, this, Guarded([this] { btnLodgerNameClick(); }));
  connect(btnBedName, &QToolButton::clicked, this, Guarded([this] { btnBedNameClick(); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TReservationEditForm::SetCaptions() {
  SetComponentCaptions(*this, Captions);
  btnLodgerName->setToolTip(tr("Choose the lodger"));
  btnBedName->setToolTip(tr("Choose a free bed"));
}

// AReservation is kept by address and changed while the dialog is open, so it must outlive the
// dialog. An empty ID means a new stay. ABed may be null; when given, it is entered into the
// record and replaces the bed shown from it.
void TReservationEditForm::InitialInstance(TReservation& AReservation, const TBed* ABed) {
  // Held until the boxes are filled. Otherwise the first setDate would run ArrivalChanged against
  // a departure date not yet loaded, which could move the dates or drop the stay's bed.
  FInitializing = true;
  SetDefaultFont(*MainPanel);
  SetCaptions();
  // A status is also its position in the list: it is used as an index below, and Save stores
  // currentIndex as the status. The values must therefore start at 0 and run on without a gap.
  for (int status = rsNew; status <= rsCancel; ++status)
    cbbStatus->addItem(ReservationStatusText(status));
  for (auto* group : MainPanel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
    // The notes stay out of the length limit and have no required label to mark.
    if (group->objectName() == QLatin1String("grpNotes")) continue;
    LimitTextEditLength(*group);
    MarkRequiredLabels(*group);
  }
  FReservation = &AReservation;
  for (QWidget* edit :
       std::initializer_list<QWidget*>{edtCode, edtLodgerName, edtBedName, edtBlockNo, edtCampNo,
                                       edtBedNo, cbbCampType, cbbBedType}) {
    SetEditReadOnly(*edit, true);
    // Shown only: the keyboard goes from one thing to choose or type to the next.
    edit->setFocusPolicy(Qt::NoFocus);
  }
  // A read-only list box must not change either: it only shows the bed's types.
  for (QComboBox* box : {cbbCampType, cbbBedType}) box->setEnabled(false);
  // The lists are loaded before the values below are selected in them.
  for (TLookupPicker* picker : {FNationalities, FPositions, FLodgerTypes, FCampTypes, FBedTypes})
    picker->Reload();
  const TReservation& r = AReservation;
  if (!r.ID.isEmpty()) {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("EditCaption"), QStringLiteral("Edit Reservation")));
    edtCode->setText(r.Code);
    // A status outside the known range is shown as the nearest one in it.
    cbbStatus->setCurrentIndex(std::clamp(r.Status, int(rsNew), int(rsCancel)));
    // A stored stay offers only the statuses its own may become.
    if (auto* statuses = qobject_cast<QStandardItemModel*>(cbbStatus->model()))
      for (int status = rsNew; status <= rsCancel; ++status)
        statuses->item(status)->setEnabled(status == r.Status ||
                                           StatusChangeAllowed(r.Status, status));
    edtArrivalDate->setDate(DateTimeToDate(r.CheckInDate));
    edtDepartDate->setDate(DateTimeToDate(r.CheckOutDate));
    edtLodgerName->setText(r.GuestName);
    FGender->SetGender(r.GuestGender);
    edtIDCard->setText(r.GuestIDCard);
    edtPassport->setText(r.GuestPassport);
    // Lookup values of the lodger are passed with both ID and name, as the record stores both. The
    // bed's two types further down are set by ID alone.
    FNationalities->SetValue(r.GuestNationalityID, r.GuestNationality);
    edtCompany->setText(r.GuestCompany);
    FPositions->SetValue(r.GuestPositionID, r.GuestPosition);
    FLodgerTypes->SetValue(r.GuestTypeID, r.GuestType);
    edtPhone->setText(r.GuestPhone);
    edtEmail->setText(r.GuestEmail);
    edtBedName->setText(r.Bed);
    edtBlockNo->setText(r.BlockNo);
    edtCampNo->setText(r.RoomNo);
    edtBedNo->setText(r.BedNo);
    FCampTypes->SetID(r.RoomTypeID);
    FBedTypes->SetID(r.BedTypeID);
    memNotes->setPlainText(r.Notes);
  } else {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("AddCaption"), QStringLiteral("Add Reservation")));
    // Only a text to show: Save does not read this box, so it never becomes the stay's code.
    edtCode->setText(QStringLiteral("System Generation"));
    cbbStatus->setCurrentIndex(rsNew);
    // A new stay starts as one night, from today to tomorrow.
    edtArrivalDate->setDate(QDate::currentDate());
    edtDepartDate->setDate(QDate::currentDate().addDays(1));
  }
  // Comes after both branches, so that the preset bed overwrites the bed boxes filled from the
  // record.
  if (ABed) ShowBed(*ABed);
  FInitializing = false;
  // The date handlers did nothing during the fill, so the night count is set here. The OK button
  // needs the same: on a new stay without a preset bed neither name box changed its text, so no
  // signal has switched it off.
  UpdateNights();
  UpdateOK();
  AddHistoryButton(*this, *btnOK, QStringLiteral("Reservation"), AReservation.ID,
                   QStringLiteral("stay %1, %2").arg(AReservation.Code, AReservation.GuestName));
  FixDialogSize(*this, 552, 452);
}

void TReservationEditForm::showEvent(QShowEvent* AEvent) {
  TDialogBaseForm::showEvent(AEvent);
  // The first thing to do is to choose the lodger.
  btnLodgerName->setFocus();
}

// Call this after InitialInstance, which sets both dates itself and would overwrite an earlier
// stay.
void TReservationEditForm::SetStay(const QDate& AArrival, const QDate& ADeparture) {
  // A preset stay keeps a preset bed: the dates come with it.
  SetDates(AArrival, ADeparture);
}

// Moves both dates as one step, without the handlers. Going from 10-12 to 20-22, the boxes hold
// 20-12 for a moment, and ArrivalChanged would turn that into 20-21 if it ran. The bed is not
// checked here; a caller that needs it calls KeepBedIfFree afterwards. The flag is cleared at the
// end, not put back, so a call from inside InitialInstance would end its guard too early.
void TReservationEditForm::SetDates(const QDate& AArrival, const QDate& ADeparture) {
  FInitializing = true;
  edtArrivalDate->setDate(AArrival);
  edtDepartDate->setDate(ADeparture);
  FInitializing = false;
  UpdateNights();
}

// Looks at the boxes, not at the record, so whatever sets or clears a lodger or bed must also
// write its name box.
void TReservationEditForm::UpdateOK() {
  btnOK->setEnabled(!edtLodgerName->text().isEmpty() && !edtBedName->text().isEmpty());
}

// Counts nights, not days: from the 3rd to the 5th is 2 nights.
void TReservationEditForm::UpdateNights() {
  const qint64 nights = edtArrivalDate->date().daysTo(edtDepartDate->date());
  lblNights->setText(nights == 1 ? tr("1 night") : tr("%1 nights").arg(nights));
}

// An arrival on or after the departure moves the departure to the next day. For a stay from the
// 10th to the 12th, a new arrival on the 12th gives 12-13; a new arrival on the 11th leaves the
// departure alone. The bed is checked once, on the final pair of dates.
void TReservationEditForm::ArrivalChanged() {
  if (FInitializing) return;
  const QDate arrival = edtArrivalDate->date();
  if (arrival >= edtDepartDate->date()) SetDates(arrival, arrival.addDays(1));
  KeepBedIfFree();
}

// The mirror of ArrivalChanged: here the arrival gives way. For a stay from the 10th to the 12th,
// a new departure on the 9th gives 8-9.
void TReservationEditForm::DepartureChanged() {
  if (FInitializing) return;
  const QDate departure = edtDepartDate->date();
  if (edtArrivalDate->date() >= departure) SetDates(departure.addDays(-1), departure);
  KeepBedIfFree();
}

// Runs after the user changes a date. A stay without a bed has nothing to check, and a bed that is
// still free stays as it is. A taken bed is removed from the record and the boxes, and a note
// names it.
void TReservationEditForm::KeepBedIfFree() {
  UpdateNights();
  // A note from an earlier date change must not outlast the dates it spoke of.
  lblBedNote->clear();
  const TReservation& r = *FReservation;
  if (r.BedID.isEmpty() || FreeBed(r.BedID, r.Bed, DateToDateTime(edtArrivalDate->date()),
                                   DateToDateTime(edtDepartDate->date()), r.ID))
    return;
  // Copied first, because DropBed clears the name that the note needs.
  const QString bed = FReservation->Bed;
  DropBed();
  lblBedNote->setText(
      Caption(objectName(), QStringLiteral("BedTaken"),
              QStringLiteral("%1 is taken on these nights. Please choose another bed."))
          .arg(bed));
}

// Clearing the bed's name box switches OK off through its textChanged signal, so the stay cannot
// be saved again until ShowBed has filled in another bed.
void TReservationEditForm::DropBed() {
  FReservation->BedID.clear();
  FReservation->Bed.clear();
  for (QLineEdit* edit : {edtBedName, edtBlockNo, edtCampNo, edtBedNo}) edit->clear();
  for (QComboBox* box : {cbbCampType, cbbBedType}) box->setCurrentIndex(0);
  UpdateNights();
}

// Puts the bed into the record and then into the boxes. Both are needed: Save does not read the
// bed boxes, and UpdateOK looks only at the name box.
void TReservationEditForm::ShowBed(const TBed& ABed) {
  FReservation->TakeBed(ABed);
  edtBedName->setText(ABed.Name);
  edtBlockNo->setText(ABed.BlockNo);
  edtCampNo->setText(ABed.RoomNo);
  edtBedNo->setText(ABed.BedNo);
  FCampTypes->SetID(ABed.RoomTypeID);
  FBedTypes->SetID(ABed.BedTypeID);
}

void TReservationEditForm::btnLodgerNameClick() {
  TGuest guest;
  TGuestSelectForm form(this);
  form.InitialInstance(guest);
  if (ExecModal(form) != QDialog::Accepted) return;
  // The ID has no box and Save does not read the name box, so these two go into the record now.
  // The other details only fill boxes, where they can still be amended before Save reads them.
  FReservation->GuestID = guest.ID;
  FReservation->GuestName = guest.Name;
  FGender->SetGender(guest.Gender);
  edtLodgerName->setText(guest.Name);
  edtIDCard->setText(guest.IDCard);
  edtPassport->setText(guest.Passport);
  FNationalities->SetValue(guest.NationalityID, guest.Nationality);
  edtCompany->setText(guest.Company);
  FPositions->SetValue(guest.PositionID, guest.Position);
  FLodgerTypes->SetValue(guest.GuestTypeID, guest.GuestType);
  edtPhone->setText(guest.Phone);
  edtEmail->setText(guest.Email);
}

// The picker starts from the dates and the bed the dialog holds now. Leaving it without a bed
// changes nothing, even when it was accepted.
void TReservationEditForm::btnBedNameClick() {
  TRoomSelectForm form(this);
  form.InitialInstance(DateToDateTime(edtArrivalDate->date()),
                       DateToDateTime(edtDepartDate->date()), FReservation->ID,
                       FReservation->BedID);
  if (ExecModal(form) != QDialog::Accepted || !form.SelectedBed()) return;
  // The bed is free on the picker's dates: they become the stay's.
  SetDates(form.CheckIn(), form.CheckOut());
  // SetDates skips the bed check, and with it the clearing of the note, so a note about the former
  // bed is removed here.
  lblBedNote->clear();
  ShowBed(*form.SelectedBed());
}

// Loads the room afresh and checks that it is there, is not marked as deleted and still has the
// bed's number. With BedNum at 3, bed 3 passes and bed 4 does not.
bool TReservationEditForm::BedStillExists() {
  // A cancelled stay needs no bed, so it can be saved even after its room has gone.
  if (cbbStatus->currentIndex() == rsCancel) return true;
  TRoom room;
  FrameManager->LoadRoomByID(room, FReservation->RoomID);
  return !room.ID.isEmpty() && room.IsDelete == 0 && FReservation->BedNo.toInt() <= room.BedNum;
}

void TReservationEditForm::btnOKClick() {
  // The room may have been removed, or given fewer beds, since the bed was chosen.
  if (!BedStillExists()) {
    // The message comes before DropBed, which clears the name it shows. The dialog stays open with
    // the focus on the bed button and nothing saved.
    ShowInfoDialog(Caption(objectName(), QStringLiteral("BedGone"),
                           QStringLiteral("The bed %1 no longer exists: its room was removed or "
                                          "has fewer beds now. Please choose another bed."))
                       .arg(FReservation->Bed));
    DropBed();
    btnBedName->setFocus();
    return;
  }
  // The manager says when the lodger holds another live stay on these nights; the desk asks.
  SaveAskingAboutOtherStays(Caption(objectName(), QStringLiteral("OtherStaysQuestion"),
                                    QStringLiteral("Book this bed as well?")),
                            [this](TOtherStays AOtherStays) { Save(AOtherStays); });
}

// Copies the boxes into the record and saves it. AOtherStays is passed on to the manager
// unchanged.
void TReservationEditForm::Save(TOtherStays AOtherStays) {
  // The manager restores the record itself when the save fails; the screen's own copies of the
  // boxes are restored here, so a second OK starts from the same record.
  SaveOrRestore(*FReservation, [&] {
    // The lodger's ID and name and the bed are not copied here: btnLodgerNameClick and ShowBed
    // have already put them into the record.
    TReservation& r = *FReservation;
    r.Status = cbbStatus->currentIndex();
    // The date boxes hold whole days, so both ends of the stay are stored without a time of day.
    r.CheckInDate = DateToDateTime(edtArrivalDate->date());
    r.CheckOutDate = DateToDateTime(edtDepartDate->date());
    r.GuestGender = FGender->Gender();
    r.GuestIDCard = edtIDCard->text();
    r.GuestPassport = edtPassport->text();
    r.GuestCompany = edtCompany->text();
    r.GuestPhone = edtPhone->text();
    r.GuestEmail = edtEmail->text();
    r.GuestNationalityID = FNationalities->ID();
    r.GuestNationality = FNationalities->Name();
    r.GuestPositionID = FPositions->ID();
    r.GuestPosition = FPositions->Name();
    r.GuestTypeID = FLodgerTypes->ID();
    r.GuestType = FLodgerTypes->Name();
    r.Notes = memNotes->toPlainText();
    // Every box has been read by now, and the function handed over uses only the record and the
    // answer about other stays. A new field must be copied above this call to be saved.
    WaitForManager(QStringLiteral("Saving the reservation..."),
                   [&r, AOtherStays] { FrameManager->InsertOrUpdateReservation(r, AOtherStays); });
  });
  // Reached only when the save returns normally. An exception skips it, and the dialog stays open
  // with the boxes as the user left them.
  accept();
}
