#pragma once

#include "forms/common/TitledSectionFrm.h"

class THomeSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit THomeSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("HomeSectionForm"), QStringLiteral("Home"), AParent) {}
};
