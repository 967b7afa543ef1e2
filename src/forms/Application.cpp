/*
 * Catches exceptions at Qt's event delivery, so one thrown in an event handler ends in an error
 * box instead of passing through the event loop.
 */
#include "Application.h"

#include <QMessageBox>

#include "FormUtils.h"
#include "ModalDialogs.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("halvern"));
  setApplicationDisplayName(ApplicationTitle());
}

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    ShowCurrentError();
  }
  // Reached only after an exception; the event then counts as not handled.
  return false;
}

void ShowErrorBox(const QString& AText) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), AText, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName(QStringLiteral("ErrorBox"));
  ExecModal(box);
}

void ShowCurrentError() {
  try {
    // Rethrows the exception being handled to sort it by type, so this must be called from inside
    // a catch block; elsewhere it ends the program.
    throw;
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown error."));
  }
}
