#include "forms/common/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPointer>
#include <deque>

namespace {

std::deque<TModalAnswer>& Answers() {
  static std::deque<TModalAnswer> answers;
  return answers;
}

// A window manager cuts a title wider than the window: a small dialog widens to show its own.
void WidenForTitle(QDialog& ADialog) {
  QFont bold = ADialog.font();
  bold.setBold(true);
  // The title bar's buttons and margins take about this much beside the text.
  constexpr int TitleBarButtons = 110;
  // The title bar shows the program's name after the dialog's own title, as Qt gives it.
  QString shown = ADialog.windowTitle();
  const QString program = QGuiApplication::applicationDisplayName();
  if (!program.isEmpty() && !shown.contains(program)) shown += QStringLiteral(" \u2014 ") + program;
  const int needed = QFontMetrics(bold).horizontalAdvance(shown) + TitleBarButtons;
  ADialog.setMinimumWidth(std::max(ADialog.minimumWidth(), std::min(needed, 640)));
}

}  // namespace

int ExecModal(QDialog& ADialog) {
  if (Answers().empty()) {
    WidenForTitle(ADialog);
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
