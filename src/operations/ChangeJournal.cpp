/*
 * Collects the before and after images of changed records and turns them into history entries
 * holding only the fields that differ. NoteBefore must come first for a record, since NoteAfter
 * ignores one it does not know. TakeEntries compares the two images in the order the records were
 * first noted, then empties the journal.
 */
#include "operations/ChangeJournal.h"

#include <algorithm>

namespace {

QString Key(const QString& ATable, const QString& AID) {
  return ATable + u'\n' + AID;
}

// A field's value of an image; none where the record had no row.
std::optional<QString> ValueOf(const std::optional<TRowImage>& AImage, qsizetype AColumn) {
  return AImage ? std::optional<QString>(AImage->Values.value(AColumn)) : std::nullopt;
}

// A missing row, or an AColumn of -1 for a table without the column, reads as empty and so counts
// as not deleted.
bool Deleted(const std::optional<TRowImage>& AImage, qsizetype AColumn) {
  const QString value = ValueOf(AImage, AColumn).value_or(QString());
  return !value.isEmpty() && value != u"0";
}

}  // namespace

bool TChangeJournal::Knows(const QString& ATable, const QString& AID) const {
  return FIndex.contains(Key(ATable, AID));
}

// Only the first image is kept, so a field saved as A, B, then C gives one change from A to C.
// After starts equal to Before, so a record with no NoteAfter yields no entry.
void TChangeJournal::NoteBefore(const QString& ATable, const QString& AID,
                                std::optional<TRowImage> AImage) {
  const QString key = Key(ATable, AID);
  if (FIndex.contains(key)) return;
  FIndex.insert(key, FRecords.size());
  FRecords.push_back({&HistoryTableOf(ATable), AID, AImage, AImage, TChangeKind::Saved});
}

void TChangeJournal::NoteAfter(const QString& ATable, const QString& AID,
                               std::optional<TRowImage> AImage, TChangeKind AKind) {
  const auto found = FIndex.constFind(Key(ATable, AID));
  if (found == FIndex.constEnd()) return;
  TRecord& record = FRecords[*found];
  record.After = std::move(AImage);
  record.Kind = AKind;
}

std::vector<TJournalEntry> TChangeJournal::TakeEntries() {
  std::vector<TJournalEntry> entries;
  for (const TRecord& record : FRecords) {
    const THistoryTable& table = *record.Table;
    TChangedFields fields;
    for (qsizetype i = 0; i < table.Columns.size(); ++i) {
      const std::optional<QString> before = ValueOf(record.Before, i);
      const std::optional<QString> after = ValueOf(record.After, i);
      // An absent row compares as empty text, so a new row's blank fields are not listed.
      if (before.value_or(QString()) == after.value_or(QString())) continue;
      const QString& column = table.Columns.at(i);
      if (table.Secrets.contains(column))
        fields += TChangedField{column, std::nullopt, std::nullopt, true};
      else
        fields += TChangedField{column, before, after, false};
    }
    // Past this point at least one image exists, which makes the Before->Label fallback below
    // valid.
    if (fields.isEmpty()) continue;
    const qsizetype isDelete = table.Columns.indexOf(QStringLiteral("IsDelete"));
    TChangeKind kind =
        KindOfRowChange(record.Before.has_value(), Deleted(record.Before, isDelete),
                        record.After.has_value(), Deleted(record.After, isDelete), record.Kind);
    if (kind == TChangeKind::Saved && std::all_of(fields.cbegin(), fields.cend(),
                                                  [](const auto& AField) { return AField.Secret; }))
      kind = TChangeKind::PasswordChanged;
    entries.push_back({table.Table, record.ID,
                       record.After ? record.After->Label : record.Before->Label, kind, fields});
  }
  Clear();
  return entries;
}

void TChangeJournal::Clear() {
  FRecords.clear();
  FIndex.clear();
}
