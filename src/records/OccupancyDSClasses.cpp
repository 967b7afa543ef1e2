/*
 * Defines the columns of three report grids: occupancy by day, bed-nights by company and the
 * headcount. The records arrive already filled, and the column functions read their fields or call
 * their small calculations, so nothing is summed up here. Only the day and the percentage are
 * reshaped for display.
 */
#include "records/OccupancyDSClasses.h"

#include <cmath>

#include "common/DateUtils.h"

// Occupied, Free and Percent are methods of the record, evaluated each time the cell's value is
// fetched, so they follow a change of the counts. The percentage is rounded to one decimal by way
// of tenths: 66.666 becomes 666.66, then 667, then 66.7. The rounding touches only the cell's
// value, not the record.
TOccupancyDayDataSource::TOccupancyDayDataSource(TOccupancyDayList* ARecords, QObject* AParent)
    : TRecordModel<TOccupancyDay>(
          ARecords,
          {
              {QStringLiteral("colDay"), QStringLiteral("Day"),
               [](const TOccupancyDay& r) {
                 // A record without a valid day is the total row. The test comes before the
                 // conversion, so a null date never reaches DateToDateTime. Both branches give a
                 // QString, which makes this column text even for real days.
                 return QVariant(r.Day.isValid() ? DisplayDate(DateToDateTime(r.Day))
                                                 : QStringLiteral("Total"));
               }},
              {QStringLiteral("colBeds"), QStringLiteral("Beds"),
               [](const TOccupancyDay& r) { return QVariant(r.Beds); }},
              {QStringLiteral("colOccupied"), QStringLiteral("Occupied"),
               [](const TOccupancyDay& r) { return QVariant(r.Occupied()); }},
              {QStringLiteral("colOutOfService"), QStringLiteral("Out of service"),
               [](const TOccupancyDay& r) { return QVariant(r.OutOfService); }},
              {QStringLiteral("colFree"), QStringLiteral("Free"),
               [](const TOccupancyDay& r) { return QVariant(r.Free()); }},
              {QStringLiteral("colPercent"), QStringLiteral("Occupancy (%)"),
               [](const TOccupancyDay& r) { return QVariant(std::round(r.Percent() * 10) / 10); }},
          },
          AParent) {}

// The company is shown as the record holds it; an empty one leaves the cell blank, with no
// substitute wording.
TCompanyNightsDataSource::TCompanyNightsDataSource(TCompanyNightsList* ARecords, QObject* AParent)
    : TRecordModel<TCompanyNights>(
          ARecords,
          {
              {QStringLiteral("colCompany"), QStringLiteral("Company"),
               [](const TCompanyNights& r) { return QVariant(r.Company); }},
              {QStringLiteral("colNights"), QStringLiteral("Bed-nights"),
               [](const TCompanyNights& r) { return QVariant(r.Nights); }},
          },
          AParent) {}

// Block is a column of its own beside Bed, so rows can be told apart by building without taking
// the bed's name to pieces.
THeadcountDataSource::THeadcountDataSource(THeadcountList* ARecords, QObject* AParent)
    : TRecordModel<THeadcount>(ARecords,
                               {
                                   {QStringLiteral("colBlock"), QStringLiteral("Block"),
                                    [](const THeadcount& r) { return QVariant(r.BlockNo); }},
                                   {QStringLiteral("colName"), QStringLiteral("Name"),
                                    [](const THeadcount& r) { return QVariant(r.Name); }},
                                   {QStringLiteral("colBed"), QStringLiteral("Bed"),
                                    [](const THeadcount& r) { return QVariant(r.Bed); }},
                                   {QStringLiteral("colCompany"), QStringLiteral("Company"),
                                    [](const THeadcount& r) { return QVariant(r.Company); }},
                                   {QStringLiteral("colDeparture"), QStringLiteral("Departure"),
                                    [](const THeadcount& r) { return QVariant(r.Departure); }},
                               },
                               AParent) {}
