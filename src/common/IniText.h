#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The text of a profile (INI) file, kept line by line as stored, so that a write changes only
// the line it means. Values are read as written: the text after the first "=", outer spaces and
// tabs trimmed, nothing else interpreted. Lines starting with ";" or "#" are comments; section
// and key names ignore case; the first of duplicate sections and keys counts; a UTF-8 byte order
// mark and CRLF line ends are kept.
class TIniText {
 public:
  explicit TIniText(const QByteArray& AContent = {});

  std::optional<QString> Value(const QString& ASection, const QString& AKey) const;
  // Changes the key's line, or adds the key at the end of its section (the section at the end
  // of the text). Names or a value that cannot be stored as one profile line change nothing.
  void SetValue(const QString& ASection, const QString& AKey, const QString& AValue);
  // The text as it would be stored: the same bytes as parsed when nothing was set.
  QByteArray Content() const;

 private:
  enum class TLineKind { Other, Section, Key };
  struct TIniLine {
    QByteArray Text;  // as stored, without its line end
    QByteArray End;   // "\n", "\r\n", or "" or "\r" for a last line without "\n"
    TLineKind Kind = TLineKind::Other;
    bool Closed = true;        // a section header has its "]"; one without it matches no name
    QString Name;              // the section or key name, outer blanks trimmed
    qsizetype ValueBegin = 0;  // keys: the value, outer blanks trimmed
    qsizetype ValueEnd = 0;
  };
  static TIniLine ParseLine(QByteArray AText, QByteArray AEnd);
  static bool IsStorableName(const QString& AName);
  qsizetype FindSection(const QString& ASection) const;
  qsizetype FindKey(const QString& ASection, const QString& AKey) const;
  void Insert(qsizetype AAt, const QByteArray& AText);

  QByteArray FByteOrderMark;
  QList<TIniLine> FLines;
  // The line end of the text's first line, for the lines a write adds.
  QByteArray FLineEnd = "\n";
};
