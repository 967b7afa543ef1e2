/*
 * Gives an SQLite connection its own text rules: RegisterTextFunctions installs a NOCASE
 * collation, like() with two or three arguments, and now(). Both the collation and like() work on
 * plain bytes while the input is ASCII and turn to QString and UTF-32 when it is not. The
 * collation runs through CompareNoCase into CompareUnicode, where an accent still tells two texts
 * apart; like() runs through LikeFunction into Match, on a pattern and a text folded alike.
 * Between calls only the folded pattern survives, and SQLite holds it.
 */
#include "storage/SqliteText.h"

#include <QDateTime>
#include <QString>
#include <cstring>
#include <memory>
#include <vector>

#include "common/DataSet.h"
#include "storage/SearchFold.h"

namespace {

// Each byte of a multi-byte UTF-8 character is 0x80 or more, so one such byte settles it. Empty
// text counts as ASCII.
bool IsAscii(const char* AText, int ALength) {
  for (int i = 0; i < ALength; ++i)
    if (static_cast<unsigned char>(AText[i]) >= 0x80) return false;
  return true;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// One element per code point, so "_" in Match takes a whole character even where QString needs two
// units for it.
std::u32string ToU32(const QString& AText) {
  const QList<uint> ucs4 = AText.toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}

QString Utf8Text(const char* AText, int ALength) {
  return StoredText(std::string_view(AText, static_cast<size_t>(ALength)));
}

std::u32string Folded(const char* AText, int ALength) {
  return ToU32(SearchFolded(Utf8Text(AText, ALength)));
}

// Base letters only (accents dropped), case folded: the first key of the sort order, so that
// "Öztürk" sorts among the O's.
std::u32string BaseLetters(const QString& AText) {
  // Form D splits "Ö" into "O" and a combining mark, which the next step drops: "Öztürk" becomes
  // "ozturk". A letter that has no such decomposition, as "ø", stays as it is.
  QString base = AText.normalized(QString::NormalizationForm_D);
  base.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  return ToU32(base.toCaseFolded());
}

// "%" any run, "_" one character; iterative with one backtrack point, so no input recurses.
template <class C>
bool Match(const C* p, size_t pn, const C* t, size_t tn, C escape) {
  // starP is the pattern position after the last "%" (SIZE_MAX before the first), starT the text
  // position its run has reached. "%ab" on "aab": "a" fits, "b" fails on the second "a", so the
  // run grows by one and "ab" is tried again from there, and fits.
  size_t pi = 0, ti = 0, starP = SIZE_MAX, starT = 0;
  while (ti < tn) {
    // Tested before the wildcards, so an escaped "%" or "_" stands for itself. A failed comparison
    // drops to the backtracking below; an escape that ends the pattern is an ordinary character.
    // An escape of 0 means there is none.
    if (pi < pn && escape && p[pi] == escape && pi + 1 < pn) {
      if (p[pi + 1] == t[ti]) {
        pi += 2;
        ++ti;
        continue;
      }
    } else if (pi < pn && p[pi] == C('%')) {
      starP = ++pi;
      starT = ti;
      continue;
    } else if (pi < pn && (p[pi] == C('_') || p[pi] == t[ti])) {
      ++pi;
      ++ti;
      continue;
    }
    if (starP == SIZE_MAX) return false;
    pi = starP;
    ti = ++starT;
  }
  while (pi < pn && p[pi] == C('%')) ++pi;
  // The text is used up and trailing "%" are skipped, so "a%" matches "a" but "a_" does not.
  return pi == pn;
}

// Base letters first, then the case-folded text: equal only when the folded texts are equal.
int CompareUnicode(const char* A, int ALength, const char* B, int BLength) {
  const QString ta = Utf8Text(A, ALength), tb = Utf8Text(B, BLength);
  int order = BaseLetters(ta).compare(BaseLetters(tb));
  // "Ozturk" and "Öztürk" tie on base letters; this second key keeps them unequal and puts the
  // plain "o" first.
  if (order == 0) order = ToU32(ta.toCaseFolded()).compare(ToU32(tb.toCaseFolded()));
  return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

int CollateNoCase(void*, int ALength, const void* A, int BLength, const void* B) {
  return CompareNoCase(static_cast<const char*>(A), ALength, static_cast<const char*>(B), BLength);
}

// The text is fetched before its length: the first call may convert the value to UTF-8, and the
// second then counts the bytes of that result.
const char* TextArg(sqlite3_value* AValue, int& ALength) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(AValue));
  ALength = sqlite3_value_bytes(AValue);
  return text;
}

// A pattern folded once for every row a statement compares with it: SQLite keeps it for as long as
// the pattern stays the same.
struct TFoldedPattern {
  bool Ascii = false;
  std::string Lower;  // when Ascii
  // Filled for an ASCII pattern too, since a row's text may still need the UTF-32 comparison.
  std::u32string Folded;
};

// ASCII folds by its case alone, without the detour through QString.
std::u32string FoldedText(const char* AText, int ALength) {
  // Pattern and text may take different branches here, so the short way must yield for ASCII what
  // SearchFolded yields.
  if (!IsAscii(AText, ALength)) return Folded(AText, ALength);
  std::u32string folded(static_cast<size_t>(ALength), U'\0');
  for (int i = 0; i < ALength; ++i)
    folded[static_cast<size_t>(i)] = static_cast<unsigned char>(LowerAscii(AText[i]));
  return folded;
}

TFoldedPattern FoldPattern(const char* APattern, int ALength) {
  TFoldedPattern pattern;
  pattern.Ascii = IsAscii(APattern, ALength);
  if (pattern.Ascii) {
    pattern.Lower.assign(APattern, static_cast<size_t>(ALength));
    for (char& c : pattern.Lower) c = LowerAscii(c);
  }
  pattern.Folded = FoldedText(APattern, ALength);
  return pattern;
}

// SQLite passes the pattern first and the text second, then the ESCAPE character if there is one.
// A NULL pattern or text gives NULL, not false.
void LikeFunction(sqlite3_context* AContext, int AArgc, sqlite3_value** AArgv) {
  if (sqlite3_value_type(AArgv[0]) == SQLITE_NULL || sqlite3_value_type(AArgv[1]) == SQLITE_NULL)
    return sqlite3_result_null(AContext);
  int patternLength = 0, textLength = 0;
  const char* patternText = TextArg(AArgv[0], patternLength);
  const char* text = TextArg(AArgv[1], textLength);
  char escape = 0;
  if (AArgc == 3) {
    int escapeLength = 0;
    const char* escapeText = TextArg(AArgv[2], escapeLength);
    // The length is in bytes, so "ö" is refused as two. An empty or NULL escape has length 0 and
    // is refused before its first byte is read.
    if (escapeLength != 1 || static_cast<unsigned char>(escapeText[0]) >= 0x80)
      return sqlite3_result_error(AContext, "ESCAPE expression must be a single character", -1);
    // The pattern is already lower case when it is matched, so an escape "X" has to be looked for
    // as "x".
    escape = LowerAscii(escapeText[0]);
  }
  if (!patternText || !text) return sqlite3_result_int(AContext, 0);
  std::unique_ptr<TFoldedPattern> made;
  // Null on the first row, or when SQLite has not kept the pattern; the new one then belongs to
  // made until it is handed over below.
  const auto* pattern = static_cast<const TFoldedPattern*>(sqlite3_get_auxdata(AContext, 0));
  if (!pattern) {
    made = std::make_unique<TFoldedPattern>(FoldPattern(patternText, patternLength));
    pattern = made.get();
  }
  bool matched;
  if (pattern->Ascii && IsAscii(text, textLength)) {
    std::string t(text, static_cast<size_t>(textLength));
    for (char& c : t) c = LowerAscii(c);
    matched = Match<char>(pattern->Lower.data(), pattern->Lower.size(), t.data(), t.size(), escape);
  } else {
    const std::u32string t = FoldedText(text, textLength);
    matched = Match<char32_t>(pattern->Folded.data(), pattern->Folded.size(), t.data(), t.size(),
                              static_cast<unsigned char>(escape));
  }
  // Last: SQLite may free what it keeps at once.
  if (made)
    sqlite3_set_auxdata(AContext, 0, made.release(),
                        [](void* APattern) { delete static_cast<TFoldedPattern*>(APattern); });
  sqlite3_result_int(AContext, matched ? 1 : 0);
}

void NowFunction(sqlite3_context* AContext, int, sqlite3_value**) {
  const QByteArray now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss").toUtf8();
  // SQLITE_TRANSIENT has SQLite copy the bytes, because now is destroyed on return.
  sqlite3_result_text(AContext, now.constData(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

}  // namespace

int CompareNoCase(const char* A, int ALength, const char* B, int BLength) {
  const int common = std::min(ALength, BLength);
  for (int i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(A[i]);
    const auto b = static_cast<unsigned char>(B[i]);
    // "Zoe" against "Zoë" gets here at the third letter; the whole texts are then compared again,
    // not just their rest.
    if (a >= 0x80 || b >= 0x80) return CompareUnicode(A, ALength, B, BLength);
    const char la = LowerAscii(static_cast<char>(a));
    const char lb = LowerAscii(static_cast<char>(b));
    if (la != lb) return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb) ? -1 : 1;
  }
  if (ALength == BLength) return 0;
  // The shorter text is an ASCII prefix of the longer; a non-ASCII tail could fold to nothing
  // (a lone combining mark), so it takes the full comparison.
  const char* tail = ALength > BLength ? A + common : B + common;
  if (!IsAscii(tail, std::abs(ALength - BLength))) return CompareUnicode(A, ALength, B, BLength);
  return ALength < BLength ? -1 : 1;
}

// Matches without an escape character and folds the pattern anew on every call.
bool LikeMatch(const char* APattern, int APatternLength, const char* AText, int ATextLength) {
  const std::u32string p = Folded(APattern, APatternLength);
  const std::u32string t = Folded(AText, ATextLength);
  return Match<char32_t>(p.data(), p.size(), t.data(), t.size(), 0);
}

// The registrations belong to ADb and not to the file, so each connection needs this call before
// its statements compare text.
void RegisterTextFunctions(sqlite3* ADb) {
  sqlite3_create_collation(ADb, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase);
  // Deterministic lets SQLite reuse a result for equal arguments; now() goes without it because
  // its value changes.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(ADb, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_function(ADb, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_function(ADb, "now", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr);
}
