#pragma once

#include "storage/DbEngine.h"

// One transaction on an engine: rolled back when it goes out of scope uncommitted (an error left
// the block). Joins a transaction that is already open, leaving its end to the outer guard.
class TTransaction {
 public:
  explicit TTransaction(TDbEngine& AEngine) : FEngine(AEngine), FOwner(!AEngine.InTransaction()) {
    if (FOwner) FEngine.BeginTransaction();
  }
  ~TTransaction() {
    if (!FOwner || FDone) return;
    try {
      FEngine.Rollback();
    } catch (...) {
      // The error that left the block is the one to report; a failed rollback is undone by the
      // database itself when the connection closes.
    }
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit() {
    if (FOwner) FEngine.Commit();
    FDone = true;
  }

 private:
  TDbEngine& FEngine;
  bool FOwner;
  bool FDone = false;
};
