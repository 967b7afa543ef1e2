#pragma once

#include <QDate>
#include <QString>

#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One night of the camp: its live beds, and how many of them stays hold (by status), how many
// are out of service and how many are free.
class TOccupancyDay {
 public:
  QDate Day;  // invalid for the period's totals (bed-nights)
  int Beds = 0;
  int Reserved = 0;  // New and Confirmed
  int CheckedIn = 0;
  int CheckedOut = 0;  // nights of stays that have since left
  int OutOfService = 0;
  int Occupied() const { return Reserved + CheckedIn + CheckedOut; }
  int Free() const { return qMax(0, Beds - Occupied() - OutOfService); }
  double Percent() const { return Beds ? 100.0 * Occupied() / Beds : 0.0; }
};
using TOccupancyDayList = TObjectList<TOccupancyDay>;

// A company's bed-nights in a period, counted as the daily accommodation report marks them.
class TCompanyNights {
 public:
  QString Company;
  int Nights = 0;
};
using TCompanyNightsList = TObjectList<TCompanyNights>;

// A checked-in lodger, for tonight's headcount by block.
class THeadcount {
 public:
  QString BlockNo;
  QString Name;
  QString Bed;
  QString Company;
  QDate Departure;
};
using THeadcountList = TObjectList<THeadcount>;

// Day, Beds, Occupied, Out of service, Free, Occupancy (%).
class TOccupancyDayDataSource : public TRecordModel<TOccupancyDay> {
 public:
  explicit TOccupancyDayDataSource(TOccupancyDayList* ARecords, QObject* AParent = nullptr);
};

// Company, Bed-nights.
class TCompanyNightsDataSource : public TRecordModel<TCompanyNights> {
 public:
  explicit TCompanyNightsDataSource(TCompanyNightsList* ARecords, QObject* AParent = nullptr);
};

// Block, Name, Bed, Company.
class THeadcountDataSource : public TRecordModel<THeadcount> {
 public:
  explicit THeadcountDataSource(THeadcountList* ARecords, QObject* AParent = nullptr);
};
