#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// Values become literal statement text by these rules; no statement has parameters.
QString QuotedStr(const QString& AText);
// The values quoted and joined by commas, for an In list.
QString QuotedList(const QStringList& AValues);
QString DateToSQLValue(const QString& ADateText);
QString DateToSQLLiteral(const QString& ADateText);
QString LikeSubstring(const QString& AText);
QString LikePrefix(const QString& AText);
int StrToIntOrZero(const QString& AText);
// Fills %s and %d placeholders in order; nothing else in the template is interpreted.
class TSqlFormat {
 public:
  explicit TSqlFormat(QString ATemplate) : FTemplate(std::move(ATemplate)) {}
  // Fills the next %s placeholder with AValue as it stands (already a literal).
  TSqlFormat& Literal(const QString& AValue);
  // Fills the next %d placeholder.
  TSqlFormat& Int(int AValue);
  // Fills the next %s placeholders with the quoted values, in order.
  TSqlFormat& Quoted(std::initializer_list<QString> AValues);
  operator QString() const;

 private:
  TSqlFormat& Fill(QLatin1StringView APlaceholder, const QString& AValue);
  QString FTemplate;
  qsizetype FPos = 0;
};
