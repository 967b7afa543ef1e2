#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "records/RoomSearchDSClasses.h"

class TFrameManager;

// Reads the chart's tiles and free-bed counts on a thread and a connection of its own, so that a
// paint never waits for the database and a save at another desk never holds the window. Each
// read's answer comes back on the thread of AReceiver, which must outlive no answer: one that
// arrives after AReceiver is gone is dropped. The connection opens at the first read; a failed
// read answers with the failure, and the next read tries again (reconnecting a lost session).
class TCampTileReader {
 public:
  using TTileAnswer = std::function<void(std::shared_ptr<TSearchTile> ATile, QString AFailure)>;
  using TCountsAnswer = std::function<void(QList<int> ACounts, QString AFailure)>;

  explicit TCampTileReader(QObject& AReceiver);
  ~TCampTileReader();
  TCampTileReader(const TCampTileReader&) = delete;
  TCampTileReader& operator=(const TCampTileReader&) = delete;

  // Starts a new generation of reads: those asked before are skipped unanswered, as after a save
  // or a new period they would only delay the reads that count.
  std::uint64_t NextGeneration() { return ++FGeneration; }
  std::uint64_t Generation() const { return FGeneration; }
  void ReadTile(const QStringList& ABedIDs, const QDate& AFirstDay, int ADays, TTileAnswer AAnswer);
  void ReadFreeBeds(const QDate& AFirstDay, int ADays, TCountsAnswer AAnswer);

 private:
  // Runs AWork on the reader's thread with its manager, opened when missing; a failure is caught
  // and handed to AFailed there.
  void Post(std::function<void(TFrameManager& AReader)> AWork,
            std::function<void(const QString& AFailure)> AFailed);
  template <class T>
  void Answer(std::function<void(T, QString)> AAnswer, T AValue, QString AFailure);

  QObject& FReceiver;
  std::atomic<std::uint64_t> FGeneration{0};  // set here, read on FThread too
  QThread FThread;
  QObject* FWorker;  // lives on FThread
  // Used on FThread only.
  std::unique_ptr<TFrameManager> FReader;
};
