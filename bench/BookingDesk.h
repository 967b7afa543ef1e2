#pragma once

#include <QDate>
#include <QThread>
#include <atomic>
#include <memory>

#include "common/DateUtils.h"
#include "operations/FrameManagerClasses.h"
#include "records/BedDSClasses.h"
#include "records/GuestDSClasses.h"
#include "records/ReservationDSClasses.h"

// Another desk of the same camp, on a connection and a thread of its own, that books a two-night
// stay on a free bed somewhere in AFrom..ATo and deletes it again, over and over until it is
// destroyed: every save tells the measured desk, whose chart then reads those days again.
class TBookingDesk {
 public:
  TBookingDesk(TFrameManager& AManager, const QDate& AFrom, const QDate& ATo)
      : FDesk(AManager.NewReader()) {
    FThread.reset(QThread::create([this, AFrom, ATo] { Book(AFrom, ATo); }));
    FThread->start();
  }
  ~TBookingDesk() {
    FStop = true;
    FThread->wait();
  }
  TBookingDesk(const TBookingDesk&) = delete;
  TBookingDesk& operator=(const TBookingDesk&) = delete;

  int Saves() const { return FSaves; }
  int Failures() const { return FFailures; }

 private:
  void Book(const QDate& AFrom, const QDate& ATo) {
    TGuestList guests;
    try {
      if (FDesk->Login(QStringLiteral("Admin"), {}).isEmpty())
        throw EAppError(QStringLiteral("login"));
      FDesk->RefreshGuestList(guests, {});
    } catch (const std::exception&) {
      ++FFailures;
      return;
    }
    const int days = std::max<int>(AFrom.daysTo(ATo) - 2, 1);
    for (int round = 0; !FStop && guests.Count() > 0; ++round) {
      try {
        const QDate arrival = AFrom.addDays((round * 37) % days);
        TBedList beds;
        FDesk->RefreshRoomSelectList(beds, DateToDateTime(arrival),
                                     DateToDateTime(arrival.addDays(2)), {}, {});
        if (beds.Count() == 0) continue;
        TReservation stay;
        stay.Status = rsConfirmed;
        stay.TakeLodger(*guests.Items(round % guests.Count()));
        stay.TakeBed(*beds.Items(round % beds.Count()));
        stay.CheckInDate = DateToDateTime(arrival);
        stay.CheckOutDate = DateToDateTime(arrival.addDays(2));
        FDesk->InsertOrUpdateReservation(stay);
        FDesk->DeleteReservationByID(stay.ID);
        FSaves += 2;
      } catch (const std::exception&) {
        ++FFailures;  // a lodger booked elsewhere those nights, say: the next round tries another
      }
    }
  }

  std::unique_ptr<TFrameManager> FDesk;
  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FSaves{0};
  std::atomic<int> FFailures{0};
};
