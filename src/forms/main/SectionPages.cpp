/*
 * Maps each section to the form class that shows it; the main window uses this function as its
 * default factory and calls it for every entry of AllSections at its first show.
 */
#include "forms/main/SectionPages.h"

#include "forms/admin/AdminSectionFrm.h"
#include "forms/crewimport/CrewImportSectionFrm.h"
#include "forms/guests/GuestSectionFrm.h"
#include "forms/history/ChangesSectionFrm.h"
#include "forms/home/HomeSectionFrm.h"
#include "forms/housekeeping/HousekeepingSectionFrm.h"
#include "forms/occupancy/OccupancySectionFrm.h"
#include "forms/report/DailyAccommodationReportSectionFrm.h"
#include "forms/reservations/ReservationSectionFrm.h"
#include "forms/rooms/RoomSectionFrm.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"

std::unique_ptr<TSectionBaseForm> CreateSectionPage(TSection ASection) {
  // There is no default label, so a compiler can warn about an enumerator without a case. A new
  // section also needs an entry in AllSections, and one in SectionOfAction to get a button.
  switch (ASection) {
    case TSection::Home:
      return CreateSectionForm<THomeSectionForm>();
    case TSection::Reservation:
      return CreateSectionForm<TReservationSectionForm>();
    case TSection::RoomSearch:
      return CreateSectionForm<TRoomSearchSectionForm>();
    case TSection::Room:
      return CreateSectionForm<TRoomSectionForm>();
    case TSection::Guest:
      return CreateSectionForm<TGuestSectionForm>();
    case TSection::DailyAccommodationReport:
      return CreateSectionForm<TDailyAccommodationReportSectionForm>();
    case TSection::Occupancy:
      return CreateSectionForm<TOccupancySectionForm>();
    case TSection::Admin:
      return CreateSectionForm<TAdminSectionForm>();
    case TSection::CrewImport:
      return CreateSectionForm<TCrewImportSectionForm>();
    case TSection::Housekeeping:
      return CreateSectionForm<THousekeepingSectionForm>();
    case TSection::Changes:
      return CreateSectionForm<TChangesSectionForm>();
  }
  // Reached only for a value that is none of the enumerators; ShowSection ignores a null page.
  return nullptr;
}
