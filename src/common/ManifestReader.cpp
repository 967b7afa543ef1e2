/*
 * Loads a crew list in two stages: the file's bytes are read whole into memory, then a table is
 * made from those bytes alone. ReadManifestFile does the first stage and refuses what is not a
 * plain file within the size limit, or what changed meanwhile. The second stage picks the reader
 * by content, a zip as a workbook and the rest as CSV, and hands the non-empty rows to
 * ManifestSheetOf, which finds the headings.
 */
#include "common/ManifestReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "common/AppError.h"
#include "common/ManifestCsv.h"
#include "common/ManifestHeadings.h"
#include "common/ManifestRecords.h"
#include "common/ManifestWorkbook.h"

namespace {

// The file is read this much at a time, the cancel flag looked at between.
constexpr qint64 ReadChunk = qint64(1) << 20;

QString Shown(const QString& AFileName) {
  return QDir::toNativeSeparators(AFileName);
}

EFileError CannotRead(const QString& AFileName, int AError) {
  return EFileError(QStringLiteral("Cannot read \"%1\": %2")
                        .arg(Shown(AFileName), QString::fromLocal8Bit(std::strerror(AError))));
}

// The same file, unchanged: a save between two looks moves its size or its time, or replaces it.
bool SameFile(const struct stat& A, const struct stat& B) {
  // Device and inode tell a file replaced under the same name, even one of equal size and time;
  // the nanoseconds tell two saves within one second.
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino && A.st_size == B.st_size &&
         A.st_mtim.tv_sec == B.st_mtim.tv_sec && A.st_mtim.tv_nsec == B.st_mtim.tv_nsec;
}

EFileError Changed(const QString& AFileName) {
  return EFileError(QStringLiteral("The file changed while it was read: \"%1\" is being saved or "
                                   "copied. Wait until that is done and open it again.")
                        .arg(Shown(AFileName)));
}

// Only a plain file is read: a pipe or a device could block the desk for good, or never end.
void CheckPlainFile(const QString& AFileName, const struct stat& AStat) {
  if (S_ISDIR(AStat.st_mode))
    throw EFileError(QStringLiteral("\"%1\" is a folder, not a crew list. Choose the list's CSV "
                                    "or Excel file.")
                         .arg(Shown(AFileName)));
  if (!S_ISREG(AStat.st_mode))
    throw EFileError(QStringLiteral("\"%1\" is not a file but a device or a pipe. Choose the "
                                    "list's CSV or Excel file.")
                         .arg(Shown(AFileName)));
  // Checked before ReadChunks sets aside a buffer of this size. The shift gives whole megabytes,
  // rounded down: 40,000,000 bytes are shown as 38 MB.
  if (AStat.st_size > MaxManifestFileSize)
    throw EFileError(QStringLiteral("\"%1\" is %2 MB; a crew list is far smaller (at most %3 MB "
                                    "here). Check that this is the list, or save the list alone "
                                    "as CSV.")
                         .arg(Shown(AFileName))
                         .arg(AStat.st_size >> 20)
                         .arg(MaxManifestFileSize >> 20));
}

// Reads the file of AFd, AStat.st_size bytes, a chunk at a time; a file that grew or shrank
// meanwhile has changed.
QByteArray ReadChunks(int AFd, const QString& AFileName, const struct stat& AStat,
                      const TCancelFlag* ACancel) {
  const qint64 size = AStat.st_size;
  // One byte more than the size tells that the file grew.
  QByteArray bytes(static_cast<qsizetype>(size + 1), Qt::Uninitialized);
  qint64 done = 0;
  // For a file of 10 bytes up to 11 are asked for: an unchanged file gives 10 and then the end, a
  // grown one leaves done at 11, a shrunk one ends below 10.
  while (done <= size) {
    CheckCancelled(ACancel);
    const ssize_t read =
        ::read(AFd, bytes.data() + done, static_cast<size_t>(std::min(ReadChunk, size + 1 - done)));
    // A signal broke in before anything was read: try again, looking at the cancel flag first.
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) throw CannotRead(AFileName, errno);
    if (read == 0) break;
    done += read;
  }
  if (done != size) throw Changed(AFileName);
  bytes.truncate(static_cast<qsizetype>(size));
  return bytes;
}

}  // namespace

// The path is looked at before opening, through the descriptor, and again after reading. All three
// must show the same file, so that the checks made on the first look hold for the bytes returned.
TManifestFile ReadManifestFile(const QString& AFileName, const TCancelFlag* ACancel) {
  const QByteArray path = QFile::encodeName(AFileName);
  struct stat before, opened, after;
  if (::stat(path.constData(), &before) != 0) throw CannotRead(AFileName, errno);
  CheckPlainFile(AFileName, before);
  // Not blocking, should the path have become a pipe since.
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw CannotRead(AFileName, errno);
  QByteArray bytes;
  // Nothing owns the descriptor, so a fault or a cancel has to close it on its way out.
  try {
    if (::fstat(fd, &opened) != 0) throw CannotRead(AFileName, errno);
    if (!SameFile(before, opened)) throw Changed(AFileName);
    bytes = ReadChunks(fd, AFileName, before, ACancel);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  // The path is asked again, not the descriptor: a program that saves by renaming a new file over
  // the old one leaves the open one untouched.
  if (::stat(path.constData(), &after) != 0 || !SameFile(before, after)) throw Changed(AFileName);
  return {AFileName, std::move(bytes)};
}

// Bytes that are neither a zip nor a compound file count as CSV here, without a look at their
// text; ReadManifest finds out whether they are.
QStringList ManifestSheetNames(const TManifestFile& AFile) {
  if (IsZip(AFile.Bytes)) return WorkbookSheetNames(AFile.Bytes, nullptr);
  if (IsCompoundFile(AFile.Bytes)) RaiseCompoundFile(AFile.Bytes);
  return {QString()};
}

TManifestSheet ReadManifest(const TManifestFile& AFile, int ASheet, const TCancelFlag* ACancel) {
  if (IsZip(AFile.Bytes)) {
    TWorkbookSheet book = ReadWorkbookSheet(AFile.Bytes, ASheet, ACancel);
    if (book.Records.IsEmpty())
      throw EFileError(QStringLiteral("The sheet \"%1\" is empty").arg(book.Name));
    // ManifestSheetOf needs at least one record, hence the check above. It builds a new sheet, so
    // Date1904 is set afterwards.
    TManifestSheet sheet = ManifestSheetOf(book.Records.TakeCells(), book.Records.TakeLines());
    sheet.Date1904 = book.Date1904;
    return sheet;
  }
  if (IsCompoundFile(AFile.Bytes)) RaiseCompoundFile(AFile.Bytes);
  if (ASheet != 0) throw EFileError(QStringLiteral("The file has no sheet %1").arg(ASheet + 1));
  TManifestRecords records = ReadCsvRecords(AFile.Bytes, ACancel);
  if (records.IsEmpty()) throw EFileError(QStringLiteral("The file is empty"));
  return ManifestSheetOf(records.TakeCells(), records.TakeLines());
}

QStringList ManifestSheetNames(const QString& AFileName) {
  return ManifestSheetNames(ReadManifestFile(AFileName));
}

TManifestSheet ReadManifest(const QString& AFileName, int ASheet, const TCancelFlag* ACancel) {
  return ReadManifest(ReadManifestFile(AFileName, ACancel), ASheet, ACancel);
}
