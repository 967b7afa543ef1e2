#pragma once

#include <QDialog>
#include <QTimer>

// The about box: product name, version texts and the maker's support address; it fades in over
// about a second each time it is shown.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* AParent = nullptr);
  // Opacity in steps of 0..255, as the fade has reached it.
  int Alpha() const { return FAlpha; }

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void TimerTimer();
  QTimer FTimer;
  int FAlpha = 255;
};
