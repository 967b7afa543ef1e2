#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <future>
#include <memory>

#include "storage/DbEngine.h"

struct pg_conn;
struct pg_result;
struct pg_cancel;

struct TPgCloser {
  void operator()(pg_conn* AConnection) const;
};
struct TPgResultClearer {
  void operator()(pg_result* AResult) const;
};
struct TPgCancelFreer {
  void operator()(pg_cancel* ACancel) const;
};
using TPgHandle = std::unique_ptr<pg_conn, TPgCloser>;
using TPgResultHandle = std::unique_ptr<pg_result, TPgResultClearer>;

// Whom a session logs in as; empty fields leave the connection string's (and libpq's) own.
struct TPgLogin {
  QString Role;
  QString Password;
};

// The engine on a PostgreSQL database shared by several desks. The data source is a libpq
// connection string; the role and password are the login's (SetLogin), or else libpq's own
// (the connection string's user, ~/.pgpass, PGPASSWORD). Dates
// are DATE and TIMESTAMP columns, read back as the same 'yyyy-mm-dd[ hh:mm:ss]' texts as on
// SQLite; text columns ignore case through the "nocase" collation the schema creates.
class TPgEngine : public TDbEngine {
 public:
  TPgEngine() = default;
  ~TPgEngine() override;

  TKind Kind() const override { return TKind::Postgres; }
  // The role and password of every session opened from now on, reconnects included. A refused
  // login raises ELoginRefused at Connect.
  void SetLogin(const TPgLogin& ALogin) { FLogin = ALogin; }
  const TPgLogin& Login() const { return FLogin; }
  // Whether APassword opens a session of the login's role (a new one, closed at once).
  bool PasswordOpensSession(const QString& APassword) const override;
  // What the server stores for APassword of ARole (SCRAM-SHA-256), made here, so that the
  // password itself never reaches a statement or the server's log.
  QString PasswordVerifier(const QString& ARole, const QString& APassword) override;
  QString LoginRole() const override { return FLogin.Role; }
  void SetLoginPassword(const QString& APassword) override { FLogin.Password = APassword; }
  std::unique_ptr<TDbEngine> NewSibling() const override;
  void Connect(const QString& ADataSource) override;
  void Disconnect() override;
  bool Connected() const override { return FConnection != nullptr; }
  bool ConnectionLost() const override { return FLost; }
  bool PollReconnect() override;
  void Interrupt() override;
  void PrepareForWrites() override {}

  void Open(const QString& ASQL, TDataSet& AResult) override;
  void Execute(const QString& ASQL) override;
  // Runs native PostgreSQL SQL, untranslated (the schema's own statements).
  void ExecuteNative(const QString& ASQL);
  void OpenNative(const QString& ASQL, TDataSet& AResult);

  void BeginTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  int UserVersion() override;
  void SetUserVersion(int AVersion) override;

  // A server database is backed up with the server's own tools; this raises saying so.
  void BackupTo(const QString& AFileName, const TProgressFunc& AProgress,
                const TCancelFlag* ACancel) override;

  void AnnounceReservationChange() override;
  bool TakeReservationChange() override;

  // Appends rows to ATable through COPY: each row holds one text per column, a null QString
  // for NULL. Much faster than one Insert per row when a whole camp moves in.
  void CopyRows(const QString& ATable, const QStringList& AColumns,
                const QList<QStringList>& ARows);

  // For a long piece of work in one transaction (a whole camp moving in): no timeouts.
  void AllowLongWork();
  // Names the session after the desk's host and AUser, so that an administrator finds a stuck
  // session in pg_stat_activity.
  void NameSession(const QString& AUser) override;
  std::function<bool()> NewWaitMonitor() override;

 private:
  // Sets up a new session on AConnection (the settings, the channel) and makes it this engine's.
  void Adopt(TPgHandle AConnection);
  void Run(const QByteArray& ASQL, TDataSet* AResult);
  [[noreturn]] void Raise(const pg_result* AResult);
  // True when the connection broke: the engine is then offline until it reconnects.
  bool NoticeLoss();
  // After a Commit whose answer never came: reconnects at once and asks the server whether
  // transaction AXid was committed. Raises when the server cannot be reached in time.
  bool WasCommitted(const QByteArray& AXid);

  QString FDataSource;
  TPgLogin FLogin;
  QString FUser;
  // The number of the transaction under way, for settling a Commit whose answer was lost.
  QByteArray FXid;
  TPgHandle FConnection;
  bool FLost = false;
  // A reconnect under way off the calling thread, and when the next may start.
  std::future<TPgHandle> FAttempt;
  QElapsedTimer FSinceAttempt;
  int FBackoffMs = 0;
  // Since the last statement was sent: how long a refused one waited.
  QElapsedTimer FStatementClock;
  // The server's number of this session, for questions asked about it from another thread.
  std::atomic<int> FBackendPid = 0;
  // Made with the connection: PQcancel on it may run on any thread while a statement runs.
  std::unique_ptr<pg_cancel, TPgCancelFreer> FCancel;
};
