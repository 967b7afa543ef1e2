#pragma once

#include "forms/common/TitledSectionFrm.h"

class TRoomSearchSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TRoomSearchSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("RoomSearchSectionForm"),
                           QStringLiteral("Camp Search Center"), AParent) {}
};
