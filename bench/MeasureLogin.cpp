// measure_login CONNECTION CODE [TIMES]: how long a desk's login takes on a server camp, from the
// login button to a desk ready to show its pages (the session opened as the user's role, the
// camp checked, users, settings and captions read). The password is read from standard input.
// Prints the median and the slowest of TIMES logins (default 10).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "common/AppError.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgEngine.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) {
    std::cerr << "usage: measure_login CONNECTION CODE [TIMES] (password on standard input)\n";
    return 2;
  }
  std::string password;
  std::getline(std::cin, password);
  const int times = arguments.size() > 3 ? arguments.at(3).toInt() : 10;
  std::vector<qint64> took;
  for (int i = 0; i < times; ++i) {
    TMainDataModule module(std::make_unique<TPgEngine>(), arguments.at(1));
    TFrameManager manager(module);
    FrameManager = &manager;
    QElapsedTimer clock;
    clock.start();
    try {
      if (manager.Login(arguments.at(2), QString::fromStdString(password)).isEmpty()) {
        std::cerr << "the login was refused\n";
        return 1;
      }
    } catch (const EAppError& e) {
      std::cerr << e.Message().toStdString() << "\n";
      return 1;
    }
    took.push_back(clock.nsecsElapsed() / 1000);
  }
  std::sort(took.begin(), took.end());
  QTextStream(stdout) << "login: median " << took[took.size() / 2] / 1000.0 << " ms, slowest "
                      << took.back() / 1000.0 << " ms over " << times << " logins\n";
  return 0;
}
