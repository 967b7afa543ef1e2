#include "forms/common/ManagerWait.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>

#include "common/WorkProgress.h"
#include "forms/common/FormUtils.h"
#include "operations/FrameManagerClasses.h"

namespace {

// A call this short is waited for as if it ran here: no event loop, nothing re-entered.
constexpr auto QuietWait = std::chrono::milliseconds(40);
constexpr int BusyCursorAfter = 150;
constexpr int DialogAfter = 1000;
// How often the loop looks at the work, and repeats a Cancel: a statement that began after the
// last interrupt is stopped too.
constexpr int PollMilliseconds = 20;

constexpr int WorkerNiceness = 10;

bool Busy = false;

// Swallows the user's input to every window but the wait dialog while the work runs.
class TInputBlocker : public QObject {
 public:
  explicit TInputBlocker(const QWidget* AAllowed) : FAllowed(AAllowed) {
    qApp->installEventFilter(this);
  }
  ~TInputBlocker() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    switch (AEvent->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Close:
        return !IsAllowed(AWatched);
      default:
        return false;
    }
  }

 private:
  bool IsAllowed(QObject* AWatched) const {
    for (QObject* o = AWatched; o; o = o->parent())
      if (o == FAllowed) return FAllowed->isVisible();
    return false;
  }
  const QWidget* FAllowed;
};

struct TBusyGuard {
  TBusyGuard() { Busy = true; }
  ~TBusyGuard() { Busy = false; }
};

}  // namespace

void PrepareWorkDialog(QProgressDialog& ADialog, Qt::WindowModality AModality,
                       std::atomic<bool>* ACancelled) {
  ADialog.setWindowTitle(ApplicationTitle());
  ADialog.setWindowModality(AModality);
  ADialog.setAutoClose(false);
  ADialog.setAutoReset(false);
  ADialog.setMinimumDuration(0);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), &ADialog);
  cancelButton->setObjectName(QStringLiteral("btnCancel"));
  ADialog.setCancelButton(cancelButton);
  // The dialog stays until the work has stopped, so half-done work never meets the window.
  QObject::disconnect(&ADialog, &QProgressDialog::canceled, &ADialog, &QProgressDialog::cancel);
  QObject::connect(&ADialog, &QProgressDialog::canceled, &ADialog,
                   [&ADialog, cancelButton, ACancelled] {
                     *ACancelled = true;
                     cancelButton->setEnabled(false);
                     ADialog.setLabelText(QStringLiteral("Cancelling..."));
                   });
}

bool ManagerBusy() {
  return Busy;
}

namespace {

// How often a shown wait dialog asks whether the work waits for another desk.
constexpr int AskWhyAfter = 1000;

// Runs AWork off this thread as WaitForManager says; AOnCancel runs on every poll once the user
// asked to cancel, until AWork has ended. While the dialog shows, AWaitsForOthers (run off this
// thread) tells whether the work waits for another desk, and the dialog then says so.
void RunWaiting(const QString& ALabel, const std::function<void()>& AWork,
                std::atomic<bool>& ACancelled, const std::function<void()>& AOnCancel,
                const std::function<bool()>& AWaitsForOthers = {}) {
  if (Busy) throw EAppError(QStringLiteral("Please wait until the program has finished its work."));
  TBusyGuard busy;
  std::future<void> work = std::async(std::launch::async, [&AWork] {
    // The window's thread must win the processor whenever it has something to paint, also on a
    // busy machine: the work runs at a lower priority (Linux gives each thread its own).
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WorkerNiceness);
    AWork();
  });
  if (work.wait_for(QuietWait) == std::future_status::ready) {
    work.get();
    return;
  }

  QProgressDialog dialog(ALabel, QString(), 0, 0, QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("dlgWait"));
  PrepareWorkDialog(dialog, Qt::ApplicationModal, &ACancelled);
  dialog.hide();
  TInputBlocker blocker(&dialog);

  QElapsedTimer elapsed;
  elapsed.start();
  bool cursorSet = false;
  std::future<bool> why;
  QElapsedTimer sinceAsked;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(PollMilliseconds);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (work.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      loop.quit();
      return;
    }
    if (ACancelled && AOnCancel) AOnCancel();
    if (!cursorSet && elapsed.elapsed() >= BusyCursorAfter) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorSet = true;
    }
    if (!dialog.isVisible() && elapsed.elapsed() >= DialogAfter) dialog.show();
    if (!dialog.isVisible() || !AWaitsForOthers || ACancelled) return;
    if (why.valid() && why.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      dialog.setLabelText(why.get() ? QStringLiteral("Waiting for another desk…") : ALabel);
    if (!why.valid() && (!sinceAsked.isValid() || sinceAsked.elapsed() >= AskWhyAfter)) {
      sinceAsked.start();
      why = std::async(std::launch::async, AWaitsForOthers);
    }
  });
  poll.start();
  loop.exec();
  if (cursorSet) QApplication::restoreOverrideCursor();
  dialog.hide();
  work.get();
}

}  // namespace

void WaitForManager(const QString& ALabel, const std::function<void()>& AWork) {
  std::atomic<bool> cancelled{false};
  try {
    RunWaiting(
        ALabel, AWork, cancelled, [] { FrameManager->InterruptOperation(); },
        [] { return FrameManager->WaitingForAnotherDesk(); });
  } catch (const EDatabaseError&) {
    // The statement stopped because it was asked to: the user knows, and nothing stayed.
    if (cancelled) throw EWorkCancelled();
    throw;
  }
}

void WaitForWork(const QString& ALabel,
                 const std::function<void(const TCancelFlag& ACancel)>& AWork) {
  TCancelFlag cancelled{false};
  RunWaiting(ALabel, [&] { AWork(cancelled); }, cancelled, {});
}
