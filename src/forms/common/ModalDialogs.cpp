#include "forms/common/ModalDialogs.h"

#include <QDialog>
#include <deque>

namespace {

std::deque<TModalAnswer>& Answers() {
  static std::deque<TModalAnswer> answers;
  return answers;
}

}  // namespace

int ExecModal(QDialog& ADialog) {
  if (Answers().empty()) return ADialog.exec();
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
