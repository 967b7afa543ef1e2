// The fuzz targets under libFuzzer (built with clang and -DHALVERN_FUZZ=ON; see fuzz.sh beside
// this file). The target is chosen with --target=NAME: libFuzzer ignores arguments that start
// with "--" and passes them on to the processes it starts for -merge.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TextFuzz.h"

namespace {

const TFuzzTarget* Target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  for (int i = 0; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "--target=", 9) == 0)
      Target = FindFuzzTarget(QString::fromUtf8((*argv)[i] + 9));
  if (!Target) {
    std::fprintf(
        stderr,
        "name a target with --target=NAME (dialect, literal, collation, format, date, ini, "
        "saves, restore, csv, xlsx, zip)\n");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  FuzzOne(*Target, AData, ASize);
  return 0;
}
