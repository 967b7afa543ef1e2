#include "forms/main/Application.h"

#include "common/Version.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/Resources.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("halvern"));
  setApplicationDisplayName(ApplicationTitle());
  setApplicationVersion(QLatin1String(HalvernVersion));
  // The desktop's menu entry and task bar know the program by its entry "halvern.desktop".
  setDesktopFileName(QStringLiteral("halvern"));
  setWindowIcon(ResourceIcon(QStringLiteral("halvern")));
}

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    ShowCurrentError();
  }
  return false;
}
