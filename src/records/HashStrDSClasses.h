/*
 * Wraps one string as a TObject, so that it can be held where TObject values are expected.
 */
#pragma once

#include <QString>

#include "common/HashClasses.h"

// The caption dictionary's value: one string.
class THashStr : public TObject {
 public:
  THashStr() = default;
  explicit THashStr(QString AStr) : FStr(std::move(AStr)) {}
  // The reference shows later SetStr changes and ends with the object.
  const QString& Str() const { return FStr; }
  void SetStr(const QString& AStr) { FStr = AStr; }

 private:
  QString FStr;
};
