#include "TextFuzzManifest.h"

#include <sys/resource.h>

#include <QElapsedTimer>

#include "ManifestGenerator.h"
#include "common/ManifestReader.h"
#include "common/ManifestRecords.h"

namespace {

// A reader that keeps to the limits takes far less, even with the sanitizers' own memory.
constexpr long MaxPeakKB = 2L << 20;
constexpr qint64 MaxReadMs = 2000;

void Expect(QStringList& AFaults, bool ACondition, const QString& AFault) {
  if (!ACondition) AFaults << AFault;
}

// What a sheet promises its users: a row per line, each as wide as the headings, in file order,
// within the limits, the heading line among the lines read.
void CheckSheet(QStringList& AFaults, const TManifestSheet& ASheet) {
  Expect(AFaults, !ASheet.Headings.isEmpty(), QStringLiteral("no headings"));
  Expect(AFaults, ASheet.Headings.size() <= MaxManifestColumns,
         QStringLiteral("%1 headings").arg(ASheet.Headings.size()));
  Expect(AFaults, ASheet.Rows.size() == ASheet.Lines.size(),
         QStringLiteral("%1 rows, %2 lines").arg(ASheet.Rows.size()).arg(ASheet.Lines.size()));
  Expect(AFaults, ASheet.RecordLines.contains(ASheet.HeadingLine),
         QStringLiteral("heading line %1 was not read").arg(ASheet.HeadingLine));
  for (const QStringList& row : ASheet.Rows)
    if (row.size() != ASheet.Headings.size())
      AFaults << QStringLiteral("a row of %1 cells under %2 headings")
                     .arg(row.size())
                     .arg(ASheet.Headings.size());
  Expect(AFaults, ASheet.Records.size() == ASheet.RecordLines.size(),
         QStringLiteral("records and their lines differ in number"));
}

// Reads AFile's first sheet (and its sheet names); the faults when it did not give a sheet
// that holds together or an EFileError, or took too long or too much.
QStringList ReadFaults(const TManifestFile& AFile) {
  QStringList faults;
  QElapsedTimer timer;
  timer.start();
  try {
    ManifestSheetNames(AFile);
    CheckSheet(faults, ReadManifest(AFile));
  } catch (const EFileError& e) {
    Expect(faults, !e.Message().isEmpty(), QStringLiteral("an error without a reason"));
  }
  Expect(faults, timer.elapsed() < MaxReadMs,
         QStringLiteral("the read took %1 ms").arg(timer.elapsed()));
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  Expect(faults, usage.ru_maxrss < MaxPeakKB,
         QStringLiteral("the process peaked at %1 MB").arg(usage.ru_maxrss >> 10));
  return faults;
}

}  // namespace

QStringList CsvReaderTarget(const QByteArray& AInput) {
  return ReadFaults({QStringLiteral("fuzz.csv"), AInput});
}

QStringList XlsxReaderTarget(const QByteArray& AInput) {
  const QList<QByteArray> texts = AInput.split('\x1F');
  const QByteArray workbook =
      R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Crew" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  const QByteArray relations = R"(<Relationships>
<Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";
  return ReadFaults(
      {QStringLiteral("fuzz.xlsx"),
       ZipBytes({{"xl/workbook.xml", workbook},
                 {"xl/_rels/workbook.xml.rels", relations},
                 {"xl/worksheets/sheet1.xml",
                  "<worksheet><sheetData>" + texts.value(0) + "</sheetData></worksheet>"},
                 {"xl/sharedStrings.xml", "<sst>" + texts.value(1) + "</sst>"}})});
}

QStringList ZipReaderTarget(const QByteArray& AInput) {
  return ReadFaults({QStringLiteral("fuzz.xlsx"), AInput});
}
