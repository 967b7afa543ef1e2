#pragma once

#include <QString>

class TDbEngine;

inline constexpr int SchemaVersion = 1;
inline constexpr const char* SystemUserID = "{0CB966CE-97FC-4E06-8E42-BC7946880687}";

// Creates the tables, indexes and seed rows in an empty, connected database, in one transaction.
void CreateSchema(TDbEngine& AEngine);
// Creates a new database file (owner-only) with the schema; raises when the file exists.
void CreateDatabase(const QString& AFileName);
// On the very first start, when the data folder holds neither the database nor "Config.ini",
// creates both the folder and the database as an installer would. True when it created them.
bool CreateDatabaseIfFirstStart();
