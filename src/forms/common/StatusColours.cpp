#include "forms/common/StatusColours.h"

#include "records/ReservationDSClasses.h"

QColor StatusColour(int AStatus) {
  switch (AStatus) {
    case rsConfirmed:
      return QColor(128, 0, 64);
    case rsCheckIn:
      return QColor(0, 128, 0);
    case rsCheckOut:
      return QColor(0, 128, 128);
    default:  // New, Cancel
      return QColor(0, 0, 255);
  }
}

QColor OutOfServiceColour() {
  return QColor(150, 60, 40);
}

QBrush OutOfServiceBrush() {
  return QBrush(OutOfServiceColour(), Qt::DiagCrossPattern);
}

QColor BedNotReadyColour() {
  // Apart from every status colour and the out-of-service brown, so a glance finds the beds.
  return QColor(235, 95, 0);
}
