#include "storage/MoveToServer.h"

#include "storage/DatabaseCheck.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/ServerSetUp.h"
#include "storage/SqliteEngine.h"
#include "storage/Transaction.h"

namespace {

// Rows read and written per step: a few hundred megabytes at most in memory for the largest camp.
constexpr int RowsPerStep = 100000;

qint64 CountRows(TDbEngine& AEngine, const QString& ATable) {
  TDataSet result;
  // A file of an older version lacks the newer tables: they move in empty.
  if (AEngine.Kind() == TDbEngine::TKind::Sqlite) {
    AEngine.Open(QStringLiteral("Select Count(*) From sqlite_master Where type = 'table' And name "
                                "= '%1'")
                     .arg(ATable),
                 result);
    if (result.Fields(0).AsInteger() == 0) return 0;
  }
  AEngine.Open(QStringLiteral("Select Count(*) From %1").arg(ATable), result);
  return result.Fields(0).AsString().toLongLong();
}

// The table's rows in a fixed order, a step at a time, as COPY rows. An empty date is no date on
// the server (DATE has no empty value); both read back as the zero date.
void CopyTable(TSqliteEngine& ASource, TPgEngine& ATarget, const QString& ATable,
               const std::function<void(int)>& ACopied) {
  for (qint64 offset = 0;; offset += RowsPerStep) {
    TDataSet rows;
    // RoomOccupation is clustered on its key; the other tables keep rowids.
    const QString order = ATable == u"RoomOccupation" ? QStringLiteral("OccupationDate, BedID, ID")
                                                      : QStringLiteral("rowid");
    ASource.Open(QStringLiteral("Select * From %1 Order By %2 Limit %3 Offset %4")
                     .arg(ATable, order)
                     .arg(RowsPerStep)
                     .arg(offset),
                 rows);
    if (rows.RecordCount() == 0) return;
    const QStringList columns = rows.FieldNames();
    QList<bool> dates;
    for (const QString& column : columns) dates += IsDateColumn(column);
    QList<QStringList> values;
    values.reserve(rows.RecordCount());
    for (rows.First(); !rows.Eof(); rows.Next()) {
      QStringList row;
      row.reserve(columns.size());
      for (int i = 0; i < columns.size(); ++i) {
        const QString text = rows.StringAt(i);
        if (rows.IsNullAt(i) || (dates.at(i) && text.isEmpty()))
          row += QString();
        else
          row += text.isNull() ? QStringLiteral("") : text;  // empty text, not NULL
      }
      values += row;
    }
    ATarget.CopyRows(ATable, columns, values);
    ACopied(rows.RecordCount());
    if (rows.RecordCount() < RowsPerStep) return;
  }
}

}  // namespace

QList<TTableCount> MoveCampToServer(const QString& AFileName, const QString& AConnection,
                                    const TServerRoles& ARoles, const TProgressFunc& AProgress) {
  CheckCampDatabase(AFileName);
  TSqliteEngine source;
  source.Connect(AFileName);
  TPgEngine target;
  target.Connect(AConnection);
  target.AllowLongWork();
  if (HasCampSchema(target))
    throw EDatabaseError(QStringLiteral(
        "The PostgreSQL database already holds a camp; move into an empty database."));

  QList<TTableCount> counts;
  qint64 total = 0;
  for (const TTableColumns& table : CampTableColumns()) {
    counts += TTableCount{table.Table, CountRows(source, table.Table), 0};
    total += counts.last().Source;
  }
  qint64 done = 0;
  SetUpServerCamp(target, ARoles, [&] {
    CreateSchema(target);
    // The file's own users and counters replace the seed rows of a new camp.
    target.Execute(QStringLiteral("Delete From SysUser"));
    target.Execute(QStringLiteral("Delete From NameCount"));
    for (const TTableCount& count : counts)
      if (count.Source > 0)
        CopyTable(source, target, count.Table, [&](int ARows) {
          done += ARows;
          ReportProgress(AProgress, done, total);
        });
    // The server numbers its entries after the file's.
    target.ExecuteNative(QStringLiteral(
        "Select setval(pg_get_serial_sequence('changehistory', 'id'), Coalesce(Max(id), 0) + 1, "
        "false) From changehistory"));
    // Fresh statistics before the commit, whose check of every stay's nights is planned on them:
    // on a table the planner takes for empty, each check would read every night of the camp.
    target.ExecuteNative(QStringLiteral("Analyze"));
    for (TTableCount& count : counts) {
      count.Target = CountRows(target, count.Table);
      if (count.Target != count.Source)
        throw EDatabaseError(
            QStringLiteral("The table %1 has %2 rows on the server, %3 in the file.")
                .arg(count.Table)
                .arg(count.Target)
                .arg(count.Source));
    }
    CheckServerDatabase(target);
  });
  return counts;
}
