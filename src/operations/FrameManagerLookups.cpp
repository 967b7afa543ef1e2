/*
 * Reads and writes the rows of the Lookup table, which are grouped by a type number and kept when
 * deleted, with IsDelete set to 1. The list and the name check read live rows through the shared
 * FMainQuery. Saves and deletes run inside Recorded, and a save chooses between insert and update
 * by looking for the ID in the table.
 */
#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"

void TFrameManager::RefreshLookupListByTypeID(TLookupList& ALookupList, int AID) {
  LogErrorAndGoOn(lcSql, "Lookup list not loaded:", [&] {
    ALookupList.Clear();
    // Type 0 leaves the list empty without a query. The list is cleared first, so old entries do
    // not outlast a failed load either.
    if (AID == 0) return;
    OpenMainQuery(TSqlFormat(QStringLiteral("Select * From Lookup Where IsDelete = 0 And "
                                            "LookupTypeID = %d Order By LookupName "))
                      .Int(AID));
    FillList(ALookupList);
  });
}

bool TFrameManager::ExistLookup(const QString& AID, int ALookupID, const QString& AName) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From Lookup Where IsDelete = 0 And ID <> %s "
                                          "And LookupTypeID = %d And LookupName = %s "))
                    .Quoted({AID})
                    .Int(ALookupID)
                    .Quoted({AName}));
  return FMainQuery.RecordCount() > 0;
}

void TFrameManager::InsertOrUpdateLookup(TLookup& ALookup) {
  // A failed save raises and leaves the record as it was, so that no screen shows a value the
  // database does not hold.
  const TLookup before = ALookup;
  try {
    Recorded(TChangeKind::Saved, QStringLiteral("Lookup"), ALookup.ID, [&] {
      if (ALookup.ID.isEmpty()) ALookup.ID = NewID();
      OpenMainQuery(
          TSqlFormat(QStringLiteral("Select ID From Lookup Where ID = %s ")).Quoted({ALookup.ID}));
      // The search has no IsDelete filter: a withdrawn row is found, and the update brings it back
      // with IsDelete = 0. The update does not write LookupTypeID, so an entry keeps the type it
      // was inserted with.
      if (FMainQuery.RecordCount() == 0)
        ExecMainQuery(
            TSqlFormat(QStringLiteral("Insert Into Lookup(ID, LookupName, LookupCode, Description, "
                                      "LookupTypeID, IsDelete) Values(%s, %s, %s, %s, %d, 0) "))
                .Quoted({ALookup.ID, ALookup.LookupName, ALookup.LookupCode, ALookup.Description})
                .Int(ALookup.LookupTypeID));
      else
        ExecMainQuery(
            TSqlFormat(QStringLiteral("Update Lookup Set LookupName = %s, LookupCode = %s, "
                                      "Description = %s, IsDelete = 0 Where ID = %s "))
                .Quoted({ALookup.LookupName, ALookup.LookupCode, ALookup.Description, ALookup.ID}));
    });
  } catch (...) {
    ALookup = before;
    throw;
  }
}

void TFrameManager::DeleteLookupByID(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("Lookup"), AID, [&] {
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update Lookup Set IsDelete = 1 Where ID = %s ")).Quoted({AID}));
  });
}
