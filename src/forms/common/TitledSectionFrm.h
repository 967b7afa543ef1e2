#pragma once

#include "forms/common/SectionBaseFrm.h"

class QLabel;

// A section page that so far shows only its title (the caption of grpGroups).
class TTitledSectionForm : public TSectionBaseForm {
  Q_OBJECT
 public:
  void InitialInstance() override;
  void SetCaptions() override;

 protected:
  TTitledSectionForm(const QString& AName, const QString& ADefaultTitle, QWidget* AParent);

 private:
  QString FDefaultTitle;
  QLabel* grpGroups;
};
