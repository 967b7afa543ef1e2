#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "common/AppError.h"
#include "common/DataSet.h"
#include "common/WorkProgress.h"

// What the system relies on from its database engine. Statements arrive in the Jet dialect the
// manager composes; each engine turns them into its own SQL. Every failure is an EDatabaseError.
class TDbEngine {
 public:
  enum class TKind { Sqlite, Postgres };

  virtual ~TDbEngine() = default;
  virtual TKind Kind() const = 0;
  // An engine of the same kind, not yet connected, that connects as this one's login does: a
  // second connection to the same camp.
  virtual std::unique_ptr<TDbEngine> NewSibling() const = 0;

  // Opens an existing database; a missing, unreadable or read-only one raises.
  virtual void Connect(const QString& ADataSource) = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // Settings that change the stored file; applied only once the database proved to be ours.
  virtual void PrepareForWrites() = 0;

  virtual void Open(const QString& ASQL, TDataSet& AResult) = 0;
  virtual void Execute(const QString& ASQL) = 0;

  // Asks the statement running on this connection, from any thread, to stop: it then raises. A
  // transaction it was part of is rolled back by its guard as for any error.
  virtual void Interrupt() = 0;

  virtual void BeginTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // The schema version mark of the database (0 when it has none).
  virtual int UserVersion() = 0;
  virtual void SetUserVersion(int AVersion) = 0;

  // Tells the other desks of a shared database, once the running transaction commits, that the
  // reservations changed. An engine that serves one desk ignores it.
  virtual void AnnounceReservationChange() {}
  // True when another desk announced a change since the last call; never waits.
  virtual bool TakeReservationChange() { return false; }
  // A server desk whose connection broke: every statement raises EConnectionLost until
  // PollReconnect, called now and then, finds the server again (and listens again).
  virtual bool ConnectionLost() const { return false; }
  // Never waits: starts or checks an attempt in the background. True when connected.
  virtual bool PollReconnect() { return true; }
  // Names the session after the desk and its logged-in user, where the database shows sessions.
  virtual void NameSession(const QString& /*AUser*/) {}
  // A question to ask, from another thread, while a statement runs here: true when it waits for
  // a lock that another desk's session holds. It asks on one connection of its own, opened at the
  // first question and closed with the last copy of the question; empty where no other desk can
  // hold a lock.
  virtual std::function<bool()> NewWaitMonitor() { return {}; }

  // A server's own accounts; a file has none, and these raise. Whether APassword opens a session
  // of the login's role; what the server stores for ARole's APassword; the login's role; and the
  // password the sessions opened from now on give.
  virtual bool PasswordOpensSession(const QString& /*APassword*/) const { RaiseNoAccounts(); }
  virtual QString PasswordVerifier(const QString& /*ARole*/, const QString& /*APassword*/) {
    RaiseNoAccounts();
  }
  virtual QString LoginRole() const { RaiseNoAccounts(); }
  virtual void SetLoginPassword(const QString& /*APassword*/) { RaiseNoAccounts(); }

  // A consistent copy of the open database into a new file; never overwrites. It reads through a
  // connection of its own, so it may run on another thread while this connection goes on (or
  // waits). Cancelled, or failing, it leaves no file behind.
  virtual void BackupTo(const QString& AFileName, const TProgressFunc& AProgress,
                        const TCancelFlag* ACancel) = 0;

 private:
  [[noreturn]] static void RaiseNoAccounts() {
    throw EDatabaseError(QStringLiteral("Only a server camp has accounts of its own."));
  }
};
