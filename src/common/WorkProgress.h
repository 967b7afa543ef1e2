#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>

#include "common/AppError.h"

// How long work (a backup, a restore) tells how far it got and learns that it should stop. Both
// are used on the thread doing the work.

// Work done out of ATotal, in the work's own unit (pages, bytes); ATotal 0 when the current
// stretch has no measure.
using TProgressFunc = std::function<void(qint64 ADone, qint64 ATotal)>;
// Set by anyone, from any thread, to ask the work to stop.
using TCancelFlag = std::atomic<bool>;

// The work stopped because it was asked to; it left nothing behind.
class EWorkCancelled : public EAppError {
 public:
  EWorkCancelled() : EAppError(QStringLiteral("The operation was cancelled.")) {}
};

inline bool IsCancelled(const TCancelFlag* ACancel) {
  return ACancel && ACancel->load(std::memory_order_relaxed);
}
inline void CheckCancelled(const TCancelFlag* ACancel) {
  if (IsCancelled(ACancel)) throw EWorkCancelled();
}
inline void ReportProgress(const TProgressFunc& AProgress, qint64 ADone, qint64 ATotal) {
  if (AProgress) AProgress(ADone, ATotal);
}
