#include "forms/occupancy/HeadcountPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "common/AppError.h"
#include "common/DateUtils.h"

void PrintHeadcount(const THeadcountList& AList, const QDate& ANight, QPrinter& APrinter) {
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw EAppError(
        QStringLiteral("The printer could not be started. Please check it, or print "
                       "to a PDF file."));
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
  for (int first = 0; first < AList.Count();) {
    const QString block = AList.Items(first)->BlockNo;
    int next = first;
    while (next < AList.Count() && AList.Items(next)->BlockNo == block) ++next;
    const QString title = QStringLiteral("Block %1: %2 lodgers checked in, night of %3")
                              .arg(block)
                              .arg(next - first)
                              .arg(DisplayDate(DateToDateTime(ANight)));
    startPage(title);
    for (int i = first; i < next; ++i) {
      if (y > page.height() - line) startPage(title + QStringLiteral(" (continued)"));
      const THeadcount& lodger = *AList.Items(i);
      painter.drawText(columns[0], y, lodger.Name);
      painter.drawText(columns[1], y, lodger.Bed);
      painter.drawText(columns[2], y, lodger.Company);
      y += line;
    }
    first = next;
  }
  if (firstPage) painter.drawText(0, line, QStringLiteral("No lodger is checked in."));
  painter.end();
}
