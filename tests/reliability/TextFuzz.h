#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

// Hostile text against the literal helpers, the dialect layer and every save that stores text.
// An input is split at the byte 0x1F into up to three texts (invalid UTF-8 becomes U+FFFD; a
// leading byte order mark is kept as U+FEFF).

using TQuoteRule = QString (*)(const QString&);

// Properties of the literal helpers and the dialect alone (no database), with AQuote as the
// quoting rule: the real QuotedStr, or a wrong one to show that the checks catch it.
QStringList LiteralFaults(const QString& AText, TQuoteRule AQuote);

// Every property for one input: the pure ones, the engine's round trip of a literal, and saves
// of lodgers, rooms, lookup values, users and reservations through the manager, each read back
// unchanged and changing exactly the rows it means to. Empty when all hold.
QStringList TextFaults(const QByteArray& AInput);

// One fuzz target: the properties of one input, empty when all hold. Each runs at the speed of
// what it tests: the pure ones touch no file, "saves" uses a camp that is never synced to disk.
struct TFuzzTarget {
  const char* Name;
  QStringList (*Faults)(const QByteArray& AInput);
};

// dialect, literal, collation, format, date, ini, saves (TextFaults), restore, and the crew-list
// readers csv, xlsx, zip (TextFuzzManifest.h); in that order.
const std::vector<TFuzzTarget>& FuzzTargets();
// Null when no target has that name.
const TFuzzTarget* FindFuzzTarget(const QString& AName);

// Runs a target; on a fault prints it with the input and aborts (the fuzzer keeps the input).
void FuzzOne(const TFuzzTarget& ATarget, const uint8_t* AData, size_t ASize);
