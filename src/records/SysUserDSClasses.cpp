/*
 * Loads users from query rows and lists them in a grid of name, code, phone and availability. The
 * role and the deletion mark are loaded too, but no column shows them.
 */
#include "records/SysUserDSClasses.h"

void TSysUser::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  Name = AQuery.FieldByName(QStringLiteral("Name")).AsString();
  Code = AQuery.FieldByName(QStringLiteral("Code")).AsString();
  Phone = AQuery.FieldByName(QStringLiteral("Phone")).AsString();
  // The grid's check box is checked for exactly 1; any other number shows as unchecked.
  Status = AQuery.FieldByName(QStringLiteral("Status")).AsInteger();
  RoleID = AQuery.FieldByName(QStringLiteral("RoleID")).AsInteger();
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// The final true on colStatus makes it a check box column: the view gets a check state and no
// display text, while RawValueRole still gives the number.
TSysUserDataSource::TSysUserDataSource(TSysUserList* ARecords, QObject* AParent)
    : TRecordModel<TSysUser>(ARecords,
                             {
                                 {QStringLiteral("colName"), QStringLiteral("Name"),
                                  [](const TSysUser& r) { return QVariant(r.Name); }},
                                 {QStringLiteral("colCode"), QStringLiteral("Code"),
                                  [](const TSysUser& r) { return QVariant(r.Code); }},
                                 {QStringLiteral("colPhone"), QStringLiteral("Phone"),
                                  [](const TSysUser& r) { return QVariant(r.Phone); }},
                                 {QStringLiteral("colStatus"), QStringLiteral("Available"),
                                  [](const TSysUser& r) { return QVariant(r.Status); }, true},
                             },
                             AParent) {}
