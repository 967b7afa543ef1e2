/*
 * Runs a program with its standard input and output on pipes and splits its output into lines for
 * the test. ReadUntil is the one place that reads: WaitForLine calls it in short slices, and Wait
 * calls it until the output ends. Kill finishes through Wait, and so does the destructor while a
 * child is left. A descriptor or pid of -1 marks what is already released.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

extern char** environ;

TChildProcess::TChildProcess(const char* AProgram, const QStringList& AArguments) {
  int pipeEnds[2], inputEnds[2];
  // Close-on-exec keeps the test's own pipe ends out of the child, which would otherwise hold its
  // input open itself and never see it end; dup2 clears the flag on the copies.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(inputEnds, O_CLOEXEC) != 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
  std::vector<QByteArray> texts{QByteArray(AProgram)};
  for (const QString& argument : AArguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&FPid, AProgram, &actions, nullptr, argv.data(), environ);
  // While the test still held the write end, reading the output would never reach its end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  ::close(inputEnds[0]);
  FOutput = pipeEnds[0];
  FInput = inputEnds[1];
  // The destructor does not run when a constructor throws.
  if (rc != 0) {
    ::close(FOutput);
    ::close(FInput);
    throw std::runtime_error(std::string("cannot start ") + AProgram);
  }
}

TChildProcess::~TChildProcess() {
  if (FPid > 0) Kill();
  if (FOutput >= 0) ::close(FOutput);
  if (FInput >= 0) ::close(FInput);
}

bool TChildProcess::Write(const QByteArray& AText) {
  if (FInput < 0) return false;
  // A child that ended would raise SIGPIPE, which ends the test; it is held back for the write
  // and taken off again, so the write only fails.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  qsizetype written = 0;
  int error = 0;
  while (written < AText.size()) {
    const ssize_t got =
        ::write(FInput, AText.constData() + written, static_cast<size_t>(AText.size() - written));
    if (got >= 0) {
      written += got;
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  // The pending signal must be consumed before the old mask returns, or it would be delivered
  // then; the zero timeout avoids waiting.
  if (error == EPIPE) {
    const timespec now{};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written == AText.size();
}

bool TChildProcess::ReadUntil(std::chrono::steady_clock::time_point ADeadline) {
  while (FOutput >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        ADeadline - std::chrono::steady_clock::now());
    pollfd fd{FOutput, POLLIN, 0};
    // Clamped to 0 because a negative timeout would make poll wait forever.
    const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready == 0) return true;
    if (ready < 0) continue;
    char buffer[65536];
    const ssize_t got = ::read(FOutput, buffer, sizeof buffer);
    if (got <= 0) {
      ::close(FOutput);
      FOutput = -1;
      return false;
    }
    // After "ab\ncd" Lines gains "ab" and "cd" waits here for its newline.
    FPartial.append(buffer, got);
    qsizetype end;
    while ((end = FPartial.indexOf('\n')) >= 0) {
      Lines += QString::fromUtf8(FPartial.left(end));
      FPartial.remove(0, end + 1);
    }
    // A child that writes without pause would never let poll time out.
    if (std::chrono::steady_clock::now() >= ADeadline) return true;
  }
  return false;
}

bool TChildProcess::WaitForLine(const QString& ALine, std::chrono::milliseconds ATimeout) {
  const auto deadline = std::chrono::steady_clock::now() + ATimeout;
  qsizetype seen = 0;
  for (;;) {
    for (; seen < Lines.size(); ++seen)
      if (Lines[seen] == ALine) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // ReadUntil returns only at its deadline or the end, so 20 ms slices notice a line soon. Lines
    // that came with the end are still compared.
    if (!ReadUntil(
            std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) &&
        seen == Lines.size())
      return false;
  }
}

int TChildProcess::Kill() {
  // A pid of -1 would signal every process the test may signal.
  if (FPid > 0) ::kill(FPid, SIGKILL);
  return Wait();
}

int TChildProcess::Wait() {
  // The output is drained before waitpid, since a child blocked on a full pipe would never exit.
  if (FInput >= 0) {
    ::close(FInput);
    FInput = -1;
  }
  while (FOutput >= 0) ReadUntil(std::chrono::steady_clock::now() + std::chrono::seconds(60));
  int status = 0;
  if (FPid > 0) {
    while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
  }
  return status;
}
