#pragma once

#include <memory>

#include "common/DateUtils.h"
#include "forms/common/ListSectionFrm.h"
#include "records/ReportDSClasses.h"

class QComboBox;

// Who stayed in which room on which day of one month: a line per room and lodger with an "X" on
// each day the lodger held a bed there. Lines of one room share one merged room cell, so the grid
// keeps the order the report comes in and does not sort.
class TDailyAccommodationReportSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TDailyAccommodationReportSectionForm(QWidget* AParent = nullptr);
  ~TDailyAccommodationReportSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;

 protected:
  void AddActionExecute() override {}
  void EditActionExecute() override {}
  void DeleteActionExecute() override {}
  void UpdateActions() override {}
  QString ExportFileName() const override { return QStringLiteral("DailyAccommodationReport"); }

 private:
  void ShowDayColumns();
  void MergeRoomCells();

  QComboBox* cbbPeriod;
  QLineEdit* edtFilter;
  QAction* ExportExcelAction;
  std::unique_ptr<TReportList> FReportList;
  std::unique_ptr<TDailyAccommodationReportDataSource> FReportDS;
  TDateTime FFromDate = 0;
  TDateTime FToDate = 0;
};
