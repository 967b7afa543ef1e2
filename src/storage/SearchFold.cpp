#include "storage/SearchFold.h"

bool IsAccentMark(QChar AChar) {
  for (const TCodeRange& range : AccentMarks)
    if (AChar.unicode() >= range.First && AChar.unicode() <= range.Last) return true;
  return false;
}

QString SearchFolded(QStringView AText) {
  QString text = AText.toString().normalized(QString::NormalizationForm_D);
  text.removeIf(IsAccentMark);
  // Composed again: a Hangul syllable stays one letter, so a syllable typed alone does not find
  // the syllables that begin like it.
  text = text.normalized(QString::NormalizationForm_C).toCaseFolded();
  for (QChar& c : text)
    for (const TLetterBase& letter : UndecomposedLetters)
      if (c == letter.Letter) c = letter.Base;
  return text;
}
