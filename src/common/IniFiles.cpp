#include "common/IniFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString InstallFileName() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Install.ini");
}

QString ReadInstallString(const QString& AKey, const QString& ADefault) {
  const QSettings install(InstallFileName(), QSettings::IniFormat);
  return install.value(AKey, ADefault).toString();
}

QString ConfigKey(const QString& ASection, const QString& AKey) {
  return ASection + u'/' + AKey;
}

void WriteConfigValue(const QString& ASection, const QString& AKey, const QVariant& AValue) {
  // An unwritable file or a missing folder leaves the write undone without a message.
  if (!QFileInfo(GetDBFolder()).isDir()) return;
  QSettings config(GetConfigFileName(), QSettings::IniFormat);
  config.setValue(ConfigKey(ASection, AKey), AValue);
  config.sync();
}

}  // namespace

QString GetDBFolder() {
  const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return ReadInstallString(QStringLiteral("Install/DBFolder"),
                           location + QStringLiteral("/Halvern/Pelloran/"));
}

QString GetConfigFileName() {
  return GetDBFolder() + QStringLiteral("Config.ini");
}

QString GetDigestSalt() {
  return ReadInstallString(QStringLiteral("Security/DigestSalt"), QStringLiteral("QuTrV"));
}

int ReadConfigInteger(const QString& ASection, const QString& AKey, int ADefault) {
  const QSettings config(GetConfigFileName(), QSettings::IniFormat);
  bool ok = false;
  const int value = config.value(ConfigKey(ASection, AKey)).toInt(&ok);
  return ok ? value : ADefault;
}

void WriteConfigInteger(const QString& ASection, const QString& AKey, int AValue) {
  WriteConfigValue(ASection, AKey, AValue);
}

QString ReadConfigString(const QString& ASection, const QString& AKey, const QString& ADefault) {
  const QSettings config(GetConfigFileName(), QSettings::IniFormat);
  return config.value(ConfigKey(ASection, AKey), ADefault).toString();
}

void WriteConfigString(const QString& ASection, const QString& AKey, const QString& AValue) {
  WriteConfigValue(ASection, AKey, AValue);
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
  QList<int> widths;
  widths.reserve(AColumnNames.size());
  for (const QString& name : AColumnNames) widths += ReadConfigInteger(ASection, name, ADefault);
  return widths;
}

void WriteColumnWidths(const QString& ASection, const QStringList& AColumnNames,
                       const QList<int>& AWidths) {
  for (qsizetype i = 0; i < AColumnNames.size() && i < AWidths.size(); ++i)
    WriteConfigInteger(ASection, AColumnNames.at(i), AWidths.at(i));
}
