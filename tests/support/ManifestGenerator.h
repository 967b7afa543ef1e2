#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Crew lists as contractors send them, for the tests and the benchmarks of reading them.
struct TManifestOptions {
  int Workers = 300;
  QDate FirstDay = QDate(2027, 2, 1);
  QList<std::pair<int, int>> Rosters = {{14, 14}};  // days on, days off; each worker gets one
  int Swings = 2;
  bool Semicolon = false;
  bool Bom = false;
  bool Windows1252 = false;
  bool QuotedLineBreaks = false;  // some positions span two lines in a quoted cell
  unsigned Seed = 1;
  double FemaleShare = 0.2;
  int Companies = 5;
  // Rows as a contractor's template has them around the table: above the headings (a camp's
  // name, a revision, a date; "" for a blank row), one cell each, and below the last worker
  // (totals, signatures).
  QStringList TitleRows = {};
  QList<QStringList> FooterRows = {};
};

// One worker as the generator writes him.
struct TGeneratedWorker {
  QString Name, IDCard, Company, Gender, Position, Nationality;
  int DaysOn = 0, DaysOff = 0, Swings = 0;
  QDate FirstDay;
};

// The headings of a generated manifest, in their order.
QStringList GeneratedManifestHeadings();
// The workers of a manifest, the same for the same options: "Worker 0042 Ortiz", "ID0042"; every
// other one starts on FirstDay, the rest a swing later (on the opposite rotation).
QList<TGeneratedWorker> GeneratedCrew(const TManifestOptions& AOptions);
// Writes a roster manifest with GeneratedManifestHeadings(), dates as yyyy-mm-dd.
void WriteCrewCsv(const QString& AFileName, const TManifestOptions& AOptions);
// The same as a workbook, dates as serial numbers with a date format.
void WriteCrewXlsx(const QString& AFileName, const TManifestOptions& AOptions,
                   bool ADate1904 = false);
// Puts AContent into the zip AFileName as APart, making the zip or replacing a part of that name.
// These and the writers raise std::runtime_error when they cannot.
void PutZipPart(const QString& AFileName, const QString& APart, const QByteArray& AContent);
QByteArray ZipPart(const QString& AFileName, const QString& APart);
// A list as a contractor's office writes it: a title and a revision above the headings, its own
// words for them ("Emp #", "Mob Date", "Demob", a roster "14/14" in one column), dates with
// slashes, and the slips of a list made by hand: some workers pasted twice, some men of one name
// and company who are different people, footers below the last worker. GeneratedCrew(ACrew) are
// its workers, each from his first day to the end of his last swing.
struct TContractorListOptions {
  TManifestOptions Crew;
  bool MonthFirst = false;  // 02/13/2027 rather than 13/02/2027
  int ShiftDays = 0;        // every date this many days later: a revision of the list
  int PastedTwice = 2;      // the first workers, once more at the end of the list
  int Namesakes = 2;  // workers with the name and company of another, and numbers of their own
};
void WriteContractorCsv(const QString& AFileName, const TContractorListOptions& AOptions);

// A zip of AParts (name, content), made in memory.
QByteArray ZipBytes(const QList<std::pair<QString, QByteArray>>& AParts);
