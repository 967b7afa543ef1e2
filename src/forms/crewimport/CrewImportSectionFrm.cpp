/*
 * Carries a crew list from its file to booked stays, each step feeding the next: OpenFile fills
 * FFile, ReadSheet takes FSheet from it, SheetRead gets FMapping for the headings, and
 * RefreshSection makes rows of these and asks the manager for FProposal. ShowProposal then builds
 * FLines, whose records point back into FProposal.Rows by index, so the two have to change
 * together. FExcluded, FLikelyAccepted and FCorrected hold the user's decisions by line number of
 * the list, and RefreshSection applies them to each new proposal. Confirm hands the proposal over
 * to be booked.
 */
#include "forms/crewimport/CrewImportSectionFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

#include "common/Counted.h"
#include "common/DateUtils.h"
#include "common/ManifestHeadings.h"
#include "common/ManifestRows.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/crewimport/CrewLineEditFrm.h"
#include "forms/reservations/RoomSelectFrm.h"

namespace {

// Names in a box as the allocator takes them: "B01, B02" or one a line; empty for all.
QSet<QString> NamesIn(const QLineEdit& ABox) {
  // Runs of commas, semicolons and white space count as one break and empty parts are dropped, so
  // "B01, B02;B01" is cut into B01, B02 and B01, and the set keeps two names. A box of blanks
  // alone gives an empty set, just like an empty box.
  QSet<QString> names;
  for (const QString& name :
       ABox.text().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
    names.insert(name);
  return names;
}

}  // namespace

TCrewImportSectionForm::TCrewImportSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("CrewImportSectionForm"), QStringLiteral("Crew import"),
                       QStringLiteral("CrewGrid"), AParent),
      FLinesDS(std::make_unique<TCrewLineDataSource>(&FLines)),
      FImportsDS(std::make_unique<TCrewImportDataSource>(&FImports)) {
  // Stays come from the list here and are not added by hand, which is why AddActionExecute does
  // nothing.
  btnAdd->hide();
  edtFile = new QLineEdit(this);
  edtFile->setObjectName(QStringLiteral("edtFile"));
  edtFile->setReadOnly(true);
  AddFilterField(QStringLiteral("lblFile"), QStringLiteral("Crew &list"), edtFile);
  btnOpen = new QPushButton(this);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  AddFilterField(QStringLiteral("lblOpen"), QString(), btnOpen);
  cbbSheet = new QComboBox(this);
  cbbSheet->setObjectName(QStringLiteral("cbbSheet"));
  AddFilterField(QStringLiteral("lblSheet"), QStringLiteral("S&heet"), cbbSheet);
  cbbHeadingLine = new QComboBox(this);
  cbbHeadingLine->setObjectName(QStringLiteral("cbbHeadingLine"));
  AddFilterField(QStringLiteral("lblHeadingLine"), QStringLiteral("H&eadings on line"),
                 cbbHeadingLine);
  cbbDateOrder = new QComboBox(this);
  cbbDateOrder->setObjectName(QStringLiteral("cbbDateOrder"));
  // In the order of TDateOrder.
  cbbDateOrder->addItems({QStringLiteral("As the list settles it"),
                          QStringLiteral("Day first (31/12/2027)"),
                          QStringLiteral("Month first (12/31/2027)")});
  AddFilterField(QStringLiteral("lblDateOrder"), QStringLiteral("Date &format"), cbbDateOrder);
  chkKeepCompanies = new QCheckBox(this);
  chkKeepCompanies->setObjectName(QStringLiteral("chkKeepCompanies"));
  chkKeepCompanies->setChecked(true);
  AddFilterField(QStringLiteral("lblKeepCompanies"), QString(), chkKeepCompanies);
  chkSameBed = new QCheckBox(this);
  chkSameBed->setObjectName(QStringLiteral("chkSameBed"));
  chkSameBed->setChecked(true);
  AddFilterField(QStringLiteral("lblSameBed"), QString(), chkSameBed);
  edtBlocks = new QLineEdit(this);
  edtBlocks->setObjectName(QStringLiteral("edtBlocks"));
  edtBlocks->setPlaceholderText(QStringLiteral("all"));
  AddFilterField(QStringLiteral("lblBlocks"), QStringLiteral("Bloc&ks"), edtBlocks);
  edtRoomTypes = new QLineEdit(this);
  edtRoomTypes->setObjectName(QStringLiteral("edtRoomTypes"));
  edtRoomTypes->setPlaceholderText(QStringLiteral("all"));
  AddFilterField(QStringLiteral("lblRoomTypes"), QStringLiteral("Room t&ypes"), edtRoomTypes);
  for (QLineEdit* box : {edtBlocks, edtRoomTypes})
    connect(box, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  cbbStatus = new QComboBox(this);
  cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
  // The status travels as the item's data, which Confirm reads, so these items can be reordered or
  // reworded freely. The date formats above differ: there the index itself is cast to TDateOrder.
  cbbStatus->addItem(QStringLiteral("Confirmed"), rsConfirmed);
  cbbStatus->addItem(QStringLiteral("New"), rsNew);
  AddFilterField(QStringLiteral("lblStatus"), QStringLiteral("Book &as"), cbbStatus);
  btnConfirm = new QPushButton(grpGroups);
  btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
  grpGroups->layout()->addWidget(btnConfirm);
  CorrectAction = NewAction(*this, QStringLiteral("CorrectAction"));
  CorrectAction->setShortcut(Qt::Key_F2);
  btnCorrect = NewActionButton(*grpGroups, QStringLiteral("btnCorrect"), *CorrectAction);
  grpGroups->layout()->addWidget(btnCorrect);
  btnSamePerson = new QPushButton(grpGroups);
  btnSamePerson->setObjectName(QStringLiteral("btnSamePerson"));
  grpGroups->layout()->addWidget(btnSamePerson);
  btnWithdraw = new QPushButton(grpGroups);
  btnWithdraw->setObjectName(QStringLiteral("btnWithdraw"));
  grpGroups->layout()->addWidget(btnWithdraw);
  lblSummary = new QLabel(grpGroups);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->setWordWrap(true);
  grpGroups->layout()->addWidget(lblSummary);

  // The grid of stays already has the first tab, so these become tabs 1 and 2. SetCaptions names
  // the tabs by these numbers and has to follow any change in their order.
  MappingGrid = new QTableWidget(0, 2, MainPages);
  MappingGrid->setObjectName(QStringLiteral("MappingGrid"));
  MappingGrid->horizontalHeader()->setStretchLastSection(true);
  MappingGrid->verticalHeader()->hide();
  MainPages->addTab(MappingGrid, QString());
  ImportsGrid = new TGridView(QStringLiteral("ImportsGrid"), MainPages);
  ImportsGrid->SetSourceModel(FImportsDS.get());
  MainPages->addTab(ImportsGrid, QString());
  // Changing the tab changes what can be done, since withdrawing is offered on the tab of past
  // imports alone.
  connect(MainPages, &QTabWidget::currentChanged, this, Guarded([this] { UpdateActions(); }));
  // A Qt view gets a new selection model when its model is set, so this connection has to come
  // after SetSourceModel.
  connect(ImportsGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          Guarded([this] { UpdateActions(); }));

  connect(btnOpen, &QPushButton::clicked, this, Guarded([this] { OpenClick(); }));
  // The boxes are watched through activated, which Qt sends for the user's choice but not for
  // setCurrentIndex or addItems. With currentIndexChanged, filling the boxes in OpenFile and
  // ReadSheet would start further readings, and AskDateOrder would set off a second refresh from
  // inside the first.
  connect(cbbSheet, &QComboBox::activated, this, Guarded([this] { ReadSheet(); }));
  connect(cbbHeadingLine, &QComboBox::activated, this, Guarded([this] { HeadingLineChosen(); }));
  connect(cbbDateOrder, &QComboBox::activated, this, Guarded([this] { RefreshSection(); }));
  connect(btnConfirm, &QPushButton::clicked, this, Guarded([this] { Confirm(); }));
  connect(CorrectAction, &QAction::triggered, this, Guarded([this] { CorrectActionExecute(); }));
  connect(btnWithdraw, &QPushButton::clicked, this, Guarded([this] { WithdrawClick(); }));
  connect(btnSamePerson, &QPushButton::clicked, this, Guarded([this] { SamePersonClick(); }));
}

TCrewImportSectionForm::~TCrewImportSectionForm() {
  // The data source is a member and goes before the child widgets, which QWidget's destructor
  // deletes later. Letting go of it here keeps the grid from outliving a model it still points to.
  ImportsGrid->SetSourceModel(nullptr);
  FormDestroy();
}

// Tests the same tab as ExportedGrid, so the file's name matches the grid written to it. On the
// tab of columns both fall back to the proposed stays.
QString TCrewImportSectionForm::ExportFileName() const {
  return MainPages->currentWidget() == ImportsGrid ? QStringLiteral("CrewImports")
                                                   : QStringLiteral("CrewImport");
}

TGridView& TCrewImportSectionForm::ExportedGrid() {
  return MainPages->currentWidget() == ImportsGrid ? *ImportsGrid : *MainGrid;
}

void TCrewImportSectionForm::InitialInstance() {
  SetUpGrid(FLinesDS.get(), ColumnNames(*FLinesDS), QStringLiteral(",0 line(s)"), 1);
  SetCaptions();
  LoadColumnWidths();
  // With no list open yet there are no lines and no proposal, so this starts the page with
  // searching, correcting and confirming disabled.
  UpdateActions();
}

void TCrewImportSectionForm::SetCaptions() {
  // The base goes first so that this page's own wording for the shared search, edit and delete
  // actions is what remains.
  TListSectionForm::SetCaptions();
  SearchAction->setText(GetComponentCaption(*this, *btnSearch, QStringLiteral("Find &beds (F5)")));
  EditAction->setText(GetComponentCaption(*this, *EditAction, QStringLiteral("O&ther bed...")));
  DeleteAction->setText(
      GetComponentCaption(*this, *DeleteAction, QStringLiteral("Leave o&ut / take in")));
  btnOpen->setText(GetComponentCaption(*this, *btnOpen, QStringLiteral("&Open a crew list...")));
  chkKeepCompanies->setText(
      GetComponentCaption(*this, *chkKeepCompanies, QStringLiteral("Co&mpanies together")));
  chkSameBed->setText(GetComponentCaption(*this, *chkSameBed, QStringLiteral("Last bed a&gain")));
  btnConfirm->setText(GetComponentCaption(*this, *btnConfirm, QStringLiteral("&Confirm...")));
  btnWithdraw->setText(GetComponentCaption(*this, *btnWithdraw, QStringLiteral("&Withdraw...")));
  // The key named in this caption is only text; the shortcut itself is set in the constructor, and
  // the two have to be changed together.
  CorrectAction->setText(
      GetComponentCaption(*this, *CorrectAction, QStringLiteral("E&dit line... (F2)")));
  btnSamePerson->setText(
      GetComponentCaption(*this, *btnSamePerson, QStringLiteral("Same pe&rson")));
  MainPages->setTabText(
      0, GetComponentCaption(*this, QStringLiteral("DataPage"), QStringLiteral("&Stays proposed")));
  MainPages->setTabText(
      1, GetComponentCaption(*this, QStringLiteral("MappingPage"), QStringLiteral("Colum&ns")));
  MainPages->setTabText(2, GetComponentCaption(*this, QStringLiteral("ImportsPage"),
                                               QStringLiteral("Past &imports")));
  MappingGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Heading in the list"), QStringLiteral("Taken as")});
}

void TCrewImportSectionForm::UpdateActions() {
  // The record count is tested as well as the current index, because the line found below is used
  // at once as an index into FProposal.Rows.
  const bool lines = FLines.Count() > 0 && MainGrid->currentIndex().isValid();
  EditAction->setEnabled(lines);
  DeleteAction->setEnabled(lines);
  // Any row enables the button, even one without a bed; Confirm counts the stays that can be
  // booked and says so when there are none.
  btnConfirm->setEnabled(!FProposal.Rows.empty());
  const TCrewLine* line = lines ? SelectedRecord(*MainGrid, FLines) : nullptr;
  const TCrewProposalRow* row = line ? &FProposal.Rows[size_t(line->Row)] : nullptr;
  CorrectAction->setEnabled(row != nullptr);
  btnSamePerson->setEnabled(row && row->Lodger == TCrewLodger::Likely);
  const TCrewImport* past = SelectedRecord(*ImportsGrid, FImports);
  btnWithdraw->setEnabled(MainPages->currentWidget() == ImportsGrid && past &&
                          past->NotArrived > 0);
  SearchAction->setEnabled(!FFileName.isEmpty());
}

void TCrewImportSectionForm::OpenClick() {
  const QString file =
      ChooseOpenFileName(this, QStringLiteral("Crew lists (*.csv *.txt *.xlsx);;All files (*)"),
                         QStringLiteral("csv"));
  if (!file.isEmpty()) OpenFile(file);
}

void TCrewImportSectionForm::OpenFile(const QString& AFileName) {
  // The file is read into locals, and the page's fields change only after the wait has returned.
  // If the reading raises, the list opened before stays as it was, with the user's decisions about
  // it.
  TManifestFile file;
  QStringList sheets;
  WaitForWork(QStringLiteral("Reading the crew list..."), [&](const TCancelFlag& ACancel) {
    file = ReadManifestFile(AFileName, &ACancel);
    sheets = ManifestSheetNames(file);
  });
  FFile = std::move(file);
  FFileName = AFileName;
  FExcluded.clear();
  FLikelyAccepted.clear();
  FCorrected.clear();
  cbbDateOrder->setCurrentIndex(int(TDateOrder::Unknown));
  edtFile->setText(QFileInfo(AFileName).fileName());
  edtFile->setToolTip(AFileName);
  cbbSheet->clear();
  cbbSheet->addItems(sheets);
  cbbSheet->setEnabled(sheets.size() > 1);
  // Filling the box does not send activated, so the first sheet has to be read by this call.
  ReadSheet();
}

void TCrewImportSectionForm::ReadSheet() {
  TManifestSheet sheet;
  // A combo box without items has the index -1, which is taken as the first sheet.
  const int index = std::max(cbbSheet->currentIndex(), 0);
  WaitForWork(QStringLiteral("Reading the crew list..."),
              [&](const TCancelFlag& ACancel) { sheet = ReadManifest(FFile, index, &ACancel); });
  FSheet = std::move(sheet);
  cbbHeadingLine->clear();
  for (const int line : ManifestHeadingLines(FSheet))
    cbbHeadingLine->addItem(
        QStringLiteral("%1: %2").arg(line).arg(
            FSheet.Records[FSheet.RecordLines.indexOf(line)].join(QStringLiteral(", ")).left(60)),
        line);
  cbbHeadingLine->setCurrentIndex(cbbHeadingLine->findData(FSheet.HeadingLine));
  SheetRead();
}

void TCrewImportSectionForm::HeadingLineChosen() {
  // Works from the sheet already in memory, so choosing another line needs no second reading of
  // the file. The new headings may differ, which is why SheetRead fetches the mapping again.
  FSheet = WithHeadingLine(FSheet, cbbHeadingLine->currentData().toInt());
  SheetRead();
}

void TCrewImportSectionForm::SheetRead() {
  // The mapping is fetched by the headings themselves, the same key MappingChanged remembers it
  // under. It has to hold one field per heading, in their order, as ShowMapping and MappingChanged
  // both pair the two by index.
  FMapping = FrameManager->CrewImportMapping(FSheet.Headings);
  ShowMapping();
  RefreshSection();
}

void TCrewImportSectionForm::ShowMapping() {
  MappingGrid->setRowCount(int(FSheet.Headings.size()));
  for (int i = 0; i < FSheet.Headings.size(); ++i) {
    auto* heading = new QTableWidgetItem(FSheet.Headings[i]);
    heading->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    MappingGrid->setItem(i, 0, heading);
    auto* field = new QComboBox(MappingGrid);
    // The fields are added from 0 up to LastCrewField without gaps, so an item's index equals its
    // TCrewField value and the mapping can be selected by that number.
    for (int f = 0; f <= int(LastCrewField); ++f)
      field->addItem(CrewFieldCaption(TCrewField(f)), f);
    field->setCurrentIndex(int(FMapping[i]));
    connect(field, &QComboBox::activated, this, Guarded([this] { MappingChanged(); }));
    MappingGrid->setCellWidget(i, 1, field);
  }
  MappingGrid->resizeColumnToContents(0);
}

void TCrewImportSectionForm::MappingChanged() {
  // Reads all the boxes again instead of only the one changed, so FMapping always matches what the
  // grid shows. The grid is not rebuilt here, which would replace the very box whose signal is
  // being handled.
  for (int i = 0; i < FMapping.size(); ++i)
    FMapping[i] =
        TCrewField(qobject_cast<QComboBox*>(MappingGrid->cellWidget(i, 1))->currentData().toInt());
  FrameManager->RememberCrewImportMapping(FSheet.Headings, FMapping);
  RefreshSection();
}

TAllocationChoices TCrewImportSectionForm::Choices() const {
  TAllocationChoices choices;
  choices.KeepCompaniesTogether = chkKeepCompanies->isChecked();
  choices.SameBedEverySwing = chkSameBed->isChecked();
  choices.Blocks = NamesIn(*edtBlocks);
  choices.RoomTypes = NamesIn(*edtRoomTypes);
  return choices;
}

void TCrewImportSectionForm::AskDateOrder() {
  // Asks only when a list is open, the user has set no format, and the dates under the present
  // mapping leave it open. The answer is put into the box, so later refreshes of this list find it
  // settled and do not ask again.
  if (FFileName.isEmpty() || cbbDateOrder->currentIndex() != int(TDateOrder::Unknown) ||
      !ManifestDateOrderNeeded(FSheet, FMapping))
    return;
  const bool dayFirst = ShowConfirmDialog(
      QStringLiteral("No date of the list tells whether its dates are written day first or month "
                     "first: 03/02/2027 may be 3 February or 2 March. How are they written?"),
      QStringLiteral("&Day first"), QStringLiteral("&Month first"));
  cbbDateOrder->setCurrentIndex(int(dayFirst ? TDateOrder::DayFirst : TDateOrder::MonthFirst));
}

void TCrewImportSectionForm::RefreshSection() {
  TCrewImportList imports;
  // The question comes before the rows are made, as they are read with the format it may set, and
  // before the wait, so no dialog has to open while the manager works.
  AskDateOrder();
  QList<TCrewRow> rows =
      FFileName.isEmpty() ? QList<TCrewRow>()
                          : CrewRowsOf(FSheet, FMapping, TDateOrder(cbbDateOrder->currentIndex()));
  for (TCrewRow& row : rows) row = FCorrected.value(row.Line, row);
  const TAllocationChoices choices = Choices();
  TCrewProposal proposal;
  // The manager fills locals, so a failure in here leaves the proposal and the past imports on
  // screen unchanged.
  WaitForManager(QStringLiteral("Finding beds for the crew..."), [&] {
    FrameManager->RefreshCrewImports(imports);
    if (!rows.isEmpty()) proposal = FrameManager->ProposeCrewImport(rows, choices, FLikelyAccepted);
  });
  const int currentImport = ImportsGrid->SelectedIndex();
  FImports.SwapItems(imports);
  ImportsGrid->FitColumnsOnFirstRows();
  if (currentImport >= 0 && currentImport < FImports.Count())
    ImportsGrid->FocusSourceRow(currentImport);
  else
    ImportsGrid->FocusFirstRow();
  // Without a list only the past imports are refreshed; there is no proposal to show.
  if (FFileName.isEmpty()) return UpdateActions();
  // The new proposal knows nothing of the workers left out before, so they are marked again by
  // their line number.
  for (TCrewProposalRow& row : proposal.Rows)
    if (FExcluded.contains(row.Row.Line)) row.Excluded = true;
  // FLines still points into the old rows until ShowProposal rebuilds it. Nothing that looks up
  // the current line, such as UpdateActions, may run between these two statements.
  FProposal = std::move(proposal);
  ShowProposal();
}

void TCrewImportSectionForm::ShowProposal() {
  // The position is taken before FLines is rebuilt and restored only if it still exists; a shorter
  // list goes back to its first row.
  const int current = MainGrid->currentIndex().row();
  const TCrewCounts counts = CrewLinesOf(FProposal, FLines);
  MainGrid->FitColumnsOnFirstRows();
  if (current >= 0 && current < FLines.Count())
    MainGrid->FocusSourceRow(current);
  else
    MainGrid->FocusFirstRow();
  lblSummary->setText(CrewSummary(FProposal, counts));
  UpdateActions();
}

void TCrewImportSectionForm::EditActionExecute() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  // A negative Stay marks a line without a stay, which has no bed to change. Stays of a worker
  // left out, or booked already, are turned away below for want of anything to place.
  if (!line || line->Stay < 0) return;
  TCrewProposalRow& row = FProposal.Rows[size_t(line->Row)];
  TCrewProposedStay& stay = row.Stays[size_t(line->Stay)];
  if (row.Excluded || stay.AlreadyBooked) return;
  TRoomSelectForm form(this);
  form.InitialInstance(stay.Arrival, stay.Departure, {}, stay.BedID);
  if (ExecModal(form) != QDialog::Accepted || !form.SelectedBed()) return;
  // The picker knows the camp as booked, not the beds this list is about to take.
  const QString bedID = form.SelectedBed()->ID;
  const size_t rowIndex = size_t(line->Row);
  const size_t stayIndex = size_t(line->Stay);
  QString refusal;
  // The manager checks the bed against the whole proposal, so a bed that is free in the camp can
  // still be refused here. The stay is changed only after that, and a refusal leaves it with its
  // former bed.
  WaitForManager(QStringLiteral("Checking the bed..."), [&] {
    refusal = FrameManager->CrewBedRefusal(FProposal, rowIndex, stayIndex, bedID);
  });
  if (!refusal.isEmpty()) throw EAppError(refusal + QStringLiteral(" Choose another bed."));
  stay.BedID = form.SelectedBed()->ID;
  stay.Bed = form.SelectedBed()->Name;
  // The stay has a bed now, so the reason for having none goes, and the proposal's totals are
  // counted again before they are shown. The choice lives in FProposal alone: the next
  // RefreshSection replaces it with a newly proposed bed.
  stay.Unplaced.clear();
  RecountCrewProposal(FProposal);
  ShowProposal();
}

void TCrewImportSectionForm::CorrectActionExecute() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  if (!line) return;
  TCrewLineEditForm form(this);
  form.InitialInstance(FProposal.Rows[size_t(line->Row)].Row, line->Stay);
  if (ExecModal(form) != QDialog::Accepted) return;
  // Keyed by the list's line, so a second correction of the same line replaces the first. Beds are
  // then sought again, as changed dates or a changed gender can alter what suits the worker.
  FCorrected.insert(form.Row().Line, form.Row());
  RefreshSection();
}

void TCrewImportSectionForm::DeleteActionExecute() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  if (!line) return;
  TCrewProposalRow& row = FProposal.Rows[size_t(line->Row)];
  // A row with a fault cannot be switched in or out; it has to be corrected first, which clears
  // the fault.
  if (!row.Row.Fault.isEmpty()) return;
  // The mark on the row serves the present proposal, and FExcluded carries it over to the next
  // one. Beds are not sought again, so the other workers keep theirs, including those chosen by
  // hand.
  row.Excluded = !row.Excluded;
  if (row.Excluded)
    FExcluded.insert(row.Row.Line);
  else
    FExcluded.remove(row.Row.Line);
  ShowProposal();
}

// Also returns false when there is nothing to book, before any question is asked.
bool TCrewImportSectionForm::Confirm() {
  int stays = 0;
  // Counts the stays with a bed whose worker is not left out. For three workers of two stays each,
  // where one stay has no bed and another worker is left out, that is 2 + 1 + 0 = 3.
  for (const TCrewProposalRow& row : FProposal.Rows)
    for (const TCrewProposedStay& stay : row.Stays)
      stays += !row.Excluded && !stay.BedID.isEmpty() ? 1 : 0;
  if (stays == 0) {
    ShowInfoDialog(QStringLiteral("No stay of this list has a bed to book."));
    return false;
  }
  if (!ShowConfirmDialog(
          QStringLiteral("Book %1 as %2?")
              .arg(Counted(stays, QStringLiteral("stay")), cbbStatus->currentText())))
    return false;
  int saved = 0;
  const int status = cbbStatus->currentData().toInt();
  WaitForManager(QStringLiteral("Booking the crew..."), [&] {
    saved = FrameManager->ConfirmCrewImport(FProposal, status, edtFile->text());
  });
  // Tells the number the manager saved, not the one counted for the question.
  ShowInfoDialog(QStringLiteral("%1 booked.").arg(Counted(saved, QStringLiteral("stay"))));
  // The camp has changed, so the proposal is made afresh and the new import appears among the past
  // ones.
  RefreshSection();
  return true;
}

void TCrewImportSectionForm::WithdrawClick() {
  const TCrewImport* past = SelectedRecord(*ImportsGrid, FImports);
  if (!past || past->NotArrived == 0) return;
  if (!ShowConfirmDialog(
          QStringLiteral("Cancel the %1 of %2 not yet checked in?")
              .arg(Counted(past->NotArrived, QStringLiteral("stay")), past->FileName)))
    return;
  const QString importID = past->ID;
  int cancelled = 0;
  TGuestList alone;
  // The order matters: only once the stays are cancelled can it be seen which of the import's
  // lodgers are left without any.
  WaitForManager(QStringLiteral("Withdrawing the crew..."), [&] {
    cancelled = FrameManager->WithdrawCrewImport(importID);
    FrameManager->RefreshLodgersMadeByImportAlone(alone, importID);
  });
  QString said = QStringLiteral("%1 cancelled.").arg(Counted(cancelled, QStringLiteral("stay")));
  if (alone.Count() > 0) {
    QStringList names;
    for (const auto& lodger : alone) names += lodger->Name;
    // The question opens with the number of stays cancelled, so that result is told even if the
    // lodgers are kept.
    if (ShowConfirmDialog(said + QStringLiteral("\n\nThe list made %1 who now hold no stay: %2. "
                                                "Delete them too?")
                                     .arg(Counted(alone.Count(), QStringLiteral("lodger")),
                                          names.join(QStringLiteral(", "))),
                          QStringLiteral("&Delete them"), QStringLiteral("&Keep them"))) {
      int deleted = 0;
      WaitForManager(QStringLiteral("Deleting the lodgers..."),
                     [&] { deleted = FrameManager->DeleteLodgersMadeByImport(importID); });
      said = QStringLiteral("%1 deleted.").arg(Counted(deleted, QStringLiteral("lodger")));
    } else {
      // The question has already told of the cancelled stays, so keeping the lodgers needs no
      // further message.
      said.clear();
    }
  }
  if (!said.isEmpty()) ShowInfoDialog(said);
  // Reached whatever was answered about the lodgers, since the stays are cancelled by now and
  // their beds may suit the open list.
  RefreshSection();
}

void TCrewImportSectionForm::SamePersonClick() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  if (!line) return;
  const int listLine = FProposal.Rows[size_t(line->Row)].Row.Line;
  // QSet::remove tells whether the line was there, so one call both takes the acceptance back and
  // shows whether to add it instead.
  if (!FLikelyAccepted.remove(listLine)) FLikelyAccepted.insert(listLine);
  RefreshSection();
}
