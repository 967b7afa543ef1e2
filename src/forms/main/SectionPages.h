#pragma once

#include <array>
#include <memory>

#include "forms/common/SectionBaseFrm.h"

// The seven section pages, in the order the main window creates them.
enum class TSection { Home, Reservation, RoomSearch, Room, Guest, DailyAccommodationReport, Admin };
inline constexpr std::array<TSection, 7> AllSections = {
    TSection::Home,  TSection::Reservation, TSection::RoomSearch,
    TSection::Room,  TSection::Guest,       TSection::DailyAccommodationReport,
    TSection::Admin,
};

// Creates the page of ASection, fully set up.
std::unique_ptr<TSectionBaseForm> CreateSectionPage(TSection ASection);
