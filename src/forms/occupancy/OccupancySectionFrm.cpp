/*
 * Shows a month's bed use as a chart and four grids, and exports or prints parts of it. The
 * constructor ties each grid's data source to a member list, and a refresh counts into temporary
 * lists, appends totals and swaps the results into those members. Chart, grids and printout
 * therefore share the rows of the last refresh. The month box must be filled before a refresh,
 * which takes its period from it.
 */
#include "forms/occupancy/OccupancySectionFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

#include "common/AppError.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/MonthBox.h"
#include "forms/occupancy/HeadcountPrint.h"
#include "forms/occupancy/OccupancyChart.h"
#include "operations/FrameManagerClasses.h"

// The data sources are given the addresses of the member lists, so those lists must stay in place;
// a refresh changes their content only.
TOccupancySectionForm::TOccupancySectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("OccupancySectionForm"), QStringLiteral("Occupancy"),
                       QStringLiteral("DayGrid"), AParent),
      FDaysDS(std::make_unique<TOccupancyDayDataSource>(&FDays)),
      FCompaniesDS(std::make_unique<TCompanyNightsDataSource>(&FCompanies)),
      FHeadcountDS(std::make_unique<THeadcountDataSource>(&FHeadcount)),
      FDueOutDS(std::make_unique<THeadcountDataSource>(&FDueOut)) {
  HideRecordCommands();
  cbbPeriod = new QComboBox(this);
  cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
  AddFilterField(QStringLiteral("lblPeriod"), QStringLiteral("&Month"), cbbPeriod);
  // A new month shows by itself, there being nothing else to fill in.
  ShowMonthOnPause(*cbbPeriod, Guarded([this] { RefreshSection(); }));
  btnSaveChart = new QPushButton(grpGroups);
  btnSaveChart->setObjectName(QStringLiteral("btnSaveChart"));
  btnPrintHeadcount = new QPushButton(grpGroups);
  btnPrintHeadcount->setObjectName(QStringLiteral("btnPrintHeadcount"));
  grpGroups->layout()->addWidget(btnSaveChart);
  grpGroups->layout()->addWidget(btnPrintHeadcount);
  connect(btnSaveChart, &QPushButton::clicked, this, Guarded([this] { SaveChartClick(); }));
  connect(btnPrintHeadcount, &QPushButton::clicked, this,
          Guarded([this] { PrintHeadcountClick(); }));

  FChart = new TOccupancyChartView(this);
  DataSplitter->insertWidget(0, FChart);
  DataSplitter->setStretchFactor(0, 1);
  DataSplitter->setStretchFactor(1, 1);
  // The order of these calls fixes the page indexes 1 to 3 that SetCaptions, ExportFileName and
  // ExportedGrid rely on; page 0 holds MainGrid.
  CompanyGrid = AddGridPage(QStringLiteral("CompanyGrid"), FCompaniesDS.get());
  HeadcountGrid = AddGridPage(QStringLiteral("HeadcountGrid"), FHeadcountDS.get());
  DueOutGrid = AddGridPage(QStringLiteral("DueOutGrid"), FDueOutDS.get());
  // Each table ends with its totals row.
  MainGrid->SetSortable(false);
  // Sorting would move the totals row away from the end. The headcount and due-out lists get no
  // such row, so their grids are not restricted here.
  CompanyGrid->SetSortable(false);
}

// The grids are child widgets and are deleted with the base class, after the data source members
// are gone. Detaching the models first keeps a grid from reaching one that no longer exists.
TOccupancySectionForm::~TOccupancySectionForm() {
  CompanyGrid->SetSourceModel(nullptr);
  HeadcountGrid->SetSourceModel(nullptr);
  DueOutGrid->SetSourceModel(nullptr);
  FormDestroy();
}

TGridView* TOccupancySectionForm::AddGridPage(const QString& AName, QAbstractItemModel* AModel) {
  auto* grid = new TGridView(AName, MainPages);
  grid->SetSourceModel(AModel);
  // The tab text stays empty until SetCaptions sets it by index.
  MainPages->addTab(grid, QString());
  return grid;
}

void TOccupancySectionForm::InitialInstance() {
  // Comes first because RefreshSection reads the month to count from this box.
  FillMonthBox(*cbbPeriod);
  SetUpGrid(FDaysDS.get(), ColumnNames(*FDaysDS), {}, 0);
  SetCaptions();
  LoadColumnWidths();
}

void TOccupancySectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  MainPages->setTabText(
      0, GetComponentCaption(*this, QStringLiteral("DataPage"), QStringLiteral("Nights")));
  MainPages->setTabText(1, GetComponentCaption(*this, QStringLiteral("CompanyPage"),
                                               QStringLiteral("Bed-nights by company")));
  MainPages->setTabText(2, GetComponentCaption(*this, QStringLiteral("HeadcountPage"),
                                               QStringLiteral("Tonight by block")));
  MainPages->setTabText(
      3, GetComponentCaption(*this, QStringLiteral("DueOutPage"), QStringLiteral("Due out today")));
  btnSaveChart->setText(
      GetComponentCaption(*this, *btnSaveChart, QStringLiteral("Save &chart as PNG...")));
  btnPrintHeadcount->setText(GetComponentCaption(*this, *btnPrintHeadcount,
                                                 QStringLiteral("&Print tonight and due out...")));
}

QString TOccupancySectionForm::ExportFileName() const {
  static const QString names[] = {QStringLiteral("Occupancy"), QStringLiteral("BedNights"),
                                  QStringLiteral("Headcount"), QStringLiteral("DueOut")};
  // The names follow the page order. The clamp turns the -1 that a tab widget reports without a
  // current page into 0, giving the first name.
  return names[std::clamp(MainPages->currentIndex(), 0, 3)];
}

TGridView& TOccupancySectionForm::ExportedGrid() {
  if (MainPages->currentIndex() == 1) return *CompanyGrid;
  if (MainPages->currentIndex() == 2) return *HeadcountGrid;
  if (MainPages->currentIndex() == 3) return *DueOutGrid;
  // Page 0, and also the case of no current page, in step with the clamp in ExportFileName.
  return *MainGrid;
}

void TOccupancySectionForm::RefreshSection() {
  const QDate first = FirstDayOfMonthBox(*cbbPeriod);
  const int firstDay = DateTimeDays(DateToDateTime(first));
  // The last day is inclusive: a 30-day month that starts on day 1000 ends on day 1029.
  const int lastDay = firstDay + first.daysInMonth() - 1;
  // Filled off the window's thread in lists of their own, which the grids then take over.
  TOccupancyDayList days;
  TCompanyNightsList companies;
  THeadcountList headcount;
  THeadcountList dueOut;
  // The work writes to the local lists by reference. If an exception leaves this call, no swap has
  // happened and the grids keep their earlier rows.
  WaitForManager(QStringLiteral("Counting the month..."), [&] {
    FrameManager->RefreshOccupancy(days, &companies, firstDay, lastDay);
    // Takes no period, so these two lists do not depend on the month chosen.
    FrameManager->RefreshHeadcount(headcount, dueOut);
  });
  // The tables end with the month's totals.
  auto total = std::make_unique<TOccupancyDay>();
  // The total's Day is left unset, which is how the chart recognises the row and skips it. The
  // sums are bed-nights: 30 nights with 40 beds each make 1200.
  for (const auto& day : days) {
    total->Beds += day->Beds;
    total->Reserved += day->Reserved;
    total->CheckedIn += day->CheckedIn;
    total->CheckedOut += day->CheckedOut;
    total->OutOfService += day->OutOfService;
  }
  days.Add(std::move(total));
  int nights = 0;
  // Summed before the total row is added, so that row does not count itself.
  for (const auto& company : companies) nights += company->Nights;
  companies.Add(std::make_unique<TCompanyNights>(TCompanyNights{QStringLiteral("Total"), nights}));
  FDays.SwapItems(days);
  FCompanies.SwapItems(companies);
  FHeadcount.SwapItems(headcount);
  FDueOut.SwapItems(dueOut);
  // Has to follow the swap, since the chart reads the member list; it copies the values it needs
  // and keeps no pointer to the rows.
  FChart->Show(FDays);
  for (TGridView* grid : {MainGrid, CompanyGrid, HeadcountGrid, DueOutGrid})
    grid->FitColumnsOnFirstRows();
  MainGrid->FocusFirstRow();
}

void TOccupancySectionForm::SaveChartClick() {
  const QString file = ChooseSaveFileName(
      this, QStringLiteral("PNG Images(*.png)"),
      QStringLiteral("Occupancy-%1.png").arg(cbbPeriod->currentText()), QStringLiteral("png"));
  // An empty name means that no file was chosen, so nothing is written and no error is raised.
  if (file.isEmpty()) return;
  // The picture is taken from the widget itself, so it has the chart's present size on screen.
  if (!FChart->grab().save(file, "PNG"))
    throw EAppError(
        QStringLiteral("The chart could not be saved as %1. Please choose another folder.")
            .arg(file));
}

// Uses the rows of the last refresh and opens no dialog, so it works with any printer that is
// already set up.
void TOccupancySectionForm::PrintHeadcountOn(QPrinter& APrinter) {
  PrintHeadcount(FHeadcount, FDueOut, QDate::currentDate(), APrinter);
}

void TOccupancySectionForm::PrintHeadcountClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // The caption's mnemonic mark would show up as a plain character in a window title, so it is
  // taken out.
  dialog.setWindowTitle(btnPrintHeadcount->text().remove(u'&'));
  // The dialog writes the user's choices into the printer object that is then printed on; any
  // other result leaves without printing.
  if (ExecModal(dialog) != QDialog::Accepted) return;
  PrintHeadcountOn(printer);
}
