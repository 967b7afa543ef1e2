#pragma once

#include <QString>
#include <utility>

// The platform's error box, titled with the application title.
void ShowErrorBox(const QString& AText);
// What the user sees of an error that is not one of the application's own.
QString UnexpectedErrorText();
// Inside a catch block: shows the error being handled in the error box: the message of an
// application error, else the general text (the detail goes to the log).
void ShowCurrentError();

// A screen handler for a signal or event: an error it raises is shown like any uncaught error
// right here, so that it never unwinds through the toolkit's frames, which are built without
// exception support.
template <class F>
auto Guarded(F AHandler) {
  return [AHandler = std::move(AHandler)]() mutable {
    try {
      AHandler();
    } catch (...) {
      ShowCurrentError();
    }
  };
}
