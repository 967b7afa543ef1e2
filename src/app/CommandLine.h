#pragma once

#include <QString>
#include <optional>

// What the command line asks of this run.
struct TCommandLine {
  // Set when the process is to end at once with this code (after --help, --version or a mistake).
  std::optional<int> ExitCode;
  // Another data folder (--data-dir): absolute and ending in '/', or empty for the usual one.
  QString DataFolder;
};

// Reads the arguments before any application object exists, so that --help and --version work
// without a display; prints what they ask for, or the mistake, itself.
TCommandLine ParseCommandLine(int argc, char** argv);
