#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/AppError.h"
#include "common/ExportDevice.h"
#include "common/ExportWriters.h"

namespace {

// Excel refuses longer cell texts.
constexpr qsizetype MaxCellText = 32767;
constexpr double MaxColumnWidth = 60;
// The finished workbook goes to the device in pieces of this many bytes.
constexpr qint64 CopyPiece = 1 << 20;

void Check(lxw_error AError) {
  if (AError != LXW_NO_ERROR) throw EFileError(QString::fromUtf8(lxw_strerror(AError)));
}

// A date is a calendar day, in no time zone: going through the start of the local day would add
// an hour where the clocks jump at midnight, or fall on another day where a day was skipped.
lxw_datetime ExcelDate(const QDate& ADate) {
  return {ADate.year(), ADate.month(), ADate.day(), 0, 0, 0.0};
}

// A date-time is the local wall-clock time, as the grid shows it.
lxw_datetime ExcelDateTime(const QDateTime& AValue) {
  const QDateTime local = AValue.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return {date.year(), date.month(),  date.day(),
          time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

class TWorkbook {
 public:
  // Rows go to a file in AScratchFolder as they are written, so a big table is not held a second
  // time in the library's memory.
  TWorkbook(const QString& AFileName, const QString& AScratchFolder)
      : FScratch(QFile::encodeName(AScratchFolder)) {
    const QByteArray path = QFile::encodeName(AFileName);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = FScratch.data();
    FWorkbook = workbook_new_opt(path.constData(), &options);
    if (!FWorkbook) throw EFileError(QStringLiteral("Cannot create the workbook"));
  }
  ~TWorkbook() {
    if (FWorkbook) workbook_close(FWorkbook);
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  lxw_workbook* Get() const { return FWorkbook; }
  // Writes the file; the workbook is gone afterwards whatever the outcome.
  void Close() {
    lxw_workbook* workbook = std::exchange(FWorkbook, nullptr);
    Check(workbook_close(workbook));
  }

 private:
  QByteArray FScratch;
  lxw_workbook* FWorkbook = nullptr;
};

// The formats of the cells that are more than their text.
struct TCellFormats {
  lxw_format* Date;
  lxw_format* DateTime;
  lxw_format* Shaded;
};

// Writes a yes/no, a number, a date or a shaded text as such; false for a value the sheet keeps as
// its text.
bool WriteTypedCell(lxw_worksheet* ASheet, lxw_row_t ARow, lxw_col_t AColumn,
                    const QVariant& AValue, const TCellFormats& AFormats) {
  if (AValue.metaType() == QMetaType::fromType<TShadedText>()) {
    Check(worksheet_write_string(ASheet, ARow, AColumn,
                                 AValue.value<TShadedText>().Text.toUtf8().constData(),
                                 AFormats.Shaded));
    return true;
  }
  switch (AValue.typeId()) {
    case QMetaType::Bool:
      Check(worksheet_write_boolean(ASheet, ARow, AColumn, AValue.toBool(), nullptr));
      return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      if (std::isfinite(AValue.toDouble())) {
        Check(worksheet_write_number(ASheet, ARow, AColumn, AValue.toDouble(), nullptr));
        return true;
      }
      break;
    case QMetaType::QDate:
      if (AValue.toDate().isValid()) {
        lxw_datetime value = ExcelDate(AValue.toDate());
        Check(worksheet_write_datetime(ASheet, ARow, AColumn, &value, AFormats.Date));
        return true;
      }
      break;
    case QMetaType::QDateTime:
      if (AValue.toDateTime().isValid()) {
        lxw_datetime value = ExcelDateTime(AValue.toDateTime());
        Check(worksheet_write_datetime(ASheet, ARow, AColumn, &value, AFormats.DateTime));
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace

void WriteExcelTable(TExportSource& ASource, QIODevice& ADevice) {
  // The library writes files only, so the workbook is made in a private folder first.
  QTemporaryDir folder;
  if (!folder.isValid()) throw EFileError(folder.errorString());
  const QString fileName = folder.filePath(QStringLiteral("export.xlsx"));
  {
    TWorkbook workbook(fileName, folder.path());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.Get(), nullptr);
    lxw_format* bold = workbook_add_format(workbook.Get());
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook.Get());
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(workbook.Get());
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* shaded = workbook_add_format(workbook.Get());
    format_set_bg_color(shaded, 0xD9D9D9);
    if (!sheet || !bold || !dateFormat || !dateTimeFormat || !shaded)
      throw EFileError(QStringLiteral("Cannot create the worksheet"));
    const TCellFormats formats{dateFormat, dateTimeFormat, shaded};

    const QStringList captions = ASource.Captions();
    const QString tooBig = QStringLiteral("Too many rows or columns for one sheet");
    if (captions.size() > LXW_COL_MAX) throw EFileError(tooBig);
    const auto columnCount = static_cast<lxw_col_t>(captions.size());
    QList<qsizetype> widths(captions.size());
    for (lxw_col_t c = 0; c < columnCount; ++c) {
      const QString caption = captions[c].left(MaxCellText);
      widths[c] = caption.size();
      Check(worksheet_write_string(sheet, 0, c, caption.toUtf8().constData(), bold));
    }
    lxw_row_t row = 0;
    const QVariant missing;  // of a record shorter than the captions
    QString converted;
    QByteArray utf8;
    for (QList<QVariantList> part = ASource.NextRows(); !part.isEmpty(); part = ASource.NextRows())
      for (const QVariantList& values : part) {
        if (++row >= LXW_ROW_MAX) throw EFileError(tooBig);
        for (lxw_col_t c = 0; c < columnCount; ++c) {
          const QVariant& value = c < values.size() ? values[c] : missing;
          const QString text = ExportCellText(value);
          widths[c] = std::max(widths[c], text.size());
          if (WriteTypedCell(sheet, row, c, value, formats) || text.isEmpty()) continue;
          // Neighbouring cells often share one text (the days of one stay): it is converted once.
          if (text.constData() != converted.constData() || text.size() != converted.size()) {
            converted = text;
            utf8 = text.left(MaxCellText).toUtf8();
          }
          Check(worksheet_write_string(sheet, row, c, utf8.constData(), nullptr));
        }
      }
    // The widths are known after the last row only; the library puts them ahead of the rows when
    // it assembles the sheet.
    for (lxw_col_t c = 0; c < columnCount; ++c)
      Check(worksheet_set_column(
          sheet, c, c, std::min(MaxColumnWidth, static_cast<double>(widths[c]) + 2), nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
    workbook.Close();
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFileError(file.errorString());
  while (!file.atEnd()) {
    const QByteArray piece = file.read(CopyPiece);
    if (piece.isEmpty()) throw EFileError(file.errorString());
    WriteExportBytes(ADevice, piece);
  }
}
