/*
 * Walks the arguments from left to right and stops at the first one that settles the run: help,
 * version and a mistake return at once with an exit code, while a data folder is noted and the
 * walk goes on. A later --data-dir therefore replaces an earlier one. Help and version go to
 * stdout, mistakes to stderr.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <string_view>

#include "common/Version.h"
#include "forms/common/FormUtils.h"

namespace {

// The exit code of a command line the program does not understand (as most tools do).
constexpr int UsageError = 2;

const char* const Usage =
    "Usage: halvern [--data-dir DIR]\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR  use DIR as the data folder (database and Config.ini) instead of\n"
    "                  the one in Install.ini or ~/.local/share/Halvern/Pelloran/;\n"
    "                  a relative DIR is taken from the current folder\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n";

void PrintVersion() {
  std::printf("%s %s\n", qPrintable(ApplicationTitle()), HalvernVersion);
}

TCommandLine Mistake(const char* AText, std::string_view AArgument) {
  // The length is passed along because a string_view need not end in a null byte.
  std::fprintf(stderr, "halvern: %s '%.*s'\nTry 'halvern --help' for more information.\n", AText,
               static_cast<int>(AArgument.size()), AArgument.data());
  return {UsageError, {}};
}

QString AbsoluteFolder(const char* AFolder) {
  // cleanPath drops a trailing slash except on the root, so the slash is put back only where it is
  // missing: "data/" given in /home becomes "/home/data/", while "/" stays "/".
  const QString folder =
      QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(AFolder)));
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

TCommandLine ParseCommandLine(int argc, char** argv) {
  TCommandLine result;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(Usage, stdout);
      return {0, {}};
    }
    if (argument == "--version") {
      PrintVersion();
      return {0, {}};
    }
    constexpr std::string_view DataDir = "--data-dir";
    if (argument == DataDir || argument.starts_with("--data-dir=")) {
      const bool joined = argument.size() > DataDir.size();
      if (!joined && i + 1 >= argc) return Mistake("a folder must follow", argument);
      // The joined form starts its value one past the '='; the separate form takes the next
      // argument and moves i, so that the loop does not read the folder as an option.
      const char* folder = joined ? argv[i] + DataDir.size() + 1 : argv[++i];
      if (*folder == '\0') return Mistake("the data folder must not be empty:", argument);
      result.DataFolder = AbsoluteFolder(folder);
      continue;
    }
    return Mistake(argument.starts_with('-') ? "unknown option" : "unexpected argument", argument);
  }
  return result;
}
