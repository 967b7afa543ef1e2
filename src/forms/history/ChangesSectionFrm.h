#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/ChangeHistoryDSClasses.h"

class QComboBox;
class QLineEdit;
class TDateEdit;
class TPeriodFields;

// Every change of a period, newest first, narrowed by user, desk, kind and text; Enter on an
// entry opens its record's history. An administrator deletes the entries before a day here.
class TChangesSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TChangesSectionForm(QWidget* AParent = nullptr);
  ~TChangesSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;

 protected:
  void AddActionExecute() override {}
  void EditActionExecute() override;
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Changes"); }

 private:
  TDateEdit* edtFrom;
  TDateEdit* edtTo;
  TPeriodFields* FPeriod = nullptr;
  QLineEdit* edtUser;
  QLineEdit* edtDesk;
  QComboBox* cbbKind;
  QLineEdit* edtText;
  TChangeEntryList FEntries;
  std::unique_ptr<TChangeEntryDataSource> FEntriesDS;
};
