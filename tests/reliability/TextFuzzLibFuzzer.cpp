// The hostile-text properties as a libFuzzer target (built with clang and -DHALVERN_FUZZ=ON; see
// fuzz.sh beside this file).
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "TextFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  FuzzOne(AData, ASize);
  return 0;
}
