#include "forms/main/BackupRestore.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "common/FileTimeStamp.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/FormUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

const char* const BackupFilter = "Halvern Database Backup Files(*.bak)";
const char* const BackupExtension = "bak";

// Steps of the progress bar; the work's own units (pages, bytes) are scaled to them.
constexpr int ProgressSteps = 1000;
// How often the dialog looks at the work: smooth to the eye and far below a felt delay.
constexpr int PollMilliseconds = 30;

using TWork = std::function<void(const TProgressFunc& AProgress, const TCancelFlag* ACancel)>;

// Stays up until the work has really stopped: closing it asks to cancel, like its button.
class TWorkProgressDialog : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;

 protected:
  void closeEvent(QCloseEvent* AEvent) override {
    AEvent->ignore();
    emit canceled();
  }
};

// Runs AWork on a worker thread behind a window-modal progress dialog while this thread's event
// loop goes on (the window repaints, Cancel is heard). AWork reports its progress and watches the
// cancel flag; it owns no widget and shares no connection with this thread. Returns when AWork
// ended, raising what it raised.
void RunWithProgress(QWidget* AParent, const QString& ALabel, const QString& ABusyLabel,
                     const TWork& AWork) {
  std::atomic<qint64> done{0};
  std::atomic<qint64> total{-1};  // nothing reported yet
  std::atomic<bool> finished{false};
  TCancelFlag cancel{false};
  std::exception_ptr error;

  TWorkProgressDialog dialog(ALabel, {}, 0, ProgressSteps, AParent);
  dialog.setObjectName(QStringLiteral("dlgProgress"));
  PrepareWorkDialog(dialog, Qt::WindowModal, &cancel);
  dialog.show();

  QEventLoop loop;
  QTimer poll;
  poll.setInterval(PollMilliseconds);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (finished) {
      loop.quit();
      return;
    }
    if (cancel) return;
    const qint64 totalNow = total;
    if (totalNow == 0 && dialog.maximum() != 0) {
      dialog.setRange(0, 0);
      dialog.setLabelText(ABusyLabel);
    } else if (totalNow > 0) {
      if (dialog.maximum() == 0) {
        dialog.setRange(0, ProgressSteps);
        dialog.setLabelText(ALabel);
      }
      dialog.setValue(static_cast<int>(std::min(done.load(), totalNow) * ProgressSteps / totalNow));
    }
  });
  std::thread worker([&] {
    try {
      AWork(
          [&](qint64 ADone, qint64 ATotal) {
            done = ADone;
            total = ATotal;
          },
          &cancel);
    } catch (...) {
      error = std::current_exception();
    }
    finished = true;
  });
  poll.start();
  loop.exec();
  worker.join();
  dialog.hide();
  if (error) std::rethrow_exception(error);
}

}  // namespace

void BackupDatabase(QWidget* AParent) {
  const QString fileName =
      ChooseSaveFileName(AParent, QLatin1String(BackupFilter),
                         QStringLiteral("Orvell") + FileTimeStamp(QDateTime::currentDateTime()),
                         QLatin1String(BackupExtension));
  if (fileName.isEmpty()) return;
  bool done = false;
  try {
    RunWithProgress(AParent, QStringLiteral("Backing up the database..."), {},
                    [&](const TProgressFunc& AProgress, const TCancelFlag* ACancel) {
                      FrameManager->BackupDatabase(fileName, AProgress, ACancel);
                    });
    done = true;
  } catch (const EWorkCancelled&) {
    return;  // the user stopped it and knows; nothing was left
  } catch (const std::exception& e) {
    qCWarning(lcForms).noquote() << "Backup to" << fileName << "failed:" << e.what();
  }
  ShowInfoDialog(done ? QStringLiteral("The backup operation has been completed successfully.")
                      : QStringLiteral("Failed to backup, Please try again."));
}

void RestoreDatabase(QWidget* AParent) {
  const QString fileName =
      ChooseOpenFileName(AParent, QLatin1String(BackupFilter), QLatin1String(BackupExtension));
  if (fileName.isEmpty()) return;
  const QDateTime now = QDateTime::currentDateTime();
  bool done = false;
  try {
    RunWithProgress(AParent, QStringLiteral("Copying the backup..."),
                    QStringLiteral("Checking the backup..."),
                    [&](const TProgressFunc& AProgress, const TCancelFlag* ACancel) {
                      FrameManager->RestoreDatabase(fileName, now, AProgress, ACancel);
                    });
    done = true;
  } catch (const EWorkCancelled&) {
    return;  // the user stopped it and knows; nothing was left
  } catch (const std::exception& e) {
    qCWarning(lcForms).noquote() << "Not restored," << fileName << "is unusable:" << e.what();
  }
  ShowInfoDialog(
      done ? QStringLiteral(
                 "The restore operation has been completed successfully, please restart the "
                 "application.")
           : QStringLiteral("Failed to restore, Please try again."));
}
