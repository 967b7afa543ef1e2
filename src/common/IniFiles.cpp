#include "common/IniFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "common/IniText.h"

namespace {

// Far beyond any real file (a few kilobytes); a bigger one is left alone so that reading it
// cannot exhaust memory and a write cannot mangle it.
constexpr qint64 MaxIniFileSize = 1024 * 1024;

// The text of an INI file. Missing: no file. Unusable: not a plain file (a folder, a pipe that
// would block, a device without end), unreadable, or too big.
enum class TLoad { Loaded, Missing, Unusable };

TLoad LoadIniText(const QString& AFileName, TIniText& AText) {
  const QFileInfo info(AFileName);
  if (!info.exists()) return TLoad::Missing;
  if (!info.isFile() || info.size() > MaxIniFileSize) return TLoad::Unusable;
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) return TLoad::Unusable;
  const QByteArray content = file.read(MaxIniFileSize + 1);
  if (content.size() > MaxIniFileSize || file.error() != QFileDevice::NoError)
    return TLoad::Unusable;
  AText = TIniText(content);
  return TLoad::Loaded;
}

QString InstallFileName() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Install.ini");
}

std::optional<QString> ReadValue(const QString& AFileName, const QString& ASection,
                                 const QString& AKey) {
  TIniText text;
  if (LoadIniText(AFileName, text) != TLoad::Loaded) return std::nullopt;
  return text.Value(ASection, AKey);
}

QString ReadInstallString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  return ReadValue(InstallFileName(), ASection, AKey).value_or(ADefault);
}

// An unwritable file, a missing folder or a file too odd to rewrite safely leaves the write
// undone without a message.
void WriteConfigValues(const QString& ASection, const QList<std::pair<QString, QString>>& AValues) {
  if (!DBFolderFault(GetDBFolder()).isEmpty()) return;
  const QString fileName = GetConfigFileName();
  TIniText ini;
  if (LoadIniText(fileName, ini) == TLoad::Unusable) return;
  const QByteArray before = ini.Content();
  for (const auto& [key, value] : AValues) ini.SetValue(ASection, key, value);
  if (ini.Content() == before) return;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(ini.Content());
  file.commit();
}

QString& DBFolderOverride() {
  static QString folder;
  return folder;
}

int ToInteger(const std::optional<QString>& AValue, int ADefault) {
  if (!AValue) return ADefault;
  bool ok = false;
  const int value = AValue->toInt(&ok);
  return ok ? value : ADefault;
}

}  // namespace

QString GetDBFolder() {
  if (!DBFolderOverride().isEmpty()) return DBFolderOverride();
  const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return ReadInstallString(QStringLiteral("Install"), QStringLiteral("DBFolder"),
                           location + QStringLiteral("/Halvern/Pelloran/"));
}

void SetDBFolderOverride(const QString& AFolder) {
  DBFolderOverride() = AFolder;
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

namespace {

QString DatabaseEngine() {
  return ReadInstallString(QStringLiteral("Database"), QStringLiteral("Engine"), {});
}

bool IsEngine(const QString& AEngine, QLatin1String AName) {
  return AEngine.compare(AName, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool UsesPostgres() {
  return IsEngine(DatabaseEngine(), QLatin1String("PostgreSQL"));
}

QString GetDatabaseEngineFault() {
  const QString engine = DatabaseEngine();
  if (engine.isEmpty() || IsEngine(engine, QLatin1String("SQLite")) ||
      IsEngine(engine, QLatin1String("PostgreSQL")))
    return {};
  return QStringLiteral("the database engine '%1' is unknown (SQLite or PostgreSQL)").arg(engine);
}

QString GetDatabaseConnection() {
  return ReadInstallString(QStringLiteral("Database"), QStringLiteral("Connection"), {});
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
  TIniText ini;
  const bool loaded = LoadIniText(GetConfigFileName(), ini) == TLoad::Loaded;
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
