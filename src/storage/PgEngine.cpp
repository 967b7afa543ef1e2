#include "storage/PgEngine.h"

#include <libpq-fe.h>

#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <algorithm>
#include <chrono>

#include "common/Logging.h"
#include "storage/JetDialect.h"
#include "storage/PgConnectionString.h"
#include "storage/Schema.h"

void TPgCloser::operator()(pg_conn* AConnection) const {
  PQfinish(AConnection);
}

void TPgCancelFreer::operator()(pg_cancel* ACancel) const {
  PQfreeCancel(ACancel);
}

void TPgResultClearer::operator()(pg_result* AResult) const {
  PQclear(AResult);
}

namespace {

// Type identifiers of the built-in types (pg_type.oid), fixed since the first releases.
enum : Oid {
  BoolOid = 16,
  Int8Oid = 20,
  Int2Oid = 21,
  Int4Oid = 23,
  Float4Oid = 700,
  Float8Oid = 701,
  NumericOid = 1700
};

// The one channel on which desks tell each other that reservations changed.
constexpr const char* ReservationChannel = "halvern_reservations";

// The comment on SysUser that marks the schema version, as PRAGMA user_version does on SQLite.
constexpr auto VersionMark = QLatin1String("halvern schema ");

// What pg_stat_activity shows of a desk's session: the program, the desk's host, its user.
QString SessionName(const QString& AUser = {}) {
  return QStringLiteral("halvern %1 %2").arg(QSysInfo::machineHostName(), AUser).trimmed().left(63);
}

// Settings the desk relies on, sent with the login: they outrank every default of a role or of
// the database (a search path, read-only transactions, a tiny timeout), which cannot stop or
// redirect a desk. Dates read back as on SQLite; values go into statements with their quotes
// doubled, so a backslash must stay a backslash; a desk waits for another's save but never for
// ever, and one that stalls in the middle of a save (a hung laptop, a dropped cable) gives up
// its locks within seconds.
constexpr auto SessionOptions =
    "-c search_path=public,pg_temp -c default_transaction_read_only=off "
    "-c default_transaction_isolation=read\\ committed -c standard_conforming_strings=on "
    "-c DateStyle=ISO,YMD -c lock_timeout=15s -c idle_in_transaction_session_timeout=5s "
    "-c statement_timeout=120s";

// A new session for the desk, with the desk's defaults, opened as ALogin's role (the one the
// connection string names when it has none); its status tells whether it opened. Any thread may
// open one.
TPgHandle OpenSession(const QString& ADataSource, const TPgLogin& ALogin = {}) {
  const QByteArray connection = PgDeskConnection(ADataSource, SessionName()).toUtf8();
  const QByteArray role = ALogin.Role.toUtf8();
  const QByteArray password = ALogin.Password.toUtf8();
  // Later keys override those of the expanded connection string; an empty value is skipped.
  const char* const keys[] = {"dbname", "user", "password", "options", nullptr};
  const char* const values[] = {connection.constData(), role.constData(), password.constData(),
                                SessionOptions, nullptr};
  return TPgHandle(PQconnectdbParams(keys, values, 1));
}

// What the kind of record in a relation is called on the screens.
QString RecordKind(const QString& AContext) {
  static const std::pair<const char*, const char*> kinds[] = {
      {"\"reservation\"", "stay"},
      {"\"roomoccupation\"", "bed night"},
      {"\"guest\"", "lodger"},
      {"\"room\"", "room"},
      {"\"bed\"", "bed"},
      {"\"sysuser\"", "user"},
      {"\"namecount\"", "reservation number"},
      {"\"outofservice\"", "period out of service"},
      {"\"lookup\"", "list value"},
      {"\"sysconfig\"", "setting"}};
  for (const auto& [relation, kind] : kinds)
    if (AContext.contains(QLatin1String(relation))) return QLatin1String(kind);
  return QStringLiteral("record");
}

// A refusal of the server in the words of the desk, or "" for one the caller words itself.
QString PlainServerError(const char* AState, const char* AContext, qint64 AWaitedMs) {
  const QByteArray state(AState ? AState : "");
  if (state == "55P03")
    return QStringLiteral(
               "Another desk is changing the same %1 and held it while this desk waited %2 s; "
               "nothing was saved. Please try again in a moment.")
        .arg(RecordKind(QString::fromUtf8(AContext ? AContext : "")))
        .arg(qMax<qint64>(1, (AWaitedMs + 500) / 1000));
  if (state == "25006")
    return QStringLiteral(
        "The database server takes no changes at the moment (it is read-only); nothing was "
        "saved. Ask the camp's IT to look at the server.");
  if (state == "42501")
    return QStringLiteral(
        "Your account may not do this on the database server (permission refused); nothing "
        "was saved. Ask the camp's administrator.");
  return {};
}

QString ConnectionMessage(pg_conn* AConnection) {
  return QString::fromUtf8(PQerrorMessage(AConnection)).trimmed();
}

// A COPY text field: backslash, tab and line ends escaped, \N for NULL.
void AppendCopyField(QByteArray& ALine, const QString& AValue) {
  if (AValue.isNull()) {
    ALine += "\\N";
    return;
  }
  for (const char c : AValue.toUtf8()) {
    switch (c) {
      case '\\':
        ALine += "\\\\";
        break;
      case '\t':
        ALine += "\\t";
        break;
      case '\n':
        ALine += "\\n";
        break;
      case '\r':
        ALine += "\\r";
        break;
      default:
        ALine += c;
    }
  }
}

}  // namespace

TPgEngine::~TPgEngine() {
  Disconnect();
}

void TPgEngine::Connect(const QString& ADataSource) {
  Disconnect();
  const QString fault = PgConnectionFault(ADataSource);
  if (!fault.isEmpty()) throw EDatabaseError(fault);
  FDataSource = ADataSource;
  TPgHandle connection = OpenSession(ADataSource, FLogin);
  if (!connection) throw EDatabaseError(QStringLiteral("Could not connect: out of memory."));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    const QString message = QStringLiteral("Could not connect to PostgreSQL: %1")
                                .arg(ConnectionMessage(connection.get()));
    if (PgLoginRefused(message)) throw ELoginRefused(message);
    throw EDatabaseError(message);
  }
  Adopt(std::move(connection));
}

void TPgEngine::Adopt(TPgHandle AConnection) {
  FConnection = std::move(AConnection);
  const bool wasLost = FLost;
  FLost = false;
  FCancel.reset(PQgetCancel(FConnection.get()));
  FBackendPid = PQbackendPID(FConnection.get());
  // The server's notices (a cascade, a name cut short) are no errors and no business of stderr.
  PQsetNoticeProcessor(
      FConnection.get(), [](void*, const char*) {}, nullptr);
  try {
    // Now() is the wall-clock time of this desk.
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    char* zone = PQescapeLiteral(FConnection.get(), zoneId.constData(), size_t(zoneId.size()));
    const QByteArray zoneLiteral = zone ? QByteArray(zone) : QByteArrayLiteral("'UTC'");
    PQfreemem(zone);
    Run("Set client_encoding = 'UTF8'", nullptr);
    // The login's options set the rest; a server that refuses one of them would misread values.
    TDataSet conforming;
    Run("Show standard_conforming_strings", &conforming);
    if (conforming.RecordCount() != 1 || conforming.Fields(0).AsString() != QLatin1String("on"))
      throw EDatabaseError(
          QStringLiteral("The server does not keep backslashes in strings as they are "
                         "(standard_conforming_strings cannot be turned on)."));
    // From the first moment: a change made while the window still opens is heard too.
    Run(QByteArray("Listen ") + ReservationChannel, nullptr);
    // A zone the server does not know leaves its own; Now() is then the server's wall clock.
    LogErrorAndGoOn(lcSql, "The server does not know this desk's time zone:", [&] {
      Run("Set TimeZone = " + zoneLiteral, nullptr);
    });
    // A reconnected desk keeps its name.
    if (!FUser.isEmpty()) NameSession(FUser);
  } catch (...) {
    FCancel.reset();
    FConnection.reset();
    FLost = wasLost;
    throw;
  }
}

bool TPgEngine::NoticeLoss() {
  if (FConnection && PQstatus(FConnection.get()) == CONNECTION_BAD) FLost = true;
  return FLost;
}

bool TPgEngine::PollReconnect() {
  if (!FLost) return true;
  if (FAttempt.valid()) {
    if (FAttempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    TPgHandle connection = FAttempt.get();
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
      try {
        Adopt(std::move(connection));
        FBackoffMs = 0;
        return true;
      } catch (const EDatabaseError& e) {
        qCWarning(lcSql).noquote()
            << "The server took the connection back but not the session:" << e.Message();
        FLost = true;
      }
    }
    // Tried again after half a second, then every second: a desk works again within about 2 s
    // of the server's return, and an attempt costs the server a refused connection at most.
    FBackoffMs = std::clamp(FBackoffMs * 2, 500, 1000);
    FSinceAttempt.start();
    return false;
  }
  if (FSinceAttempt.isValid() && FSinceAttempt.elapsed() < FBackoffMs) return false;
  FCancel.reset();
  FConnection.reset();
  // Connecting may take seconds (a server that does not answer): the desk goes on meanwhile.
  FAttempt = std::async(std::launch::async, [dataSource = FDataSource, login = FLogin] {
    return OpenSession(dataSource, login);
  });
  return false;
}

bool TPgEngine::PasswordOpensSession(const QString& APassword) const {
  const TPgHandle session = OpenSession(FDataSource, {FLogin.Role, APassword});
  if (session && PQstatus(session.get()) == CONNECTION_OK) return true;
  const QString message = session ? ConnectionMessage(session.get()) : QString();
  if (PgLoginRefused(message)) return false;
  throw EDatabaseError(PgConnectFailureInPlainWords(message));
}

QString TPgEngine::PasswordVerifier(const QString& ARole, const QString& APassword) {
  if (!FConnection) Raise(nullptr);
  char* verifier = PQencryptPasswordConn(FConnection.get(), APassword.toUtf8().constData(),
                                         ARole.toUtf8().constData(), "scram-sha-256");
  if (!verifier) throw EDatabaseError(ConnectionMessage(FConnection.get()));
  const QString result = QString::fromUtf8(verifier);
  PQfreemem(verifier);
  return result;
}

void TPgEngine::AllowLongWork() {
  Run("Set idle_in_transaction_session_timeout = 0", nullptr);
  Run("Set statement_timeout = 0", nullptr);
}

void TPgEngine::NameSession(const QString& AUser) {
  FUser = AUser;
  if (!FConnection) return;
  const QByteArray name = SessionName(AUser).toUtf8();
  char* literal = PQescapeLiteral(FConnection.get(), name.constData(), size_t(name.size()));
  if (!literal) return;
  const QByteArray sql = QByteArray("Set application_name = ") + literal;
  PQfreemem(literal);
  Run(sql, nullptr);
}

void TPgEngine::Disconnect() {
  // A reconnect under way is waited for, and the session it opened is closed.
  if (FAttempt.valid()) FAttempt.get();
  FCancel.reset();
  FConnection.reset();
  FLost = false;
}

void TPgEngine::Interrupt() {
  char reason[256];
  if (FCancel) PQcancel(FCancel.get(), reason, sizeof reason);
}

void TPgEngine::Raise(const pg_result* AResult) {
  if (NoticeLoss()) throw EConnectionLost();
  const char* state = AResult ? PQresultErrorField(AResult, PG_DIAG_SQLSTATE) : nullptr;
  const char* constraint = AResult ? PQresultErrorField(AResult, PG_DIAG_CONSTRAINT_NAME) : nullptr;
  const QString message =
      AResult && *PQresultErrorMessage(AResult)
          ? QString::fromUtf8(PQresultErrorMessage(AResult)).trimmed()
          : (FConnection ? ConnectionMessage(FConnection.get()) : QStringLiteral("not connected"));
  if (qstrcmp(state, "23505") == 0 && qstrcmp(constraint, "roomoccupation_livebedday") == 0)
    throw EBedTaken(message);
  const QString plain =
      PlainServerError(state, AResult ? PQresultErrorField(AResult, PG_DIAG_CONTEXT) : nullptr,
                       FStatementClock.isValid() ? FStatementClock.elapsed() : 0);
  if (!plain.isEmpty()) {
    qCWarning(lcSql).noquote() << "The server refused a statement:" << message;
    throw EDatabaseError(plain);
  }
  throw EDatabaseError(message);
}

void TPgEngine::Open(const QString& ASQL, TDataSet& AResult) {
  Run(JetToPostgres(ASQL).toUtf8(), &AResult);
}

void TPgEngine::Execute(const QString& ASQL) {
  Run(JetToPostgres(ASQL).toUtf8(), nullptr);
}

void TPgEngine::ExecuteNative(const QString& ASQL) {
  Run(ASQL.toUtf8(), nullptr);
}

void TPgEngine::OpenNative(const QString& ASQL, TDataSet& AResult) {
  Run(ASQL.toUtf8(), &AResult);
}

void TPgEngine::Run(const QByteArray& ASQL, TDataSet* AResult) {
  if (FLost) throw EConnectionLost();
  if (!FConnection) Raise(nullptr);
  FStatementClock.start();
  // The extended protocol runs one statement per call: anything after the first is refused.
  TPgResultHandle result(
      PQexecParams(FConnection.get(), ASQL.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    if (AResult) AResult->Close();
    Raise(result.get());
  }
  if (!AResult) return;
  const int columns = PQnfields(result.get());
  QStringList names;
  names.reserve(columns);
  for (int i = 0; i < columns; ++i)
    names += CanonicalColumnName(QString::fromUtf8(PQfname(result.get(), i)));
  AResult->Reset(std::move(names));
  std::vector<Oid> types(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) types[static_cast<size_t>(i)] = PQftype(result.get(), i);
  const int rows = PQntuples(result.get());
  for (int row = 0; row < rows; ++row)
    for (int i = 0; i < columns; ++i) {
      if (PQgetisnull(result.get(), row, i)) {
        AResult->AppendNull();
        continue;
      }
      const char* value = PQgetvalue(result.get(), row, i);
      switch (types[static_cast<size_t>(i)]) {
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
          AResult->AppendInteger(std::strtoll(value, nullptr, 10));
          break;
        case BoolOid:
          AResult->AppendInteger(*value == 't' ? 1 : 0);
          break;
        case Float4Oid:
        case Float8Oid:
        case NumericOid:
          AResult->AppendReal(std::strtod(value, nullptr));
          break;
        default:
          AResult->AppendText(value, PQgetlength(result.get(), row, i));
      }
    }
}

void TPgEngine::BeginTransaction() {
  if (FLost) throw EConnectionLost();
  if (!FConnection) Raise(nullptr);
  // The transaction's number comes with its start, in the same round trip (a fixed text, so the
  // simple protocol's several statements are safe): should the answer to Commit never come, the
  // server still knows whether that transaction committed.
  TPgResultHandle result(PQexec(FConnection.get(), "Begin; Select txid_current()::text"));
  if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK) Raise(result.get());
  FXid = QByteArray(PQgetvalue(result.get(), 0, 0));
}

void TPgEngine::Commit() {
  try {
    Run("Commit", nullptr);
  } catch (const EConnectionLost&) {
    if (!WasCommitted(FXid))
      throw EConnectionLost(QStringLiteral(
          "The connection to the database server broke during the save, and the server did not "
          "store it. Please try again."));
    qCInfo(lcSql) << "The server stored the save whose answer was lost.";
  }
}

bool TPgEngine::WasCommitted(const QByteArray& AXid) {
  FCancel.reset();
  FConnection.reset();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) {
    TPgHandle connection = OpenSession(FDataSource, FLogin);
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
      Adopt(std::move(connection));
      TDataSet status;
      Run("Select txid_status(" + AXid + ")", &status);
      return status.Fields(0).AsString() == QLatin1String("committed");
    }
    QThread::msleep(500);
  }
  FLost = true;
  throw EConnectionLost(QStringLiteral(
      "The connection to the database server broke just as the save was sent, and the server "
      "cannot be reached to tell whether it was stored. Please look for it once the status bar "
      "says the desk is connected again."));
}

void TPgEngine::Rollback() {
  if (InTransaction()) Run("Rollback", nullptr);
}

bool TPgEngine::InTransaction() const {
  return FConnection && PQtransactionStatus(FConnection.get()) != PQTRANS_IDLE &&
         PQtransactionStatus(FConnection.get()) != PQTRANS_UNKNOWN;
}

int TPgEngine::UserVersion() {
  TDataSet result;
  OpenNative(QStringLiteral("Select obj_description(c.oid, 'pg_class') From pg_class c Join "
                            "pg_namespace n On n.oid = c.relnamespace Where n.nspname = "
                            "current_schema() And c.relname = 'sysuser'"),
             result);
  const QString mark = result.RecordCount() ? result.Fields(0).AsString() : QString();
  return mark.startsWith(VersionMark) ? mark.mid(VersionMark.size()).toInt() : 0;
}

void TPgEngine::SetUserVersion(int AVersion) {
  ExecuteNative(
      QStringLiteral("Comment On Table sysuser Is '%1%2'").arg(VersionMark).arg(AVersion));
}

void TPgEngine::BackupTo(const QString&, const TProgressFunc&, const TCancelFlag*) {
  throw EDatabaseError(QStringLiteral(
      "A camp on a PostgreSQL server is backed up with the server's own tools (pg_dump)."));
}

void TPgEngine::AnnounceReservationChange() {
  Run(QByteArray("Notify ") + ReservationChannel, nullptr);
}

std::unique_ptr<TDbEngine> TPgEngine::NewSibling() const {
  auto sibling = std::make_unique<TPgEngine>();
  sibling->SetLogin(FLogin);
  return sibling;
}

std::function<bool()> TPgEngine::NewWaitMonitor() {
  const int pid = FBackendPid;
  if (pid == 0) return {};
  auto monitor = std::make_shared<TPgHandle>();
  const QByteArray sql = QByteArrayLiteral("Select cardinality(pg_blocking_pids(") +
                         QByteArray::number(pid) + ")) > 0";
  return [monitor, sql, source = FDataSource, login = FLogin] {
    if (!*monitor || PQstatus(monitor->get()) != CONNECTION_OK)
      *monitor = OpenSession(source, login);
    if (PQstatus(monitor->get()) != CONNECTION_OK) return false;
    TPgResultHandle answer(PQexec(monitor->get(), sql.constData()));
    return PQresultStatus(answer.get()) == PGRES_TUPLES_OK && PQntuples(answer.get()) == 1 &&
           qstrcmp(PQgetvalue(answer.get(), 0, 0), "t") == 0;
  };
}

bool TPgEngine::TakeReservationChange() {
  if (!FConnection || FLost) return false;
  // An idle desk learns here that its server went: the socket reports the end at once.
  if (!PQconsumeInput(FConnection.get())) {
    FLost = true;
    return false;
  }
  bool changed = false;
  const int self = PQbackendPID(FConnection.get());
  while (PGnotify* notice = PQnotifies(FConnection.get())) {
    if (notice->be_pid != self) changed = true;
    PQfreemem(notice);
  }
  return changed;
}

void TPgEngine::CopyRows(const QString& ATable, const QStringList& AColumns,
                         const QList<QStringList>& ARows) {
  if (!FConnection) Raise(nullptr);
  const QByteArray sql = QStringLiteral("Copy %1 (%2) From Stdin")
                             .arg(ATable.toLower(), AColumns.join(QStringLiteral(", ")).toLower())
                             .toUtf8();
  TPgResultHandle start(PQexec(FConnection.get(), sql.constData()));
  if (!start || PQresultStatus(start.get()) != PGRES_COPY_IN) Raise(start.get());
  QByteArray buffer;
  const auto flush = [&] {
    if (PQputCopyData(FConnection.get(), buffer.constData(), static_cast<int>(buffer.size())) != 1)
      throw EDatabaseError(ConnectionMessage(FConnection.get()));
    buffer.clear();
  };
  for (const QStringList& row : ARows) {
    for (qsizetype i = 0; i < row.size(); ++i) {
      if (i) buffer += '\t';
      AppendCopyField(buffer, row.at(i));
    }
    buffer += '\n';
    if (buffer.size() > (1 << 20)) flush();
  }
  flush();
  if (PQputCopyEnd(FConnection.get(), nullptr) != 1)
    throw EDatabaseError(ConnectionMessage(FConnection.get()));
  // The connection is usable again only once every result of the copy was read.
  TPgResultHandle end(PQgetResult(FConnection.get()));
  while (TPgResultHandle rest{PQgetResult(FConnection.get())}) {
  }
  if (!end || PQresultStatus(end.get()) != PGRES_COMMAND_OK) Raise(end.get());
}
