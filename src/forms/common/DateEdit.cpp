#include "forms/common/DateEdit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/DateUtils.h"

TDateEdit::TDateEdit(const QString& AName, QWidget* AParent) : QDateEdit(AParent) {
  setObjectName(AName);
  setDisplayFormat(DisplayDateFormat());
  setCalendarPopup(true);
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
  setDate(QDate::currentDate());
}

void EnsureDateNotEmpty(QDateEdit& AEdit) {
  if (AEdit.text().trimmed().isEmpty() || !AEdit.date().isValid())
    AEdit.setDate(QDate::currentDate());
}
