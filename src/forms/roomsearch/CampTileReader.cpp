/*
 * Runs database reads on a worker thread and sends their results to the receiver's thread.
 * ReadTile and ReadFreeBeds wrap a read and its failure path in Post, which queues them for
 * FWorker, and Answer queues the outcome back to FReceiver. The generation counter is the state
 * both threads use: it is noted when a read is posted and compared again when its turn comes.
 */
#include "forms/roomsearch/CampTileReader.h"

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "operations/FrameManagerClasses.h"

// FWorker has no parent because Qt refuses to move an object with one to another thread; the
// finished signal deletes it instead.
TCampTileReader::TCampTileReader(QObject& AReceiver) : FReceiver(AReceiver), FWorker(new QObject) {
  FThread.setObjectName(QStringLiteral("ChartReader"));
  FWorker->moveToThread(&FThread);
  QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
  FThread.start(QThread::LowPriority);
}

TCampTileReader::~TCampTileReader() {
  // After the read under way; the answers still queued are dropped with the receiver.
  FThread.quit();
  // Without the wait, FReader and the other members would be destroyed under a running read.
  FThread.wait();
}

void TCampTileReader::Post(std::function<void(TFrameManager& AReader)> AWork,
                           std::function<void(const QString& AFailure)> AFailed) {
  QMetaObject::invokeMethod(
      FWorker,
      [this, work = std::move(AWork), failed = std::move(AFailed), asked = Generation()] {
        // Neither callback runs for a skipped read, so the caller must clear its own pending marks
        // when it starts a generation.
        if (asked != Generation()) return;
        try {
          if (!FReader) {
            if (!FrameManager) throw EDatabaseError(QStringLiteral("No camp is open."));
            // If this throws, FReader stays null and the next read tries to open it again.
            FReader = FrameManager->NewReader();
          }
          if (FReader->ConnectionLost() && !FReader->PollReconnect()) throw EConnectionLost();
          work(*FReader);
        } catch (const EAppError& e) {
          failed(e.Message());
        } catch (const std::exception& e) {
          failed(QString::fromUtf8(e.what()));
        }
      },
      Qt::QueuedConnection);
}

template <class T>
void TCampTileReader::Answer(std::function<void(T, QString)> AAnswer, T AValue, QString AFailure) {
  QMetaObject::invokeMethod(
      &FReceiver,
      [answer = std::move(AAnswer), value = std::move(AValue),
       failure = std::move(AFailure)]() mutable { answer(std::move(value), std::move(failure)); },
      Qt::QueuedConnection);
}

void TCampTileReader::ReadTile(const QStringList& ABedIDs, const QDate& AFirstDay, int ADays,
                               TTileAnswer AAnswer) {
  Post(
      [this, ABedIDs, AFirstDay, ADays, AAnswer](TFrameManager& AReader) {
        auto tile = std::make_shared<TSearchTile>();
        AReader.RefreshRoomSearchTile(*tile, ABedIDs, DateToDateTime(AFirstDay), ADays);
        Answer<std::shared_ptr<TSearchTile>>(AAnswer, std::move(tile), {});
      },
      [this, AAnswer](const QString& AFailure) {
        Answer<std::shared_ptr<TSearchTile>>(AAnswer, nullptr, AFailure);
      });
}

void TCampTileReader::ReadFreeBeds(const QDate& AFirstDay, int ADays, TCountsAnswer AAnswer) {
  Post(
      [this, AFirstDay, ADays, AAnswer](TFrameManager& AReader) {
        Answer<QList<int>>(AAnswer, AReader.FreeBedCounts(DateToDateTime(AFirstDay), ADays), {});
      },
      [this, AAnswer](const QString& AFailure) { Answer<QList<int>>(AAnswer, {}, AFailure); });
}
