#pragma once

#include <QString>
#include <functional>

class TPgEngine;

// The roles of a camp on a server: the owner holds the schema and no desk logs in with it; the
// administrator desk may also change users; the front desk works on the camp's rows only.
struct TServerRoles {
  explicit TServerRoles(const QString& APrefix = QStringLiteral("halvern"));
  QString Owner;
  QString AdminDesk;
  QString FrontDesk;
};

// Run by a superuser on the camp's database. Makes the roles when missing, then in one transaction
// and as the owner: runs AMakeCamp when the database holds no camp (or upgrades the one it holds),
// makes the password functions and grants the desks their rights. Raises EDatabaseError.
void SetUpServerCamp(TPgEngine& AEngine, const TServerRoles& ARoles,
                     const std::function<void()>& AMakeCamp);
// Why a desk may not work through this connection ("" when it may): its role is a superuser or
// holds the schema, the database holds no camp, or the camp is of another version.
QString DeskConnectionFault(TPgEngine& AEngine);
