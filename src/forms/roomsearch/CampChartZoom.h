#pragma once

// The chart's zoom steps: step 0 is the tall rows and wide days a stay's name and status need on
// two lines; each step out shows more beds and days. The last fits 35 beds by 40 days where the
// main window shows the page at 1280x800 (rows of 18 pixels would fit 28).
struct TCampZoom {
  int RowHeight;
  int DayWidth;
  int BedWidth;
};

constexpr TCampZoom CampZoomSteps[] = {{50, 100, 80}, {40, 80, 80}, {32, 62, 76}, {26, 46, 76},
                                       {22, 36, 72},  {18, 28, 72}, {14, 24, 72}};
constexpr int CampZoomCount = int(sizeof(CampZoomSteps) / sizeof(CampZoomSteps[0]));
