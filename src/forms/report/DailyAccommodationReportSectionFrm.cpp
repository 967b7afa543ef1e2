#include "forms/report/DailyAccommodationReportSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "common/IniFiles.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/ExportFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MonthBox.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int FirstDayColumn = 3;
constexpr int DayColumns = 31;

// Centres a column's text; the day marks are bold as well, so that a month of them reads at a
// glance.
class TCentredDelegate : public QStyledItemDelegate {
 public:
  TCentredDelegate(bool ABold, QObject* AParent) : QStyledItemDelegate(AParent), FBold(ABold) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    AOption->displayAlignment = Qt::AlignCenter;
    if (FBold) AOption->font.setBold(true);
  }

 private:
  bool FBold;
};

}  // namespace

TDailyAccommodationReportSectionForm::TDailyAccommodationReportSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("DailyAccommodationReportSectionForm"),
                       QStringLiteral("Daily Accommodation Report"), QStringLiteral("MainGrid"),
                       AParent) {
  HideRecordCommands();
  cbbPeriod = new QComboBox(this);
  cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
  AddFilterField(QStringLiteral("lblPeriod"), QStringLiteral("&Month"), cbbPeriod);
  edtFilter = AddFilterBox(QStringLiteral("lblFilter"), QStringLiteral("&Filter"),
                           QStringLiteral("edtFilter"));
  QWidget::setTabOrder(cbbPeriod, edtFilter);
  // A month chosen shows at once: a report under another month's name misleads.
  ShowMonthOnPause(*cbbPeriod, Guarded([this] { RefreshSection(); }));

  // The merged room cells hold only in the order the report comes in.
  MainGrid->SetSortable(false);
  // The day columns keep their narrow width up to the last one.
  MainGrid->horizontalHeader()->setStretchLastSection(false);
  MainGrid->setItemDelegateForColumn(0, new TCentredDelegate(false, MainGrid));
  auto* dayDelegate = new TCentredDelegate(true, MainGrid);
  for (int day = 0; day < DayColumns; ++day)
    MainGrid->setItemDelegateForColumn(FirstDayColumn + day, dayDelegate);

  ExportExcelAction = NewAction(*this, QStringLiteral("ExportExcelAction"));
  MainGrid->addAction(ExportExcelAction);
  MainGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(ExportExcelAction, &QAction::triggered, this,
          Guarded([this] { ShowExportDialog(*MainGrid, ExportFileName()); }));
}

TDailyAccommodationReportSectionForm::~TDailyAccommodationReportSectionForm() {
  if (FReportDS) SaveGridColumnWidths(objectName(), *MainGrid, ColumnNames(*FReportDS));
  FormDestroy();
}

void TDailyAccommodationReportSectionForm::InitialInstance() {
  FillMonthBox(*cbbPeriod);

  FReportList = std::make_unique<TReportList>();
  FReportDS = std::make_unique<TDailyAccommodationReportDataSource>(FReportList.get());
  SetUpGrid(FReportDS.get(), ColumnNames(*FReportDS), QStringLiteral(",0 Line(s)"), 1);
  SetCaptions();

  // The designed widths, unless the user left others.
  MainGrid->setColumnWidth(0, std::max(72, MainGrid->horizontalHeader()->sectionSizeHint(0)));
  MainGrid->setColumnWidth(1, 120);
  MainGrid->setColumnWidth(2, 80);
  for (int day = 0; day < DayColumns; ++day) MainGrid->setColumnWidth(FirstDayColumn + day, 32);
  const QStringList names = ColumnNames(*FReportDS);
  const QList<int> widths = ReadColumnWidths(objectName(), names, -1);
  for (int column = 0; column < widths.size(); ++column)
    if (widths[column] > 0) MainGrid->setColumnWidth(column, widths[column]);
  ShowDayColumns();
}

void TDailyAccommodationReportSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  // The page's title is longer than the others: the left panel widens to show it whole.
  QWidget* leftPanel = grpGroups->parentWidget();
  leftPanel->setMinimumWidth(
      std::max(leftPanel->minimumWidth(), grpGroups->minimumSizeHint().width()));
  ExportExcelAction->setText(
      GetComponentCaption(*this, *ExportExcelAction, QStringLiteral("&Export...")));
  if (!FReportDS) return;
  // The day numbers are the page's own, not translated.
  for (int day = 1; day <= DayColumns; ++day)
    FReportDS->SetColumnCaption(FirstDayColumn + day - 1, QString::number(day));
}

void TDailyAccommodationReportSectionForm::ShowDayColumns() {
  const QDate first = FirstDayOfMonthBox(*cbbPeriod);
  FFromDate = DateToDateTime(first);
  // The last millisecond of the month's last day.
  FToDate = DateToDateTime(first.addDays(first.daysInMonth() - 1)) + 86399999.0 / 86400000.0;
  const int days = DateTimeDays(FToDate) - DateTimeDays(FFromDate) + 1;
  for (int day = 29; day <= DayColumns; ++day)
    MainGrid->setColumnHidden(FirstDayColumn + day - 1, day > days);
}

void TDailyAccommodationReportSectionForm::RefreshSection() {
  ShowDayColumns();
  MainGrid->clearSpans();
  RefreshWaiting(*FReportList, QStringLiteral("Loading the report..."),
                 [this, filter = edtFilter->text().trimmed()](TReportList& AList) {
                   FrameManager->RefreshDailyAccommodationReport(AList, FFromDate, FToDate, filter);
                 });
  MergeRoomCells();
  // The room, name and company columns widen to the month's longest texts; never narrower.
  for (int column = 0; column < FirstDayColumn; ++column) MainGrid->WidenColumnToContents(column);
  MainGrid->FocusFirstRow();
}

void TDailyAccommodationReportSectionForm::MergeRoomCells() {
  const int count = FReportList->Count();
  for (int first = 0; first < count;) {
    const QString room = FReportList->Items(first)->Fields.value(0);
    int next = first + 1;
    while (next < count && FReportList->Items(next)->Fields.value(0) == room) ++next;
    if (next - first > 1) MainGrid->setSpan(first, 0, next - first, 1);
    first = next;
  }
}
