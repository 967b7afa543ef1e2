/*
 * Turns values into SQL text and fills statement templates with them. Text is quoted through
 * QuotedStr, while TSqlFormat replaces %s and %d from left to right, so its calls must follow the
 * template's order.
 */
#include "common/SqlLiteral.h"

#include <stdexcept>

QString QuotedStr(const QString& AText) {
  QString result;
  result.reserve(AText.size() + 2);
  result += u'\'';
  for (const QChar c : AText) {
    result += c;
    // Doubling keeps the quote inside the literal: O'Neil becomes 'O''Neil'.
    if (c == u'\'') result += u'\'';
  }
  result += u'\'';
  return result;
}

QString QuotedList(const QStringList& AValues) {
  QStringList quoted;
  quoted.reserve(AValues.size());
  for (const QString& value : AValues) quoted += QuotedStr(value);
  return quoted.join(QStringLiteral(", "));
}

QString DateToSQLValue(const QString& ADateText) {
  if (ADateText.isEmpty() || ADateText == u"0000-00-00") return QStringLiteral("NULL");
  return QuotedStr(ADateText);
}

QString DateToSQLLiteral(const QString& ADateText) {
  if (ADateText.isEmpty()) return QStringLiteral("NULL");
  QString text = ADateText;
  text.replace(u':', u'.');
  return u'#' + text + u'#';
}

QString LikeSubstring(const QString& AText) {
  return QuotedStr(u'%' + AText + u'%');
}

QString LikePrefix(const QString& AText) {
  return QuotedStr(AText + u'%');
}

int StrToIntOrZero(const QString& AText) {
  bool ok = false;
  // Spaces around the number give 0, as does overflow: " 12" is 0.
  const int value = AText.trimmed().size() == AText.size() ? AText.toInt(&ok) : 0;
  return ok ? value : 0;
}

TSqlFormat& TSqlFormat::Fill(QLatin1StringView APlaceholder, const QString& AValue) {
  const qsizetype at = FTemplate.indexOf(APlaceholder, FPos);
  // The next percent sign must begin the wanted placeholder; a %d still waiting before a %s
  // raises.
  if (at < 0 || FTemplate.indexOf(u'%', FPos) != at)
    throw std::logic_error("statement template placeholders out of order");
  FTemplate.replace(at, 2, AValue);
  // Continuing after the inserted value keeps a percent sign inside it, as in '%abc%', from being
  // taken for a placeholder.
  FPos = at + AValue.size();
  return *this;
}

TSqlFormat& TSqlFormat::Literal(const QString& AValue) {
  return Fill(QLatin1StringView("%s"), AValue);
}

TSqlFormat& TSqlFormat::Int(int AValue) {
  return Fill(QLatin1StringView("%d"), QString::number(AValue));
}

TSqlFormat& TSqlFormat::Quoted(std::initializer_list<QString> AValues) {
  // Each value takes its own %s, in list order.
  for (const QString& value : AValues) Literal(QuotedStr(value));
  return *this;
}

TSqlFormat::operator QString() const {
  return FTemplate;
}
