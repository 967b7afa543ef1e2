#pragma once

#include <QHash>
#include <optional>
#include <utility>

#include "records/ObjectList.h"

// One day of one bed; all fields at their initial values means the bed is free that day.
class TSearchCell {
 public:
  QString GuestName;
  QString ReservationID;
  int ReservationStatus = 0;
};

// Cells are owned; no one listens to this list.
using TSearchCellList = TObjectList<TSearchCell>;

// One bed row of the occupancy matrix: cell k is the k-th day of the period.
class TRoomSearch {
 public:
  QString BedID;
  QString RoomID;
  QString Bed;
  QString BlockNo;
  QString RoomNo;
  TSearchCellList Cells;
};

using TRoomSearchList = TObjectList<TRoomSearch>;

// The occupation of a block of consecutive bed rows over consecutive days: what the chart keeps
// of the part of the matrix near the view. Each stay's texts are held once, not once per day.
class TSearchTile {
 public:
  void Reset(int ABeds, int ADays);
  int Beds() const { return FBeds; }
  int Days() const { return FDays; }
  // Null when the bed is free that day.
  const TSearchCell* Cell(int ABed, int ADay) const;
  // The first row of a day and bed wins, as in the whole-period matrix.
  void SetCell(int ABed, int ADay, const QString& AReservationID, const QString& AGuestName,
               int AStatus);
  // The reason a bed is out of service on a day; null while in service.
  const QString* OutOfService(int ABed, int ADay) const;
  void SetOutOfService(int ABed, int AFirstDay, int ALastDay, const QString& AReason);
  // A stay's arrival and departure as day numbers, when the tile was read with them.
  std::optional<std::pair<int, int>> StayDates(const QString& AReservationID) const;
  void SetStayDates(const QString& AReservationID, int AArrival, int ADeparture);

 private:
  struct TOutOfServiceSpan {
    int Bed;
    int FirstDay;
    int LastDay;
    QString Reason;
  };
  // Days FirstDay..LastDay of one bed held by FStays[Stay]. A bed's runs are kept in day order
  // and never overlap: a year of a big camp is a few runs a bed, not a number a bed-day.
  struct TStayRun {
    int FirstDay;
    int LastDay;
    int Stay;
  };
  int FBeds = 0;
  int FDays = 0;
  std::vector<TOutOfServiceSpan> FOutOfService;  // few a tile: searched in turn
  std::vector<std::vector<TStayRun>> FRunsOfBed;
  std::vector<TSearchCell> FStays;
  QHash<QString, std::pair<int, int>> FStayDates;
};

// "name (status)", as the chart and its export show a day; empty when the cell has no lodger name.
QString SearchCellText(const TSearchCell& ACell);
// The status a cell is drawn and named with: any code the status list does not know reads as New.
int SearchCellStatus(const TSearchCell& ACell);
