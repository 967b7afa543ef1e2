/*
 * Lets one process per name hold a lock file, and uses a local socket beside it to signal that
 * process. Acquire either takes the lock and starts listening, or connects briefly to the holder,
 * whose RaiseRequested then fires. CheckSingleInstance wraps this in a process-wide guard.
 */
#include "common/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstdlib>

#include "common/IniFiles.h"

namespace {

QString RuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + u'/';
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& AName)
    : FSocketName(RuntimeFolder() + AName + QStringLiteral(".socket")),
      FLock(RuntimeFolder() + AName + QStringLiteral(".lock")) {
  // A lock whose owner process is gone is stale at once; a live owner keeps it however old.
  FLock.setStaleLockTime(0);
}

bool TSingleInstance::Acquire() {
  if (!FLock.tryLock(0)) {
    NotifyRunningCopy();
    return false;
  }
  // Must come after the lock is won; earlier it could remove the socket of a running copy.
  QLocalServer::removeServer(FSocketName);  // left behind by a crashed copy
  FServer = std::make_unique<QLocalServer>();
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer.get(), &QLocalServer::newConnection, this, [this] {
    // The connection itself is the message; no data is read. The loop drains connections that
    // arrived together.
    while (QLocalSocket* peer = FServer->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      emit RaiseRequested();
    }
  });
  FServer->listen(FSocketName);
  return true;
}

void TSingleInstance::NotifyRunningCopy() {
  QLocalSocket socket;
  socket.connectToServer(FSocketName);
  if (socket.waitForConnected(1000)) socket.disconnectFromServer();
}

QString SingleInstanceName() {
  // Cleaning the path gives "/data/" and "/data" the same name.
  const QByteArray folder = QDir::cleanPath(GetDBFolder()).toUtf8();
  return QStringLiteral("Orvell-") +
         QString::fromLatin1(
             QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}

TSingleInstance& CheckSingleInstance() {
  static TSingleInstance guard(SingleInstanceName());
  // Being static, this runs once; a second attempt would find the lock held by this very process.
  static const bool acquired = guard.Acquire();
  // _Exit skips static destructors and exit handlers.
  if (!acquired) std::_Exit(0);
  return guard;
}
