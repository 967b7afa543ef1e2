/*
 * Draws two lodger lists on a printer, tonight's first and then those due out, through one shared
 * routine. Each list is cut into runs of equal block number, and each run starts a page of its
 * own. A single vertical position, kept in printer pixels, is set by the page header and advanced
 * row by row until the page is full.
 */
#include "forms/occupancy/HeadcountPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "common/AppError.h"
#include "common/Counted.h"
#include "common/DateUtils.h"

void PrintHeadcount(const THeadcountList& ATonight, const THeadcountList& ADueOut,
                    const QDate& ANight, QPrinter& APrinter) {
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw EAppError(
        QStringLiteral("The printer could not be started. Please check it, or print "
                       "to a PDF file."));
  // Only the width and height are used below, as drawing starts at 0, 0.
  const QRect page = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
  QFont body = painter.font();
  body.setPointSize(10);
  QFont heading = body;
  heading.setPointSize(14);
  heading.setBold(true);
  const int line = QFontMetrics(body, &APrinter).height() * 5 / 4;
  const int columns[] = {0, page.width() * 45 / 100, page.width() * 65 / 100};
  int y = 0;
  bool firstPage = true;
  // The painter has already opened the first page, so newPage runs only from the second title on;
  // otherwise the print would begin with a blank sheet. On return y is the baseline of the first
  // row.
  const auto startPage = [&](const QString& ATitle) {
    if (!firstPage) APrinter.newPage();
    firstPage = false;
    painter.setFont(heading);
    y = QFontMetrics(heading, &APrinter).height();
    painter.drawText(0, y, ATitle);
    y += line;
    painter.setFont(body);
    painter.drawText(columns[0], y, QStringLiteral("Name"));
    painter.drawText(columns[1], y, QStringLiteral("Bed"));
    painter.drawText(columns[2], y, QStringLiteral("Company"));
    y += line / 2;
    painter.drawLine(0, y, page.width(), y);
    y += line;
  };
  const QString night = DisplayDate(DateToDateTime(ANight));
  for (const auto& [list, what] :
       {std::pair{&ATonight, QStringLiteral("checked in, night of %1").arg(night)},
        std::pair{&ADueOut, QStringLiteral("due out %1").arg(night)}})
    for (int first = 0; first < list->Count();) {
      // Only neighbouring rows are grouped, so the lists must arrive ordered by block. For blocks
      // A, A, B the first run is rows 0 to 1 and the next starts at 2.
      const QString block = list->Items(first)->BlockNo;
      int next = first;
      while (next < list->Count() && list->Items(next)->BlockNo == block) ++next;
      const QString title = QStringLiteral("Block %1: %2 %3")
                                .arg(block, Counted(next - first, QStringLiteral("lodger")), what);
      startPage(title);
      for (int i = first; i < next; ++i) {
        // Tested before drawing, so a continuation page is started only when another row needs it.
        if (y > page.height() - line) startPage(title + QStringLiteral(" (continued)"));
        const THeadcount& lodger = *list->Items(i);
        painter.drawText(columns[0], y, lodger.Name);
        painter.drawText(columns[1], y, lodger.Bed);
        painter.drawText(columns[2], y, lodger.Company);
        y += line;
      }
      first = next;
    }
  // Still true only when both lists were empty, because the first run of either starts a page.
  if (firstPage) painter.drawText(0, line, QStringLiteral("No lodger is checked in."));
  painter.end();
}
