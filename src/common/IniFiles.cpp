#include "common/IniFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <optional>

#include "common/AppError.h"
#include "common/IniText.h"

namespace {

// Far beyond any real file (a few kilobytes); a bigger one is left alone so that reading it
// cannot exhaust memory and a write cannot mangle it.
constexpr qint64 MaxIniFileSize = 1024 * 1024;

// The text of an INI file. Missing: no file. Unusable: not a plain file (a folder, a pipe that
// would block, a device without end), unreadable, or too big.
enum class TLoad { Loaded, Missing, Unusable };

// Reads a file saved as UTF-16 (with its byte order mark, as editors save "Unicode") as the
// same text in UTF-8; anything else is taken byte for byte.
QByteArray AsUtf8(const QByteArray& AContent) {
  const bool little = AContent.startsWith("\xFF\xFE"), big = AContent.startsWith("\xFE\xFF");
  if (!little && !big) return AContent;
  QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
  const QString text = decoder.decode(AContent.mid(2));
  return text.toUtf8();
}

TLoad LoadIniText(const QString& AFileName, TIniText& AText) {
  const QFileInfo info(AFileName);
  if (!info.exists()) return TLoad::Missing;
  if (!info.isFile() || info.size() > MaxIniFileSize) return TLoad::Unusable;
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) return TLoad::Unusable;
  const QByteArray content = file.read(MaxIniFileSize + 1);
  if (content.size() > MaxIniFileSize || file.error() != QFileDevice::NoError)
    return TLoad::Unusable;
  AText = TIniText(AsUtf8(content));
  return TLoad::Loaded;
}

QString& DBFolderOverride() {
  static QString folder;
  return folder;
}

bool& OwnSettingsOnly() {
  static bool only = false;
  return only;
}

// The first that exists of: the data folder's own (a desk started with --data-dir), the user's,
// the machine's, and the one beside the program, where it is looked for when there is none.
QString InstallFileName() {
  QStringList candidates;
  if (!DBFolderOverride().isEmpty()) {
    if (OwnSettingsOnly()) return DBFolderOverride() + QStringLiteral("Install.ini");
    candidates += DBFolderOverride() + QStringLiteral("Install.ini");
  }
  candidates += QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/halvern/Install.ini");
  candidates += QStringLiteral("/etc/halvern/Install.ini");
  for (const QString& candidate : candidates)
    if (QFileInfo::exists(candidate)) return candidate;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Install.ini");
}

// One settings file as last read.
struct TSettingsFile {
  QString FileName;
  TLoad State = TLoad::Missing;
  TIniText Text;
  bool Read = false;

  void Load(const QString& AFileName) {
    FileName = AFileName;
    Text = TIniText();
    State = LoadIniText(AFileName, Text);
    Read = true;
  }
  std::optional<QString> Value(const QString& ASection, const QString& AKey) const {
    if (State != TLoad::Loaded) return std::nullopt;
    return Text.Value(ASection, AKey);
  }
};

// Both files, read once and again only after ReloadSettings or a change of the data folder.
struct TSettings {
  TSettingsFile Install;
  TSettingsFile Config;
};

TSettings& Settings() {
  static TSettings settings;
  return settings;
}

const TSettingsFile& InstallSettings() {
  TSettingsFile& install = Settings().Install;
  if (!install.Read) install.Load(InstallFileName());
  return install;
}

TSettingsFile& ConfigSettings() {
  TSettingsFile& config = Settings().Config;
  const QString fileName = GetConfigFileName();
  if (!config.Read || config.FileName != fileName) config.Load(fileName);
  return config;
}

QString ReadInstallString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  return InstallSettings().Value(ASection, AKey).value_or(ADefault);
}

// A write that cannot be done raises and changes nothing: a data folder that cannot hold files, a
// file too odd to rewrite safely (a folder, a pipe, a huge one), a failed save.
void WriteConfigValues(const QString& ASection, const QList<std::pair<QString, QString>>& AValues) {
  const QString folderFault = DBFolderFault(GetDBFolder());
  if (!folderFault.isEmpty())
    throw EFileError(QStringLiteral("The settings cannot be saved: %1.").arg(folderFault));
  // Read afresh: the change goes onto the file as it is now, whatever another program did to it.
  TSettingsFile& config = ConfigSettings();
  config.Load(config.FileName);
  if (config.State == TLoad::Unusable)
    throw EFileError(QStringLiteral("The settings file '%1' cannot be rewritten safely: it is not "
                                    "a readable text file of normal size.")
                         .arg(QDir::toNativeSeparators(config.FileName)));
  TIniText ini = config.Text;
  const QByteArray before = ini.Content();
  for (const auto& [key, value] : AValues) ini.SetValue(ASection, key, value);
  if (ini.Content() == before) return;
  QSaveFile file(config.FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(ini.Content()) < 0 || !file.commit())
    throw EFileError(QStringLiteral("The settings file '%1' cannot be written: %2.")
                         .arg(QDir::toNativeSeparators(config.FileName), file.errorString()));
  config.Text = ini;
  config.State = TLoad::Loaded;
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

void SetDBFolderOverride(const QString& AFolder, bool AOwnSettingsOnly) {
  DBFolderOverride() = AFolder;
  OwnSettingsOnly() = AOwnSettingsOnly;
  // The folder may hold the desk's own Install.ini.
  Settings().Install = TSettingsFile();
}

void ReloadSettings() {
  Settings() = TSettings();
}

QString GetInstallFileFault() {
  if (InstallSettings().State != TLoad::Unusable) return {};
  return QStringLiteral(
             "The settings file '%1' cannot be read. Check that it is a text file the "
             "program's user may read, then start the program again.")
      .arg(QDir::toNativeSeparators(InstallFileName()));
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

QString GetServerRolePrefix() {
  return ReadInstallString(QStringLiteral("Database"), QStringLiteral("Roles"),
                           QStringLiteral("halvern"));
}

int ReadConfigInteger(const QString& ASection, const QString& AKey, int ADefault) {
  return ToInteger(ConfigSettings().Value(ASection, AKey), ADefault);
}

void WriteConfigInteger(const QString& ASection, const QString& AKey, int AValue) {
  WriteConfigValues(ASection, {{AKey, QString::number(AValue)}});
}

QString ReadConfigString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  return ConfigSettings().Value(ASection, AKey).value_or(ADefault);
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
  const TSettingsFile& config = ConfigSettings();
  QList<int> widths;
  widths.reserve(AColumnNames.size());
  for (const QString& name : AColumnNames)
    widths += ToInteger(config.Value(ASection, name), ADefault);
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
