#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TPgEngine;

// A table whose changes the history keeps. Its entries name the fields of Columns (the table's
// own order) that changed; a field of Secrets is named without its values. Label is an SQL
// expression, the same on both engines, of the record as people name it; "{}" stands before
// each of its columns, for the row it reads from.
struct THistoryTable {
  QString Table;
  QStringList Columns;
  QStringList Secrets;
  QString Label;
};
// The tables of the history: stays, lodgers, rooms and their beds, periods out of service,
// lookup values and users. A stay's occupation rows follow its dates and its bed, which its own
// entry names.
const QList<THistoryTable>& HistoryTables();
// The table ATable of the history (by the schema's spelling); raises for any other.
const THistoryTable& HistoryTableOf(const QString& ATable);
// The label of a row of ATable read through ARow ("New.", "Reservation.").
QString HistoryLabel(const THistoryTable& ATable, const QString& ARow);

// The columns an entry is written with, in the order of ChangeHistory.
extern const QString HistoryEntryColumns;

// On a server, the functions and triggers that write the history of every change, whoever makes
// it and however (a desk, psql), in the change's own transaction and as the schema's owner; one
// transaction's statements on a record make one entry. The administrators' group AAdminGroup
// alone deletes old entries (which is itself an entry). Run as the owner.
void MakeServerHistory(TPgEngine& AEngine, const QString& AAdminGroup);
// The name of ATable's history trigger, and of the function it runs ("reservation_history",
// "halvern_history_reservation"), as the server's catalog holds them.
QString HistoryTriggerName(const QString& ATable);
QString HistoryFunctionName(const QString& ATable);
