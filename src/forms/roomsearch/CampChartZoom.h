#pragma once

// The chart's zoom steps: step 0 is the tall rows and wide days a stay's name and status need on
// two lines; each step in shows more beds and days, down to one line per bed.
struct TCampZoom {
  int RowHeight;
  int DayWidth;
  int BedWidth;
};

constexpr TCampZoom CampZoomSteps[] = {{50, 100, 80}, {40, 80, 80}, {32, 62, 76},
                                       {26, 46, 72},  {22, 34, 68}, {18, 24, 64}};
constexpr int CampZoomCount = int(sizeof(CampZoomSteps) / sizeof(CampZoomSteps[0]));
