#pragma once

#include <QStringList>

#include "records/RecordModel.h"

class QTableView;

// The component names of a grid source's columns, in column order.
template <class T>
QStringList ColumnNames(const TRecordModel<T>& AModel) {
  QStringList names;
  for (const TColumn<T>& column : AModel.Columns()) names += column.Name;
  return names;
}

// Column widths of a grid in "Config.ini", under the page's section and each column's component
// name. Hidden columns keep their stored width. A grid with no stored width at all is fitted to
// its width once it shows rows (TGridView), else a column without one gets its heading's width.
void LoadGridColumnWidths(const QString& ASection, QTableView& AView,
                          const QStringList& AColumnNames);
void SaveGridColumnWidths(const QString& ASection, const QTableView& AView,
                          const QStringList& AColumnNames);
