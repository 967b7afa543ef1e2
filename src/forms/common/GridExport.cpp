/*
 * Exports a grid to a file in one of three formats. The format selects an extension, a dialog
 * filter and a writer; the user then names the file, the extension is forced and an existing file
 * is confirmed before any writing starts. The writing runs under WaitForWork into a temporary file
 * that replaces the target only when everything succeeded. Cancellation and failure both end as
 * false, and only a failure is reported to the user.
 */
#include "forms/common/GridExport.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QUrl>

#include "common/AppError.h"
#include "common/ExportWriters.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"

namespace {

// What differs between the formats. Write has one signature for all of them; the Excel and plain
// text entries drop the title, which their writers do not take.
struct TFormatInfo {
  const char* Extension;
  const char* Filter;
  void (*Write)(TExportSource& ASource, const QString& ATitle, QIODevice& ADevice);
};

const TFormatInfo& FormatInfo(TExportFormat AFormat) {
  static const TFormatInfo excel{".xlsx", "Excel Files(*.xlsx)",
                                 [](TExportSource& ASource, const QString&, QIODevice& ADevice) {
                                   WriteExcelTable(ASource, ADevice);
                                 }};
  static const TFormatInfo html{".html", "HTML Files(*.html)", WriteHtmlTable};
  static const TFormatInfo text{".txt", "Plain Text Files(*.txt)",
                                [](TExportSource& ASource, const QString&, QIODevice& ADevice) {
                                  WritePlainTextTable(ASource, ADevice);
                                }};
  switch (AFormat) {
    case TExportFormat::Excel:
      return excel;
    case TExportFormat::HTML:
      return html;
    case TExportFormat::PlainText:
      // Plain text is returned after the switch, so the function has a result on every path.
      break;
  }
  return text;
}

// The save dialog, the extension and the question about an existing file; empty: nothing to do.
QString ChooseExportFileName(QTableView& AGrid, const TFormatInfo& AFormat,
                             const QString& ADefaultExportFileName) {
  const QString entered =
      ChooseSaveFileName(&AGrid, QString::fromLatin1(AFormat.Filter), ADefaultExportFileName);
  if (entered.isEmpty()) return {};
  // The extension is replaced before the existence check, so the question is about the file that
  // will really be written. Entering "list.txt" for an HTML export asks about "list.html".
  const QString fileName = ReplaceExtension(entered, QString::fromLatin1(AFormat.Extension));
  if (QFileInfo::exists(fileName) &&
      !ShowConfirmDialog(
          QStringLiteral("File [%1] exists. Overwrite?").arg(QFileInfo(fileName).fileName())))
    return {};
  return fileName;
}

void WriteExportFile(QTableView& AGrid, const TFormatInfo& AFormat, const QString& AFileName) {
  const QFileInfo info(AFileName);
  // Replacing the file would get past its read-only flag; the user meant it to stay.
  if (info.exists() && !info.isWritable())
    throw EFileError(QStringLiteral("The file is read-only: ") + AFileName);
  // QSaveFile writes to a temporary file, so an existing export stays intact until commit
  // succeeds.
  QSaveFile file(AFileName);
  if (!file.open(QIODevice::WriteOnly)) throw EFileError(file.errorString());
  // Read before the work starts, so that the header widget is not touched from the worker.
  const QList<int> columns = VisibleColumns(AGrid);
  // A year of a big camp takes seconds to write. The window takes no input meanwhile, so nothing
  // changes the grid's model while the worker reads it.
  WaitForWork(QStringLiteral("Exporting..."), [&](const TCancelFlag& ACancel) {
    // A TGridView supplies its own source and is given the cancel flag; any other table view is
    // read completely through its model first.
    const auto* grid = qobject_cast<const TGridView*>(&AGrid);
    const std::unique_ptr<TExportSource> source =
        grid ? grid->ExportSource(columns, ACancel)
             : std::make_unique<TTableSource>(ReadExportTable(*AGrid.model(), columns));
    // The title is the file name without folder and last extension: "Rooms.may.html" gives
    // "Rooms.may".
    AFormat.Write(*source, info.completeBaseName(), file);
    // Uncommitted, the file is dropped: a cancelled export leaves nothing.
    CheckCancelled(&ACancel);
    // Disk errors met while writing also surface here, because commit fails after any earlier
    // write error.
    if (!file.commit()) throw EFileError(file.errorString());
  });
}

}  // namespace

QList<int> VisibleColumns(const QTableView& AGrid) {
  QList<int> columns;
  const QHeaderView* header = AGrid.horizontalHeader();
  // Walks the positions on screen and translates each to its model column, so columns the user
  // moved are exported where they appear. With columns 2, 0, 1 on screen and 0 hidden, the result
  // is 2, 1.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (!header->isSectionHidden(column)) columns += column;
  }
  return columns;
}

// Only the last dot of the file name counts, so dots in folder names do no harm.
// "C:/out.d/list.old.txt" with ".html" splits into folder "C:/out.d/" and base "list.old" and
// gives "C:/out.d/list.old.html"; a name without a dot just gains the extension.
QString ReplaceExtension(const QString& AFileName, const QString& AExtension) {
  const QFileInfo info(AFileName);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString folder = AFileName.left(AFileName.size() - name.size());
  return folder + base + AExtension;
}

bool ExportGridToFile(QTableView& AGrid, const QString& ADefaultExportFileName,
                      TExportFormat AFormat) {
  const TFormatInfo& format = FormatInfo(AFormat);
  const QString fileName = ChooseExportFileName(AGrid, format, ADefaultExportFileName);
  if (fileName.isEmpty()) return false;
  try {
    WriteExportFile(AGrid, format, fileName);
  } catch (const EWorkCancelled&) {
    return false;  // the user stopped it and knows
  } catch (const std::exception& e) {
    // The log keeps the real reason, since the message shown to the user is the same for every
    // failure.
    qCWarning(lcForms).noquote() << "Export to" << fileName << "failed:" << e.what();
    ShowInfoDialog(QStringLiteral("Failure exporting to the read-only/opening file"));
    return false;
  }
  // Asked only after the commit, when the file is complete under its final name. The export counts
  // as done whatever the answer.
  if (ShowOpenFileConfirm()) QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
  return true;
}
