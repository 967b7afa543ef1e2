/*
 * Declares the user accounts page, which owns both its list and the data source that presents the
 * list to the grid.
 */
#pragma once

#include <memory>

class QLabel;

#include "forms/common/ListSectionFrm.h"
#include "records/SysUserDSClasses.h"

// The user accounts; everyone sees them, administrators add, change and delete them.
class TAdminSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TAdminSectionForm(QWidget* AParent = nullptr);
  ~TAdminSectionForm() override;
  // Must run before RefreshSection, which dereferences the list created here.
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;

 protected:
  void AddActionExecute() override;
  void EditActionExecute() override;
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Staffs"); }

 private:
  QLineEdit* edtFilter;
  QLabel* lblRoleNote;
  // True until the first RefreshSection, so until then IsAdministrator alone decides.
  bool FMayAdminister = true;
  // Declared before the data source that points to it, so it is destroyed after it.
  std::unique_ptr<TSysUserList> FSysUserList;
  std::unique_ptr<TSysUserDataSource> FSysUserDS;
};
