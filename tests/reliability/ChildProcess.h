#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QStringList>
#include <chrono>

// A child process whose standard output is read line by line and whose standard input is written
// by the test; standard error is shared with the test, so a sanitizer report of the child shows
// in the test log.
class TChildProcess {
 public:
  TChildProcess(const char* AProgram, const QStringList& AArguments);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Reads what arrives until ADeadline or the end of the output; the complete lines read so far
  // are appended to Lines. Returns false when the output ended.
  bool ReadUntil(std::chrono::steady_clock::time_point ADeadline);
  // Reads until a line equal to ALine arrives (true) or the time runs out or the output ends.
  bool WaitForLine(const QString& ALine, std::chrono::milliseconds ATimeout);
  // Writes AText to the child's standard input. False when the child no longer reads it.
  bool Write(const QByteArray& AText);
  // SIGKILL, then everything still in the pipe is read. Returns the wait status.
  int Kill();
  // Closes the child's standard input (a child reading it sees its end), then waits for the end
  // of the process and of its output. Returns the wait status.
  int Wait();

  QStringList Lines;

 private:
  pid_t FPid = -1;
  int FOutput = -1;
  int FInput = -1;
  QByteArray FPartial;
};
