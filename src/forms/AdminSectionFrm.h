/*
 * Gives the titled section page its object name and the title "Users"; the rest is inherited.
 */
#pragma once

#include "TitledSectionFrm.h"

class TAdminSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TAdminSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("AdminSectionForm"), QStringLiteral("Users"), AParent) {}
};
