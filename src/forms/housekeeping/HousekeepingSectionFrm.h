#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/HousekeepingDSClasses.h"

class QPrinter;
class TDateEdit;

// The day's housekeeping: the arrivals whose bed is not ready, then block by block the beds to
// turn after a departure and the weekly cleans, with each bed's state. Space marks the selected
// beds Clean, I marks them Inspected, each as one save; the list prints a sheet per block.
class THousekeepingSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit THousekeepingSectionForm(QWidget* AParent = nullptr);
  ~THousekeepingSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;
  void PrintOn(QPrinter& APrinter);

 protected:
  void AddActionExecute() override {}
  void EditActionExecute() override {}
  void DeleteActionExecute() override {}
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Housekeeping"); }

 private:
  void MarkSelected(int AState);
  void PrintClick();

  TDateEdit* edtDate;
  QAction* CleanAction;
  QAction* InspectedAction;
  QPushButton* btnClean;
  QPushButton* btnInspected;
  QPushButton* btnPrint;
  THousekeepingList FTasks;
  std::unique_ptr<THousekeepingDataSource> FTasksDS;
};
