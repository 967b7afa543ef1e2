#pragma once

#include "forms/common/TitledSectionFrm.h"

class TReservationSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TReservationSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("ReservationSectionForm"), QStringLiteral("Reservations"),
                           AParent) {}
};
