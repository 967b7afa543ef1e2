/*
 * Translates entries of the change history between their stored form and what the screens show.
 * Changed fields are kept as compact JSON text, written by ChangedFieldsText and read back by
 * ChangedFieldsOfText, so the two must agree on its shape. For display, FormatChangedField turns
 * each field into a line with codes replaced by words, and TChangeEntry joins those lines for the
 * grid's last column. Kinds of change are stored by name, through a table indexed by the enum.
 */
#include "records/ChangeHistoryDSClasses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <iterator>

#include "records/ReservationDSClasses.h"

namespace {

// In the order of TChangeKind.
const char* const KindNames[] = {
    "made",   "saved",   "moved",    "status",   "undone",  "redone",
    "merged", "deleted", "restored", "password", "history",
};
// Stops the build when a kind is added at the end without a name. It compares counts only, so the
// order of the names must still be kept by hand.
static_assert(std::size(KindNames) == size_t(TChangeKind::HistoryDeleted) + 1);

// A missing value becomes JSON null, which keeps it apart from an empty string when the text is
// read back.
QJsonValue JsonValue(const std::optional<QString>& AValue) {
  return AValue ? QJsonValue(*AValue) : QJsonValue(QJsonValue::Null);
}

// Undefined is what Qt returns for an element beyond the array's end, so a field with a name and
// one value reads as having no value after the change.
std::optional<QString> OptionalText(const QJsonValue& AValue) {
  if (AValue.isNull() || AValue.isUndefined()) return std::nullopt;
  // A server writes numbers as JSON numbers only if someone wrote the row by hand.
  return AValue.isString() ? AValue.toString() : AValue.toVariant().toString();
}

}  // namespace

QString ChangeKindName(TChangeKind AKind) {
  return QString::fromLatin1(KindNames[size_t(AKind)]);
}

// A name not in the table is read as Saved instead of failing, so an unknown kind still yields a
// usable entry.
TChangeKind ChangeKindOfName(const QString& AName) {
  for (size_t i = 0; i < std::size(KindNames); ++i)
    if (AName == QLatin1String(KindNames[i])) return TChangeKind(i);
  return TChangeKind::Saved;
}

// What happened to the row outranks the kind the caller gave, and the order of the tests matters:
// a row that did not exist before is Made, whatever its deletion mark. AGiven survives only when
// the row exists on both sides and its mark is unchanged, so a move that also restores a row is
// Restored.
TChangeKind KindOfRowChange(bool ABeforeExists, bool ABeforeDeleted, bool AAfterExists,
                            bool AAfterDeleted, TChangeKind AGiven) {
  if (!ABeforeExists) return TChangeKind::Made;
  if (!AAfterExists || (!ABeforeDeleted && AAfterDeleted)) return TChangeKind::Deleted;
  if (ABeforeDeleted && !AAfterDeleted) return TChangeKind::Restored;
  return AGiven;
}

// Each field is an array of name, before and after, such as ["Phone","12","34"]. A secret field
// holds its name alone, so neither its old nor its new value reaches the history.
QString ChangedFieldsText(const TChangedFields& AFields) {
  QJsonArray fields;
  for (const TChangedField& field : AFields)
    fields.append(field.Secret
                      ? QJsonArray{field.Field}
                      : QJsonArray{field.Field, JsonValue(field.Before), JsonValue(field.After)});
  return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives an empty list, because Qt then returns an empty array; there
// is no error to catch.
TChangedFields ChangedFieldsOfText(const QString& AText) {
  TChangedFields fields;
  for (const QJsonValue& value : QJsonDocument::fromJson(AText.toUtf8()).array()) {
    const QJsonArray field = value.toArray();
    // An element that is not an array also turns up empty here and is skipped.
    if (field.isEmpty()) continue;
    // The length is the only mark of a secret field, so a field with values must always be written
    // with more than its name.
    if (field.size() == 1)
      fields += TChangedField{field.at(0).toString(), std::nullopt, std::nullopt, true};
    else
      fields += TChangedField{field.at(0).toString(), OptionalText(field.at(1)),
                              OptionalText(field.at(2)), false};
  }
  return fields;
}

namespace {

// A stored value as the screens name it: the codes of a status, a gender, a role, a deletion.
QString FieldValueText(const QString& ATable, const QString& AField, const QString& AValue) {
  bool number = false;
  const int code = AValue.toInt(&number);
  // Text that is no whole number, the empty string included, comes back unchanged.
  // FormatChangedField needs this to recognise a missing value.
  if (!number) return AValue;
  if (AField == u"IsDelete") return code == 0 ? QStringLiteral("live") : QStringLiteral("deleted");
  if (AField == u"Gender" || AField == u"GuestGender") return GenderText(code);
  // The same column name means different codes in different tables, so Status is translated only
  // for tables known here; elsewhere the number is shown.
  if (ATable == u"Reservation" && AField == u"Status") return ReservationStatusText(code);
  if (ATable == u"SysUser" && AField == u"RoleID")
    return code == 1 ? QStringLiteral("administrator") : QStringLiteral("user");
  if (ATable == u"SysUser" && AField == u"Status")
    return code == 1 ? QStringLiteral("available") : QStringLiteral("not available");
  return AValue;
}

}  // namespace

// IsDelete going from "0" to "1" gives "IsDelete: live → deleted". A missing value and an empty
// one look alike here: without a before only the new value is shown, and without an after "(none)"
// stands in its place.
QString FormatChangedField(const TChangedField& AField, const QString& ATable) {
  if (AField.Secret) return AField.Field + QStringLiteral(": changed");
  const QString before = FieldValueText(ATable, AField.Field, AField.Before.value_or(QString()));
  const QString after = FieldValueText(ATable, AField.Field, AField.After.value_or(QString()));
  if (before.isEmpty()) return QStringLiteral("%1: %2").arg(AField.Field, after);
  // The values go in through a single arg call, which Qt replaces in one pass, so a "%1" inside a
  // stored value is not taken for a placeholder.
  return QStringLiteral("%1: %2 → %3")
      .arg(AField.Field, before, after.isEmpty() ? QStringLiteral("(none)") : after);
}

// The table name goes along with each field because the meaning of a code such as Status depends
// on it.
QString TChangeEntry::ChangesText(const QString& ASeparator) const {
  QStringList lines;
  for (const TChangedField& field : Changes()) lines += FormatChangedField(field, TableName);
  return lines.join(ASeparator);
}

// Needs every column named here in the query's result. The ID is converted from text to a 64-bit
// number, and text that is no number would give 0.
void TChangeEntry::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString().toLongLong();
  ChangeTime = AQuery.FieldByName(QStringLiteral("ChangeTime")).AsDateTime();
  UserID = AQuery.FieldByName(QStringLiteral("UserID")).AsString();
  UserName = AQuery.FieldByName(QStringLiteral("UserName")).AsString();
  RoleName = AQuery.FieldByName(QStringLiteral("RoleName")).AsString();
  Desk = AQuery.FieldByName(QStringLiteral("Desk")).AsString();
  Address = AQuery.FieldByName(QStringLiteral("Address")).AsString();
  Kind = AQuery.FieldByName(QStringLiteral("Kind")).AsString();
  TableName = AQuery.FieldByName(QStringLiteral("TableName")).AsString();
  RecordID = AQuery.FieldByName(QStringLiteral("RecordID")).AsString();
  Label = AQuery.FieldByName(QStringLiteral("Label")).AsString();
  Fields = AQuery.FieldByName(QStringLiteral("Fields")).AsString();
}

TChangeEntryDataSource::TChangeEntryDataSource(TChangeEntryList* ARecords, QObject* AParent)
    : TRecordModel<TChangeEntry>(
          ARecords,
          {
              {QStringLiteral("colChangeTime"), QStringLiteral("Time"),
               [](const TChangeEntry& r) { return QVariant(DateTimeToQDateTime(r.ChangeTime)); }},
              {QStringLiteral("colUserName"), QStringLiteral("User"),
               [](const TChangeEntry& r) {
                 // An entry without a user's name shows the database role instead, so the column
                 // still says who made the change.
                 return QVariant(r.UserName.isEmpty() ? r.RoleName : r.UserName);
               }},
              {QStringLiteral("colDesk"), QStringLiteral("Desk"),
               [](const TChangeEntry& r) { return QVariant(r.Desk); }},
              {QStringLiteral("colKind"), QStringLiteral("Change"),
               [](const TChangeEntry& r) { return QVariant(r.Kind); }},
              {QStringLiteral("colLabel"), QStringLiteral("Record"),
               [](const TChangeEntry& r) { return QVariant(r.Label); }},
              {QStringLiteral("colChanges"), QStringLiteral("Changes"),
               // The fields on one line; the history dialog shows one a line.
               [](const TChangeEntry& r) { return QVariant(r.ChangesText(QStringLiteral("; "))); }},
          },
          AParent) {}
