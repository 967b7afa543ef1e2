#pragma once

#include <QString>
#include <array>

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

// Editor caption and name-column caption of each type (index = type - 1), in the caption
// language; set when captions load.
extern std::array<QString, LookupTypeCount> LookupTypeCaptions;
extern std::array<QString, LookupTypeCount> LookupTypeNames;
