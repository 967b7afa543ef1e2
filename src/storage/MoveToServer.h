#pragma once

#include <QList>
#include <QString>

#include "common/WorkProgress.h"
#include "storage/ServerSetUp.h"

// The rows of one table on either side of a move.
struct TTableCount {
  QString Table;
  qint64 Source = 0;
  qint64 Target = 0;
};

// Copies the camp in the SQLite file AFileName, every row of every table, into the empty
// PostgreSQL database AConnection (as a superuser), then compares the row counts of each table.
// The camp is set up as SetUpServerCamp sets one up, with ARoles. One transaction on the server: a
// failure, or a count that differs, leaves the server database empty. The file is
// checked as a restore checks it, and only read. Raises EDatabaseError; the counts on success.
QList<TTableCount> MoveCampToServer(const QString& AFileName, const QString& AConnection,
                                    const TServerRoles& ARoles,
                                    const TProgressFunc& AProgress = {});
