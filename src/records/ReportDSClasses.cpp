/*
 * Lays out the daily accommodation grid, where each column reads one position of a line's Fields.
 */
#include "records/ReportDSClasses.h"

namespace {

std::vector<TColumn<TReport>> ReportColumns() {
  std::vector<TColumn<TReport>> columns;
  const auto field = [](int AIndex) {
    return [AIndex](const TReport& r) {
      // A short line leaves its last cells empty: with 33 fields, 30 days, index 33 for colDate31
      // gives no value.
      return AIndex < r.Fields.size() ? QVariant(r.Fields.at(AIndex)) : QVariant();
    };
  };
  columns.push_back({QStringLiteral("colRoomNo"), QStringLiteral("Room No."), field(0)});
  columns.push_back({QStringLiteral("colName"), QStringLiteral("Customer"), field(1)});
  columns.push_back({QStringLiteral("colCompany"), QStringLiteral("Company"), field(2)});
  // Fields 0 to 2 are taken above, so day 1 reads index 3 and day 31 index 33.
  for (int day = 1; day <= 31; ++day)
    columns.push_back({QStringLiteral("colDate%1").arg(day), QString::number(day), field(day + 2)});
  return columns;
}

}  // namespace

TDailyAccommodationReportDataSource::TDailyAccommodationReportDataSource(TReportList* ARecords,
                                                                         QObject* AParent)
    : TRecordModel<TReport>(ARecords, ReportColumns(), AParent) {}
