#include "forms/common/GridColumnWidths.h"

#include <QHeaderView>
#include <QTableView>

#include "common/AppError.h"
#include "common/IniFiles.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/GridView.h"

void LoadGridColumnWidths(const QString& ASection, QTableView& AView,
                          const QStringList& AColumnNames) {
  const QList<int> widths = ReadColumnWidths(ASection, AColumnNames, -1);
  if (std::all_of(widths.begin(), widths.end(), [](int AWidth) { return AWidth < 0; })) {
    if (auto* grid = qobject_cast<TGridView*>(&AView)) grid->FitColumnsOnFirstRows();
    return;
  }
  // A column the stored widths do not know (one a later version added) shows its whole heading.
  for (int column = 0; column < widths.size(); ++column)
    AView.setColumnWidth(column,
                         widths[column] >= 0
                             ? widths[column]
                             : std::max(64, AView.horizontalHeader()->sectionSizeHint(column)));
}

void SaveGridColumnWidths(const QString& ASection, const QTableView& AView,
                          const QStringList& AColumnNames) {
  QStringList names;
  QList<int> widths;
  for (int column = 0; column < AColumnNames.size(); ++column) {
    if (AView.isColumnHidden(column)) continue;
    names += AColumnNames[column];
    widths += AView.columnWidth(column);
  }
  // Widths are saved as a page closes, where no one could act on a message.
  LogErrorAndGoOn(lcForms,
                  "Column widths not saved:", [&] { WriteColumnWidths(ASection, names, widths); });
}
