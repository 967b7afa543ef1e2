#pragma once

#include <QDate>
#include <QTemporaryDir>
#include <memory>

#include "CampFloor.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

// The camp the benchmarks run on: a private data folder holding a demo camp (generated, or
// copied from the file named by HALVERN_DEMO_DB, which is generated there first when missing),
// a logged-in manager on it and a direct connection to the same file for the floor.
class TBenchCamp {
 public:
  static constexpr int StayDays = 30;
  static constexpr int RoomBeds = 12;

  TBenchCamp();
  ~TBenchCamp();

  TFrameManager& Manager() { return *FManager; }
  TCampFloor& Floor() { return *FFloor; }
  // The generated period: its first day, and the last day any generated stay occupies.
  QDate First() const { return FFirst; }
  QDate Last() const { return FLast; }

  // A new reservation of StayDays on a bed no stay occupies then: it arrives after every
  // generated stay and every stay handed out before.
  TReservation NextFreeStay();
  // A room of RoomBeds beds in a block of its own, with an ID but not yet saved.
  TRoom NewBenchRoom(const QString& ARoomNo) const;

 private:
  QTemporaryDir FHome;
  std::unique_ptr<TMainDataModule> FDataModule;
  std::unique_ptr<TFrameManager> FManager;
  std::unique_ptr<TCampFloor> FFloor;
  QDate FFirst;
  QDate FLast;
  TGuestList FGuests;
  TBedList FBeds;
  TLookupList FRoomTypes;
  TLookupList FBedTypes;
  int FStaysHandedOut = 0;
};
