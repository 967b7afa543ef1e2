#include "forms/main/Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

#include "common/AppError.h"
#include "forms/common/MessageDialogFrm.h"

void OpenHelp() {
  // A browser cannot read the program's resources, so the page is written out first; writing it
  // each time keeps it matching the running version.
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
  const QString fileName = folder + QStringLiteral("/index.html");
  QDir().mkpath(folder);
  QFile::remove(fileName);
  if (!QFile::copy(QStringLiteral(":/help/index.html"), fileName))
    throw EFileError(QStringLiteral("The help page could not be written to %1.").arg(folder));
  QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
    ShowInfoDialog(QStringLiteral("No web browser could open the help page %1.").arg(fileName));
}
