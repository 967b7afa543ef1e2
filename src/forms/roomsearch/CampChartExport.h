#pragma once

#include "common/ExportWriters.h"
#include "common/WorkProgress.h"
#include "records/RoomSearchDSClasses.h"

class TCampChartModel;

// What an export of the camp chart writes: the bed column and every day of the period, whatever
// is in view, day captions on one line; the beds are the chart's bed list, in its order. The beds
// are read a band at a time over the whole period, at most AReadCells bed-days a band (one stay
// number each), and handed on ABatchBeds at a time, so a long period is never held whole. ACancel
// is looked at before each part. Runs on the export's worker thread while the window takes no
// input.
class TCampChartExport : public TExportSource {
 public:
  // Each band reads every row of the period, so a band is as big as memory allows: 4M bed-days
  // (some 30 MB of stays, held as runs of days) hold a year of an 8,000-bed camp.
  static constexpr int ReadCells = 1 << 22;
  // Some 3 MB of cells for a year.
  static constexpr int BatchBeds = 256;

  TCampChartExport(const TCampChartModel& AChart, const TCancelFlag& ACancel,
                   int AReadCells = ReadCells, int ABatchBeds = BatchBeds);

  QStringList Captions() const override;
  QList<QVariantList> NextRows() override;

 private:
  void ReadBand();

  const TCampChartModel& FChart;
  const TCancelFlag& FCancel;
  int FBandBeds;
  int FBatchBeds;
  TSearchTile FBand;
  int FBandStart = 0;  // the bed row of the band's first bed
  int FNextBed = 0;
};
