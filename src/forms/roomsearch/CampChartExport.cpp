/*
 * Feeds the chart's beds to an export as rows, in two sizes of step: a band of beds is read over
 * the whole period, then successive NextRows calls hand it out in smaller batches. FNextBed only
 * moves forward, so an instance serves one pass, and an empty list marks its end.
 */
#include "forms/roomsearch/CampChartExport.h"

#include <algorithm>

#include "common/DateUtils.h"
#include "forms/roomsearch/CampChartModel.h"
#include "operations/FrameManagerClasses.h"

// The inner max keeps an empty period from dividing by zero; the outer ones keep at least one bed
// in a band and in a batch. With the default 2,097,152 bed-days, 365 days give bands of 5,745
// beds.
TCampChartExport::TCampChartExport(const TCampChartModel& AChart, const TCancelFlag& ACancel,
                                   int AReadCells, int ABatchBeds)
    : FChart(AChart),
      FCancel(ACancel),
      FBandBeds(std::max(AReadCells / std::max(AChart.Tiles().DayCount(), 1), 1)),
      FBatchBeds(std::max(ABatchBeds, 1)) {}

QStringList TCampChartExport::Captions() const {
  QStringList captions{FChart.headerData(0, Qt::Horizontal).toString()};
  for (int column = 1; column <= FChart.Tiles().DayCount(); ++column)
    captions += FChart.DayCaption(column, true);
  return captions;
}

void TCampChartExport::ReadBand() {
  const TCampTiles& tiles = FChart.Tiles();
  FBandStart = FNextBed;
  QStringList ids;
  for (int bed = FBandStart; bed < std::min(FBandStart + FBandBeds, tiles.BedCount()); ++bed)
    ids += tiles.Beds().Items(bed)->BedID;
  // Most of the camp over a long period: along the days, as the rows of one bed lie scattered.
  FrameManager->RefreshRoomSearchTileAlongDays(FBand, ids, DateToDateTime(tiles.FirstDay()),
                                               tiles.DayCount());
}

QList<QVariantList> TCampChartExport::NextRows() {
  CheckCancelled(&FCancel);
  const TCampTiles& tiles = FChart.Tiles();
  if (FNextBed >= tiles.BedCount()) return {};
  if (FNextBed >= FBandStart + FBand.Beds()) ReadBand();
  // A batch also ends with its band: after 22 batches of 256, a band of 5,745 beds has 113 left
  // for the 23rd.
  const int last = std::min(FNextBed + FBatchBeds, FBandStart + FBand.Beds());
  QList<QVariantList> rows;
  rows.reserve(last - FNextBed);
  for (; FNextBed < last; ++FNextBed) {
    QVariantList& values = rows.emplace_back();
    values.reserve(1 + tiles.DayCount());
    values += tiles.Beds().Items(FNextBed)->Bed;
    // The days of one stay share one text.
    const TSearchCell* previous = nullptr;
    // Empty to match the null previous, so free days before the first stay get an empty value
    // without a conversion.
    QString text;
    for (int day = 0; day < tiles.DayCount(); ++day) {
      const TSearchCell* cell = FBand.Cell(FNextBed - FBandStart, day);
      if (cell != previous) text = cell ? SearchCellText(*cell) : QString();
      previous = cell;
      // A free night out of service is no free bed.
      const QString* reason = cell ? nullptr : FBand.OutOfService(FNextBed - FBandStart, day);
      if (reason)
        values += QVariant::fromValue(TShadedText{QStringLiteral("Out of service"), *reason});
      else
        values += text;
    }
  }
  return rows;
}
