#include "forms/common/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <deque>

namespace {

std::deque<TModalAnswer>& Answers() {
  static std::deque<TModalAnswer> answers;
  return answers;
}

}  // namespace

int ExecModal(QDialog& ADialog) {
  if (Answers().empty()) {
    // A window manager hands the focus back to the main window, not to the control that had it:
    // the keys of the ribbon and the page would then do nothing until a click.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = ADialog.exec();
    if (focus && focus->isVisible()) {
      focus->window()->activateWindow();
      focus->setFocus(Qt::OtherFocusReason);
    }
    return result;
  }
  const TModalAnswer answer = std::move(Answers().front());
  Answers().pop_front();
  const int result = answer(ADialog);
  ADialog.setResult(result);
  return result;
}

void QueueModalAnswer(TModalAnswer AAnswer) {
  Answers().push_back(std::move(AAnswer));
}

int QueuedModalAnswers() {
  return static_cast<int>(Answers().size());
}

void ClearModalAnswers() {
  Answers().clear();
}
