#pragma once

#include <QStringList>
#include <functional>

class TPgEngine;

// The roles of a camp on a server: the owner holds the schema and nobody logs in with it; each
// user logs in as a role of his own, a member of the administrator group (which may also change
// users) or of the front-desk group (the camp's rows only).
struct TServerRoles {
  explicit TServerRoles(const QString& APrefix = QStringLiteral("halvern"));
  // The role the user of login code ACode logs in as.
  QString UserRole(const QString& ACode) const;
  QString Owner;
  QString AdminDesk;
  QString FrontDesk;
  QString UserPrefix;
};

// Run by a superuser on the camp's database. Makes the roles when missing, then in one transaction
// and as the owner: runs AMakeCamp when the database holds no camp (or upgrades the one it holds),
// makes the functions that keep each live user's role, gives each his role (without a password)
// and grants the groups their rights. Raises EDatabaseError.
void SetUpServerCamp(TPgEngine& AEngine, const TServerRoles& ARoles,
                     const std::function<void()>& AMakeCamp);
// The login codes of the live users whose roles have no password yet (run as a superuser).
QStringList UsersWithoutPassword(TPgEngine& AEngine);
// Gives the role of the user ACode the password APassword, sent as a verifier made here.
void SetUserPassword(TPgEngine& AEngine, const TServerRoles& ARoles, const QString& ACode,
                     const QString& APassword);
// Why a desk may not work through this connection ("" when it may): its role is a superuser or
// holds the schema, the database holds no camp, or the camp is of another version.
QString DeskConnectionFault(TPgEngine& AEngine);
