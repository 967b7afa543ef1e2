/*
 * Checks the path from a desk's connection setting to a working server session. The first tests
 * need no server: they look at which settings are refused, what a log shows of them and which
 * defaults are added, with libpq's own parser as the judge. The ServerSession tests start a camp
 * on the server and check quoting, session names, timeouts and how long one desk can block
 * another. The last test covers the wording of connection failures.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QElapsedTimer>
#include <iostream>
#include <map>

#include "TestSupport.h"
#include "storage/PgConnectionString.h"
#include "storage/PgEngine.h"

// What a desk makes of its connection setting, and how its server session is set up.
namespace {

// Splits a connection setting, in key=value or URI form, with libpq's parser. Only keys written in
// the setting with a value that is not empty land in the map, as PQconninfoParse adds no defaults.
std::map<QString, QString> Keys(const QString& AConnection) {
  std::map<QString, QString> keys;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(AConnection.toUtf8().constData(), &error);
  EXPECT_NE(options, nullptr) << (error ? error : "") << " in " << AConnection.toStdString();
  PQfreemem(error);
  // On a parse error options is null: the expectation above has already failed, the loop is passed
  // over and the map stays empty.
  for (const PQconninfoOption* o = options; o && o->keyword; ++o)
    if (o->val && *o->val) keys[QString::fromUtf8(o->keyword)] = QString::fromUtf8(o->val);
  PQconninfoFree(options);
  return keys;
}

}  // namespace

TEST(ServerConnectionString, SecretsAreRefusedAndLogsShowNoValue) {
  struct TCase {
    const char* Connection;
    bool Refused;
  };
  for (const TCase& c :
       {TCase{"host=db dbname=camp user=desk", false}, TCase{"host=db password=hunter2", true},
        TCase{"host=db sslkey=/k.pem sslpassword=hunter2", true},
        TCase{"postgresql://desk:hunter2@db/camp", true}, TCase{"host='db", true}}) {
    const QString connection = QString::fromLatin1(c.Connection);
    // An empty fault means the setting is accepted. Of the five only the first is: three carry a
    // password, as a key or inside the URI, and the last cannot be parsed because its quote is
    // never closed.
    EXPECT_EQ(!PgConnectionFault(connection).isEmpty(), c.Refused) << c.Connection;
    // The log form is asked for refused settings as well, so it must also cope with one that does
    // not parse.
    const QString logged = PgConnectionForLog(connection);
    for (const char* value : {"hunter2", "desk", "camp", "/k.pem"})
      EXPECT_FALSE(logged.contains(QLatin1String(value))) << logged.toStdString();
  }
  // The keys stay readable and each value is masked, so a log still tells which settings were
  // given.
  EXPECT_EQ(PgConnectionForLog(QStringLiteral("host=db sslpassword=x")),
            QStringLiteral("host=*** sslpassword=***"));
}

TEST(ServerConnectionString, DeskDefaultsFillWhatTheSettingLeavesOpen) {
  // libpq takes defaults from these variables, so they are cleared to keep the machine's
  // environment out of the results. They stay cleared for the rest of the process.
  qunsetenv("PGSSLMODE");
  qunsetenv("PGHOST");
  struct TCase {
    const char* Connection;
    const char* SslMode;  // "" when none is added
  };
  for (const TCase& c :
       {TCase{"dbname=camp", ""}, TCase{"host=/var/run/postgresql", ""},
        TCase{"host=localhost", ""}, TCase{"host=127.0.0.1 port=5433", ""},
        TCase{"host=db.camp.example", "verify-full"}, TCase{"hostaddr=10.0.0.5", "verify-full"},
        TCase{"host=localhost,db.camp.example", "verify-full"},
        TCase{"host=db.camp.example sslmode=require", "require"},
        TCase{"postgresql://db.camp.example/camp", "verify-full"}}) {
    const auto keys =
        Keys(PgDeskConnection(QString::fromLatin1(c.Connection), QStringLiteral("halvern desk")));
    const auto sslmode = keys.find(QStringLiteral("sslmode"));
    EXPECT_EQ(sslmode == keys.end() ? QString() : sslmode->second, QLatin1String(c.SslMode))
        << c.Connection;
    EXPECT_EQ(keys.at(QStringLiteral("connect_timeout")), QStringLiteral("5"));
    EXPECT_EQ(keys.at(QStringLiteral("keepalives")), QStringLiteral("1"));
    EXPECT_EQ(keys.at(QStringLiteral("application_name")), QStringLiteral("halvern desk"));
  }
  // What the setting says stays as it says.
  const auto keys = Keys(
      PgDeskConnection(QStringLiteral("postgresql://db.example:6543/camp?connect_timeout=20"), {}));
  EXPECT_EQ(keys.at(QStringLiteral("dbname")), QStringLiteral("camp"));
  EXPECT_EQ(keys.at(QStringLiteral("port")), QStringLiteral("6543"));
  EXPECT_EQ(keys.at(QStringLiteral("connect_timeout")), QStringLiteral("20"));
  // An empty program name adds no key. Keys leaves out empty values, so an empty application_name
  // would pass here too.
  EXPECT_EQ(keys.count(QStringLiteral("application_name")), 0U);
}

class ServerSession : public TCampFixture {
 protected:
  void SetUp() override {
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    StartCamp();
  }
};

// On a server whose strings take backslashes as escapes, values must still be values: a name
// ending in a backslash must not swallow its closing quote.
TEST_F(ServerSession, BackslashesStayValuesWhereTheServerDefaultIsOff) {
  // A default set on the database reaches only sessions opened later, which is why the manager is
  // stopped and started again below.
  Exec(QStringLiteral("Alter Database %1 Set standard_conforming_strings = off")
           .arg(Scalar(QStringLiteral("Select current_database()"))));
  // Makes sure the server really stored the setting for this database; otherwise the test would
  // pass without trying anything.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From pg_db_role_setting Where "
                                 "'standard_conforming_strings=off' = Any(setconfig) And "
                                 "setdatabase = (Select oid From pg_database Where datname = "
                                 "current_database())")),
            1);
  StopManager();
  StartManager();
  SaveGuest(QStringLiteral("Ann"));
  struct TCase {
    const char* Name;
    const char* Phone;
  };
  // In the first case the name ends in one backslash. Were that read as an escape, the name's
  // closing quote would become part of the string, which would run on to the next quote, and the
  // phone's text could then be read as SQL.
  for (const TCase& c : {TCase{"Mallory\\", ", IsDelete = 1, Name = 'x' --"},
                         TCase{"C:\\", "\\'; Delete From Guest --"}, TCase{"O'Brien\\'", "\\\\"}}) {
    TGuest guest;
    guest.Name = QString::fromUtf8(c.Name);
    guest.Phone = QString::fromUtf8(c.Phone);
    FManager->InsertOrUpdateGuest(guest);
    EXPECT_EQ(
        Scalar(
            QStringLiteral("Select Name || '|' || Phone From Guest Where ID = '%1'").arg(guest.ID)),
        guest.Name + u'|' + guest.Phone);
  }
  // Ann and the three guests from the loop: a guest deleted or marked as deleted by a stray piece
  // of SQL would lower the count.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), 4);
  // Ann was not touched by the loop, so her name would change only if an update had lost its
  // Where.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where Name = 'Ann'")), 1);
}

// An administrator finds a desk's session by the program, the desk and its user.
TEST_F(ServerSession, SessionsAreNamedAfterDeskAndUser) {
  // The pattern asks for the program's name at the start and the user's at the end, with the desk
  // free to be anything between. With no matching session the aggregate is null and the text comes
  // back empty.
  const QString names = Scalar(QStringLiteral(
      "Select string_agg(application_name, ',') From pg_stat_activity Where datname = "
      "current_database() And application_name Like 'halvern %Admin'"));
  EXPECT_FALSE(names.isEmpty());
  for (const char* setting : {"idle_in_transaction_session_timeout", "statement_timeout"}) {
    TDataSet shown;
    FDataModule->OpenQuery(shown, QStringLiteral("Show %1").arg(QLatin1String(setting)));
    // PostgreSQL shows 0 for a timeout that is switched off. The question goes through the desk's
    // own connection, because these settings can differ from session to session.
    EXPECT_NE(shown.Fields(0).AsString(), QStringLiteral("0")) << setting;
  }
}

// A desk stalled in the middle of a booking (a hung laptop: its session idle in a transaction
// that holds the reservation counter) holds the other desks up for a few seconds only.
TEST_F(ServerSession, AStalledDeskGivesWayWithinSeconds) {
  const TRoom room = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 1);
  const TGuest ann = SaveGuest(QStringLiteral("Ann"));
  // A bare engine plays the stalled desk: it opens a transaction, changes one row and then sends
  // nothing more.
  TPgEngine stalled;
  stalled.Connect(FServer);
  stalled.BeginTransaction();
  // The update locks the counter's row until the transaction ends. The bracketed column name is
  // not PostgreSQL syntax, so it goes through Execute, which has to translate it.
  stalled.Execute(
      QStringLiteral("Update NameCount Set [Count] = [Count] + 1 Where Name = 'Reservation'"));
  QElapsedTimer wait;
  wait.start();
  // The booking needs the same counter row, so it can go on only once the server has ended the
  // stalled transaction.
  const TReservation r = Reserve(ann, BedID(room, 1), QDate(2027, 3, 1), QDate(2027, 3, 3));
  const qint64 waited = wait.elapsed();
  std::cout << "a desk blocked by a stalled one waited " << waited << " ms\n";
  EXPECT_FALSE(r.Code.isEmpty());
  // The whole booking, waiting included, must take less than 7000 ms.
  EXPECT_LT(waited, 5000 + 2000);
  // The stalled desk must learn that its transaction is gone; a commit that reported success here
  // would claim a counter step that was never stored.
  EXPECT_THROW(stalled.Commit(), EDatabaseError);
}

TEST(PgConnectFailure, LibpqsMessagesAreToldInPlainWordsAndALoginRefusalIsKnown) {
  const struct {
    const char* Message;
    const char* Says;
    bool LoginRefused;
  } cases[] = {
      {"connection to server at \"db\" failed: root certificate file "
       "\"/home/a/.postgresql/root.crt\" does not exist",
       "no root certificate", false},
      {"FATAL:  database \"camp\" does not exist", "database given", false},
      {"FATAL:  password authentication failed for user \"halvern_u_bob\"", "user or the password",
       true},
      {"FATAL:  role \"halvern_u_bob\" does not exist", "does not know the role", true},
      {"FATAL:  role \"halvern_desk\" is not permitted to log in", "does not let this account",
       true},
      {"connection to server on socket \"/x/.s.PGSQL.5432\" failed: No such file or directory",
       "not running on this computer", false},
  };
  for (const auto& c : cases) {
    const QString message = QString::fromUtf8(c.Message);
    EXPECT_TRUE(PgConnectFailureInPlainWords(message).contains(QLatin1String(c.Says)))
        << c.Message << " -> " << PgConnectFailureInPlainWords(message).toStdString();
    // Only failures about the account count as a refused login: a wrong password, an unknown role
    // or a role that may not log in. A missing certificate, database or server does not.
    EXPECT_EQ(PgLoginRefused(message), c.LoginRefused) << c.Message;
  }
}
