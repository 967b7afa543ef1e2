#include "forms/common/GenderComboBox.h"

#include <QComboBox>
#include <algorithm>

#include "records/GuestDSClasses.h"

TGenderPicker::TGenderPicker(QComboBox& ACombo) : QObject(&ACombo), FCombo(ACombo) {
  for (const int gender : {0, 1, -1}) FCombo.addItem(GenderText(gender), gender);
  SetGender(-1);
}

int TGenderPicker::EntryOf(int AGender) const {
  return FCombo.findData(GenderKind(AGender));
}

void TGenderPicker::SetGender(int AGender) {
  FGender = AGender;
  FCombo.setCurrentIndex(EntryOf(AGender));
}

int TGenderPicker::Gender() const {
  return FCombo.currentIndex() == EntryOf(FGender) ? FGender : FCombo.currentData().toInt();
}
