/*
 * Builds the camp the benchmarks share and hands out records for them to save. The constructor
 * points the data folder at a temporary one, fills it with a demo database, optionally moves the
 * camp to PostgreSQL, logs in, and then reads the period and the lists. NextFreeStay and
 * NewBenchRoom draw on those lists and build records in memory without saving them.
 */
#include "BenchCamp.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

#include "DemoCamp.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "storage/MoveToServer.h"
#include "storage/PgEngine.h"

namespace {

void Generate(const QString& AFileName) {
  std::fprintf(stderr, "Generating the demo camp into %s ...\n", qPrintable(AFileName));
  const TDemoCampCounts counts = GenerateDemoCamp(AFileName, TDemoCampOptions());
  std::fprintf(stderr, "%lld beds, %lld reservations, %lld occupation rows\n",
               static_cast<long long>(counts.Beds), static_cast<long long>(counts.Reservations),
               static_cast<long long>(counts.OccupationRows));
}

// The target must not exist yet, because QFile::copy refuses to overwrite. An existing cached file
// is taken as it stands: delete it after changing the generator, or the old camp is measured.
void PrepareDatabase(const QString& AFileName) {
  QDir().mkpath(GetDBFolder());
  const QString cached = qEnvironmentVariable("HALVERN_DEMO_DB");
  if (cached.isEmpty()) return Generate(AFileName);
  if (!QFile::exists(cached)) Generate(cached);
  std::fprintf(stderr, "Copying %s ...\n", qPrintable(cached));
  if (!QFile::copy(cached, AFileName))
    throw std::runtime_error("cannot copy " + cached.toStdString());
}

// A missing value and text in another format both become an invalid date, and so end in the same
// exception.
QDate StoredDateOf(TCampFloor& AFloor, const std::string& ASQL) {
  const auto text = AFloor.Db().Prepared(ASQL).FirstText();
  const QDate date =
      text ? QDate::fromString(QString::fromStdString(*text), u"yyyy-MM-dd") : QDate();
  if (!date.isValid()) throw std::runtime_error("the demo camp holds no occupation rows");
  return date;
}

}  // namespace

TBenchCamp::TBenchCamp() {
  if (!FHome.isValid()) throw std::runtime_error("cannot create a temporary folder");
  // This has to come before the database path is first asked for, so that the path falls inside
  // the temporary folder.
  qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
  PrepareDatabase(GetDBFileName());

  // With HALVERN_BENCH_PG (the connection string of an empty database), the camp moves there
  // and the manager works on the server; the floor stays on the file.
  const QString server = qEnvironmentVariable("HALVERN_BENCH_PG");
  if (server.isEmpty()) {
    FDataModule = std::make_unique<TMainDataModule>();
  } else {
    std::fprintf(stderr, "Moving the camp to the PostgreSQL server ...\n");
    const TServerRoles roles;
    MoveCampToServer(GetDBFileName(), server, roles);
    // libpq takes the last of a key given twice: the desk's role replaces the superuser.
    FDataModule = std::make_unique<TMainDataModule>(
        std::make_unique<TPgEngine>(),
        server + QStringLiteral(" user=") + roles.UserRole(QStringLiteral("Admin")));
  }
  FManager = std::make_unique<TFrameManager>(*FDataModule);
  FrameManager = FManager.get();
  FManager->InitialInstance();
  if (FManager->Login(QStringLiteral("Admin"), QString()).isEmpty())
    throw std::runtime_error("cannot log in as Admin");
  FFloor = std::make_unique<TCampFloor>(GetDBFileName().toStdString());

  // The period is read from the local file even when the manager works on the server, while the
  // lists below come through the manager.
  FFirst = StoredDateOf(*FFloor, "Select Min(OccupationDate) From RoomOccupation");
  FLast = StoredDateOf(*FFloor, "Select Max(OccupationDate) From RoomOccupation");
  FManager->RefreshGuestList(FGuests, QString());
  // On the night after the last occupied day no generated stay holds a bed, so the query for that
  // one night returns the whole camp.
  const TDateTime free = DateToDateTime(FLast.addDays(1));
  FManager->RefreshRoomSelectList(FBeds, free, free + 1, QString(), QString());
  FManager->RefreshLookupListByTypeID(FRoomTypes, ltRoomType);
  FManager->RefreshLookupListByTypeID(FBedTypes, ltBedType);
  // NextFreeStay takes remainders by the bed and lodger counts, and NewBenchRoom reads item 0 of
  // both lookup lists, so none of the four may be empty.
  if (FGuests.Count() == 0 || FBeds.Count() == 0 || FRoomTypes.Count() == 0 ||
      FBedTypes.Count() == 0)
    throw std::runtime_error("the demo camp lacks lodgers, beds or lookup values");
}

// The manager refers to the data module and goes before it. FHome, declared first, is destroyed
// last, after the users of its files.
TBenchCamp::~TBenchCamp() {
  FFloor.reset();
  FManager.reset();
  FDataModule.reset();
}

// Slots run through all beds before moving on by StayDays. With 100 beds, slot 250 is bed 50 in
// round 2, arriving 61 days after FLast. Both sides of a benchmark draw from this one counter, so
// they never get the same bed and period.
TReservation TBenchCamp::NextFreeStay() {
  const int slot = FStaysHandedOut++;
  const TBed& b = *FBeds.Items(slot % FBeds.Count());
  const TGuest& g = *FGuests.Items(slot % FGuests.Count());
  const QDate arrival = FLast.addDays(1 + StayDays * (slot / FBeds.Count()));
  TReservation r;
  r.Status = rsConfirmed;
  r.TakeLodger(g);
  r.TakeBed(b);
  r.CheckInDate = DateToDateTime(arrival);
  r.CheckOutDate = DateToDateTime(arrival.addDays(StayDays));
  return r;
}

TRoom TBenchCamp::NewBenchRoom(const QString& ARoomNo) const {
  TRoom room;
  room.ID = NewID();
  room.BlockNo = QStringLiteral("BENCH");
  room.RoomNo = ARoomNo;
  room.BedNum = RoomBeds;
  room.RoomTypeID = FRoomTypes.Items(0)->ID;
  room.RoomType = FRoomTypes.Items(0)->LookupName;
  room.BedTypeID = FBedTypes.Items(0)->ID;
  room.BedType = FBedTypes.Items(0)->LookupName;
  return room;
}
