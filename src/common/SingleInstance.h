#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// Keeps a second copy of the program from starting. The first copy holds a lock file for its
// lifetime and listens on a local socket; a later copy asks it to come to the front and exits.
class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  // AName is both the lock file's and the socket's name inside the runtime folder.
  explicit TSingleInstance(const QString& AName);
  // True when this process now holds the guard; false when another copy runs (it was asked to
  // raise its window).
  bool Acquire();

 signals:
  void RaiseRequested();

 private:
  void NotifyRunningCopy();
  QString FSocketName;
  QLockFile FLock;
  std::unique_ptr<QLocalServer> FServer;
};

// The guard's name: "Orvell-" and a digest of the data folder, so that one copy runs per data
// folder and two desks on one machine, each on its own folder, do not stop each other.
QString SingleInstanceName();
// The process-wide guard named SingleInstanceName(): ends this process at once, silently, when
// another copy runs on the same data folder. The returned guard lives until the process ends.
TSingleInstance& CheckSingleInstance();
