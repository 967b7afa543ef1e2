#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

// A relay between desks and the tests' PostgreSQL server, on a Unix socket of its own, that cuts
// the desks' connections on demand: all at once, or each as soon as its desk has sent a statement
// holding a given text (the statement reaches the server; no answer comes back).
class TConnectionCutter {
 public:
  // Relays to the server that AServerConnection names (by its host= folder).
  explicit TConnectionCutter(const QString& AServerConnection);
  ~TConnectionCutter();
  TConnectionCutter(const TConnectionCutter&) = delete;
  TConnectionCutter& operator=(const TConnectionCutter&) = delete;

  // AServerConnection through the relay.
  QString Connection() const { return FConnection; }
  void CutAll();
  // The next connection to send AText (any case) is cut right after it.
  void CutAfter(const QByteArray& AText);

 private:
  void Relay();

  QTemporaryDir FFolder;
  QString FServerSocket;
  QString FConnection;
  int FListener = -1;
  std::mutex FLock;
  bool FCutAll = false;
  QByteArray FCutText;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
