#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

class QPrinter;

// A printout of sheets, each page headed by a title and the column titles over a rule; a row
// that would not fit starts a new page, its title marked "(continued)".
class TSheetPrinter {
 public:
  // Starts the printer (or raises, saying what to do) with the rows' font of ABodyPoints.
  TSheetPrinter(QPrinter& APrinter, int ABodyPoints);
  QPainter& Painter() { return FPainter; }
  const QRect& Page() const { return FPage; }
  // The rows' font's height on the printer, to size the rows and their parts by.
  int BodyHeight() const;
  // Each row takes ALine; the rule lies ARuleGap under the column titles (each a left edge and
  // a text).
  void SetColumns(int ALine, int ARuleGap, std::vector<std::pair<int, QString>> ATitles);
  void StartPage(const QString& ATitle);
  // The baseline of the next row, on a page of its own when the row would not fit on this one.
  int NextRow(const QString& ATitle);
  // Writes ANothing when no page was started, and ends the printout.
  void Finish(const QString& ANothing);

 private:
  QPrinter& FPrinter;
  QPainter FPainter;
  QRect FPage;
  QFont FBody;
  QFont FHeading;
  int FLine = 0;
  int FRuleGap = 0;
  std::vector<std::pair<int, QString>> FTitles;
  int FY = 0;
  bool FFirstPage = true;
};
