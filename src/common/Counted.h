#pragma once

#include <QString>

// "1 stay", "3 stays": a count with its noun, plural by an added "s" unless APlural is given.
inline QString Counted(int ACount, const QString& ANoun, const QString& APlural = {}) {
  return QString::number(ACount) + u' ' +
         (ACount == 1         ? ANoun
          : APlural.isEmpty() ? ANoun + u's'
                              : APlural);
}
