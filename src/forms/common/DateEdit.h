#pragma once

#include <QDateEdit>

// A date box: typed in the system's short date format (with a four-digit year), a calendar
// drop-down with a Today button, and Ctrl+T for today. It never holds an invalid date.
class TDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateEdit(const QString& AName, QWidget* AParent = nullptr);
  void SetToday();
};

// An empty date box gets today's date (a date box left blank by the user).
void EnsureDateNotEmpty(QDateEdit& AEdit);
