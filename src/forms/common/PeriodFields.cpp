/*
 * Gathers the reasons to show a period into one timer, whose timeout calls AShow. Connect wires
 * the presets and the change signals to it, and the event filter adds Enter in the period box.
 * InOrder is the check for the page to make before it loads, and it also updates the note.
 */
#include "forms/common/PeriodFields.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "forms/common/DateEdit.h"
#include "forms/common/FormUtils.h"
#include "forms/common/PeriodBox.h"

TPeriodFields::TPeriodFields(QComboBox& APeriod, TDateEdit& AFrom, TDateEdit& ATo, QLabel& ANote,
                             std::function<void()> AShow)
    : QObject(&APeriod),
      FPeriod(APeriod),
      FFrom(AFrom),
      FTo(ATo),
      FNote(ANote),
      FShow(new QTimer(this)) {
  // A preset writes both dates: the period is shown once, after the last of them.
  FShow->setSingleShot(true);
  // Fires once control is back in the event loop; a further start() before that merely restarts
  // it.
  FShow->setInterval(0);
  connect(FShow, &QTimer::timeout, this, std::move(AShow));
  FNote.setObjectName(QStringLiteral("lblPeriodNote"));
  FNote.setWordWrap(true);
  FNote.setStyleSheet(QStringLiteral("color: #b00020;"));
  FNote.hide();
  FPeriod.installEventFilter(this);
  for (TDateEdit* date : {&FFrom, &FTo})
    connect(date, &TDateEdit::ReturnPressed, FShow, qOverload<>(&QTimer::start));
}

void TPeriodFields::Connect(bool AFuture, int AStart) {
  if (AFuture)
    ConnectFuturePeriod(FPeriod, FFrom, FTo, AStart);
  else
    ConnectPastPeriod(FPeriod, FFrom, FTo, AStart);
  // Connected after the presets, so that selecting AStart above does not start the timer.
  const auto show = [this] { FShow->start(); };
  connect(&FPeriod, &QComboBox::currentIndexChanged, this, show);
  connect(&FFrom, &QDateEdit::dateChanged, this, show);
  connect(&FTo, &QDateEdit::dateChanged, this, show);
}

bool TPeriodFields::InOrder() {
  // Equal dates are in order: a period of one day.
  const bool inOrder = FFrom.date() <= FTo.date();
  FNote.setText(inOrder ? QString()
                        : Caption(QStringLiteral("Period"), QStringLiteral("FromAfterTo"),
                                  QStringLiteral("From is after To. Please correct one of them; "
                                                 "the last period stays on view.")));
  FNote.setVisible(!inOrder);
  return inOrder;
}

bool TPeriodFields::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FShow->start();
      // Enter ends here and does not travel on to the box or its parents.
      return true;
    }
  }
  return QObject::eventFilter(AWatched, AEvent);
}
