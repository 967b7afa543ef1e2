#include <QIODevice>
#include <stdexcept>

#include "common/ExportDevice.h"
#include "common/ExportWriters.h"

namespace {

// Escapes every character that could end a text or an attribute; line breaks stay visible.
QString Escaped(const QString& AText) {
  QString result;
  result.reserve(AText.size() + AText.size() / 8);
  for (const QChar c : AText) {
    switch (c.unicode()) {
      case '&':
        result += QStringLiteral("&amp;");
        break;
      case '<':
        result += QStringLiteral("&lt;");
        break;
      case '>':
        result += QStringLiteral("&gt;");
        break;
      case '"':
        result += QStringLiteral("&quot;");
        break;
      case '\'':
        result += QStringLiteral("&#39;");
        break;
      case '\n':
        result += QStringLiteral("<br/>");
        break;
      case '\r':
        break;
      default:
        result += c;
    }
  }
  return result;
}

void AppendRow(QString& AHtml, const QStringList& ACells, const QString& ATag) {
  AHtml += QStringLiteral("<tr>");
  for (const QString& cell : ACells)
    AHtml += u'<' + ATag + u'>' + Escaped(cell) + QStringLiteral("</") + ATag + u'>';
  AHtml += QStringLiteral("</tr>\n");
}

// The page goes out a part at a time; a part ends between rows, so no character is split.
void Flush(QString& AHtml, QIODevice& ADevice) {
  WriteExportBytes(ADevice, AHtml.toUtf8());
  AHtml.clear();
}

}  // namespace

void WriteHtmlTable(TExportSource& ASource, const QString& ATitle, QIODevice& ADevice) {
  // Also well-formed XML, so that any XML reader can take the page apart again.
  QString html =
      QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
      Escaped(ATitle) +
      QStringLiteral(
          "</title>\n<style>\n"
          "table { border-collapse: collapse; font-family: sans-serif; "
          "font-size: 10pt; }\n"
          "th, td { border: 1px solid #DFDFFF; padding: 2px 6px; text-align: left; }\n"
          "th { background: #E4ECF7; }\n"
          "tr:nth-child(even) td { background: #F2F2F2; }\n"
          "</style>\n</head>\n<body>\n<table>\n<thead>\n");
  AppendRow(html, ASource.Captions(), QStringLiteral("th"));
  html += QStringLiteral("</thead>\n<tbody>\n");
  for (QList<QVariantList> part = ASource.NextRows(); !part.isEmpty(); part = ASource.NextRows()) {
    for (const QVariantList& row : part) {
      QStringList cells;
      cells.reserve(row.size());
      for (const QVariant& value : row) cells += ExportCellText(value);
      AppendRow(html, cells, QStringLiteral("td"));
    }
    Flush(html, ADevice);
  }
  html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
  Flush(html, ADevice);
}
