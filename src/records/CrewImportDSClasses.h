#pragma once

#include <QString>

#include "common/DataSet.h"
#include "common/DateUtils.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// A crew list as it was booked (table CrewImport), with the count of its stays and of those not
// yet arrived, which a withdrawal cancels.
class TCrewImport {
 public:
  QString ID;
  QString FileName;
  TDateTime ImportTime = 0;
  QString Insertor;
  int Lines = 0;
  int Stays = 0;
  int NotArrived = 0;
  TDateTime WithdrawTime = 0;  // 0 while it stands

  void LoadData(const TDataSet& AQuery);
};

using TCrewImportList = TObjectList<TCrewImport>;

// Booked, List, By, Lines, Stays, Not yet arrived, Withdrawn.
class TCrewImportDataSource : public TRecordModel<TCrewImport> {
 public:
  explicit TCrewImportDataSource(TCrewImportList* ARecords, QObject* AParent = nullptr);
};
