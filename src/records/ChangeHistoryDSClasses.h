#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "common/DataSet.h"
#include "common/DateUtils.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// What a change did, as the history stores it. A record's own rows tell made, deleted and
// restored; the other kinds name how a save came about.
enum class TChangeKind {
  Made,
  Saved,
  Moved,          // on the chart
  StatusChanged,  // checked in, checked out, cancelled, confirmed
  Undone,         // the chart's undo
  Redone,         // the chart's redo
  Merged,         // lodgers merged into one
  Deleted,
  Restored,
  PasswordChanged,
  HistoryDeleted,  // old entries deleted by an administrator
};
// The word the history stores for AKind ("moved"), and the kind of a stored word (Saved for a
// word it does not know).
QString ChangeKindName(TChangeKind AKind);
TChangeKind ChangeKindOfName(const QString& AName);
// The kind of one record's change: from no row it was made, to no row or to IsDelete it was
// deleted, back from IsDelete restored; any other change is AGiven, the kind the caller named.
// The server's triggers decide by the same rule.
TChangeKind KindOfRowChange(bool ABeforeExists, bool ABeforeDeleted, bool AAfterExists,
                            bool AAfterDeleted, TChangeKind AGiven);

// One field of a change with its values before and after; no value where the record had no row.
// A secret (a password) keeps no values: the entry says only that it changed.
struct TChangedField {
  QString Field;
  std::optional<QString> Before;
  std::optional<QString> After;
  bool Secret = false;
  bool operator==(const TChangedField&) const = default;
};
using TChangedFields = QList<TChangedField>;
// The fields as the column Fields stores them: [["Field", before, after], ["Password"], ...].
QString ChangedFieldsText(const TChangedFields& AFields);
TChangedFields ChangedFieldsOfText(const QString& AText);
// "CheckInDate: 2026-12-13 → 2026-12-14", "Password: changed".
// As the desks read it: a coded value of ATable's field by its name ("Confirmed", "deleted"), a
// value set where there was none without an arrow ("Notes: late"), one cleared as "(none)".
QString FormatChangedField(const TChangedField& AField, const QString& ATable = {});

// One entry of table ChangeHistory: who changed which record, when, at which desk, and how.
class TChangeEntry {
 public:
  qint64 ID = 0;
  TDateTime ChangeTime = 0;
  QString UserID;
  QString UserName;
  QString RoleName;  // the server's session role; empty on a file
  QString Desk;      // the desk's host name
  QString Address;   // the client's address on the server; empty on a file or a local socket
  QString Kind;
  QString TableName;
  QString RecordID;
  QString Label;   // "stay 20261213-0042, Jon Smith"
  QString Fields;  // as stored; Changes() reads it

  TChangeKind ChangeKind() const { return ChangeKindOfName(Kind); }
  TChangedFields Changes() const { return ChangedFieldsOfText(Fields); }
  // Every changed field formatted, one per line (or joined by ASeparator).
  QString ChangesText(const QString& ASeparator = QStringLiteral("\n")) const;
  void LoadData(const TDataSet& AQuery);
};

using TChangeEntryList = TObjectList<TChangeEntry>;

// Time, User, Desk, Kind, Record, Changes.
class TChangeEntryDataSource : public TRecordModel<TChangeEntry> {
 public:
  explicit TChangeEntryDataSource(TChangeEntryList* ARecords, QObject* AParent = nullptr);
};
