/*
 * Decides which crew field each column of a manifest holds, going by the column headings. One
 * table, Fields, supplies the accepted headings and the captions, so a new spelling or field is an
 * edit there. Text is folded by FoldedManifestText before it is compared, so case, accents, spaces
 * and punctuation make no difference. MatchManifestColumns looks the folded headings up in a hash
 * built from the table, while the caption functions scan the table itself.
 */
#include "common/ManifestColumns.h"

#include <QHash>
#include <QRegularExpression>

namespace {

struct TFieldHeadings {
  TCrewField Field;
  const char* Caption;
  // The headings contractors write for it, "|" between them, as FoldedManifestText sees them.
  const char* Headings;
};

// Spellings must be in folded form already, since they enter the hash unchanged: "id no" would
// never match. Keep each under one field, as a later row replaces an earlier one.
constexpr TFieldHeadings Fields[] = {
    {TCrewField::Ignore, "(not used)", ""},
    {TCrewField::Name, "Name",
     "name|fullname|worker|workername|employee|employeename|staffname|guestname"},
    {TCrewField::FirstName, "First name", "firstname|givenname|givennames|forename|forenames"},
    {TCrewField::Surname, "Surname", "surname|surnames|lastname|familyname"},
    {TCrewField::IDCard, "ID card",
     "id|idcard|idno|idnumber|idcardno|idcardnumber|identitycard|nationalid|nationalidno|"
     "nationalidnumber"},
    {TCrewField::Passport, "Passport", "passport|passportno|passportnumber|passportnr"},
    {TCrewField::Company, "Company", "company|companyname|employer|contractor|subcontractor"},
    {TCrewField::Gender, "Gender", "gender|sex"},
    {TCrewField::Position, "Position", "position|role|trade|jobtitle|job|occupation|designation"},
    {TCrewField::Nationality, "Nationality", "nationality|country|citizenship"},
    {TCrewField::Phone, "Phone",
     "phone|phoneno|phonenumber|mobile|mobileno|mobilenumber|mobilephone|telephone|cellphone"},
    {TCrewField::Arrival, "Arrival",
     "arrival|arrivaldate|dateofarrival|start|startdate|from|checkin|checkindate|mob|mobdate|"
     "mobilisation|mobilization|mobilisationdate|mobilizationdate|datein|onsite|onsitedate"},
    {TCrewField::Departure, "Departure",
     "departure|departuredate|dateofdeparture|end|enddate|to|checkout|checkoutdate|demob|"
     "demobdate|demobilisation|demobilization|demobilisationdate|demobilizationdate|dateout|"
     "offsite|offsitedate"},
    {TCrewField::DaysOn, "Days on", "dayson|ondays|daysonsite"},
    {TCrewField::DaysOff, "Days off", "daysoff|offdays|restdays"},
    {TCrewField::FirstDay, "First day",
     "firstday|firstdayonsite|rosterstart|rosterstartdate|startofroster"},
    {TCrewField::Swings, "Swings", "swings|swingcount|numberofswings|noofswings"},
    {TCrewField::LastDay, "Last day",
     "lastday|lastdayonsite|rosterend|rosterenddate|endofroster|until"},
    {TCrewField::EmployeeNo, "Employee no.",
     "emp|empno|empnumber|empid|employeeid|employeeno|employeenumber|employeenr|workerid|"
     "workerno|staffid|staffno|staffnumber|personnelno|personnelnumber|personnelid|payrollno|"
     "payrollnumber|badgeno"},
    {TCrewField::Remarks, "Remarks", "remarks|remark|notes|note|comments|comment|requests"},
    {TCrewField::Roster, "Roster",
     "roster|rotation|swingpattern|rosterpattern|shiftpattern|fifo|fiforoster|"
     "rostertype|cycle"},
    {TCrewField::BirthDate, "Date of birth", "dob|dateofbirth|birthdate|birthday|born"},
};

const QHash<QString, TCrewField>& FieldOfHeading() {
  static const QHash<QString, TCrewField> fields = [] {
    QHash<QString, TCrewField> result;
    for (const TFieldHeadings& field : Fields)
      for (const QString& heading :
           QString::fromLatin1(field.Headings).split(u'|', Qt::SkipEmptyParts))
        result.insert(heading, field.Field);
    return result;
  }();
  return fields;
}

}  // namespace

QString FoldedManifestText(const QString& AText) {
  static const QRegularExpression hint(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]"));
  // Bracketed hints go first, while their brackets still mark them: "Arrival Date (dd/mm)" gives
  // "arrivaldate", not "arrivaldateddmm". Decomposition then splits "é" into "e" and a combining
  // mark, which the loop below drops.
  const QString decomposed =
      QString(AText).remove(hint).normalized(QString::NormalizationForm_KD).toCaseFolded();
  QString folded;
  folded.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.isLetterOrNumber()) folded += c;
  return folded;
}

// Returns one entry per heading, in column order. The first column to claim a field keeps it:
// "Name", "Worker", "Sex" give Name, Ignore, Gender.
QList<TCrewField> MatchManifestColumns(const QStringList& AHeadings) {
  QList<TCrewField> fields;
  for (const QString& heading : AHeadings) {
    const TCrewField field =
        FieldOfHeading().value(FoldedManifestText(heading), TCrewField::Ignore);
    fields << (fields.contains(field) ? TCrewField::Ignore : field);
  }
  return fields;
}

QString CrewFieldCaption(TCrewField AField) {
  for (const TFieldHeadings& field : Fields)
    if (field.Field == AField) return QString::fromLatin1(field.Caption);
  return {};
}

// Knows captions only, not the other headings: "days-on" finds DaysOn, but "Mobile" finds nothing.
// "(not used)" folds to an empty text, so a blank or wholly bracketed caption gives Ignore rather
// than nullopt.
std::optional<TCrewField> CrewFieldOfCaption(const QString& ACaption) {
  for (const TFieldHeadings& field : Fields)
    if (FoldedManifestText(QString::fromLatin1(field.Caption)) == FoldedManifestText(ACaption))
      return field.Field;
  return std::nullopt;
}

// Column order and unknown headings count; "Name", "", "Date In" give "name||datein". Folding
// removes any "|" within a heading, so the separator stays unambiguous.
QString ManifestLayoutKey(const QStringList& AHeadings) {
  QStringList folded;
  for (const QString& heading : AHeadings) folded << FoldedManifestText(heading);
  return folded.join(u'|');
}
