#pragma once

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

#include "records/ChangeHistoryDSClasses.h"
#include "storage/HistoryTables.h"

// A record's tracked fields (in the order of its history table's Columns) and its label, at one
// moment of a change.
struct TRowImage {
  QStringList Values;
  QString Label;
};

// An entry of the history as the manager writes it on a file.
struct TJournalEntry {
  QString Table;
  QString RecordID;
  QString Label;
  TChangeKind Kind = TChangeKind::Saved;
  TChangedFields Fields;
};

// On a file, the records one transaction changed, each with what it held before the first
// change and after the last: one entry per record, as the server's triggers fold them.
class TChangeJournal {
 public:
  // The depth of the recorded changes under way: the outermost writes the entries.
  int Depth = 0;

  bool Knows(const QString& ATable, const QString& AID) const;
  // A record's image before the transaction changed it (none where it had no row).
  void NoteBefore(const QString& ATable, const QString& AID, std::optional<TRowImage> AImage);
  // Its image after a change of kind AKind (none where its row is gone).
  void NoteAfter(const QString& ATable, const QString& AID, std::optional<TRowImage> AImage,
                 TChangeKind AKind);
  // The entries of the records whose tracked fields changed, in the order first noted; the
  // journal is then empty.
  std::vector<TJournalEntry> TakeEntries();
  void Clear();

 private:
  struct TRecord {
    const THistoryTable* Table = nullptr;
    QString ID;
    std::optional<TRowImage> Before;
    std::optional<TRowImage> After;
    TChangeKind Kind = TChangeKind::Saved;
  };
  std::vector<TRecord> FRecords;
  QHash<QString, size_t> FIndex;  // table and ID
};
