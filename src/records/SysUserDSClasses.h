#pragma once

#include "DataSet.h"
#include "ObjectList.h"
#include "RecordModel.h"

// One row of table SysUser; Password holds the digest, never the clear password.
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
