/*
 * Turns the day's tasks into paper sheets: the tasks are grouped by block, each block starts a
 * page of its own, and each task becomes one row with a box to tick. TSheetPrinter hands out the
 * pages and row positions, while the text is drawn here through its painter. The columns must be
 * set before the first page is started, and Finish comes last.
 */
#include "forms/housekeeping/HousekeepingPrint.h"

#include <map>
#include <vector>

#include "common/Counted.h"
#include "forms/common/SheetPrinter.h"

void PrintHousekeeping(const THousekeepingList& AList, const QDate& ADay, QPrinter& APrinter) {
  TSheetPrinter sheets(APrinter, 11);
  // The list puts the arrivals first; the sheets go block by block.
  std::map<QString, std::vector<const THousekeepingTask*>> blocks;
  // The map orders the blocks by their number as text, and each block keeps the list's own order.
  // The pointers are borrowed from AList.
  for (const auto& task : AList) blocks[task->BlockNo].push_back(task.get());
  const int width = sheets.Page().width();
  const int line = sheets.BodyHeight() * 3 / 2;
  const int box = sheets.BodyHeight() * 3 / 4;
  // Multiplying before dividing matters in whole numbers, as 18 / 100 alone would be 0. A width of
  // 1000 puts the last three columns at 180, 380 and 680.
  const int columns[] = {box * 2, width * 18 / 100, width * 38 / 100, width * 68 / 100};
  sheets.SetColumns(line, line / 3,
                    {{columns[0], QStringLiteral("Room")},
                     {columns[1], QStringLiteral("Bed")},
                     {columns[2], QStringLiteral("Task")},
                     {columns[3], QStringLiteral("Lodger")}});
  QPainter& painter = sheets.Painter();
  const QString day = DisplayDate(DateToDateTime(ADay));
  for (const auto& [block, tasks] : blocks) {
    const QString title = QStringLiteral("Block %1: %2 to see to on %3")
                              .arg(block, Counted(int(tasks.size()), QStringLiteral("bed")), day);
    sheets.StartPage(title);
    for (const THousekeepingTask* task : tasks) {
      const int y = sheets.NextRow(title);
      // The row's y is the text's baseline, so the box is drawn upwards from it to stand level
      // with the words.
      painter.drawRect(0, y - box, box, box);
      painter.drawText(columns[0], y, task->RoomNo);
      painter.drawText(columns[1], y, task->Bed);
      painter.drawText(columns[2], y, HousekeepingTaskText(task->Kind));
      painter.drawText(columns[3], y, task->GuestName);
    }
  }
  sheets.Finish(QStringLiteral("No bed to see to on %1.").arg(day));
}
