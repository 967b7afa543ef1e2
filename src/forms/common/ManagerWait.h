#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "common/WorkProgress.h"

// The one way a screen waits for the manager. AWork (calls of the manager) runs on a worker
// thread while the window goes on painting and takes no input. After about 150 ms the cursor
// shows that the program is busy; after about 1 s a small dialog says ALabel (or "Waiting for
// another desk…" while the work waits for another desk's save) and offers Cancel, which stops
// the statement under way (nothing the call did stays: a save is undone whole).
// One call runs at a time. Raises what AWork raised, EWorkCancelled when the user cancelled and
// the call did not finish.
void WaitForManager(const QString& ALabel, const std::function<void()>& AWork);

// The same for work that stops by itself when asked: AWork watches the flag it is given, and
// raises EWorkCancelled when it stopped early (leaving nothing behind).
void WaitForWork(const QString& ALabel,
                 const std::function<void(const TCancelFlag& ACancel)>& AWork);

class QProgressDialog;
// Sets up ADialog as the program's dialog for work under way: titled, modal as AModality says,
// staying up until the work has stopped; its Cancel ("btnCancel") sets *ACancelled, shows
// "Cancelling..." and is then disabled.
void PrepareWorkDialog(QProgressDialog& ADialog, Qt::WindowModality AModality,
                       std::atomic<bool>* ACancelled);

// True while WaitForManager runs: what would call the manager from a timer must wait its turn.
bool ManagerBusy();

// Frees AOld on a thread of the program's pool: a big list's freeing would stall the window.
void DropOffThread(std::shared_ptr<void> AOld);

// Refreshes AList through AFill, which fills the fresh, unwatched list it is given on the worker
// thread; the records then move into AList here, in one change its views see. A failure leaves
// AList empty, as a failed refresh does.
template <class TList, class F>
void RefreshWaiting(TList& AList, const QString& ALabel, F&& AFill) {
  auto fresh = std::make_unique<TList>();
  try {
    WaitForManager(ALabel, [&] { AFill(*fresh); });
  } catch (...) {
    AList.Clear();
    throw;
  }
  AList.SwapItems(*fresh);
  // Freeing a big matrix would stall the window: the old records are freed off this thread.
  DropOffThread(std::shared_ptr<TList>(std::move(fresh)));
}
