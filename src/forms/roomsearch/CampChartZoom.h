#pragma once

// The chart's zoom steps: step 0 is the tall rows and wide days a stay's name and status need on
// two lines; each step out shows more beds and days. The last fits 35 beds by 40 days where the
// main window shows the page at 1280x800 (rows of 18 pixels would fit 28).
struct TCampZoom {
  int RowHeight;
  int DayWidth;
};

constexpr TCampZoom CampZoomSteps[] = {{50, 100}, {40, 80}, {32, 62}, {26, 46},
                                       {22, 36},  {18, 28}, {14, 24}};
// The bed column keeps its width at every step: a name like B01-103-1 in bold, with the mark of
// a bed to clean, needs it all.
constexpr int CampBedWidth = 80;
constexpr int CampZoomCount = int(sizeof(CampZoomSteps) / sizeof(CampZoomSteps[0]));
