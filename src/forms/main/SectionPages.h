#pragma once

#include <array>
#include <memory>

#include "forms/common/SectionBaseFrm.h"

// The seven section pages, in the order the main window creates them.
enum class TSection {
  Home,
  Reservation,
  RoomSearch,
  Room,
  Guest,
  DailyAccommodationReport,
  Occupancy,
  Admin,
  CrewImport,
  Housekeeping,
  Changes
};
inline constexpr std::array<TSection, 11> AllSections = {
    TSection::Home,         TSection::Reservation, TSection::RoomSearch,
    TSection::Room,         TSection::Guest,       TSection::DailyAccommodationReport,
    TSection::Occupancy,    TSection::Admin,       TSection::CrewImport,
    TSection::Housekeeping, TSection::Changes,
};

// Creates the page of ASection, fully set up.
std::unique_ptr<TSectionBaseForm> CreateSectionPage(TSection ASection);
