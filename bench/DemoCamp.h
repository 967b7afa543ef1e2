#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

// The shape of a demo camp: blocks of rooms of beds, lodgers, and reservations arriving on each
// day from Start for Days days. The same options and seed always give the same file contents.
// The camp's own "today" is the middle day of the period (DemoCampToday): stays that ended before
// it are checked out, stays around it checked in, its arrivals and later stays are still to come.
struct TDemoCampOptions {
  uint64_t Seed = 1;
  int Blocks = 40;
  int RoomsPerBlock = 25;
  int BedsPerRoom = 4;
  int Guests = 4000;
  QDate Start{2024, 1, 1};
  int Days = 366;
};

QDate DemoCampToday(const TDemoCampOptions& AOptions);

// The camp that "scripts/run.sh --demo" opens: a camp office's size (smaller than the
// benchmark's default camp), its period centred on AToday so that the day's arrivals, departures
// and stays show at first look.
TDemoCampOptions TryOutCampOptions(QDate AToday);

struct TDemoCampCounts {
  int64_t Lookups = 0;
  int64_t Rooms = 0;
  int64_t Beds = 0;
  int64_t Guests = 0;
  int64_t Reservations = 0;
  std::array<int64_t, 5> ByStatus{};  // New, Confirmed, CheckIn, CheckOut, Cancel
  int64_t OccupationRows = 0;
  int64_t WithdrawnRows = 0;   // rows of cancelled reservations (IsDelete 1)
  double Occupancy = 0;        // live bed-days inside the period / all bed-days of the period
  int NextReservationNo = 0;   // the "Reservation" counter as stored
  int64_t HistoryEntries = 0;  // of the stays' bookings and status changes
};

// The first day of the period of the demo camp in AFileName: its earliest arrival (which is Start
// for any camp of more than a few beds). Raises when the camp holds no stay.
QDate DemoCampStart(const QString& AFileName);

// Creates AFileName (it must not exist) with the program's schema and fills it in one
// transaction; on failure the file is removed and the error raised.
TDemoCampCounts GenerateDemoCamp(const QString& AFileName, const TDemoCampOptions& AOptions);
