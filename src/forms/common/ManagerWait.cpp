#include "forms/common/ManagerWait.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>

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

void DropOffThread(std::shared_ptr<void> AOld) {
  QThreadPool::globalInstance()->start([old = std::move(AOld)] {});
}

namespace {

// How often a shown wait dialog asks whether the work waits for another desk.
constexpr int AskWhyAfter = 1000;

// A pool of one thread, which runs what it is given in turn; it lives as long as the program.
QThreadPool* NewOneThreadPool() {
  auto* pool = new QThreadPool;
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  return pool;
}

// The manager's work, one call at a time.
QThreadPool& WorkThread() {
  static QThreadPool* const pool = NewOneThreadPool();
  return *pool;
}

// The questions to another desk's monitor, and the last goodbye of its connection.
QThreadPool& MonitorThread() {
  static QThreadPool* const pool = NewOneThreadPool();
  return *pool;
}

void LowerThisThreadsPriority() {
  // The window's thread must win the processor whenever it has something to paint, also on a
  // busy machine. Linux gives each thread its own niceness; elsewhere the work keeps its priority.
#if defined(__linux__)
  thread_local const bool lowered = [] {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WorkerNiceness);
    return true;
  }();
  (void)lowered;
#endif
}

// A call on the work thread: done once it has ended, with what it raised.
struct TWorkState {
  QSemaphore Done;
  std::exception_ptr Error;
};

// The monitor's latest answer, asked on its own thread so that the window never waits for it.
struct TMonitorState {
  std::function<bool()> Ask;
  std::atomic<bool> Asking{false};
  std::atomic<int> Answer{-1};  // -1 until the first answer
};

// Runs AWork off this thread as WaitForManager says; AOnCancel runs on every poll once the user
// asked to cancel, until AWork has ended. While the dialog shows, AMonitor tells whether the work
// waits for another desk, and the dialog then says so.
void RunWaiting(const QString& ALabel, const std::function<void()>& AWork,
                std::atomic<bool>& ACancelled, const std::function<void()>& AOnCancel,
                std::function<bool()> AMonitor = {}) {
  if (Busy) throw EAppError(QStringLiteral("Please wait until the program has finished its work."));
  TBusyGuard busy;
  // The state outlives this call only while the thread finishes with it; this call waits for that.
  TWorkState state;
  WorkThread().start([&state, &AWork] {
    LowerThisThreadsPriority();
    try {
      AWork();
    } catch (...) {
      state.Error = std::current_exception();
    }
    state.Done.release();
  });
  const auto finish = [&state] {
    if (state.Error) std::rethrow_exception(state.Error);
  };
  if (state.Done.tryAcquire(1, int(QuietWait.count()))) {
    finish();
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
  auto monitor = std::make_shared<TMonitorState>();
  monitor->Ask = std::move(AMonitor);
  QElapsedTimer sinceAsked;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(PollMilliseconds);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (state.Done.available() > 0) {
      loop.quit();
      return;
    }
    if (ACancelled && AOnCancel) AOnCancel();
    if (!cursorSet && elapsed.elapsed() >= BusyCursorAfter) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorSet = true;
    }
    if (!dialog.isVisible() && elapsed.elapsed() >= DialogAfter) dialog.show();
    if (!dialog.isVisible() || !monitor->Ask || ACancelled) return;
    if (const int answer = monitor->Answer.exchange(-1); answer >= 0)
      dialog.setLabelText(answer ? QStringLiteral("Waiting for another desk…") : ALabel);
    if (!monitor->Asking && (!sinceAsked.isValid() || sinceAsked.elapsed() >= AskWhyAfter)) {
      sinceAsked.start();
      monitor->Asking = true;
      MonitorThread().start([monitor] {
        monitor->Answer = monitor->Ask() ? 1 : 0;
        monitor->Asking = false;
      });
    }
  });
  poll.start();
  loop.exec();
  if (cursorSet) QApplication::restoreOverrideCursor();
  dialog.hide();
  // The monitor's connection closes on its own thread, after any question still under way.
  MonitorThread().start([last = std::move(monitor)] {});
  state.Done.acquire();
  finish();
}

}  // namespace

void WaitForManager(const QString& ALabel, const std::function<void()>& AWork) {
  std::atomic<bool> cancelled{false};
  try {
    RunWaiting(
        ALabel, AWork, cancelled, [] { FrameManager->InterruptOperation(); },
        FrameManager->AnotherDeskMonitor());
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
