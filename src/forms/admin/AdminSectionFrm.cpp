/*
 * Shows the user accounts in a grid and lets an administrator add, change and delete them.
 * InitialInstance builds the list and the data source the grid reads; RefreshSection then fills
 * the list through the frame manager, using the filter text. Commands work on the selected record,
 * and UpdateActions enables them from the user's rights and the selection.
 */
#include "forms/admin/AdminSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "forms/admin/SysUserEditFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

TAdminSectionForm::TAdminSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("AdminSectionForm"), QStringLiteral("Users"),
                       QStringLiteral("StaffTable"), AParent) {
  edtFilter = AddFilterBox(QStringLiteral("lblFilter"), QStringLiteral("&Filter"),
                           QStringLiteral("edtFilter"));
  // The users page has no page control: the grid stands alone.
  MainPages->tabBar()->hide();
  lblRoleNote = new QLabel(grpGroups);
  lblRoleNote->setObjectName(QStringLiteral("lblRoleNote"));
  lblRoleNote->setWordWrap(true);
  lblRoleNote->hide();
  grpGroups->layout()->addWidget(lblRoleNote);
}

TAdminSectionForm::~TAdminSectionForm() {
  // Runs while the list and the data source still exist; as members they are destroyed after this
  // body.
  FormDestroy();
}

void TAdminSectionForm::InitialInstance() {
  // The order matters: the data source takes a pointer to the list, and the grid is set up from
  // the data source.
  FSysUserList = std::make_unique<TSysUserList>();
  FSysUserDS = std::make_unique<TSysUserDataSource>(FSysUserList.get());
  SetUpGrid(FSysUserDS.get(), ColumnNames(*FSysUserDS), QStringLiteral(",0 User(s)"), 0);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TAdminSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  DeleteAction->setText(GetComponentCaption(*this, *DeleteAction, QStringLiteral("Delete")));
  lblRoleNote->setText(GetComponentCaption(
      *this, *lblRoleNote,
      QStringLiteral("You are logged in as a front-desk user: users are added, changed and "
                     "deleted by an administrator, logged in at any desk.")));
}

void TAdminSectionForm::RefreshSection() {
  // Asked again at each refresh and kept for UpdateActions, which also runs between refreshes.
  FMayAdminister = FrameManager->MayAdministerUsers();
  lblRoleNote->setVisible(!FMayAdminister);
  FrameManager->RefreshSysUserList(*FSysUserList, edtFilter->text());
  // Comes before UpdateActions, because the selected row decides whether Edit and Delete are
  // enabled.
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TAdminSectionForm::UpdateActions() {
  // Both must hold: the user's own role and the frame manager's last answer. An administrator
  // refused by the frame manager sees the note and has all three actions disabled.
  const bool admin = IsAdministrator() && FMayAdminister;
  const bool selected = SelectedRecord(*MainGrid, *FSysUserList) != nullptr;
  AddAction->setEnabled(admin);
  EditAction->setEnabled(admin && selected);
  DeleteAction->setEnabled(admin && selected);
}

void TAdminSectionForm::AddActionExecute() {
  if (AddThroughDialog<TSysUserEditForm>(*this, *MainGrid, *FSysUserList)) UpdateActions();
}

void TAdminSectionForm::EditActionExecute() {
  EditThroughDialog<TSysUserEditForm>(*this, *MainGrid, *FSysUserList, *FSysUserDS);
}

void TAdminSectionForm::DeleteActionExecute() {
  const TSysUser* selected = SelectedRecord(*MainGrid, *FSysUserList);
  if (!selected) return;
  // Stops before the confirmation, so the user isn't asked about an account that stays anyway.
  if (selected->ID == QLatin1String(SystemUserID)) {
    ShowInfoDialog(Caption(objectName(), QStringLiteral("SystemUser"),
                           QStringLiteral("The system user can not be deleted!")));
    return;
  }
  // The record is removed through the frame manager by its ID; the actions are updated only when
  // the call reports success, since the selection may have changed.
  if (DeleteSelectedAfterConfirm(
          *MainGrid, *FSysUserList,
          Caption(objectName(), QStringLiteral("UserDelete"),
                  QStringLiteral("Are you sure you want to delete this user?")),
          [](const TSysUser& AUser) { FrameManager->DeleteSysUserByID(AUser.ID); }))
    UpdateActions();
}
