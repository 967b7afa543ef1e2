#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// The account every database starts with; it can never be deleted.
inline constexpr const char* SystemUserID = "{0CB966CE-97FC-4E06-8E42-BC7946880687}";

// One row of table SysUser. Password holds a stored form to write (PasswordHash, or a legacy
// digest), never the clear password; reading a user leaves it empty, as a server keeps it.
class TSysUser {
 public:
  QString ID;
  QString Name;
  QString Code;
  QString Password;
  QString Phone;
  int Status = 0;
  int RoleID = 0;
  int IsDelete = 0;

  void Clone(const TSysUser& ASysUser) { *this = ASysUser; }
  void LoadData(const TDataSet& AQuery);
};

using TSysUserList = TObjectList<TSysUser>;

// The user grid: Name, Code, Phone, Status (check box).
class TSysUserDataSource : public TRecordModel<TSysUser> {
 public:
  explicit TSysUserDataSource(TSysUserList* ARecords, QObject* AParent = nullptr);
};
