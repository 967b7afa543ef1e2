/*
 * Keeps a profile text as a list of parsed lines, so that an edit touches single lines and Content
 * can join the list back into the stored bytes. The constructor cuts the text at each "\n" and
 * gives the pieces to ParseLine, which classes them and notes where name and value lie. Value and
 * SetValue both look the key up through FindKey, so a write changes the very line a read would
 * use. Changed and added lines go through ParseLine again, which keeps the noted offsets true to
 * the text.
 */
#include "common/IniText.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "common/DataSet.h"

namespace {

bool IsBlank(char AChar) {
  return AChar == ' ' || AChar == '\t';
}

// Outer spaces and tabs only: every other character belongs to the text.
std::pair<qsizetype, qsizetype> TrimBlanks(const QByteArray& AText, qsizetype ABegin,
                                           qsizetype AEnd) {
  while (ABegin < AEnd && IsBlank(AText.at(ABegin))) ++ABegin;
  while (AEnd > ABegin && IsBlank(AText.at(AEnd - 1))) --AEnd;
  return {ABegin, AEnd};
}

// The text of stored UTF-8 as it stands: a leading U+FEFF is part of a value, not a mark.
QString Decoded(const QByteArray& AText, qsizetype ABegin, qsizetype AEnd) {
  return StoredText(std::string_view(AText.constData() + ABegin, size_t(AEnd - ABegin)));
}

bool SameName(const QString& AName, const QString& AOther) {
  return AName.compare(AOther, Qt::CaseInsensitive) == 0;
}

}  // namespace

TIniText::TIniText(const QByteArray& AContent) {
  QByteArray content = AContent;
  // Left in place, the mark would become part of the first line and hide a "[" or ";" there;
  // Content puts it back in front.
  if (content.startsWith("\xEF\xBB\xBF")) {
    FByteOrderMark = content.left(3);
    content.remove(0, 3);
  }
  bool lineEndSeen = false;
  qsizetype begin = 0;
  while (begin < content.size()) {
    const qsizetype newline = content.indexOf('\n', begin);
    if (newline < 0) {
      // A CRLF text cut after its last CR: the CR is no part of the value.
      const bool cr = content.endsWith('\r');
      FLines +=
          ParseLine(content.mid(begin, content.size() - begin - (cr ? 1 : 0)), cr ? "\r" : "");
      break;
    }
    // The test for newline > begin keeps an empty line from looking at the byte before its own
    // start, which for the first line lies outside the text.
    const bool crlf = newline > begin && content.at(newline - 1) == '\r';
    const qsizetype textEnd = crlf ? newline - 1 : newline;
    if (!lineEndSeen) FLineEnd = crlf ? "\r\n" : "\n";
    lineEndSeen = true;
    FLines += ParseLine(content.mid(begin, textEnd - begin), crlf ? "\r\n" : "\n");
    begin = newline + 1;
  }
}

TIniText::TIniLine TIniText::ParseLine(QByteArray AText, QByteArray AEnd) {
  TIniLine line;
  line.Text = std::move(AText);
  line.End = std::move(AEnd);
  const QByteArray& text = line.Text;
  const auto [begin, end] = TrimBlanks(text, 0, text.size());
  if (begin == end || text.at(begin) == ';' || text.at(begin) == '#') return line;
  if (text.at(begin) == '[') {
    line.Kind = TLineKind::Section;
    qsizetype close = text.indexOf(']', begin + 1);
    line.Closed = close >= 0;
    // A header without "]" still ends the section above it, so the keys below it are not taken for
    // that section's; FindSection passes it over.
    if (!line.Closed) close = end;
    const auto [nameBegin, nameEnd] = TrimBlanks(text, begin + 1, close);
    line.Name = Decoded(text, nameBegin, nameEnd);
    return line;
  }
  // In " Name = a=b " the first "=" is at 6, so the name is bytes 1 to 5 and the value bytes 8 to
  // 11, end excluded: "a=b".
  const qsizetype equals = text.indexOf('=', begin);
  if (equals < 0) return line;
  const auto [nameBegin, nameEnd] = TrimBlanks(text, begin, equals);
  if (nameBegin == nameEnd) return line;
  line.Kind = TLineKind::Key;
  line.Name = Decoded(text, nameBegin, nameEnd);
  std::tie(line.ValueBegin, line.ValueEnd) = TrimBlanks(text, equals + 1, text.size());
  return line;
}

std::optional<QString> TIniText::Value(const QString& ASection, const QString& AKey) const {
  const qsizetype key = FindKey(ASection, AKey);
  // No value means the key is absent; a key with nothing after its "=" still gives a result, an
  // empty text.
  if (key < 0) return std::nullopt;
  const TIniLine& line = FLines.at(key);
  return Decoded(line.Text, line.ValueBegin, line.ValueEnd);
}

void TIniText::SetValue(const QString& ASection, const QString& AKey, const QString& AValue) {
  // Checked before anything changes. A "]" would end the header early, a "=" would move the split
  // between key and value, a leading "[", ";" or "#" would turn the key into a header or comment,
  // and a line break would make two lines.
  if (!IsStorableName(ASection) || ASection.contains(u']') || !IsStorableName(AKey) ||
      AKey.contains(u'=') || AKey.startsWith(u'[') || AKey.startsWith(u';') ||
      AKey.startsWith(u'#') || AValue.contains(u'\n') || AValue.contains(u'\r'))
    return;
  const QByteArray value = AValue.toUtf8();
  const QByteArray keyLine = AKey.toUtf8() + '=' + value;
  const qsizetype key = FindKey(ASection, AKey);
  if (key >= 0) {
    // The line keeps the key's spelling and the blanks around "=" as the text had them.
    TIniLine& line = FLines[key];
    // Everything from the old value on is replaced, blanks after it included: "Name = a  " set to
    // "bc" becomes "Name = bc".
    line = ParseLine(line.Text.left(line.ValueBegin) + value, line.End);
    return;
  }
  const qsizetype section = FindSection(ASection);
  if (section >= 0) {
    // After the section's last key: comments and blank lines before the next header stay
    // with that header.
    qsizetype at = section + 1;
    // In a section without keys the position stays directly below the header.
    for (qsizetype i = section + 1; i < FLines.size() && FLines.at(i).Kind != TLineKind::Section;
         ++i)
      if (FLines.at(i).Kind == TLineKind::Key) at = i + 1;
    Insert(at, keyLine);
    return;
  }
  Insert(FLines.size(), '[' + ASection.toUtf8() + ']');
  Insert(FLines.size(), keyLine);
}

QByteArray TIniText::Content() const {
  QByteArray content = FByteOrderMark;
  for (const TIniLine& line : FLines) content += line.Text + line.End;
  return content;
}

// ParseLine trims names, so one with outer blanks would never be found again and each write would
// add another line.
bool TIniText::IsStorableName(const QString& AName) {
  return !AName.isEmpty() && !AName.contains(u'\n') && !AName.contains(u'\r') &&
         AName.front() != u' ' && AName.front() != u'\t' && AName.back() != u' ' &&
         AName.back() != u'\t';
}

// The first section of that name: a later one of the same name is never read.
qsizetype TIniText::FindSection(const QString& ASection) const {
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    const TIniLine& line = FLines.at(i);
    if (line.Kind == TLineKind::Section && line.Closed && SameName(line.Name, ASection)) return i;
  }
  return -1;
}

// Gives an index into FLines, good only until the next Insert, or -1.
qsizetype TIniText::FindKey(const QString& ASection, const QString& AKey) const {
  const qsizetype section = FindSection(ASection);
  if (section < 0) return -1;
  for (qsizetype i = section + 1; i < FLines.size(); ++i) {
    const TIniLine& line = FLines.at(i);
    if (line.Kind == TLineKind::Section) break;
    if (line.Kind == TLineKind::Key && SameName(line.Name, AKey)) return i;
  }
  return -1;
}

void TIniText::Insert(qsizetype AAt, const QByteArray& AText) {
  // Only a last line can lack its "\n"; without this the added text would run on from it. Adding
  // y=2 to "[A]\nx=1" gives "[A]\nx=1\ny=2\n".
  if (AAt > 0 && !FLines.at(AAt - 1).End.endsWith('\n')) FLines[AAt - 1].End = FLineEnd;
  FLines.insert(AAt, ParseLine(AText, FLineEnd));
}
