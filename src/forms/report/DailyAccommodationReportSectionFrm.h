#pragma once

#include "forms/common/TitledSectionFrm.h"

class TDailyAccommodationReportSectionForm : public TTitledSectionForm {
  Q_OBJECT
 public:
  explicit TDailyAccommodationReportSectionForm(QWidget* AParent = nullptr)
      : TTitledSectionForm(QStringLiteral("DailyAccommodationReportSectionForm"),
                           QStringLiteral("Daily Accommodation Report"), AParent) {}
};
