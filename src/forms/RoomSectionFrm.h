/*
 * Gives the titled section page its object name and the title "Camps/Beds"; the rest is inherited.
 */
#pragma once

#include "TitledSectionFrm.h"

class TRoomSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TRoomSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("RoomSectionForm"), QStringLiteral("Camps/Beds"),
                           AParent) {}
};
