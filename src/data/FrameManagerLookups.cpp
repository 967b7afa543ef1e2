/*
 * Reads and maintains the values of the Lookup table, which are grouped by LookupTypeID. Deleted
 * values stay in the table with IsDelete set. Loading and saving log their errors and return
 * normally, whereas ExistLookup and DeleteLookupByID let them reach the caller.
 */
#include "FrameManagerClasses.h"
#include "Identifiers.h"
#include "Logging.h"
#include "SqlLiteral.h"

void TFrameManager::RefreshLookupListByTypeID(TLookupList& ALookupList, int AID) {
  try {
    ALookupList.Clear();
    // Type 0 stands for no type: the list stays empty and no query is run.
    if (AID == 0) return;
    OpenMainQuery(TSqlFormat(QStringLiteral("Select * From Lookup Where IsDelete = 0 And "
                                            "LookupTypeID = %d Order By LookupName "))
                      .d(AID));
    FillList(ALookupList);
  } catch (const std::exception& e) {
    qCWarning(lcSql).noquote() << "Lookup list not loaded:" << e.what();
  }
}

// Tells whether another live value of the same type has this name. AID excludes the value being
// edited, so saving it under its unchanged name is no duplicate; ALookupID is compared with the
// type.
bool TFrameManager::ExistLookup(const QString& AID, int ALookupID, const QString& AName) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From Lookup Where IsDelete = 0 And ID <> %s "
                                          "And LookupTypeID = %d And LookupName = %s "))
                    .q({AID})
                    .d(ALookupID)
                    .q({AName}));
  return FMainQuery.RecordCount() > 0;
}

void TFrameManager::InsertOrUpdateLookup(TLookup& ALookup) {
  try {
    Atomically([&] {
      if (ALookup.ID.isEmpty()) ALookup.ID = NewID();
      OpenMainQuery(
          TSqlFormat(QStringLiteral("Select ID From Lookup Where ID = %s ")).q({ALookup.ID}));
      // The search above includes deleted values, so saving one of them revives it. An update
      // leaves LookupTypeID as stored.
      if (FMainQuery.RecordCount() == 0)
        ExecMainQuery(
            TSqlFormat(QStringLiteral("Insert Into Lookup(ID, LookupName, LookupCode, Description, "
                                      "LookupTypeID, IsDelete) Values(%s, %s, %s, %s, %d, 0) "))
                .q({ALookup.ID, ALookup.LookupName, ALookup.LookupCode, ALookup.Description})
                .d(ALookup.LookupTypeID));
      else
        ExecMainQuery(
            TSqlFormat(QStringLiteral("Update Lookup Set LookupName = %s, LookupCode = %s, "
                                      "Description = %s, IsDelete = 0 Where ID = %s "))
                .q({ALookup.LookupName, ALookup.LookupCode, ALookup.Description, ALookup.ID}));
    });
  } catch (const std::exception& e) {
    qCWarning(lcSql).noquote() << "Lookup value not saved:" << e.what();
  }
}

void TFrameManager::DeleteLookupByID(const QString& AID) {
  ExecMainQuery(
      TSqlFormat(QStringLiteral("Update Lookup Set IsDelete = 1 Where ID = %s ")).q({AID}));
}
