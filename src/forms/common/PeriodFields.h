#pragma once

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QTimer;
class TDateEdit;

// The Period, From and To boxes of a list page. A preset, a finished date or Enter in one of the
// boxes shows the new period at once, through AShow, once for a change of both dates. While From
// is after To, the note says so and InOrder() is false: the page keeps what it shows.
class TPeriodFields : public QObject {
  Q_OBJECT
 public:
  TPeriodFields(QComboBox& APeriod, TDateEdit& AFrom, TDateEdit& ATo, QLabel& ANote,
                std::function<void()> AShow);
  // Fills the presets (looking ahead or back) and selects AStart without showing it.
  void Connect(bool AFuture, int AStart);
  bool InOrder();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  QComboBox& FPeriod;
  TDateEdit& FFrom;
  TDateEdit& FTo;
  QLabel& FNote;
  QTimer* FShow;
};
