#include "forms/common/DateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DateUtils.h"

TDateEdit::TDateEdit(const QString& AName, QWidget* AParent) : QDateEdit(AParent) {
  setObjectName(AName);
  setDisplayFormat(DisplayDateFormat());
  setCalendarPopup(true);
  setKeyboardTracking(false);
  setDate(QDate::currentDate());
  auto* today = new QPushButton(tr("Today"), calendarWidget());
  today->setObjectName(QStringLiteral("btnToday"));
  if (auto* layout = qobject_cast<QVBoxLayout*>(calendarWidget()->layout()))
    layout->addWidget(today);
  connect(today, &QPushButton::clicked, this, [this] {
    SetToday();
    calendarWidget()->parentWidget()->hide();
  });
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
  shortcut->setContext(Qt::WidgetShortcut);
  connect(shortcut, &QShortcut::activated, this, &TDateEdit::SetToday);
}

void TDateEdit::SetToday() {
  FWholeDate = false;
  setDate(QDate::currentDate());
}

QDate TDateEdit::TypedDate(const QString& AText) const {
  return ParseTypedDate(AText, displayFormat(), locale());
}

QValidator::State TDateEdit::validate(QString& AInput, int& APos) const {
  if (!FWholeDate) return QDateEdit::validate(AInput, APos);
  return TypedDate(AInput).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

QDateTime TDateEdit::dateTimeFromText(const QString& AText) const {
  if (!FWholeDate) return QDateEdit::dateTimeFromText(AText);
  return TypedDate(AText).startOfDay();
}

bool TDateEdit::StartsWholeDate(const QKeyEvent& AEvent) const {
  const QString text = AEvent.text();
  return !FWholeDate && !text.isEmpty() && text.at(0).isLetterOrNumber() &&
         lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
}

void TDateEdit::keyPressEvent(QKeyEvent* AEvent) {
  const int key = AEvent->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The base takes the text (as a whole date, while one is typed) and passes Enter on.
    QDateEdit::keyPressEvent(AEvent);
    FWholeDate = false;
    emit ReturnPressed();
    return;
  }
  if (StartsWholeDate(*AEvent)) FWholeDate = true;
  if (!FWholeDate) return QDateEdit::keyPressEvent(AEvent);
  switch (key) {
    case Qt::Key_Escape:
      // Gives the date back as it was.
      FWholeDate = false;
      setDate(date());
      selectAll();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      interpretText();
      FWholeDate = false;
      return QDateEdit::keyPressEvent(AEvent);
    default: {
      // The date box's own section editing would take the typed text apart: the line edit gets
      // the key alone.
      const QSignalBlocker quiet(lineEdit());
      lineEdit()->event(AEvent);
    }
  }
}

void TDateEdit::focusOutEvent(QFocusEvent* AEvent) {
  // The line edit kept quiet while the whole date was typed, so the base has nothing pending.
  if (FWholeDate) {
    interpretText();
    FWholeDate = false;
  }
  QDateEdit::focusOutEvent(AEvent);
}

void ShowDayAtOnce(TDateEdit& ABox, std::function<void()> AShow) {
  auto* show = new QTimer(&ABox);
  show->setSingleShot(true);
  show->setInterval(0);
  QObject::connect(show, &QTimer::timeout, show, std::move(AShow));
  QObject::connect(&ABox, &QDateEdit::dateChanged, show, qOverload<>(&QTimer::start));
  QObject::connect(&ABox, &TDateEdit::ReturnPressed, show, qOverload<>(&QTimer::start));
}
