#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/OccupancyDSClasses.h"

class QComboBox;
class QPrinter;
class TOccupancyChartView;

// How full the camp is, night by night through a month: a chart and a table of the nights, each
// company's bed-nights (what it is billed on), and tonight's checked-in lodgers by block, which
// print one block a page for a muster or the kitchen.
class TOccupancySectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  // How long the month box rests on a month before the page counts it.

  explicit TOccupancySectionForm(QWidget* AParent = nullptr);
  ~TOccupancySectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;
  // Prints tonight's headcount and those due out today, one page per block.
  void PrintHeadcountOn(QPrinter& APrinter);

 protected:
  void AddActionExecute() override {}
  void EditActionExecute() override {}
  void DeleteActionExecute() override {}
  void UpdateActions() override {}
  QString ExportFileName() const override;
  TGridView& ExportedGrid() override;

 private:
  TGridView* AddGridPage(const QString& AName, QAbstractItemModel* AModel);
  void SaveChartClick();
  void PrintHeadcountClick();

  QComboBox* cbbPeriod;
  QPushButton* btnSaveChart;
  QPushButton* btnPrintHeadcount;
  TOccupancyChartView* FChart;
  TGridView* CompanyGrid;
  TGridView* HeadcountGrid;
  TGridView* DueOutGrid;
  TOccupancyDayList FDays;  // the days, then their totals
  TCompanyNightsList FCompanies;
  THeadcountList FHeadcount;
  THeadcountList FDueOut;
  std::unique_ptr<TOccupancyDayDataSource> FDaysDS;
  std::unique_ptr<TCompanyNightsDataSource> FCompaniesDS;
  std::unique_ptr<THeadcountDataSource> FHeadcountDS;
  std::unique_ptr<THeadcountDataSource> FDueOutDS;
};
