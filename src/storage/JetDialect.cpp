#include "storage/JetDialect.h"

#include <QRegularExpression>
#include <vector>

#include "common/DataSet.h"
#include "storage/SearchFold.h"

namespace {

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// '...' with '' inside; returns the index after the closing quote (or the end).
qsizetype SkipQuoted(const QString& s, qsizetype i, QChar quote) {
  for (++i; i < s.size(); ++i) {
    if (s.at(i) != quote) continue;
    if (i + 1 < s.size() && s.at(i + 1) == quote) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return i;
}

QString DateLiteral(const QString& AInner, TSqlDialect ADialect) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?: (\\d{1,2})[.:](\\d{2})[.:](\\d{2}))?$"));
  const QRegularExpressionMatch match = form.match(AInner.trimmed());
  if (!match.hasMatch())
    throw EDatabaseError(
        QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(AInner));
  QString text = match.captured(1);
  // Days are stored as the date alone: midnight is the day itself, so it must compare equal.
  const bool midnight = match.hasCaptured(2) && match.captured(2).toInt() == 0 &&
                        match.captured(3) == u"00" && match.captured(4) == u"00";
  if (match.hasCaptured(2) && !midnight)
    text += QStringLiteral(" %1:%2:%3")
                .arg(match.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                .arg(match.captured(3), match.captured(4));
  const QString quoted = u'\'' + text + u'\'';
  if (ADialect == TSqlDialect::Sqlite) return quoted;
  return (text.size() > 10 ? QStringLiteral("TIMESTAMP ") : QStringLiteral("DATE ")) + quoted;
}

// PostgreSQL folds unquoted names to lower case; a bracketed name is the same name, quoted.
QString QuotedIdentifier(QStringView AInner) {
  QString name = AInner.toString().toLower();
  name.replace(u'"', QStringLiteral("\"\""));
  return u'"' + name + u'"';
}

// Like on PostgreSQL: its text columns ignore case through a nondeterministic collation, with
// which Like does not work. Both sides are folded instead, as SearchFolded folds them on a file:
// lowered under a deterministic Unicode collation, decomposed, their accents dropped, composed
// again, the undecomposed letters replaced. No character escapes (the Jet pattern knows none).
QString SearchFoldedOperand(const QString& AOperand) {
  static const QString foldTail = [] {
    QString marks, letters, bases;
    for (const TCodeRange& range : AccentMarks)
      marks += QStringLiteral("\\u%1-\\u%2")
                   .arg(uint(range.First), 4, 16, QLatin1Char('0'))
                   .arg(uint(range.Last), 4, 16, QLatin1Char('0'));
    for (const TLetterBase& letter : UndecomposedLetters) {
      letters += QChar(letter.Letter);
      bases += QChar(letter.Base);
    }
    return QStringLiteral(" Collate \"und-x-icu\"), NFD), '[%1]', '', 'g'), NFC), '%2', '%3')")
        .arg(marks, letters, bases);
  }();
  return QStringLiteral("translate(normalize(regexp_replace(normalize(lower(") + AOperand +
         foldTail;
}

QString SingleQuoted(const QString& AInner) {
  QString text = AInner;
  text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
  text.replace(u'\'', QStringLiteral("''"));
  return u'\'' + text + u'\'';
}

// Splits "(a, b, ...)" starting at AOpen into its top-level arguments; AEnd is set after the
// closing parenthesis. False when the group is not closed.
bool SplitArguments(const QString& s, qsizetype AOpen, QStringList& AArguments, qsizetype& AEnd) {
  int depth = 0;
  qsizetype start = AOpen + 1;
  for (qsizetype i = AOpen; i < s.size();) {
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'"') {
      i = SkipQuoted(s, i, c);
      continue;
    }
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

// Reads a Jet statement token by token and writes its SQLite form.
class TJetScanner {
 public:
  TJetScanner(const QString& AJetSQL, TSqlDialect ADialect)
      : FIn(AJetSQL), FDialect(ADialect), FLimits(1) {
    FOut.reserve(FIn.size() + 16);
  }

  QString Translate() {
    while (FPos < FIn.size()) {
      const QChar c = FIn.at(FPos);
      if (c == u'\'' || c == u'[')
        CopyQuoted(c);
      else if (c == u'"')
        DoubleQuoted();
      else if (c == u'#')
        Date();
      else if (c == u'(')
        OpenGroup();
      else if (c == u')')
        CloseGroup();
      else if (IsWordChar(c))
        Word();
      else
        Other(c);
    }
    if (!FLimits.front().isEmpty()) {
      while (FOut.endsWith(u' ') || FOut.endsWith(u';')) FOut.chop(1);
      FOut += QStringLiteral(" Limit ") + FLimits.front();
    }
    return FOut;
  }

 private:
  // '...' and [...] are copied untouched.
  void CopyQuoted(QChar AQuote) {
    const qsizetype end =
        AQuote == u'\'' ? SkipQuoted(FIn, FPos, AQuote) : FIn.indexOf(u']', FPos + 1);
    const qsizetype stop = end < 0 ? FIn.size() : (AQuote == u'[' ? end + 1 : end);
    const qsizetype start = FOut.size();
    if (AQuote == u'[' && FDialect == TSqlDialect::Postgres && end >= 0)
      FOut += QuotedIdentifier(QStringView(FIn).mid(FPos + 1, end - FPos - 1));
    else
      FOut += QStringView(FIn).mid(FPos, stop - FPos);
    Advance(stop);
    if (AQuote == u'[') FOperandStart = start;
  }

  void DoubleQuoted() {
    const qsizetype end = SkipQuoted(FIn, FPos, u'"');
    if (end > FIn.size() || FIn.at(end - 1) != u'"' || end - FPos < 2)
      throw EDatabaseError(QStringLiteral("Unterminated string in query expression."));
    FOut += SingleQuoted(FIn.mid(FPos + 1, end - FPos - 2));
    Advance(end);
  }

  void Date() {
    const qsizetype end = FIn.indexOf(u'#', FPos + 1);
    if (end < 0) throw EDatabaseError(QStringLiteral("Syntax error in date in query expression."));
    FOut += DateLiteral(FIn.mid(FPos + 1, end - FPos - 1), FDialect);
    Advance(end + 1);
  }

  // Each group may hold a Select of its own with its own Top count.
  void OpenGroup() {
    FLimits.emplace_back();
    FOut += u'(';
    Advance(FPos + 1);
  }

  void CloseGroup() {
    if (FLimits.size() > 1) {
      if (!FLimits.back().isEmpty()) FOut += QStringLiteral(" Limit ") + FLimits.back();
      FLimits.pop_back();
    }
    FOut += u')';
    Advance(FPos + 1);
  }

  void Word() {
    qsizetype end = FPos;
    while (end < FIn.size() && IsWordChar(FIn.at(end))) ++end;
    const QString word = FIn.mid(FPos, end - FPos);
    if (IsWord(word, u"Switch") && Switch(end)) return;
    if (IsWord(word, u"Top") && Top(end)) return;
    if (FDialect == TSqlDialect::Postgres) {
      if (IsWord(word, u"Now") && Now(end)) return;
      if (IsWord(word, u"Like") && Like(end)) return;
    }
    // A qualified name (T.Column) is one operand from its qualifier on.
    if (!(FOut.endsWith(u'.') && FOperandStart >= 0)) FOperandStart = FOut.size();
    FOut += word;
    FBeforeLastWord = FLastWord;
    FLastWord = word;
    FPos = end;
  }

  // Switch(c1, v1, c2, v2, ...) becomes a native CASE, evaluated lazily and without a call.
  bool Switch(qsizetype AEnd) {
    qsizetype open = AEnd;
    while (open < FIn.size() && FIn.at(open).isSpace()) ++open;
    QStringList arguments;
    qsizetype after = 0;
    if (open >= FIn.size() || FIn.at(open) != u'(' ||
        !SplitArguments(FIn, open, arguments, after) || arguments.isEmpty() ||
        arguments.size() % 2 != 0)
      return false;
    FOut += QStringLiteral("(Case");
    for (qsizetype a = 0; a < arguments.size(); a += 2)
      FOut += QStringLiteral(" When ") +
              TJetScanner(arguments.at(a).trimmed(), FDialect).Translate() +
              QStringLiteral(" Then ") +
              TJetScanner(arguments.at(a + 1).trimmed(), FDialect).Translate();
    FOut += QStringLiteral(" End)");
    Advance(after);
    return true;
  }

  // "Top n" directly after Select or Select Distinct: dropped, and the select limited instead.
  bool Top(qsizetype AEnd) {
    const bool afterSelect = IsWord(FLastWord, u"Select") ||
                             (IsWord(FLastWord, u"Distinct") && IsWord(FBeforeLastWord, u"Select"));
    if (!afterSelect) return false;
    qsizetype first = AEnd;
    while (first < FIn.size() && FIn.at(first).isSpace()) ++first;
    qsizetype last = first;
    while (last < FIn.size() && FIn.at(last).isDigit()) ++last;
    if (last == first || (last < FIn.size() && IsWordChar(FIn.at(last)))) return false;
    FLimits.back() = FIn.mid(first, last - first);
    while (last < FIn.size() && FIn.at(last).isSpace()) ++last;
    FPos = last;
    return true;
  }

  // Now() is the local wall-clock time to the second, as the program stores it.
  bool Now(qsizetype AEnd) {
    qsizetype open = AEnd;
    while (open < FIn.size() && FIn.at(open).isSpace()) ++open;
    qsizetype close = open + 1;
    while (close < FIn.size() && FIn.at(close).isSpace()) ++close;
    if (open >= FIn.size() || FIn.at(open) != u'(' || close >= FIn.size() || FIn.at(close) != u')')
      return false;
    FOut += QStringLiteral("LocalTimestamp(0)");
    Advance(close + 1);
    return true;
  }

  // "operand Like 'pattern'": the operand is the name written just before.
  bool Like(qsizetype AEnd) {
    qsizetype first = AEnd;
    while (first < FIn.size() && FIn.at(first).isSpace()) ++first;
    if (FOperandStart < 0 || first >= FIn.size() ||
        (FIn.at(first) != u'\'' && FIn.at(first) != u'"'))
      return false;
    const qsizetype end = SkipQuoted(FIn, first, FIn.at(first));
    if (end > FIn.size() || end - first < 2 || FIn.at(end - 1) != FIn.at(first)) return false;
    const QString operand = FOut.mid(FOperandStart).trimmed();
    FOut.truncate(FOperandStart);
    const QString pattern = FIn.at(first) == u'"'
                                ? SingleQuoted(FIn.mid(first + 1, end - first - 2))
                                : FIn.mid(first, end - first);
    FOut += SearchFoldedOperand(operand) + QStringLiteral(" Like ") + SearchFoldedOperand(pattern) +
            QStringLiteral(" Escape ''");
    Advance(end);
    return true;
  }

  void Other(QChar AChar) {
    if (!AChar.isSpace()) FLastWord.clear();
    if (!AChar.isSpace() && AChar != u'.') FOperandStart = -1;
    FOut += AChar;
    ++FPos;
  }

  // Moves past a token that is not a word: the next word follows no keyword.
  void Advance(qsizetype APos) {
    FPos = APos;
    FLastWord.clear();
    FOperandStart = -1;
  }

  static bool IsWord(const QString& AWord, QStringView AKeyword) {
    return AWord.compare(AKeyword, Qt::CaseInsensitive) == 0;
  }

  const QString& FIn;
  const TSqlDialect FDialect;
  QString FOut;
  qsizetype FPos = 0;
  // One entry per open parenthesis (and the statement itself): the Top count of its Select.
  std::vector<QString> FLimits;
  QString FLastWord;
  QString FBeforeLastWord;
  // Where in the output the last name (the left operand of a Like) begins, or -1.
  qsizetype FOperandStart = -1;
};

}  // namespace

QString JetToSqlite(const QString& AJetSQL) {
  return TJetScanner(AJetSQL, TSqlDialect::Sqlite).Translate();
}

QString JetToPostgres(const QString& AJetSQL) {
  return TJetScanner(AJetSQL, TSqlDialect::Postgres).Translate();
}
