// Fuzzing without libFuzzer: a seeded random generator mutates the inputs of the corpus folders
// (byte flips, inserted and deleted runs, splices, tokens of the statement language) and checks
// every property of one target (see FuzzTargets) for each result. Bounded by time or runs.
//   text_fuzz --target NAME [--seconds N] [--runs N] [--seed S] [--max-len N] CORPUS_FOLDER...
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "TextFuzz.h"

namespace {

// Fragments that single random bytes would seldom form: quotes, comment marks, wildcards, format
// specifiers and the 0x1F that splits an input into texts. The lone bytes 0xC3 and 0xFF are not
// valid UTF-8 by themselves, so they reach the invalid-text path. Entries are C strings, so an
// embedded zero would end one early; the single zero byte is handled apart in Mutate.
const char* const Tokens[] = {"'",
                              "''",
                              "\"",
                              "#",
                              "#2016-03-01#",
                              "%",
                              "_",
                              "[",
                              "]",
                              ";",
                              "--",
                              "/*",
                              "*/",
                              "(",
                              ")",
                              ",",
                              "\x1f",
                              " Or 1=1 ",
                              "%s",
                              "%d",
                              "Top 5",
                              "Select ",
                              "Now()",
                              "\\",
                              "ß",
                              "İ",
                              "Σς",
                              "\xEF\xBB\xBF",
                              "\xF0\x9F\x98\x80",
                              "\xC3",
                              "\xFF",
                              "\r\n",
                              "\t",
                              " ",
                              "\0"};

// Works on its own copy of AInput and applies one to four random edits in a row, each at a freshly
// drawn position. APool must not be empty, because a splice takes its size as a modulus. ARandom
// is shared with the caller, so adding or dropping a draw here changes every later input of a
// given seed.
QByteArray Mutate(QByteArray AInput, const std::vector<QByteArray>& APool, qsizetype AMaxLength,
                  std::mt19937_64& ARandom) {
  const int rounds = 1 + static_cast<int>(ARandom() % 4);
  for (int r = 0; r < rounds; ++r) {
    // An empty input has no position to draw, and a modulus of zero would be undefined; position 0
    // still lets the inserting edits grow it again.
    const qsizetype at = AInput.isEmpty() ? 0 : static_cast<qsizetype>(ARandom() % AInput.size());
    switch (ARandom() % 6) {
      case 0:
        // Flips one bit, so the length stays the same: bit 5 turns 'a' (0x61) into 'A' (0x41).
        if (!AInput.isEmpty()) AInput[at] = static_cast<char>(AInput[at] ^ (1 << (ARandom() % 8)));
        break;
      case 1:
        AInput.insert(at, static_cast<char>(ARandom() % 256));
        break;
      case 2:
        // Removes 0 to 7 bytes; a run that reaches past the end is simply cut short there.
        AInput.remove(at, static_cast<qsizetype>(ARandom() % 8));
        break;
      case 3: {
        const char* token = Tokens[ARandom() % std::size(Tokens)];
        // qstrlen gives 0 for the token that is a zero byte, so its length is set to 1; otherwise
        // nothing would be inserted.
        AInput.insert(at, QByteArray(token, token[0] ? qstrlen(token) : 1));
        break;
      }
      case 4: {
        const QByteArray& other = APool[ARandom() % APool.size()];
        const qsizetype from =
            other.isEmpty() ? 0 : static_cast<qsizetype>(ARandom() % other.size());
        // Splices in up to 15 bytes of another pool entry, fewer when that entry ends sooner.
        AInput.insert(at, other.mid(from, static_cast<qsizetype>(ARandom() % 16)));
        break;
      }
      default:
        // Repeats a run in place: "abcd" at position 1 with length 2 becomes "abcbcd".
        if (!AInput.isEmpty())
          AInput.insert(at, AInput.mid(at, static_cast<qsizetype>(ARandom() % 8)));
        break;
    }
  }
  // The limit is applied once, after the last round, so an input may exceed it in between. What
  // falls off is the tail.
  return AInput.left(AMaxLength);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  double seconds = 10;
  long long runs = -1;
  // Longer texts find little more and slow every target down (libFuzzer: -max_len).
  qsizetype maxLength = 1024;
  // A random default makes each run different; passing a printed seed back with the same corpus
  // and length limit draws the same inputs again.
  uint64_t seed = std::random_device{}();
  std::vector<QByteArray> pool;
  const TFuzzTarget* target = nullptr;
  const QStringList arguments = app.arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    // An option counts only when a value follows it. Whatever is not taken as an option is read as
    // a corpus folder.
    if (arguments[i] == u"--seconds" && i + 1 < arguments.size())
      seconds = arguments[++i].toDouble();
    else if (arguments[i] == u"--runs" && i + 1 < arguments.size())
      runs = arguments[++i].toLongLong();
    else if (arguments[i] == u"--max-len" && i + 1 < arguments.size())
      maxLength = arguments[++i].toLongLong();
    else if (arguments[i] == u"--target" && i + 1 < arguments.size())
      target = FindFuzzTarget(arguments[++i]);
    else if (arguments[i] == u"--seed" && i + 1 < arguments.size())
      seed = arguments[++i].toULongLong();
    else
      for (const QFileInfo& entry : QDir(arguments[i]).entryInfoList(QDir::Files, QDir::Name)) {
        // Only the folder's own files are read, not those of subfolders, and in name order, so
        // that a seed meets the same pool each time.
        QFile file(entry.filePath());
        // A file that cannot be opened is skipped, while an empty file joins the pool as an empty
        // input.
        if (file.open(QIODevice::ReadOnly)) pool.push_back(file.readAll());
      }
  }
  if (pool.empty() || !target) {
    QStringList names;
    for (const TFuzzTarget& t : FuzzTargets()) names += QLatin1String(t.Name);
    std::fprintf(stderr,
                 "usage: text_fuzz --target NAME [--seconds N] [--runs N] [--seed S] [--max-len N] "
                 "CORPUS_FOLDER...\ntargets: %s\n",
                 names.join(u", ").toUtf8().constData());
    return 2;
  }
  std::printf("fuzz %s: seed %llu, %zu corpus inputs\n", target->Name,
              static_cast<unsigned long long>(seed), pool.size());
  // FuzzOne aborts on a fault, and abort need not flush stdout; without this the seed could be
  // lost just when it is needed.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  long long executions = 0;
  // The corpus runs unchanged first and in full, whatever the limits say, but it counts towards
  // --runs.
  for (const QByteArray& input : pool) {
    FuzzOne(*target, reinterpret_cast<const uint8_t*>(input.constData()),
            static_cast<size_t>(input.size()));
    ++executions;
  }
  std::mt19937_64 random(seed);
  // Entries below this index are the corpus and are never overwritten; mutants live above it.
  const size_t corpusSize = pool.size();
  for (;;) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run count that is not negative replaces the time limit altogether. With --runs 100 and 30
    // corpus inputs, 70 mutants follow.
    if ((runs >= 0 && executions >= runs) || (runs < 0 && elapsed >= seconds)) break;
    const QByteArray input = Mutate(pool[random() % pool.size()], pool, maxLength, random);
    FuzzOne(*target, reinterpret_cast<const uint8_t*>(input.constData()),
            static_cast<size_t>(input.size()));
    ++executions;
    // Mutants breed too, in a bounded pool beside the corpus.
    if (random() % 4 == 0) {
      if (pool.size() < corpusSize + 512)
        pool.push_back(input);
      else
        pool[corpusSize + random() % 512] = input;
    }
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Reached only when no input aborted the process. The lower bound on the elapsed time avoids a
  // division by zero.
  std::printf("fuzz %s: %lld executions in %.1f s (%.0f a second), no fault\n", target->Name,
              executions, elapsed, executions / std::max(elapsed, 1e-9));
  return 0;
}
