#pragma once

#include <QDate>
#include <cstdint>
#include <string>

#include "SqliteDb.h"
#include "records/ReservationDSClasses.h"
#include "records/RoomDSClasses.h"

// The work of each measured manager operation done directly on the same file through the sqlite3
// C API with prepared statements: the engine's floor. Reads return the number of rows read.
class TCampFloor {
 public:
  explicit TCampFloor(const std::string& AFileName) : FDb(AFileName) {}

  // The live beds and the period's live occupation rows (the tape chart's columns).
  int64_t RoomSearch(QDate AFirst, QDate ALast);
  // Live beds with no live occupation row from arrival up to the day before departure.
  int64_t RoomSelect(QDate ACheckIn, QDate ACheckOut);
  // The month's pivot of rooms and lodgers, one column per day.
  int64_t Report(QDate AFirst, QDate ALast);
  // Reservations with a live occupation day in the period.
  int64_t ReservationList(QDate AFirst, QDate ALast);
  // The entries of the history from the first day to the last, the latest first.
  int64_t ChangeList(QDate AFirst, QDate ALast);
  // A new reservation: counter, reservation row, lodger write-back, one row per occupied day.
  void SaveReservation(const TReservation& AReservation);
  // A room with its beds 1..BedNum, inserted or updated as the program saves it.
  void SaveRoom(const TRoom& ARoom);

  TSqliteDb& Db() { return FDb; }

 private:
  void SaveBeds(const TRoom& ARoom);

  TSqliteDb FDb;
};

// "yyyy-mm-dd", as dates are stored.
std::string StoredDate(QDate ADate);
