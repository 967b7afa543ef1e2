#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// The longest stretch in which the window's thread did not turn round while AWork ran: a timer
// ticks whenever the event loop runs, so a gap between ticks is a window that neither repaints
// nor answers. AOnTick, given the nanoseconds since the start, runs at each tick.
inline double LongestStallMs(const std::function<void()>& AWork, int ATickMs = 5,
                             const std::function<void(qint64 ANow)>& AOnTick = {}) {
  QElapsedTimer clock;
  qint64 lastTick = 0;
  qint64 longest = 0;
  QTimer timer;
  timer.setInterval(ATickMs);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - lastTick);
    lastTick = now;
    if (AOnTick) AOnTick(now);
  });
  clock.start();
  timer.start();
  AWork();
  longest = std::max(longest, clock.nsecsElapsed() - lastTick);
  return double(longest) / 1e6;
}
