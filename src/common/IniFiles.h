#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Both INI files are classic profile files: a value is the text after the first "=" with outer
// blanks trimmed and nothing else read into it; lines starting with ";" or "#" are comments;
// section and key names ignore case; the first of duplicate sections, and of duplicate keys in
// it, counts. A write changes only its key's line, or adds the key at the end of its section.

// Both files are read once, at the first value asked for, and held; ReloadSettings reads them
// again (after another program changed them). A file saved as UTF-16 with its byte order mark
// reads as the same text. A write that fails raises EFileError.
void ReloadSettings();
// Why "Install.ini" exists but cannot be read (a folder, unreadable, too big), naming the file;
// "" when it can be read or does not exist. Start-up must not go on with the defaults then.
QString GetInstallFileFault();

// The data folder: the override if one is set, else "Install.ini" [Install] DBFolder beside the
// executable, used verbatim as a prefix, or <generic data location>/Halvern/Pelloran/.
QString GetDBFolder();
// Puts AFolder (a prefix ending in a separator, as DBFolder) in place of what "Install.ini" says
// for the rest of the process: the command line's other data folder.
// A desk's settings then come from AFolder's own "Install.ini", else the user's; with
// AOwnSettingsOnly from AFolder's alone (a tool pointed at a camp must not reach the server the
// user's settings name).
void SetDBFolderOverride(const QString& AFolder, bool AOwnSettingsOnly = false);
// Why no file may be put under the data folder AFolder, or "" when files may: an empty or
// relative folder would put them wherever the program happens to be started.
QString DBFolderFault(const QString& AFolder);
QString GetConfigFileName();
// Installation-wide salt of password digests ("Install.ini" [Security] DigestSalt).
QString GetDigestSalt();

// The engine: "Install.ini" [Database] Engine, SQLite (the default, the file in the data folder)
// or PostgreSQL with the libpq connection string [Database] Connection.
bool UsesPostgres();
// Why the engine named there cannot be used, or "".
QString GetDatabaseEngineFault();
QString GetDatabaseConnection();
// The prefix of the camp's roles on its server ("halvern" unless Install.ini's Roles says).
QString GetServerRolePrefix();

int ReadConfigInteger(const QString& ASection, const QString& AKey, int ADefault);
void WriteConfigInteger(const QString& ASection, const QString& AKey, int AValue);
QString ReadConfigString(const QString& ASection, const QString& AKey, const QString& ADefault);
void WriteConfigString(const QString& ASection, const QString& AKey, const QString& AValue);

QString GetLastUserName();
void SetLastUserName(const QString& AUserName);
QString GetDBName();
void SetDBName(const QString& ADBName);
QString GetDBFileName();

// Column widths of a grid, stored per page section and column component name (default 64).
QList<int> ReadColumnWidths(const QString& ASection, const QStringList& AColumnNames,
                            int ADefault = 64);
void WriteColumnWidths(const QString& ASection, const QStringList& AColumnNames,
                       const QList<int>& AWidths);
