#pragma once

#include <QString>
#include <QStringView>

// Name searches ignore accents as well as case, alike on a file and on a server: "Jose" finds
// "José", "lukasz" finds "Łukasz", and the other way round. Both sides of a comparison are
// folded: decomposed (NFD), their accents dropped, composed again, case folded, and the letters
// that carry their mark inside (they do not decompose) replaced by their base letter.

struct TCodeRange {
  char16_t First;
  char16_t Last;
};

// The accents: the blocks of combining diacritical marks. Other non-spacing marks (Thai and Indic
// vowel signs, Hebrew points) spell the word and stay.
inline constexpr TCodeRange AccentMarks[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

struct TLetterBase {
  char16_t Letter;
  char16_t Base;
};

// Lower case only: the case is folded first, so "Ł" becomes "ł" and then "l".
inline constexpr TLetterBase UndecomposedLetters[] = {
    {u'ł', u'l'}, {u'ø', u'o'}, {u'đ', u'd'}, {u'ħ', u'h'},
    {u'ı', u'i'}, {u'ŧ', u't'}, {u'ŀ', u'l'},
};

bool IsAccentMark(QChar AChar);
QString SearchFolded(QStringView AText);
