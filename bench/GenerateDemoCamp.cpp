// generate_demo_camp FILE [--try-out] [--seed N] [--blocks N] [--rooms N] [--beds N]
//                        [--guests N] [--start yyyy-mm-dd] [--days N]
// Writes a new demo camp database (the file must not exist; its folder is made when missing) and
// prints what it holds. --try-out starts from the camp of "scripts/run.sh --demo" (its size, and
// its period centred on today); the options after it change that.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <string>

#include "DemoCamp.h"

namespace {

// Turns a command line into one TDemoCampOptions and a file name, passes both to GenerateDemoCamp
// and prints the counts it returns. Arguments are applied from left to right onto the same
// options, so a later one overrides an earlier one. Nothing is written to disk until the whole
// line has been accepted. A rejected line ends with the usage text and exit code 2, an exception
// during the work with its message and exit code 1.
const char* const Usage =
    "usage: generate_demo_camp FILE [--try-out] [--seed N] [--blocks N] [--rooms N] [--beds N] "
    "[--guests N] [--start yyyy-mm-dd] [--days N]\n";

// AValue is written only on success. The whole text must be the number: for "12x" stoll stops with
// used at 2, where the 'x' stands instead of the terminator, so it is rejected.
bool ParseNumber(const char* AText, int64_t AMin, int64_t& AValue) {
  try {
    size_t used = 0;
    const long long value = std::stoll(AText, &used);
    if (AText[used] != '\0' || value < AMin) return false;
    AValue = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// False on anything it does not understand.
bool ParseArguments(int argc, char** argv, QString& AFileName, TDemoCampOptions& AOptions) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // rfind from position 0 can match only at the start, so this tests the prefix. Anything
    // without "--" is the file name, and a second one is an error.
    if (name.rfind("--", 0) != 0) {
      if (!AFileName.isEmpty()) return false;
      AFileName = QString::fromLocal8Bit(argv[i]);
      continue;
    }
    if (name == "--try-out") {
      // Replaces all the options, so "--days 30 --try-out" loses the 30 while "--try-out --days
      // 30" keeps it.
      AOptions = TryOutCampOptions(QDate::currentDate());
      continue;
    }
    if (i + 1 >= argc) return false;
    // Steps past the value, or the next round would take it for a file name.
    const char* value = argv[++i];
    if (name == "--start") {
      AOptions.Start = QDate::fromString(QString::fromLatin1(value), u"yyyy-MM-dd");
      if (!AOptions.Start.isValid()) return false;
      continue;
    }
    int64_t number = 0;
    if (!ParseNumber(value, name == "--seed" ? 0 : 1, number)) return false;
    // The seed comes before the upper limit and may be any non-negative int64_t; the limit keeps
    // the other numbers within int for the casts below.
    if (name == "--seed")
      AOptions.Seed = static_cast<uint64_t>(number);
    else if (number > 1000000)
      return false;
    else if (name == "--blocks")
      AOptions.Blocks = static_cast<int>(number);
    else if (name == "--rooms")
      AOptions.RoomsPerBlock = static_cast<int>(number);
    else if (name == "--beds")
      AOptions.BedsPerRoom = static_cast<int>(number);
    else if (name == "--guests")
      AOptions.Guests = static_cast<int>(number);
    else if (name == "--days")
      AOptions.Days = static_cast<int>(number);
    else
      return false;
  }
  return !AFileName.isEmpty();
}

void PrintCounts(const TDemoCampCounts& ACounts, qint64 AElapsedMs) {
  std::printf("lookups          %lld\n", static_cast<long long>(ACounts.Lookups));
  std::printf("rooms            %lld\n", static_cast<long long>(ACounts.Rooms));
  std::printf("beds             %lld\n", static_cast<long long>(ACounts.Beds));
  std::printf("lodgers          %lld\n", static_cast<long long>(ACounts.Guests));
  std::printf(
      "reservations     %lld (new %lld, confirmed %lld, checkin %lld, checkout %lld, "
      "cancel %lld)\n",
      static_cast<long long>(ACounts.Reservations), static_cast<long long>(ACounts.ByStatus[0]),
      static_cast<long long>(ACounts.ByStatus[1]), static_cast<long long>(ACounts.ByStatus[2]),
      static_cast<long long>(ACounts.ByStatus[3]), static_cast<long long>(ACounts.ByStatus[4]));
  std::printf("occupation rows  %lld (withdrawn %lld)\n",
              static_cast<long long>(ACounts.OccupationRows),
              static_cast<long long>(ACounts.WithdrawnRows));
  // Occupancy is a fraction: 0.5 prints as 50.0 %.
  std::printf("occupancy        %.1f %%\n", ACounts.Occupancy * 100);
  std::printf("next reservation %d\n", ACounts.NextReservationNo);
  std::printf("history entries  %lld\n", static_cast<long long>(ACounts.HistoryEntries));
  std::printf("seconds          %.1f\n", static_cast<double>(AElapsedMs) / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString fileName;
  TDemoCampOptions options;
  if (!ParseArguments(argc, argv, fileName, options)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  try {
    QElapsedTimer timer;
    timer.start();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const TDemoCampCounts counts = GenerateDemoCamp(fileName, options);
    PrintCounts(counts, timer.elapsed());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate_demo_camp: %s\n", e.what());
    return 1;
  }
}
