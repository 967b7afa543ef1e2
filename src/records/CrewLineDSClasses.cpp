/*
 * Lays out the grid that previews a crew list, one row for each TCrewLine. The column functions
 * only read fields, so all wording, such as the lodger's match or the note, must be in the record
 * beforehand.
 */
#include "records/CrewLineDSClasses.h"

// Row and Stay have no column; code that needs the proposal behind a grid row takes them from the
// record. Arrival and Departure are passed on as dates, and a date never set stays a null QDate
// inside the variant.
TCrewLineDataSource::TCrewLineDataSource(TCrewLineList* ARecords, QObject* AParent)
    : TRecordModel<TCrewLine>(
          ARecords,
          {
              {QStringLiteral("colLine"), QStringLiteral("Line"),
               [](const TCrewLine& r) { return QVariant(r.Line); }},
              {QStringLiteral("colName"), QStringLiteral("Name"),
               [](const TCrewLine& r) { return QVariant(r.Name); }},
              {QStringLiteral("colLodger"), QStringLiteral("Lodger"),
               [](const TCrewLine& r) { return QVariant(r.Lodger); }},
              {QStringLiteral("colCompany"), QStringLiteral("Company"),
               [](const TCrewLine& r) { return QVariant(r.Company); }},
              {QStringLiteral("colArrival"), QStringLiteral("Arrival"),
               [](const TCrewLine& r) { return QVariant(r.Arrival); }},
              {QStringLiteral("colDeparture"), QStringLiteral("Departure"),
               [](const TCrewLine& r) { return QVariant(r.Departure); }},
              {QStringLiteral("colBed"), QStringLiteral("Bed"),
               [](const TCrewLine& r) { return QVariant(r.Bed); }},
              {QStringLiteral("colPartner"), QStringLiteral("Shares the bed with"),
               [](const TCrewLine& r) { return QVariant(r.Partner); }},
              {QStringLiteral("colNote"), QStringLiteral("Note"),
               [](const TCrewLine& r) { return QVariant(r.Note); }},
          },
          AParent) {}
