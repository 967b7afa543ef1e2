/*
 * Prints the lodgers checked in for a night and then those due out, starting a new page for each
 * block. Both lists must come grouped by block, since a block's lodgers are found as a run of
 * neighbouring entries.
 */
#include "forms/occupancy/HeadcountPrint.h"

#include "common/Counted.h"
#include "common/DateUtils.h"
#include "forms/common/SheetPrinter.h"

void PrintHeadcount(const THeadcountList& ATonight, const THeadcountList& ADueOut,
                    const QDate& ANight, QPrinter& APrinter) {
  TSheetPrinter sheets(APrinter, 10);
  const int width = sheets.Page().width();
  const int line = sheets.BodyHeight() * 5 / 4;
  // Left edges as shares of the page width: at 1000 units they are 0, 450 and 650.
  const int columns[] = {0, width * 45 / 100, width * 65 / 100};
  sheets.SetColumns(line, line / 2,
                    {{columns[0], QStringLiteral("Name")},
                     {columns[1], QStringLiteral("Bed")},
                     {columns[2], QStringLiteral("Company")}});
  QPainter& painter = sheets.Painter();
  const QString night = DisplayDate(DateToDateTime(ANight));
  for (const auto& [list, what] :
       {std::pair{&ATonight, QStringLiteral("checked in, night of %1").arg(night)},
        std::pair{&ADueOut, QStringLiteral("due out %1").arg(night)}})
    for (int first = 0; first < list->Count();) {
      const QString block = list->Items(first)->BlockNo;
      // With blocks A, A, B the first run is 0 to 2, titled with two lodgers, and the next starts
      // at 2. An entry matches its own block, so each run moves on by at least one.
      int next = first;
      while (next < list->Count() && list->Items(next)->BlockNo == block) ++next;
      const QString title = QStringLiteral("Block %1: %2 %3")
                                .arg(block, Counted(next - first, QStringLiteral("lodger")), what);
      sheets.StartPage(title);
      for (int i = first; i < next; ++i) {
        const int y = sheets.NextRow(title);
        const THeadcount& lodger = *list->Items(i);
        painter.drawText(columns[0], y, lodger.Name);
        painter.drawText(columns[1], y, lodger.Bed);
        painter.drawText(columns[2], y, lodger.Company);
      }
      first = next;
    }
  sheets.Finish(QStringLiteral("No lodger is checked in."));
}
