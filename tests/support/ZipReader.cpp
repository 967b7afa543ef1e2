/*
 * Unpacks a zip archive held in memory without using the library that wrote it, with zlib for the
 * inflating and the checksums. It finds the end record, follows it to the central directory, and
 * from each directory entry goes to the local header and the data behind it. Reads are
 * bounds-checked by the reader class, so a truncated archive raises an exception.
 */
#include "ZipReader.h"

#include <zlib.h>

#include <stdexcept>

namespace {

constexpr quint32 EndOfDirectory = 0x06054b50;
constexpr quint32 DirectoryEntry = 0x02014b50;
constexpr quint32 LocalHeader = 0x04034b50;

class TReader {
 public:
  explicit TReader(const QByteArray& ABytes) : FBytes(ABytes) {}
  // Zip numbers are little-endian: the bytes 50 4B read as 0x4B50.
  quint32 U16(qsizetype AAt) const { return Byte(AAt) | Byte(AAt + 1) << 8; }
  quint32 U32(qsizetype AAt) const { return U16(AAt) | U16(AAt + 2) << 16; }
  QByteArray Bytes(qsizetype AAt, qsizetype ALength) const {
    if (AAt < 0 || ALength < 0 || AAt + ALength > FBytes.size())
      throw std::runtime_error("zip: read past the end");
    return FBytes.mid(AAt, ALength);
  }
  qsizetype Size() const { return FBytes.size(); }

 private:
  quint32 Byte(qsizetype AAt) const {
    if (AAt < 0 || AAt >= FBytes.size()) throw std::runtime_error("zip: read past the end");
    // Without quint8 a byte from 0x80 up could be sign-extended and spoil the number.
    return quint8(FBytes[AAt]);
  }
  // Only a reference is kept, so the archive must outlive the reader.
  const QByteArray& FBytes;
};

QByteArray Inflate(const QByteArray& AData, qsizetype ASize) {
  QByteArray out(ASize, Qt::Uninitialized);
  z_stream stream{};
  // Negative window bits select raw deflate data, which is how zip stores it, without a zlib
  // header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("zip: inflateInit2");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  stream.avail_in = uInt(AData.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  // The output buffer has the full expected size, so one call must finish the stream.
  const int rc = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  if (rc != Z_STREAM_END || stream.total_out != uLong(ASize))
    throw std::runtime_error("zip: bad deflate data");
  return out;
}

}  // namespace

QMap<QString, QByteArray> ReadZip(const QByteArray& AArchive) {
  const TReader zip(AArchive);
  // The end record takes 22 bytes plus an optional comment, so the search starts at its last
  // possible place and moves back. An archive under 22 bytes starts below zero and is refused.
  qsizetype end = zip.Size() - 22;
  while (end >= 0 && zip.U32(end) != EndOfDirectory) --end;
  if (end < 0) throw std::runtime_error("zip: no end of central directory");
  const quint32 count = zip.U16(end + 10);
  qsizetype at = zip.U32(end + 16);

  QMap<QString, QByteArray> entries;
  for (quint32 i = 0; i < count; ++i) {
    if (zip.U32(at) != DirectoryEntry) throw std::runtime_error("zip: bad directory entry");
    const quint32 method = zip.U16(at + 10);
    const quint32 crc = zip.U32(at + 16);
    const qsizetype packed = zip.U32(at + 20);
    const qsizetype size = zip.U32(at + 24);
    const qsizetype nameLength = zip.U16(at + 28);
    const qsizetype extraLength = zip.U16(at + 30);
    const qsizetype commentLength = zip.U16(at + 32);
    const qsizetype local = zip.U32(at + 42);
    const QString name = QString::fromUtf8(zip.Bytes(at + 46, nameLength));
    // Moves on to the next entry: a 15-byte name without extra field or comment makes 46 + 15 = 61
    // bytes.
    at += 46 + nameLength + extraLength + commentLength;

    if (zip.U32(local) != LocalHeader) throw std::runtime_error("zip: bad local header");
    // The local header has its own name and extra lengths, and its extra field may differ from the
    // directory's.
    const qsizetype data = local + 30 + zip.U16(local + 26) + zip.U16(local + 28);
    const QByteArray raw = zip.Bytes(data, packed);
    QByteArray content;
    if (method == 0)
      content = raw;
    else if (method == 8)
      content = Inflate(raw, size);
    else
      throw std::runtime_error("zip: unknown compression method");
    const auto* bytes = reinterpret_cast<const Bytef*>(content.constData());
    if (crc32(0, bytes, uInt(content.size())) != crc) throw std::runtime_error("zip: bad CRC");
    // Of two entries with the same name, the later one stays.
    entries.insert(name, content);
  }
  return entries;
}
