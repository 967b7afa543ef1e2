#pragma once

#include <QDateEdit>
#include <functional>

// A date box: typed in the system's short date format (with a four-digit year), a calendar
// drop-down with a Today button, and Ctrl+T for today. It never holds an invalid date.
//
// dateChanged comes only when an edit is finished (Enter, leaving the box, a pick in the
// calendar, an arrow key's step), never halfway through typing a field. With the whole text
// selected, the user may type a whole date ("15 Aug 2024", "15/08/2024"); text that is no date
// gives the old date back.
class TDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateEdit(const QString& AName, QWidget* AParent = nullptr);
  void SetToday();
  QValidator::State validate(QString& AInput, int& APos) const override;

 signals:
  // Enter, after the typed date is taken.
  void ReturnPressed();

 protected:
  QDateTime dateTimeFromText(const QString& AText) const override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;

 private:
  bool StartsWholeDate(const QKeyEvent& AEvent) const;
  QDate TypedDate(const QString& AText) const;
  // The box holds free text typed over a whole selection, not the sections of a date.
  bool FWholeDate = false;
};

// Runs AShow when a day is chosen in ABox (Enter, leaving the box, a pick in the calendar): once
// the box's own event is over, and once for a choice that brings both of its signals.
void ShowDayAtOnce(TDateEdit& ABox, std::function<void()> AShow);
