#pragma once

#include <QString>

class QWidget;

// The file choosers, shown through ExecModal. AFilter is a Qt name filter ("Excel
// Files(*.xlsx)"); the result is the chosen file's path, or empty when the user cancelled.
// Saving never asks about an existing file here: each caller has its own rule for that.
QString ChooseSaveFileName(QWidget* AParent, const QString& AFilter, const QString& AProposedName,
                           const QString& ADefaultSuffix = {});
QString ChooseOpenFileName(QWidget* AParent, const QString& AFilter,
                           const QString& ADefaultSuffix = {});
