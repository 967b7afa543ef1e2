#pragma once

#include <QList>
#include <QString>

class QTableView;

enum class TExportFormat { Excel, HTML, PlainText };

// Exports every record of a grid in its shown columns, with their captions, to a file the user
// names (proposed: ADefaultExportFileName); then offers to open the file. True when a file was
// written; false when the user cancelled, declined to overwrite, or the file could not be
// written (the user has been told).
bool ExportGridToFile(QTableView& AGrid, const QString& ADefaultExportFileName,
                      TExportFormat AFormat);

// The model columns a grid shows, in the order it shows them.
QList<int> VisibleColumns(const QTableView& AGrid);
// The file name the user entered with the format's extension in place of its own.
QString ReplaceExtension(const QString& AFileName, const QString& AExtension);
