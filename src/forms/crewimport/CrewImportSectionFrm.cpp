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
#include <QTabWidget>
#include <QTableWidget>

#include "common/DateUtils.h"
#include "common/ManifestRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/reservations/RoomSelectFrm.h"

namespace {

const QString MappingSection = QStringLiteral("CrewImportColumns");
constexpr int LastField = int(TCrewField::LastDay);

QString LodgerText(TCrewLodger ALodger) {
  switch (ALodger) {
    case TCrewLodger::Matched:
      return QStringLiteral("matched");
    case TCrewLodger::Likely:
      return QStringLiteral("likely match");
    case TCrewLodger::New:
      break;
  }
  return QStringLiteral("new");
}

}  // namespace

TCrewImportSectionForm::TCrewImportSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("CrewImportSectionForm"), QStringLiteral("Crew import"),
                       QStringLiteral("CrewGrid"), AParent),
      FLinesDS(std::make_unique<TCrewLineDataSource>(&FLines)) {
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
  chkKeepCompanies = new QCheckBox(this);
  chkKeepCompanies->setObjectName(QStringLiteral("chkKeepCompanies"));
  chkKeepCompanies->setChecked(true);
  AddFilterField(QStringLiteral("lblKeepCompanies"), QString(), chkKeepCompanies);
  chkSameBed = new QCheckBox(this);
  chkSameBed->setObjectName(QStringLiteral("chkSameBed"));
  chkSameBed->setChecked(true);
  AddFilterField(QStringLiteral("lblSameBed"), QString(), chkSameBed);
  cbbStatus = new QComboBox(this);
  cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
  cbbStatus->addItem(QStringLiteral("Confirmed"), rsConfirmed);
  cbbStatus->addItem(QStringLiteral("New"), rsNew);
  AddFilterField(QStringLiteral("lblStatus"), QStringLiteral("Book &as"), cbbStatus);
  btnConfirm = new QPushButton(grpGroups);
  btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
  grpGroups->layout()->addWidget(btnConfirm);
  lblSummary = new QLabel(grpGroups);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->setWordWrap(false);
  grpGroups->layout()->addWidget(lblSummary);

  MappingGrid = new QTableWidget(0, 2, MainPages);
  MappingGrid->setObjectName(QStringLiteral("MappingGrid"));
  MappingGrid->horizontalHeader()->setStretchLastSection(true);
  MappingGrid->verticalHeader()->hide();
  MainPages->addTab(MappingGrid, QString());

  connect(btnOpen, &QPushButton::clicked, this, Guarded([this] { OpenClick(); }));
  connect(cbbSheet, &QComboBox::activated, this, Guarded([this] { ReadSheet(); }));
  connect(btnConfirm, &QPushButton::clicked, this, Guarded([this] { Confirm(); }));
}

TCrewImportSectionForm::~TCrewImportSectionForm() {
  FormDestroy();
}

void TCrewImportSectionForm::InitialInstance() {
  SetUpGrid(FLinesDS.get(), ColumnNames(*FLinesDS), QStringLiteral(",0 line(s)"), 1);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TCrewImportSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  SearchAction->setText(GetComponentCaption(*this, *btnSearch, QStringLiteral("Find &beds (F5)")));
  EditAction->setText(GetComponentCaption(*this, *EditAction, QStringLiteral("O&ther bed...")));
  DeleteAction->setText(
      GetComponentCaption(*this, *DeleteAction, QStringLiteral("Leave o&ut / take in")));
  btnOpen->setText(GetComponentCaption(*this, *btnOpen, QStringLiteral("&Open a crew list...")));
  chkKeepCompanies->setText(
      GetComponentCaption(*this, *chkKeepCompanies, QStringLiteral("Co&mpanies together")));
  chkSameBed->setText(GetComponentCaption(*this, *chkSameBed, QStringLiteral("&Last bed again")));
  btnConfirm->setText(GetComponentCaption(*this, *btnConfirm, QStringLiteral("&Confirm...")));
  MainPages->setTabText(
      0, GetComponentCaption(*this, QStringLiteral("DataPage"), QStringLiteral("&Stays proposed")));
  MainPages->setTabText(
      1, GetComponentCaption(*this, QStringLiteral("MappingPage"), QStringLiteral("Colum&ns")));
  MappingGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Heading in the list"), QStringLiteral("Taken as")});
}

void TCrewImportSectionForm::UpdateActions() {
  const bool lines = FLines.Count() > 0 && MainGrid->currentIndex().isValid();
  EditAction->setEnabled(lines);
  DeleteAction->setEnabled(lines);
  btnConfirm->setEnabled(!FProposal.Rows.empty());
  SearchAction->setEnabled(!FFileName.isEmpty());
}

void TCrewImportSectionForm::OpenClick() {
  const QString file =
      ChooseOpenFileName(this, QStringLiteral("Crew lists (*.csv *.txt *.xlsx);;All files (*)"),
                         QStringLiteral("csv"));
  if (!file.isEmpty()) OpenFile(file);
}

void TCrewImportSectionForm::OpenFile(const QString& AFileName) {
  QStringList sheets;
  WaitForWork(QStringLiteral("Reading the crew list..."),
              [&](const TCancelFlag&) { sheets = ManifestSheetNames(AFileName); });
  FFileName = AFileName;
  FExcluded.clear();
  edtFile->setText(QFileInfo(AFileName).fileName());
  edtFile->setToolTip(AFileName);
  cbbSheet->clear();
  cbbSheet->addItems(sheets);
  cbbSheet->setEnabled(sheets.size() > 1);
  ReadSheet();
}

void TCrewImportSectionForm::ReadSheet() {
  TManifestSheet sheet;
  const int index = std::max(cbbSheet->currentIndex(), 0);
  WaitForWork(QStringLiteral("Reading the crew list..."), [&](const TCancelFlag& ACancel) {
    sheet = ReadManifest(FFileName, index, &ACancel);
  });
  FSheet = sheet;
  // A layout met before is read as the user mapped it then.
  const QStringList remembered =
      FrameManager->GetConfigStr(MappingSection, ManifestLayoutKey(FSheet.Headings), {})
          .split(u',', Qt::SkipEmptyParts);
  FMapping = MatchManifestColumns(FSheet.Headings);
  if (remembered.size() == FMapping.size())
    for (int i = 0; i < FMapping.size(); ++i)
      FMapping[i] = TCrewField(std::clamp(remembered[i].toInt(), 0, LastField));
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
    for (int f = 0; f <= LastField; ++f) field->addItem(CrewFieldCaption(TCrewField(f)), f);
    field->setCurrentIndex(int(FMapping[i]));
    connect(field, &QComboBox::activated, this, Guarded([this] { MappingChanged(); }));
    MappingGrid->setCellWidget(i, 1, field);
  }
  MappingGrid->resizeColumnToContents(0);
}

void TCrewImportSectionForm::MappingChanged() {
  QStringList stored;
  for (int i = 0; i < FMapping.size(); ++i) {
    const auto* field = qobject_cast<QComboBox*>(MappingGrid->cellWidget(i, 1));
    FMapping[i] = TCrewField(field->currentData().toInt());
    stored += QString::number(field->currentData().toInt());
  }
  FrameManager->SetConfigStr(MappingSection, ManifestLayoutKey(FSheet.Headings), stored.join(u','));
  FrameManager->UpdateSysConfigBySection(MappingSection);
  RefreshSection();
}

TAllocationChoices TCrewImportSectionForm::Choices() const {
  TAllocationChoices choices;
  choices.KeepCompaniesTogether = chkKeepCompanies->isChecked();
  choices.SameBedEverySwing = chkSameBed->isChecked();
  return choices;
}

void TCrewImportSectionForm::RefreshSection() {
  if (FFileName.isEmpty()) return UpdateActions();
  QList<TCrewRow> rows = CrewRowsOf(FSheet, FMapping, DisplayDateFormat());
  const TAllocationChoices choices = Choices();
  TCrewProposal proposal;
  WaitForManager(QStringLiteral("Finding beds for the crew..."),
                 [&] { proposal = FrameManager->ProposeCrewImport(rows, choices); });
  for (TCrewProposalRow& row : proposal.Rows)
    if (FExcluded.contains(row.Row.Line)) row.Excluded = true;
  FProposal = std::move(proposal);
  ShowProposal();
}

void TCrewImportSectionForm::ShowProposal() {
  const int current = MainGrid->currentIndex().row();
  TCrewLineList lines;
  int stays = 0;
  int placed = 0;
  for (size_t r = 0; r < FProposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = FProposal.Rows[r];
    const auto add = [&](int AStay, const QString& ANote) {
      auto line = std::make_unique<TCrewLine>();
      line->Line = row.Row.Line;
      line->Name = row.Row.Name;
      line->Lodger = LodgerText(row.Lodger);
      line->Company = row.Row.Company;
      line->Row = int(r);
      line->Stay = AStay;
      line->Partner = row.Partner;
      line->Note = ANote;
      if (AStay >= 0) {
        const TCrewProposedStay& stay = row.Stays[size_t(AStay)];
        line->Arrival = DateTimeToDate(stay.Arrival);
        line->Departure = DateTimeToDate(stay.Departure);
        line->Bed = stay.Bed;
      }
      lines.Add(std::move(line));
    };
    if (row.Stays.empty()) add(-1, row.Row.Fault);
    for (size_t s = 0; s < row.Stays.size(); ++s) {
      const TCrewProposedStay& stay = row.Stays[s];
      QString note = row.Excluded
                         ? (row.Row.Fault.isEmpty() ? QStringLiteral("left out") : row.Row.Fault)
                     : stay.AlreadyBooked   ? QStringLiteral("already booked")
                     : stay.BedID.isEmpty() ? row.Unplaced
                     : row.Lodger == TCrewLodger::Likely
                         ? QStringLiteral("the same name and company as a lodger: his stay")
                         : QString();
      add(int(s), note);
      if (!row.Excluded && !stay.AlreadyBooked) {
        ++stays;
        placed += stay.BedID.isEmpty() ? 0 : 1;
      }
    }
  }
  FLines.SwapItems(lines);
  MainGrid->FitColumnsOnFirstRows();
  if (current >= 0 && current < FLines.Count())
    MainGrid->FocusSourceRow(current);
  else
    MainGrid->FocusFirstRow();
  const TAllocation& a = FProposal.Allocation;
  lblSummary->setText(QStringLiteral("Placed: %1 of %2 stays\nBeds used: %3\nFewest possible: %4\n"
                                     "Rooms opened: %5\nIn their last bed: %6 of %7")
                          .arg(placed)
                          .arg(stays)
                          .arg(a.BedsUsed)
                          .arg(a.LowerBound)
                          .arg(a.RoomsOpened)
                          .arg(a.ReturningInLastBed)
                          .arg(a.Returning));
  UpdateActions();
}

void TCrewImportSectionForm::EditActionExecute() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  if (!line || line->Stay < 0) return;
  TCrewProposalRow& row = FProposal.Rows[size_t(line->Row)];
  TCrewProposedStay& stay = row.Stays[size_t(line->Stay)];
  if (row.Excluded || stay.AlreadyBooked) return;
  TRoomSelectForm form(this);
  form.InitialInstance(stay.Arrival, stay.Departure, {}, stay.BedID);
  if (ExecModal(form) != QDialog::Accepted || !form.SelectedBed()) return;
  stay.BedID = form.SelectedBed()->ID;
  stay.Bed = form.SelectedBed()->Name;
  ShowProposal();
}

void TCrewImportSectionForm::DeleteActionExecute() {
  const TCrewLine* line = SelectedRecord(*MainGrid, FLines);
  if (!line) return;
  TCrewProposalRow& row = FProposal.Rows[size_t(line->Row)];
  if (!row.Row.Fault.isEmpty()) return;
  row.Excluded = !row.Excluded;
  if (row.Excluded)
    FExcluded.insert(row.Row.Line);
  else
    FExcluded.remove(row.Row.Line);
  ShowProposal();
}

bool TCrewImportSectionForm::Confirm() {
  int stays = 0;
  for (const TCrewProposalRow& row : FProposal.Rows)
    for (const TCrewProposedStay& stay : row.Stays)
      stays += !row.Excluded && !stay.BedID.isEmpty() ? 1 : 0;
  if (stays == 0) {
    ShowInfoDialog(QStringLiteral("No stay of this list has a bed to book."));
    return false;
  }
  if (!ShowConfirmDialog(QStringLiteral("Book %1 stay%2 as %3?")
                             .arg(stays)
                             .arg(stays == 1 ? QString() : QStringLiteral("s"))
                             .arg(cbbStatus->currentText())))
    return false;
  int saved = 0;
  const int status = cbbStatus->currentData().toInt();
  WaitForManager(QStringLiteral("Booking the crew..."),
                 [&] { saved = FrameManager->ConfirmCrewImport(FProposal, status); });
  ShowInfoDialog(QStringLiteral("%1 stay%2 booked.")
                     .arg(saved)
                     .arg(saved == 1 ? QString() : QStringLiteral("s")));
  RefreshSection();
  return true;
}
