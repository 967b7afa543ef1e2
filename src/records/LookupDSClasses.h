#pragma once

#include <QString>
#include <array>

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// The five lookup lists, by their stored LookupTypeID.
enum TLookupType { ltRoomType = 1, ltBedType, ltNationality, ltPosition, ltLodgerType };
inline constexpr int LookupTypeCount = 5;

struct TLookupTypeText {
  const char* Key;
  const char* Default;
};
inline constexpr std::array<TLookupTypeText, LookupTypeCount> LookupTypeTexts{{
    {"RoomType", "Room Type"},
    {"BedType", "Bed Type"},
    {"Nationality", "Nationality"},
    {"Position", "Position"},
    {"LodgerType", "Lodger Type"},
}};

// The editor caption and the name-column caption of one type, in the caption language.
struct TLookupTypeCaption {
  QString Caption;
  QString Name;
};

// One value of a lookup list (table Lookup).
class TLookup {
 public:
  QString ID;
  QString LookupName;
  QString LookupCode;
  QString Description;
  int LookupTypeID = 0;
  int IsDelete = 0;

  void LoadData(const TDataSet& AQuery);
};

class TLookupList : public TObjectList<TLookup> {
 public:
  // Exact comparisons; the last matching item wins; "" when none matches.
  QString GetNameByID(const QString& AID) const;
  QString GetIDByName(const QString& AName) const;
};

// The lookup editor's grid: LookupName, LookupCode, Description.
class TLookupDataSource : public TRecordModel<TLookup> {
 public:
  explicit TLookupDataSource(TLookupList* ARecords, QObject* AParent = nullptr);
};
