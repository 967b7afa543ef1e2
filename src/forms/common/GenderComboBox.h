#pragma once

#include <QObject>

class QComboBox;

// The gender box of a lodger's dialog: Male, Female and Unknown, each a choice of its own so
// that the keyboard reaches every one.
class TGenderPicker : public QObject {
 public:
  explicit TGenderPicker(QComboBox& ACombo);

  // Shows AGender as GenderText names it.
  void SetGender(int AGender);
  // The gender set, as it was stored, while the box still shows it; else the one chosen.
  int Gender() const;

 private:
  int EntryOf(int AGender) const;
  QComboBox& FCombo;
  int FGender = -1;
};
