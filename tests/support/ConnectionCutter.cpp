/*
 * Passes bytes both ways between desks and a PostgreSQL server, and closes connections on request.
 * The constructor opens a listening socket in a temporary folder, points the connection string at
 * it and starts one thread. That thread alone holds the list of socket pairs, so the list needs no
 * lock. CutAll and CutAfter merely leave a request under FLock, which the thread acts on later, so
 * a connection may still be open when they return.
 */
#include "ConnectionCutter.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QRegularExpression>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

sockaddr_un Address(const QString& APath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = APath.toLocal8Bit();
  // Keeps one byte for the closing zero, which the zeroed structure supplies: with the 108 bytes
  // of Linux, 107 fit and 108 are refused.
  if (size_t(path.size()) >= sizeof address.sun_path)
    throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return address;
}

struct TPair {
  int Desk;
  int Server;
};

// Moves what AFrom has to ATo; false when AFrom ended.
bool Pass(int AFrom, int ATo, QByteArray* ASeen) {
  char buffer[65536];
  const ssize_t got = read(AFrom, buffer, sizeof buffer);
  // Zero means the other side closed, a negative result an error; both end the pair.
  if (got <= 0) return false;
  if (ASeen) *ASeen = QByteArray(buffer, got).toLower();
  for (ssize_t sent = 0; sent < got;) {
    // A write may take only part: of 100 bytes, 60 may go first, then the other 40 from offset 60.
    const ssize_t n = write(ATo, buffer + sent, size_t(got - sent));
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

}  // namespace

TConnectionCutter::TConnectionCutter(const QString& AServerConnection) {
  const QRegularExpressionMatch host =
      QRegularExpression(QStringLiteral("host=(\\S+)")).match(AServerConnection);
  if (!host.hasMatch()) throw std::runtime_error("the server connection names no host folder");
  const QRegularExpressionMatch port =
      QRegularExpression(QStringLiteral("port=(\\d+)")).match(AServerConnection);
  // The client builds this file name from the port, so the relay's own socket must carry the same
  // name: port=5433 gives /.s.PGSQL.5433.
  const QString socketName =
      QStringLiteral("/.s.PGSQL.") + (port.hasMatch() ? port.captured(1) : QStringLiteral("5432"));
  FServerSocket = host.captured(1) + socketName;
  // Replaces only the folder after host=; the port and all other settings stay.
  FConnection = QString(AServerConnection)
                    .replace(host.capturedStart(1), host.capturedLength(1), FFolder.path());
  FListener = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = Address(FFolder.path() + socketName);
  if (bind(FListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(FListener, 16) != 0)
    throw std::runtime_error("the relay cannot listen");
  // Started last, because Relay uses the listener and the server's path at once.
  FThread = std::thread([this] { Relay(); });
}

TConnectionCutter::~TConnectionCutter() {
  FStop = true;
  // The thread still polls the listener until it ends, so the join must come before the close.
  FThread.join();
  close(FListener);
}

void TConnectionCutter::CutAll() {
  const std::lock_guard<std::mutex> guard(FLock);
  FCutAll = true;
}

void TConnectionCutter::CutAfter(const QByteArray& AText) {
  const std::lock_guard<std::mutex> guard(FLock);
  FCutText = AText.toLower();
}

void TConnectionCutter::Relay() {
  std::vector<TPair> pairs;
  const auto cut = [](const TPair& APair) {
    close(APair.Desk);
    close(APair.Server);
  };
  while (!FStop) {
    {
      // The lock is released before the poll, so callers do not wait out its timeout.
      const std::lock_guard<std::mutex> guard(FLock);
      if (FCutAll) {
        for (const TPair& pair : pairs) cut(pair);
        pairs.clear();
        FCutAll = false;
      }
    }
    // Slot 0 is the listener; pair i has its desk at 1 + 2i and its server at 2 + 2i.
    std::vector<pollfd> watched{{FListener, POLLIN, 0}};
    for (const TPair& pair : pairs) {
      watched.push_back({pair.Desk, POLLIN, 0});
      watched.push_back({pair.Server, POLLIN, 0});
    }
    // The 50 ms limit lets an idle relay notice FStop and FCutAll.
    if (poll(watched.data(), watched.size(), 50) <= 0) continue;
    // A connection accepted below is watched from the next round on.
    const size_t watchedPairs = pairs.size();
    if (watched[0].revents & POLLIN) {
      const int desk = accept(FListener, nullptr, nullptr);
      const int server = socket(AF_UNIX, SOCK_STREAM, 0);
      const sockaddr_un address = Address(FServerSocket);
      if (desk >= 0 &&
          connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        pairs.push_back({desk, server});
      else
        cut({desk, server});
    }
    // New pairs have no slot in watched, so they are carried over unexamined.
    std::vector<TPair> kept(pairs.begin() + std::ptrdiff_t(watchedPairs), pairs.end());
    for (size_t i = 0; i < watchedPairs; ++i) {
      const TPair& pair = pairs[i];
      const short fromDesk = watched[1 + 2 * i].revents, fromServer = watched[2 + 2 * i].revents;
      bool alive = true;
      if (fromDesk & (POLLIN | POLLHUP)) {
        QByteArray seen;
        alive = Pass(pair.Desk, pair.Server, &seen);
        const std::lock_guard<std::mutex> guard(FLock);
        if (alive && !FCutText.isEmpty() && seen.contains(FCutText)) {
          // Cleared on the first match, so a single request cuts one connection.
          FCutText.clear();
          // The server has the statement; the desk hears nothing more.
          alive = false;
        }
      }
      // Skipped once the pair is cut, so an answer already waiting is not delivered.
      if (alive && (fromServer & (POLLIN | POLLHUP))) alive = Pass(pair.Server, pair.Desk, nullptr);
      if (alive)
        kept.push_back(pair);
      else
        cut(pair);
    }
    pairs.swap(kept);
  }
  for (const TPair& pair : pairs) cut(pair);
}
