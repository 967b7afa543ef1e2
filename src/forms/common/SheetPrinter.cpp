/*
 * Draws a printout downwards on one painter, with FY as the baseline of whatever comes next.
 * SetColumns has to come before StartPage, which heads a page and leaves FY at its first row;
 * NextRow hands out baselines after that, and Finish ends the painter.
 */
#include "forms/common/SheetPrinter.h"

#include <QFontMetrics>
#include <QPrinter>

#include "common/AppError.h"

TSheetPrinter::TSheetPrinter(QPrinter& APrinter, int ABodyPoints) : FPrinter(APrinter) {
  if (!FPainter.begin(&APrinter))
    throw EAppError(
        QStringLiteral("The printer could not be started. Please check it, or print "
                       "to a PDF file."));
  FPage = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
  FBody = FPainter.font();
  FBody.setPointSize(ABodyPoints);
  FHeading = FBody;
  FHeading.setPointSize(14);
  FHeading.setBold(true);
}

int TSheetPrinter::BodyHeight() const {
  return QFontMetrics(FBody, &FPrinter).height();
}

void TSheetPrinter::SetColumns(int ALine, int ARuleGap,
                               std::vector<std::pair<int, QString>> ATitles) {
  FLine = ALine;
  FRuleGap = ARuleGap;
  FTitles = std::move(ATitles);
}

void TSheetPrinter::StartPage(const QString& ATitle) {
  if (!FFirstPage) FPrinter.newPage();
  FFirstPage = false;
  FPainter.setFont(FHeading);
  FY = QFontMetrics(FHeading, &FPrinter).height();
  FPainter.drawText(0, FY, ATitle);
  FY += FLine;
  FPainter.setFont(FBody);
  for (const auto& [x, text] : FTitles) FPainter.drawText(x, FY, text);
  FY += FRuleGap;
  FPainter.drawLine(0, FY, FPage.width(), FY);
  FY += FLine;
}

int TSheetPrinter::NextRow(const QString& ATitle) {
  // The last baseline allowed lies one FLine above the page's bottom: with a height of 3000 and
  // rows of 100, a row at 2900 stays here and one at 2950 opens a new page.
  if (FY > FPage.height() - FLine) StartPage(ATitle + QStringLiteral(" (continued)"));
  const int y = FY;
  FY += FLine;
  return y;
}

void TSheetPrinter::Finish(const QString& ANothing) {
  if (FFirstPage) FPainter.drawText(0, FLine, ANothing);
  FPainter.end();
}
