/*
 * Turns the exception being handled into a modal error box by rethrowing it and sorting it by
 * type. A cancellation stays silent, an application error shows its own message, and anything else
 * is logged with what is known of it while the user reads a general text.
 */
#include "forms/common/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "common/AppError.h"
#include "common/WorkProgress.h"
#include "forms/common/FormUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/ModalDialogs.h"

QString UnexpectedErrorText() {
  return QStringLiteral(
      "The program met an unexpected problem and the last action did not finish. Please try "
      "again; if it happens again, restart the program.");
}

void ShowErrorBox(const QString& AText) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), AText, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName(QStringLiteral("ErrorBox"));
  ExecModal(box);
}

void ShowCurrentError() {
  try {
    // Brings the current exception back so that the handlers below can tell its type. Outside a
    // catch block there is nothing to rethrow and the program would terminate.
    throw;
  } catch (const EWorkCancelled&) {
    // The user stopped the work and saw it stop: nothing more to say.
  } catch (const EAppError& e) {
    ShowErrorBox(e.Message());
  } catch (const std::exception& e) {
    qCCritical(lcForms).noquote() << "Unexpected error:" << e.what();
    ShowErrorBox(UnexpectedErrorText());
  } catch (...) {
    qCCritical(lcForms) << "Unexpected error of an unknown type";
    ShowErrorBox(UnexpectedErrorText());
  }
}
