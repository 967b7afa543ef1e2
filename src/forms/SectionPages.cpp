/*
 * Turns a section value into a newly created page of the matching form class, handed to the caller
 * as its owner; nothing is cached, so a second call makes a second page.
 */
#include "SectionPages.h"

#include "AdminSectionFrm.h"
#include "DailyAccommodationReportSectionFrm.h"
#include "GuestSectionFrm.h"
#include "HomeSectionFrm.h"
#include "ReservationSectionFrm.h"
#include "RoomSearchSectionFrm.h"
#include "RoomSectionFrm.h"

std::unique_ptr<TSectionBaseForm> CreateSectionPage(TSection ASection) {
  // Without a default label, compilers can warn when a TSection value has no case here.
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
    case TSection::Admin:
      return CreateSectionForm<TAdminSectionForm>();
  }
  // Reached only for a value without a case; the caller then gets a null page.
  return nullptr;
}
