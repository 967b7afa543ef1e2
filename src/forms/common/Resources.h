#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Pictures shipped with the program (":/images/<AName>.svg"), drawn at the screen's pixel ratio.
QPixmap ResourcePixmap(const QString& AName, const QSize& ASize);
// A ribbon or dialog icon at the usual sizes.
QIcon ResourceIcon(const QString& AName);
