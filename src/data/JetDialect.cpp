/*
 * Rewrites a statement in one pass from left to right, copying what needs no change. Quoted and
 * bracketed parts are taken whole, so words and parentheses inside them are never interpreted. A
 * stack with one entry per open parenthesis holds each Top count until its select ends, and the
 * last two words tell whether a Top belongs to a Select. JetToSqlite calls itself for the
 * arguments of Switch.
 */
#include "JetDialect.h"

#include <QRegularExpression>
#include <vector>

#include "DataSet.h"

namespace {

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// '...' with '' inside; returns the index after the closing quote (or the end).
qsizetype SkipQuoted(const QString& s, qsizetype i, QChar quote) {
  for (++i; i < s.size(); ++i) {
    if (s.at(i) != quote) continue;
    // A doubled quote stands for one quote inside the text. In 'a''b' the pair at index 2 and 3 is
    // stepped over, the quote at 5 closes, and 6 is returned.
    if (i + 1 < s.size() && s.at(i + 1) == quote) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return i;
}

QString DateLiteral(const QString& AInner) {
  // The time is optional and may be split by dots or colons. "2024-05-01 9.30.00" becomes
  // '2024-05-01 09:30:00'; the hour is padded because dates are compared as text, where "9" would
  // sort after "10".
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?: (\\d{1,2})[.:](\\d{2})[.:](\\d{2}))?$"));
  const QRegularExpressionMatch match = form.match(AInner.trimmed());
  if (!match.hasMatch())
    throw EDatabaseError(
        QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(AInner));
  QString text = match.captured(1);
  if (match.hasCaptured(2))
    text += QStringLiteral(" %1:%2:%3")
                .arg(match.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                .arg(match.captured(3), match.captured(4));
  return u'\'' + text + u'\'';
}

QString SingleQuoted(const QString& AInner) {
  QString text = AInner;
  // SQLite takes double quotes for identifiers first, so strings are requoted. The inner text say
  // ""it's"" becomes 'say "it''s"'.
  text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
  text.replace(u'\'', QStringLiteral("''"));
  return u'\'' + text + u'\'';
}

// Splits "(a, b, ...)" starting at AOpen into its top-level arguments; AEnd is set after the
// closing parenthesis. False when the group is not closed.
bool SplitArguments(const QString& s, qsizetype AOpen, QStringList& AArguments, qsizetype& AEnd) {
  // Only commas at depth 1 separate, so "(a, f(b, c))" gives "a" and " f(b, c)" with the blank
  // kept. On False, AArguments may already hold some parts and AEnd is not set.
  int depth = 0;
  qsizetype start = AOpen + 1;
  for (qsizetype i = AOpen; i < s.size();) {
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'"') {
      i = SkipQuoted(s, i, c);
      continue;
    }
    // Names in brackets and dates are jumped over, since a comma or parenthesis in them must not
    // count.
    if (c == u'[' || c == u'#') {
      const qsizetype close = s.indexOf(c == u'[' ? u']' : u'#', i + 1);
      if (close < 0) return false;
      i = close + 1;
      continue;
    }
    if (c == u'(') ++depth;
    if (c == u')' && --depth == 0) {
      AArguments += s.mid(start, i - start);
      AEnd = i + 1;
      return true;
    }
    if (c == u',' && depth == 1) {
      AArguments += s.mid(start, i - start);
      start = i + 1;
    }
    ++i;
  }
  return false;
}

}  // namespace

QString JetToSqlite(const QString& AJetSQL) {
  const QString& s = AJetSQL;
  QString out;
  out.reserve(s.size() + 16);
  // One entry per open parenthesis (and the statement itself): the Top count of its Select.
  std::vector<QString> limits(1);
  QString lastWord;
  QString beforeLastWord;

  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'[') {
      // SkipQuoted returns the index after the quote, indexOf the index of the bracket itself,
      // hence the + 1 below. An unclosed bracket copies the rest of the text.
      const qsizetype end = c == u'\'' ? SkipQuoted(s, i, c) : s.indexOf(u']', i + 1);
      const qsizetype stop = end < 0 ? s.size() : (c == u'[' ? end + 1 : end);
      out += QStringView(s).mid(i, stop - i);
      i = stop;
      lastWord.clear();
      continue;
    }
    if (c == u'"') {
      const qsizetype end = SkipQuoted(s, i, c);
      // A lone quote at the very end is its own last character, so the length has to be tested
      // too.
      if (end > s.size() || s.at(end - 1) != u'"' || end - i < 2)
        throw EDatabaseError(QStringLiteral("Unterminated string in query expression."));
      out += SingleQuoted(s.mid(i + 1, end - i - 2));
      i = end;
      lastWord.clear();
      continue;
    }
    if (c == u'#') {
      const qsizetype end = s.indexOf(u'#', i + 1);
      if (end < 0)
        throw EDatabaseError(QStringLiteral("Syntax error in date in query expression."));
      out += DateLiteral(s.mid(i + 1, end - i - 1));
      i = end + 1;
      lastWord.clear();
      continue;
    }
    if (c == u'(') {
      limits.emplace_back();
      out += c;
      ++i;
      lastWord.clear();
      continue;
    }
    if (c == u')') {
      // The first entry belongs to the statement itself and must survive a surplus closing
      // parenthesis, as limits.front() is read at the end.
      if (limits.size() > 1) {
        // SQLite wants the count at the end of the select: "(Select Top 1 ID From Bed)" becomes
        // "(Select ID From Bed Limit 1)".
        if (!limits.back().isEmpty()) out += QStringLiteral(" Limit ") + limits.back();
        limits.pop_back();
      }
      out += c;
      ++i;
      lastWord.clear();
      continue;
    }
    if (IsWordChar(c)) {
      qsizetype end = i;
      while (end < s.size() && IsWordChar(s.at(end))) ++end;
      const QString word = s.mid(i, end - i);
      // Switch(c1, v1, c2, v2, ...) becomes a native CASE, evaluated lazily and without a call.
      if (word.compare(u"Switch", Qt::CaseInsensitive) == 0) {
        qsizetype open = end;
        while (open < s.size() && s.at(open).isSpace()) ++open;
        QStringList arguments;
        qsizetype after = 0;
        // Without a closed group holding pairs of arguments, Switch is copied like any other word.
        if (open < s.size() && s.at(open) == u'(' && SplitArguments(s, open, arguments, after) &&
            !arguments.isEmpty() && arguments.size() % 2 == 0) {
          out += QStringLiteral("(Case");
          // Each argument is translated by itself, as it can hold dates, strings or another
          // Switch. "Switch(Status = 1, 'a', Status = 2, 'b')" gives "(Case When Status = 1 Then
          // 'a' When Status = 2 Then 'b' End)".
          for (qsizetype a = 0; a < arguments.size(); a += 2)
            out += QStringLiteral(" When ") + JetToSqlite(arguments.at(a).trimmed()) +
                   QStringLiteral(" Then ") + JetToSqlite(arguments.at(a + 1).trimmed());
          out += QStringLiteral(" End)");
          i = after;
          lastWord.clear();
          continue;
        }
      }
      // "Top n" directly after Select or Select Distinct: drop it, limit the select instead.
      if (word.compare(u"Top", Qt::CaseInsensitive) == 0 &&
          (lastWord.compare(u"Select", Qt::CaseInsensitive) == 0 ||
           (lastWord.compare(u"Distinct", Qt::CaseInsensitive) == 0 &&
            beforeLastWord.compare(u"Select", Qt::CaseInsensitive) == 0))) {
        qsizetype j = end;
        while (j < s.size() && s.at(j).isSpace()) ++j;
        qsizetype k = j;
        while (k < s.size() && s.at(k).isDigit()) ++k;
        // Digits must follow and must not run into a word; otherwise Top is kept as an ordinary
        // name.
        if (k > j && (k == s.size() || !IsWordChar(s.at(k)))) {
          limits.back() = s.mid(j, k - j);
          while (k < s.size() && s.at(k).isSpace()) ++k;
          i = k;
          continue;
        }
      }
      out += word;
      beforeLastWord = lastWord;
      lastWord = word;
      i = end;
      continue;
    }
    // White space keeps lastWord, so "Select   Top 5" is still recognised; any other sign breaks
    // the link between the two words.
    if (!c.isSpace()) lastWord.clear();
    out += c;
    ++i;
  }
  // A Limit after the semicolon would lie outside the statement, so trailing blanks and semicolons
  // go first.
  if (!limits.front().isEmpty()) {
    while (out.endsWith(u' ') || out.endsWith(u';')) out.chop(1);
    out += QStringLiteral(" Limit ") + limits.front();
  }
  return out;
}
