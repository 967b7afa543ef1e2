// Test helper: takes the single-instance guard of the data folder given as its argument, says so,
// and waits to be asked to come forward.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "common/IniFiles.h"
#include "common/SingleInstance.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  SetDBFolderOverride(QString::fromLocal8Bit(argv[1]));
  TSingleInstance& guard = CheckSingleInstance();
  std::printf("acquired\n");
  std::fflush(stdout);
  QObject::connect(&guard, &TSingleInstance::RaiseRequested, [] {
    std::printf("raised\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
  QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });
  return app.exec();
}
