/*
 * Makes up crews from options and a seed and writes them as a plain CSV, a contractor's CSV or an
 * Excel workbook; it also reads, replaces and builds zip parts, an xlsx file being a zip. The
 * three writers take their workers from GeneratedCrew, so equal options give the same people in
 * each format. CSV text is gathered as UTF-8 bytes and re-encoded, if asked, just before it is
 * written. The workbook is finished by its library first and then patched through ZipPart and
 * PutZipPart when it needs the 1904 date system.
 */
#include "ManifestGenerator.h"

#include <csv.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QStringEncoder>
#include <random>
#include <stdexcept>

namespace {

// Accented names make a wrong encoding show.
const char* const Surnames[] = {"Ortiz", "Núñez",   "Müller", "José",
                                "Zoë",   "Lefèvre", "Okafor", "Kowalski"};
// Adding, removing or moving a choice in these lists changes the crew a given seed yields.
const char* const Positions[] = {"Driller", "Electrician", "Cook", "Welder", "Medic", "Rigger"};
const char* const Nationalities[] = {"Chilean", "Peruvian", "German", "Filipino", "Australian"};
// Every this many workers, one whose position runs over two lines.
constexpr int LineBreakEvery = 7;

template <class T, size_t N>
QString Pick(const T (&AChoices)[N], std::mt19937& ARandom) {
  // The bounds are inclusive: six positions draw 0 to 5. Each call advances the shared generator,
  // so the order of calls is part of the result.
  return QString::fromUtf8(AChoices[std::uniform_int_distribution<size_t>(0, N - 1)(ARandom)]);
}

void CheckWritten(lxw_error AError) {
  if (AError != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(AError));
}

// Empty cells are left unwritten, as a blank row of a sheet has none.
void WriteStrings(lxw_worksheet* ASheet, lxw_row_t ARow, const QStringList& ACells) {
  for (lxw_col_t column = 0; column < ACells.size(); ++column)
    if (!ACells[column].isEmpty())
      worksheet_write_string(ASheet, ARow, column, ACells[column].toUtf8().constData(), nullptr);
}

void WriteBytes(const QString& AFileName, const QByteArray& ABytes) {
  QFile file(AFileName);
  // A write that takes fewer bytes than it was given fails like a file that cannot be opened.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size())
    throw std::runtime_error(file.errorString().toStdString());
}

// One CSV field, quoted by libcsv when it holds a delimiter, a quote or a line break.
QByteArray CsvField(const QString& AText, char ADelimiter) {
  const QByteArray text = AText.toUtf8();
  // Searching the UTF-8 bytes is enough, as no byte of a multi-byte character equals an ASCII one.
  if (!text.contains(ADelimiter) && !text.contains('"') && !text.contains('\n') &&
      !text.contains('\r'))
    return text;
  // Sized for the worst case, every byte a doubled quote plus the two around the field. For a"b
  // that is 8 bytes; libcsv uses 6 and returns that count, to which the buffer is cut.
  QByteArray quoted(text.size() * 2 + 2, Qt::Uninitialized);
  quoted.resize(
      static_cast<qsizetype>(csv_write(quoted.data(), static_cast<size_t>(quoted.size()),
                                       text.constData(), static_cast<size_t>(text.size()))));
  return quoted;
}

QStringList CsvCells(const TGeneratedWorker& AWorker) {
  // The order must follow GeneratedManifestHeadings, since nothing but position ties a value to
  // its heading.
  return {AWorker.Name,
          AWorker.IDCard,
          AWorker.Company,
          AWorker.Gender,
          AWorker.Position,
          AWorker.Nationality,
          QString::number(AWorker.DaysOn),
          QString::number(AWorker.DaysOff),
          AWorker.FirstDay.toString(Qt::ISODate),
          QString::number(AWorker.Swings)};
}

QByteArray CsvLine(const QStringList& ACells, char ADelimiter) {
  QByteArray line;
  for (const QString& cell : ACells) {
    if (!line.isEmpty()) line += ADelimiter;
    line += CsvField(cell, ADelimiter);
  }
  // An empty list gives a bare line end, which is how the blank rows are made.
  return line + "\r\n";
}

}  // namespace

QStringList GeneratedManifestHeadings() {
  // WriteCrewXlsx puts numbers and dates into columns 6 to 9 by index, so moving a heading means
  // changing it and CsvCells as well.
  return {QStringLiteral("Name"),    QStringLiteral("ID card"),  QStringLiteral("Company"),
          QStringLiteral("Gender"),  QStringLiteral("Position"), QStringLiteral("Nationality"),
          QStringLiteral("Days On"), QStringLiteral("Days Off"), QStringLiteral("First Day"),
          QStringLiteral("Swings")};
}

QList<TGeneratedWorker> GeneratedCrew(const TManifestOptions& AOptions) {
  // One generator serves all draws, in a fixed order per worker: roster, surname, company, gender,
  // position, nationality. A new draw shifts everything after it. The distributions may differ
  // between standard libraries, so take expected values from this function instead of typing them
  // in.
  std::mt19937 random(AOptions.Seed);
  std::bernoulli_distribution female(AOptions.FemaleShare);
  // Companies must be at least 1 and Rosters must not be empty, or the ranges here and below are
  // invalid.
  std::uniform_int_distribution<int> company(1, AOptions.Companies);
  std::uniform_int_distribution<qsizetype> roster(0, AOptions.Rosters.size() - 1);
  QList<TGeneratedWorker> crew;
  for (int i = 0; i < AOptions.Workers; ++i) {
    // Padded to four digits, so worker 42 gets "0042". Name and ID card share the number, which
    // keeps both unique within a crew.
    const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    const auto [on, off] = AOptions.Rosters[roster(random)];
    TGeneratedWorker worker;
    worker.Name = QStringLiteral("Worker %1 %2").arg(number, Pick(Surnames, random));
    worker.IDCard = QStringLiteral("ID") + number;
    worker.Company = QStringLiteral("Contractor %1").arg(company(random));
    worker.Gender = female(random) ? QStringLiteral("F") : QStringLiteral("M");
    worker.Position = Pick(Positions, random);
    // Takes workers 0, 7, 14 and so on. Nothing is drawn here, so switching the option leaves the
    // rest of the crew as it was.
    if (AOptions.QuotedLineBreaks && i % LineBreakEvery == 0)
      worker.Position += QStringLiteral("\nnight shift");
    worker.Nationality = Pick(Nationalities, random);
    worker.DaysOn = on;
    worker.DaysOff = off;
    worker.Swings = AOptions.Swings;
    // With a 14/14 roster and a FirstDay of 2027-02-01, worker 0 starts that day and worker 1 on
    // 2027-02-15, when worker 0 goes off.
    worker.FirstDay = AOptions.FirstDay.addDays(i % 2 == 0 ? 0 : on);
    crew << worker;
  }
  return crew;
}

void WriteCrewCsv(const QString& AFileName, const TManifestOptions& AOptions) {
  const char delimiter = AOptions.Semicolon ? ';' : ',';
  QByteArray text;
  for (const QString& title : AOptions.TitleRows) text += CsvLine({title}, delimiter);
  text += CsvLine(GeneratedManifestHeadings(), delimiter);
  for (const TGeneratedWorker& worker : GeneratedCrew(AOptions))
    text += CsvLine(CsvCells(worker), delimiter);
  for (const QStringList& footer : AOptions.FooterRows) text += CsvLine(footer, delimiter);
  // The whole text is UTF-8 up to here. Windows-1252 wins over Bom, as the mark stands for UTF-8
  // only; "ñ" turns from the bytes C3 B1 into F1.
  if (AOptions.Windows1252)
    text = QStringEncoder("windows-1252").encode(QString::fromUtf8(text));
  else if (AOptions.Bom)
    text.prepend("\xEF\xBB\xBF");
  WriteBytes(AFileName, text);
}

void WriteContractorCsv(const QString& AFileName, const TContractorListOptions& AOptions) {
  const QString dateFormat =
      AOptions.MonthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
  QByteArray text = CsvLine({QStringLiteral("Site crew list - camp accommodation request")}, ',');
  // Any positive shift makes this revision 1, however many days it is.
  text += CsvLine({QStringLiteral("Rev %1").arg(AOptions.ShiftDays > 0 ? 1 : 0)}, ',');
  text += CsvLine({}, ',');
  text +=
      CsvLine({QStringLiteral("Emp #"), QStringLiteral("Employee Name"), QStringLiteral("Company"),
               QStringLiteral("Sex"), QStringLiteral("Trade"), QStringLiteral("Roster"),
               QStringLiteral("Mob Date"), QStringLiteral("Demob"), QStringLiteral("Remarks")},
              ',');
  QList<TGeneratedWorker> crew = GeneratedCrew(AOptions.Crew);
  QList<QStringList> rows;
  for (qsizetype i = 0; i < crew.size(); ++i) {
    const TGeneratedWorker& worker = crew[i];
    const QDate mob = worker.FirstDay.addDays(AOptions.ShiftDays);
    // The days off after the last swing are not counted. Two swings of 14/14 from 2027-02-01 give
    // 28 + 14 = 42 days, so demob is 2027-03-15, the day after the last day on.
    const QDate demob =
        mob.addDays((worker.Swings - 1) * (worker.DaysOn + worker.DaysOff) + worker.DaysOn);
    // A namesake takes the name and company of the worker before him.
    const bool namesake = i > 0 && i <= AOptions.Namesakes * 2 && i % 2 == 0;
    // With two namesakes, workers 2 and 4 copy workers 1 and 3. Only even workers copy and only
    // from odd ones, so no copy is copied again. The number stays the worker's own: "ID0002"
    // becomes "E0002".
    rows += QStringList{QStringLiteral("E") + worker.IDCard.mid(2),
                        namesake ? crew[i - 1].Name : worker.Name,
                        namesake ? crew[i - 1].Company : worker.Company,
                        worker.Gender,
                        worker.Position,
                        QStringLiteral("%1/%2").arg(worker.DaysOn).arg(worker.DaysOff),
                        mob.toString(dateFormat),
                        demob.toString(dateFormat),
                        i % 7 == 0 ? QStringLiteral("ground floor please") : QString()};
  }
  // Whole finished rows are repeated, so a pasted row equals its first one in every cell. The size
  // check keeps an empty crew from being indexed.
  for (int i = 0; i < AOptions.PastedTwice && i < rows.size(); ++i) rows += rows[i];
  for (const QStringList& row : rows) text += CsvLine(row, ',');
  text += CsvLine({}, ',');
  // Counts workers, not rows: 300 workers with two pasted twice make 302 rows and a total of 300.
  text += CsvLine({QStringLiteral("Total"), QString::number(crew.size())}, ',');
  text += CsvLine({QStringLiteral("Prepared by: site admin")}, ',');
  WriteBytes(AFileName, text);
}

void WriteCrewXlsx(const QString& AFileName, const TManifestOptions& AOptions, bool ADate1904) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(AFileName).constData());
  if (!workbook) throw std::runtime_error("cannot create the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Crew");
  lxw_format* dateFormat = workbook_add_format(workbook);
  format_set_num_format(dateFormat, "dd/mm/yyyy");
  lxw_row_t row = 0;
  for (const QString& title : AOptions.TitleRows) WriteStrings(sheet, row++, {title});
  // The row stays on the headings, and workers and footers step forward before writing. Two titles
  // take rows 0 and 1, the headings row 2 and the first worker row 3.
  WriteStrings(sheet, row, GeneratedManifestHeadings());
  for (const TGeneratedWorker& worker : GeneratedCrew(AOptions)) {
    ++row;
    const QStringList texts = {worker.Name,   worker.IDCard,   worker.Company,
                               worker.Gender, worker.Position, worker.Nationality};
    for (lxw_col_t column = 0; column < texts.size(); ++column)
      worksheet_write_string(sheet, row, column, texts[column].toUtf8().constData(), nullptr);
    worksheet_write_number(sheet, row, 6, worker.DaysOn, nullptr);
    worksheet_write_number(sheet, row, 7, worker.DaysOff, nullptr);
    lxw_datetime firstDay = {
        worker.FirstDay.year(), worker.FirstDay.month(), worker.FirstDay.day(), 0, 0, 0.0};
    // The serial number must suit the date system the file will declare: 2027-02-01 is 46419
    // counted from 1900 and 44957 from 1904.
    worksheet_write_number(sheet, row, 8, lxw_datetime_to_excel_date_epoch(&firstDay, ADate1904),
                           dateFormat);
    worksheet_write_number(sheet, row, 9, worker.Swings, nullptr);
  }
  for (const QStringList& footer : AOptions.FooterRows) WriteStrings(sheet, ++row, footer);
  // The file is written only now, and closing frees the workbook, so nothing may use it or its
  // sheet afterwards.
  CheckWritten(workbook_close(workbook));
  // The library always writes the 1900 system; the flag is set afterwards.
  if (ADate1904) {
    const QString part = QStringLiteral("xl/workbook.xml");
    // ZipPart has closed the file again before PutZipPart opens it, and the patched bytes live
    // until that call returns.
    PutZipPart(AFileName, part,
               ZipPart(AFileName, part).replace("<workbookPr", "<workbookPr date1904=\"1\""));
  }
}

void PutZipPart(const QString& AFileName, const QString& APart, const QByteArray& AContent) {
  int error = 0;
  // ZIP_CREATE makes a missing file; an existing zip keeps its other parts.
  zip_t* zip = zip_open(QFile::encodeName(AFileName).constData(), ZIP_CREATE, &error);
  if (!zip) throw std::runtime_error("cannot open the zip");
  // The zip reads AContent when it is closed, still within this call.
  zip_source_t* source =
      zip_source_buffer(zip, AContent.constData(), static_cast<zip_uint64_t>(AContent.size()), 0);
  if (!source || zip_file_add(zip, APart.toUtf8().constData(), source,
                              ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // A successful add hands the source to the zip, so it is freed here only because the add
    // failed.
    zip_source_free(source);
    zip_discard(zip);
    throw std::runtime_error("cannot add to the zip");
  }
  if (zip_close(zip) != 0) {
    // A failed close leaves the archive open, so it still has to be released.
    zip_discard(zip);
    throw std::runtime_error("cannot write the zip");
  }
}

QByteArray ZipPart(const QString& AFileName, const QString& APart) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &error);
  if (!zip) throw std::runtime_error("cannot open the zip");
  zip_stat_t stat;
  zip_file_t* file = zip_stat(zip, APart.toUtf8().constData(), 0, &stat) == 0
                         ? zip_fopen_index(zip, stat.index, 0)
                         : nullptr;
  QByteArray data;
  if (file) {
    data.resize(static_cast<qsizetype>(stat.size));
    // A short read ends in the same exception as a missing part, and so does a part of zero bytes.
    if (zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
      data.clear();
    zip_fclose(file);
  }
  // Nothing was changed, so the archive is dropped without writing, and before the throw.
  zip_discard(zip);
  if (data.isEmpty()) throw std::runtime_error("the zip has no such part");
  return data;
}

QByteArray ZipBytes(const QList<std::pair<QString, QByteArray>>& AParts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The new buffer holds no zip to read, so ZIP_TRUNCATE starts with an empty archive.
  zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    // A failed open does not take the buffer over, so it is still this function's to free.
    zip_source_free(buffer);
    throw std::runtime_error("cannot make the zip");
  }
  // The buffer outlives the zip: it holds the zip's bytes once the zip is closed.
  zip_source_keep(buffer);
  for (const auto& [name, content] : AParts) {
    zip_source_t* source =
        zip_source_buffer(zip, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    // Without ZIP_FL_OVERWRITE a name given twice in AParts is an error, unlike in PutZipPart.
    if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      // Discarding the zip drops only its own hold on the buffer; the hold added above is given up
      // here, as on each way out below.
      zip_source_free(buffer);
      throw std::runtime_error("cannot add to the zip");
    }
  }
  // The parts are read and packed into the buffer at this point, so their contents must live until
  // then.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    zip_source_free(buffer);
    throw std::runtime_error("cannot write the zip");
  }
  QByteArray bytes;
  if (zip_source_open(buffer) == 0) {
    // The length is found by seeking to the end, then the position goes back for the read.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<qsizetype>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(bytes.size())) !=
        bytes.size())
      bytes.clear();
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (bytes.isEmpty()) throw std::runtime_error("cannot write the zip");
  return bytes;
}
