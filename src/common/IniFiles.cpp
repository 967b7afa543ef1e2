#include "common/IniFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Far beyond any real file (a few kilobytes); a bigger one is left alone so that reading it
// cannot exhaust memory and a write cannot mangle it.
constexpr qint64 MaxIniFileSize = 1024 * 1024;

bool IsBlank(char AChar) {
  return AChar == ' ' || AChar == '\t';
}

// Outer spaces and tabs only: every other character belongs to the text.
std::pair<qsizetype, qsizetype> TrimBlanks(const QByteArray& AText, qsizetype ABegin,
                                           qsizetype AEnd) {
  while (ABegin < AEnd && IsBlank(AText.at(ABegin))) ++ABegin;
  while (AEnd > ABegin && IsBlank(AText.at(AEnd - 1))) --AEnd;
  return {ABegin, AEnd};
}

bool SameName(const QString& AName, const QString& AOther) {
  return AName.compare(AOther, Qt::CaseInsensitive) == 0;
}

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

TIniLine ParseLine(QByteArray AText, QByteArray AEnd) {
  TIniLine line;
  line.Text = std::move(AText);
  line.End = std::move(AEnd);
  const QByteArray& text = line.Text;
  const auto [begin, end] = TrimBlanks(text, 0, text.size());
  if (begin == end || text.at(begin) == ';' || text.at(begin) == '#') return line;
  if (text.at(begin) == '[') {
    line.Kind = TLineKind::Section;
    qsizetype close = text.indexOf(']', begin + 1);
    line.Closed = close >= 0;
    if (!line.Closed) close = end;
    const auto [nameBegin, nameEnd] = TrimBlanks(text, begin + 1, close);
    line.Name = QString::fromUtf8(text.constData() + nameBegin, nameEnd - nameBegin);
    return line;
  }
  const qsizetype equals = text.indexOf('=', begin);
  if (equals < 0) return line;
  const auto [nameBegin, nameEnd] = TrimBlanks(text, begin, equals);
  if (nameBegin == nameEnd) return line;
  line.Kind = TLineKind::Key;
  line.Name = QString::fromUtf8(text.constData() + nameBegin, nameEnd - nameBegin);
  std::tie(line.ValueBegin, line.ValueEnd) = TrimBlanks(text, equals + 1, text.size());
  return line;
}

// A profile file kept line by line as stored, so that a write changes only the line it means.
class TIniFile {
 public:
  enum class TLoad { Loaded, Missing, Unusable };

  TLoad Load(const QString& AFileName) {
    const QFileInfo info(AFileName);
    if (!info.exists()) return TLoad::Missing;
    // Not a plain file (a folder, a pipe that would block, a device without end): unusable.
    if (!info.isFile() || info.size() > MaxIniFileSize) return TLoad::Unusable;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) return TLoad::Unusable;
    QByteArray content = file.read(MaxIniFileSize + 1);
    if (content.size() > MaxIniFileSize || file.error() != QFileDevice::NoError)
      return TLoad::Unusable;
    if (content.startsWith("\xEF\xBB\xBF")) {
      FByteOrderMark = content.left(3);
      content.remove(0, 3);
    }
    bool lineEndSeen = false;
    qsizetype begin = 0;
    while (begin < content.size()) {
      const qsizetype newline = content.indexOf('\n', begin);
      if (newline < 0) {
        // A CRLF file cut after its last CR: the CR is no part of the value.
        const bool cr = content.endsWith('\r');
        FLines +=
            ParseLine(content.mid(begin, content.size() - begin - (cr ? 1 : 0)), cr ? "\r" : "");
        break;
      }
      const bool crlf = newline > begin && content.at(newline - 1) == '\r';
      const qsizetype textEnd = crlf ? newline - 1 : newline;
      if (!lineEndSeen) FLineEnd = crlf ? "\r\n" : "\n";
      lineEndSeen = true;
      FLines += ParseLine(content.mid(begin, textEnd - begin), crlf ? "\r\n" : "\n");
      begin = newline + 1;
    }
    return TLoad::Loaded;
  }

  std::optional<QString> Value(const QString& ASection, const QString& AKey) const {
    const qsizetype key = FindKey(ASection, AKey);
    if (key < 0) return std::nullopt;
    const TIniLine& line = FLines.at(key);
    return QString::fromUtf8(line.Text.constData() + line.ValueBegin,
                             line.ValueEnd - line.ValueBegin);
  }

  // Names or a value that cannot be stored as one profile line leave the file as it was.
  void SetValue(const QString& ASection, const QString& AKey, const QString& AValue) {
    if (!IsStorableName(ASection) || ASection.contains(u']') || !IsStorableName(AKey) ||
        AKey.contains(u'=') || AKey.startsWith(u'[') || AKey.startsWith(u';') ||
        AKey.startsWith(u'#') || AValue.contains(u'\n') || AValue.contains(u'\r'))
      return;
    const QByteArray value = AValue.toUtf8();
    const QByteArray keyLine = AKey.toUtf8() + '=' + value;
    const qsizetype key = FindKey(ASection, AKey);
    if (key >= 0) {
      // The line keeps the key's spelling and the blanks around "=" as the file had them.
      TIniLine& line = FLines[key];
      line = ParseLine(line.Text.left(line.ValueBegin) + value, line.End);
      return;
    }
    const qsizetype section = FindSection(ASection);
    if (section >= 0) {
      // After the section's last key: comments and blank lines before the next header stay
      // with that header.
      qsizetype at = section + 1;
      for (qsizetype i = section + 1; i < FLines.size() && FLines.at(i).Kind != TLineKind::Section;
           ++i)
        if (FLines.at(i).Kind == TLineKind::Key) at = i + 1;
      Insert(at, keyLine);
      return;
    }
    Insert(FLines.size(), '[' + ASection.toUtf8() + ']');
    Insert(FLines.size(), keyLine);
  }

  QByteArray Content() const {
    QByteArray content = FByteOrderMark;
    for (const TIniLine& line : FLines) content += line.Text + line.End;
    return content;
  }

 private:
  static bool IsStorableName(const QString& AName) {
    return !AName.isEmpty() && !AName.contains(u'\n') && !AName.contains(u'\r') &&
           AName.front() != u' ' && AName.front() != u'\t' && AName.back() != u' ' &&
           AName.back() != u'\t';
  }

  // The first section of that name: a later one of the same name is never read.
  qsizetype FindSection(const QString& ASection) const {
    for (qsizetype i = 0; i < FLines.size(); ++i) {
      const TIniLine& line = FLines.at(i);
      if (line.Kind == TLineKind::Section && line.Closed && SameName(line.Name, ASection)) return i;
    }
    return -1;
  }

  qsizetype FindKey(const QString& ASection, const QString& AKey) const {
    const qsizetype section = FindSection(ASection);
    if (section < 0) return -1;
    for (qsizetype i = section + 1; i < FLines.size(); ++i) {
      const TIniLine& line = FLines.at(i);
      if (line.Kind == TLineKind::Section) break;
      if (line.Kind == TLineKind::Key && SameName(line.Name, AKey)) return i;
    }
    return -1;
  }

  void Insert(qsizetype AAt, const QByteArray& AText) {
    if (AAt > 0 && !FLines.at(AAt - 1).End.endsWith('\n')) FLines[AAt - 1].End = FLineEnd;
    FLines.insert(AAt, ParseLine(AText, FLineEnd));
  }

  QByteArray FByteOrderMark;
  QList<TIniLine> FLines;
  // The line end of the file's first line, for the lines a write adds.
  QByteArray FLineEnd = "\n";
};

QString InstallFileName() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Install.ini");
}

std::optional<QString> ReadValue(const QString& AFileName, const QString& ASection,
                                 const QString& AKey) {
  TIniFile file;
  if (file.Load(AFileName) != TIniFile::TLoad::Loaded) return std::nullopt;
  return file.Value(ASection, AKey);
}

QString ReadInstallString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  return ReadValue(InstallFileName(), ASection, AKey).value_or(ADefault);
}

// An unwritable file, a missing folder or a file too odd to rewrite safely leaves the write
// undone without a message.
void WriteConfigValues(const QString& ASection, const QList<std::pair<QString, QString>>& AValues) {
  if (!DBFolderFault(GetDBFolder()).isEmpty()) return;
  const QString fileName = GetConfigFileName();
  TIniFile ini;
  if (ini.Load(fileName) == TIniFile::TLoad::Unusable) return;
  const QByteArray before = ini.Content();
  for (const auto& [key, value] : AValues) ini.SetValue(ASection, key, value);
  if (ini.Content() == before) return;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(ini.Content());
  file.commit();
}

int ToInteger(const std::optional<QString>& AValue, int ADefault) {
  if (!AValue) return ADefault;
  bool ok = false;
  const int value = AValue->toInt(&ok);
  return ok ? value : ADefault;
}

}  // namespace

QString GetDBFolder() {
  const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return ReadInstallString(QStringLiteral("Install"), QStringLiteral("DBFolder"),
                           location + QStringLiteral("/Halvern/Pelloran/"));
}

QString DBFolderFault(const QString& AFolder) {
  if (AFolder.isEmpty()) return QStringLiteral("the data folder is empty");
  if (QDir::isRelativePath(AFolder))
    return QStringLiteral("the data folder '%1' is relative to the working folder").arg(AFolder);
  return {};
}

QString GetConfigFileName() {
  return GetDBFolder() + QStringLiteral("Config.ini");
}

QString GetDigestSalt() {
  return ReadInstallString(QStringLiteral("Security"), QStringLiteral("DigestSalt"),
                           QStringLiteral("QuTrV"));
}

int ReadConfigInteger(const QString& ASection, const QString& AKey, int ADefault) {
  return ToInteger(ReadValue(GetConfigFileName(), ASection, AKey), ADefault);
}

void WriteConfigInteger(const QString& ASection, const QString& AKey, int AValue) {
  WriteConfigValues(ASection, {{AKey, QString::number(AValue)}});
}

QString ReadConfigString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  return ReadValue(GetConfigFileName(), ASection, AKey).value_or(ADefault);
}

void WriteConfigString(const QString& ASection, const QString& AKey, const QString& AValue) {
  WriteConfigValues(ASection, {{AKey, AValue}});
}

QString GetLastUserName() {
  return ReadConfigString(QStringLiteral("Config"), QStringLiteral("LastUserName"),
                          QStringLiteral("Admin"));
}

void SetLastUserName(const QString& AUserName) {
  WriteConfigString(QStringLiteral("Config"), QStringLiteral("LastUserName"), AUserName);
}

QString GetDBName() {
  const QString name = ReadConfigString(QStringLiteral("Config"), QStringLiteral("DBName"), {});
  return name.isEmpty() ? QStringLiteral("KDB.mdb") : name;
}

void SetDBName(const QString& ADBName) {
  WriteConfigString(QStringLiteral("Config"), QStringLiteral("DBName"), ADBName);
}

QString GetDBFileName() {
  return GetDBFolder() + GetDBName();
}

QList<int> ReadColumnWidths(const QString& ASection, const QStringList& AColumnNames,
                            int ADefault) {
  TIniFile ini;
  const bool loaded = ini.Load(GetConfigFileName()) == TIniFile::TLoad::Loaded;
  QList<int> widths;
  widths.reserve(AColumnNames.size());
  for (const QString& name : AColumnNames)
    widths += loaded ? ToInteger(ini.Value(ASection, name), ADefault) : ADefault;
  return widths;
}

void WriteColumnWidths(const QString& ASection, const QStringList& AColumnNames,
                       const QList<int>& AWidths) {
  // One rewrite of the file for the whole grid.
  QList<std::pair<QString, QString>> values;
  for (qsizetype i = 0; i < AColumnNames.size() && i < AWidths.size(); ++i)
    values.append({AColumnNames.at(i), QString::number(AWidths.at(i))});
  WriteConfigValues(ASection, values);
}
