/*
 * Gives the titled section page its object name and the title "Lodgers"; the rest is inherited.
 */
#pragma once

#include "TitledSectionFrm.h"

class TGuestSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TGuestSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("GuestSectionForm"), QStringLiteral("Lodgers"), AParent) {
  }
};
