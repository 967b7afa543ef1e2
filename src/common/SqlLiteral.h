#pragma once

#include <QString>

// Values become literal statement text by these rules; no statement has parameters.
QString QuotedStr(const QString& AText);
QString DateToSQLValue(const QString& ADateText);
QString DateToSQLLiteral(const QString& ADateText);
QString LikeSubstring(const QString& AText);
QString LikePrefix(const QString& AText);
int StrToIntOrZero(const QString& AText);
// Fills %s and %d placeholders in order; nothing else in the template is interpreted.
class TSqlFormat {
 public:
  explicit TSqlFormat(QString ATemplate) : FTemplate(std::move(ATemplate)) {}
  TSqlFormat& s(const QString& AValue);
  TSqlFormat& d(int AValue);
  operator QString() const;

 private:
  TSqlFormat& Fill(QLatin1StringView APlaceholder, const QString& AValue);
  QString FTemplate;
  qsizetype FPos = 0;
};
