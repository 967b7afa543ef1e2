/*
 * Builds the server-side change history from one table of descriptions. Each entry of Tables names
 * a table, the fields to track and how to label a row; HistoryTables turns these into lists once,
 * and the other functions read from there. MakeServerHistory fills the @ markers of the SQL
 * templates and runs them on the server: first the shared writing functions, then a trigger
 * function and a trigger per table. From then on a row change runs its table's trigger, which
 * passes the row before and after as JSON to halvern_write_history, and that adds, changes or
 * drops an entry.
 */
#include "storage/HistoryTables.h"

#include "common/AppError.h"
#include "records/ChangeHistoryDSClasses.h"
#include "storage/PgEngine.h"

namespace {

// Table names are spelled as HistoryTableOf compares them, with case. An entry added here gets its
// trigger the next time MakeServerHistory runs; one taken out keeps its trigger on the server,
// since nothing here drops any.
const struct {
  const char* Table;
  // Separated by spaces. A change that touches no column of this list makes no entry. IsDelete
  // belongs in it because the SQL tells a deletion or a restoring by it: '0' to '1' is a deletion,
  // '1' to '0' a restoring.
  const char* Columns;
  // A secret must stand in Columns too, since the SQL walks only those and then checks each
  // against this list. As its old value is not kept, a later statement of the transaction cannot
  // tell that it came back to where it began, so once listed it stays listed.
  const char* Secrets;
  // Each column is wrapped in Coalesce because in SQL a null joined with || makes the whole label
  // null. It may read columns that are not tracked, such as RoomID.
  const char* Label;
} Tables[] = {
    {"Reservation", "Code Status GuestName GuestID Bed CheckInDate CheckOutDate Notes IsDelete", "",
     "'stay ' || Coalesce({}Code, '') || ', ' || Coalesce({}GuestName, '')"},
    {"Guest",
     "Name Gender Phone Email IDCard Passport Nationality Company GuestType Position EmployeeNo "
     "IsDelete",
     "", "'lodger ' || Coalesce({}Name, '')"},
    {"Room", "BlockNo RoomNo BedNum RoomType BedType IsDelete", "",
     "'room ' || Coalesce({}BlockNo, '') || '-' || Coalesce({}RoomNo, '')"},
    {"Bed", "Name IsDelete", "", "'bed ' || Coalesce({}Name, '')"},
    {"OutOfService", "FromDate ToDate Reason IsDelete", "",
     "'out of service, room ' || Coalesce((Select R.BlockNo || '-' || R.RoomNo From Room As R "
     "Where R.ID = {}RoomID), '') || Coalesce((Select ', bed ' || B.Name From Bed As B Where "
     "B.ID = {}BedID), '')"},
    {"Lookup", "LookupName LookupCode Description IsDelete", "",
     "'value ' || Coalesce({}LookupName, '')"},
    {"SysUser", "Name Code Password Phone Status RoleID IsDelete", "Password",
     "'user ' || Coalesce({}Name, '') || ' (' || Coalesce({}Code, '') || ')'"},
};

// The entry of one row event. Rows before and after are JSON objects of the tracked fields (none
// where the row does not exist). A later statement of the same transaction on the same record
// folds into the entry the first one made: its fields go from the values before the first to
// those after the last, and an entry whose fields end where they began is dropped. A kind the
// desk names for the transaction (halvern.change_kind) says how a plain save came about.
const char* const WriteFunctions[] = {
    R"(Create Or Replace Function halvern_add_history(p_kind text, p_table text, p_id text,
  p_label text, p_fields jsonb) Returns void Language plpgsql Security Definer
  Set search_path = public, pg_temp As $f$
Declare
  v_app text := Coalesce(current_setting('application_name', true), '');
  v_user_id text; v_user_name text;
Begin
  Select id, name Into v_user_id, v_user_name From sysuser
    Where isdelete = 0 And halvern_user_role(code) = session_user::text Collate "C" Limit 1;
  Insert Into changehistory(@columns) Values (now(), Coalesce(v_user_id, ''),
    Coalesce(v_user_name, ''), session_user, Case When v_app Like 'halvern %'
    Then split_part(v_app, ' ', 2) Else v_app End, Coalesce(host(inet_client_addr()), ''), p_kind,
    p_table, p_id, p_label, p_fields::text, txid_current()::text);
End $f$)",
    R"(Create Or Replace Function halvern_write_history(p_table text, p_id text, p_label text,
  p_old jsonb, p_new jsonb, p_columns text[], p_secrets text[]) Returns void Language plpgsql
  Security Definer Set search_path = public, pg_temp As $f$
Declare
  v_entry bigint; v_kind text; v_fields jsonb; v_before jsonb := p_old; v_listed text[] := '{}';
  v_given text := Coalesce(current_setting('halvern.change_kind', true), '');
Begin
  -- A row's insert is its first event in a transaction (unless psql deleted it first): no entry
  -- to fold into.
  If p_old Is Not Null Then
    Select id, kind, fields::jsonb Into v_entry, v_kind, v_fields From changehistory
      Where recordid = p_id And tablename = p_table And txid = txid_current()::text;
  End If;
  If v_entry Is Not Null Then
    If v_kind = '@made' Then
      v_before := Null;
    Else
      Select v_before || Coalesce(jsonb_object_agg(f->>0, f->1)
          Filter (Where jsonb_array_length(f) = 3), '{}'),
        Coalesce(array_agg(f->>0) Filter (Where jsonb_array_length(f) = 1), '{}')
        Into v_before, v_listed From jsonb_array_elements(v_fields) f;
    End If;
  End If;
  Select Coalesce(jsonb_agg(Case When c = Any(p_secrets) Then jsonb_build_array(c)
      Else jsonb_build_array(c, v_before->>c, p_new->>c) End Order By i), '[]')
    Into v_fields From unnest(p_columns) With Ordinality As u(c, i)
    Where Coalesce(v_before->>c, '') <> Coalesce(p_new->>c, '') Or c = Any(v_listed);
  If v_fields = '[]' Then
    If v_entry Is Not Null Then Delete From changehistory Where id = v_entry; End If;
    Return;
  End If;
  v_kind := Case When v_before Is Null Then '@made'
    When p_new Is Null Or (Coalesce(v_before->>'IsDelete', '0') = '0'
      And Coalesce(p_new->>'IsDelete', '0') <> '0') Then '@deleted'
    When Coalesce(v_before->>'IsDelete', '0') <> '0' And Coalesce(p_new->>'IsDelete', '0') = '0'
      Then '@restored'
    When v_given <> '' Then v_given
    -- A change of secrets alone is a password's.
    When Not Exists(Select 1 From jsonb_array_elements(v_fields) f
      Where jsonb_array_length(f) = 3) Then '@password'
    Else '@saved' End;
  If v_entry Is Not Null Then
    Update changehistory Set kind = v_kind, label = p_label, fields = v_fields::text
      Where id = v_entry;
  Else
    Perform halvern_add_history(v_kind, p_table, p_id, p_label, v_fields);
  End If;
End $f$)",
    R"(Create Or Replace Function halvern_delete_history_before(p_day date) Returns integer
  Language plpgsql Security Definer Set search_path = public, pg_temp As $f$
Declare
  v_count integer;
Begin
  If Not pg_has_role(session_user, '@admin', 'MEMBER') Then
    Raise Exception 'Only an administrator deletes old history.' Using Errcode = 'P0001';
  End If;
  Delete From changehistory Where changetime < p_day;
  Get Diagnostics v_count = Row_Count;
  Perform halvern_add_history('@history', 'ChangeHistory', '',
    'history before ' || to_char(p_day, 'YYYY-MM-DD'),
    jsonb_build_array(jsonb_build_array('Entries', v_count::text, '0')));
  Return v_count;
End $f$)",
};

// The trigger function of one table: the row's tracked fields before and after, its label.
// Locks and copies (a stay's lodger details, the stay a bed holds) change none of its fields.
const char* const TriggerFunction =
    R"(Create Or Replace Function @function() Returns trigger Language plpgsql Security Definer
  Set search_path = public, pg_temp As $f$
Declare
  v_old jsonb; v_new jsonb;
Begin
  If TG_OP <> 'INSERT' Then v_old := jsonb_build_object(@old); End If;
  If TG_OP <> 'DELETE' Then v_new := jsonb_build_object(@new); End If;
  If v_old Is Not Distinct From v_new Then Return Null; End If;
  If TG_OP = 'DELETE' Then
    Perform halvern_write_history('@table', Old.id, @oldlabel, v_old, v_new, @columns, @secrets);
  Else
    Perform halvern_write_history('@table', New.id, @newlabel, v_old, v_new, @columns, @secrets);
  End If;
  Return Null;
End $f$)";

// Writes an SQL array: Name and Code give Array['Name', 'Code']::text[]. The cast matters for an
// empty list, as PostgreSQL cannot tell the type of a bare Array[]. Values are not escaped, so
// they must hold no quote.
QString TextArray(const QStringList& AValues) {
  return QStringLiteral("Array[%1]::text[]")
      .arg(AValues.isEmpty() ? QString() : u'\'' + AValues.join(QStringLiteral("', '")) + u'\'');
}

// The arguments of jsonb_build_object for one row: with "Old." a bed gives 'Name', Old.Name,
// 'IsDelete', Old.IsDelete. The quoted keys keep their capitals, which halvern_write_history needs
// to find the fields by the names in Columns.
QString RowObject(const THistoryTable& ATable, const QString& ARow) {
  QStringList pairs;
  for (const QString& column : ATable.Columns)
    pairs += QStringLiteral("'%1', %2%1").arg(column, ARow);
  return pairs.join(QStringLiteral(", "));
}

}  // namespace

// The order must match the Values list in halvern_add_history, which fills these columns by
// position.
const QString HistoryEntryColumns = QStringLiteral(
    "ChangeTime, UserID, UserName, RoleName, Desk, Address, Kind, TableName, RecordID, Label, "
    "Fields, TxID");

const QList<THistoryTable>& HistoryTables() {
  // Built at the first call and kept until the program ends, so references to its elements stay
  // valid.
  static const QList<THistoryTable> tables = [] {
    QList<THistoryTable> result;
    // SkipEmptyParts turns an empty Secrets into an empty list; without it the list would hold one
    // empty name.
    for (const auto& table : Tables)
      result += THistoryTable{QString::fromLatin1(table.Table),
                              QString::fromLatin1(table.Columns).split(u' ', Qt::SkipEmptyParts),
                              QString::fromLatin1(table.Secrets).split(u' ', Qt::SkipEmptyParts),
                              QString::fromLatin1(table.Label)};
    return result;
  }();
  return tables;
}

const THistoryTable& HistoryTableOf(const QString& ATable) {
  for (const THistoryTable& table : HistoryTables())
    if (table.Table == ATable) return table;
  throw EDatabaseError(QStringLiteral("The history keeps no table %1.").arg(ATable));
}

// ARow brings its own dot: "New." makes the bed's label 'bed ' || Coalesce(New.Name, ''). The
// replacement works on a copy, so the shared description keeps its "{}".
QString HistoryLabel(const THistoryTable& ATable, const QString& ARow) {
  return QString(ATable.Label).replace(QStringLiteral("{}"), ARow);
}

// Lower case because PostgreSQL folds unquoted names, so this text equals the catalog's:
// OutOfService gives outofservice_history.
QString HistoryTriggerName(const QString& ATable) {
  return ATable.toLower() + QStringLiteral("_history");
}

QString HistoryFunctionName(const QString& ATable) {
  return QStringLiteral("halvern_history_") + ATable.toLower();
}

void MakeServerHistory(TPgEngine& AEngine, const QString& AAdminGroup) {
  // Strips the @ from the kind markers, so '@made' becomes 'made'. A marker in the SQL must be
  // spelled exactly as ChangeKindName gives it; otherwise it is not found and the @ ends up in the
  // stored entries.
  const auto kinds = [](QString AText) {
    for (const TChangeKind kind :
         {TChangeKind::Made, TChangeKind::Saved, TChangeKind::Deleted, TChangeKind::Restored,
          TChangeKind::PasswordChanged, TChangeKind::HistoryDeleted})
      AText.replace(u'@' + ChangeKindName(kind) + u'\'', ChangeKindName(kind) + u'\'');
    return AText;
  };
  // An example of the folding these functions do: a transaction sets Status from 1 to 2, then back
  // to 1. The first statement stores Status, 1, 2; the second puts the stored 1 back as the value
  // before, finds no difference and deletes the entry. A row inserted and deleted in one
  // transaction leaves no entry either.
  for (const char* function : WriteFunctions)
    AEngine.ExecuteNative(kinds(QString::fromUtf8(function))
                              .replace(QStringLiteral("@columns"), HistoryEntryColumns)
                              .replace(QStringLiteral("@admin"), AAdminGroup));
  for (const THistoryTable& table : HistoryTables()) {
    // The order of replacements counts: @oldlabel and @newlabel go before @old and @new, which are
    // their beginnings and would otherwise break them up.
    AEngine.ExecuteNative(
        QString::fromUtf8(TriggerFunction)
            .replace(QStringLiteral("@function"), HistoryFunctionName(table.Table))
            .replace(QStringLiteral("@table"), table.Table)
            .replace(QStringLiteral("@oldlabel"), HistoryLabel(table, QStringLiteral("Old.")))
            .replace(QStringLiteral("@newlabel"), HistoryLabel(table, QStringLiteral("New.")))
            .replace(QStringLiteral("@old"), RowObject(table, QStringLiteral("Old.")))
            .replace(QStringLiteral("@new"), RowObject(table, QStringLiteral("New.")))
            .replace(QStringLiteral("@columns"), TextArray(table.Columns))
            .replace(QStringLiteral("@secrets"), TextArray(table.Secrets)));
    // The function must exist before the trigger that names it. The trigger runs within the
    // changing statement, so an error while writing the history fails the change as well.
    AEngine.ExecuteNative(
        QStringLiteral("Create Or Replace Trigger %1 After Insert Or Update Or Delete On %2 For "
                       "Each Row Execute Function %3()")
            .arg(HistoryTriggerName(table.Table), table.Table.toLower(),
                 HistoryFunctionName(table.Table)));
  }
}
