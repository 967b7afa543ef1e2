#include "forms/housekeeping/HousekeepingPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <map>
#include <vector>

#include "common/AppError.h"
#include "common/Counted.h"

void PrintHousekeeping(const THousekeepingList& AList, const QDate& ADay, QPrinter& APrinter) {
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw EAppError(
        QStringLiteral("The printer could not be started. Please check it, or print "
                       "to a PDF file."));
  // The list puts the arrivals first; the sheets go block by block.
  std::map<QString, std::vector<const THousekeepingTask*>> blocks;
  for (const auto& task : AList) blocks[task->BlockNo].push_back(task.get());
  const QRect page = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
  QFont body = painter.font();
  body.setPointSize(11);
  QFont heading = body;
  heading.setPointSize(14);
  heading.setBold(true);
  const int line = QFontMetrics(body, &APrinter).height() * 3 / 2;
  const int box = QFontMetrics(body, &APrinter).height() * 3 / 4;
  const int columns[] = {box * 2, page.width() * 18 / 100, page.width() * 38 / 100,
                         page.width() * 68 / 100};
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
    for (const auto& [x, text] : {std::pair{columns[0], QStringLiteral("Room")},
                                  std::pair{columns[1], QStringLiteral("Bed")},
                                  std::pair{columns[2], QStringLiteral("Task")},
                                  std::pair{columns[3], QStringLiteral("Lodger")}})
      painter.drawText(x, y, text);
    y += line / 3;
    painter.drawLine(0, y, page.width(), y);
    y += line;
  };
  const QString day = DisplayDate(DateToDateTime(ADay));
  for (const auto& [block, tasks] : blocks) {
    const QString title = QStringLiteral("Block %1: %2 to see to on %3")
                              .arg(block, Counted(int(tasks.size()), QStringLiteral("bed")), day);
    startPage(title);
    for (const THousekeepingTask* task : tasks) {
      if (y > page.height() - line) startPage(title + QStringLiteral(" (continued)"));
      painter.drawRect(0, y - box, box, box);
      painter.drawText(columns[0], y, task->RoomNo);
      painter.drawText(columns[1], y, task->Bed);
      painter.drawText(columns[2], y, HousekeepingTaskText(task->Kind));
      painter.drawText(columns[3], y, task->GuestName);
      y += line;
    }
  }
  if (firstPage) painter.drawText(0, line, QStringLiteral("No bed to see to on %1.").arg(day));
  painter.end();
}
