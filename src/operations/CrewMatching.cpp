/*
 * Decides who each row of a crew list is and what each of its stays means for the bookings.
 * MatchCrewRows matches every row by itself against the known lodgers, joins rows that share a key
 * into persons, and only then looks at the stays, because overlaps are judged by person and not by
 * row. The same key functions fill TKnownLodgers and search it, so both sides change together.
 * Rows go in list order and the earlier one wins: it names the person, holds the nights and claims
 * the booked stay to change.
 */
#include "operations/CrewMatching.h"

#include <numeric>
#include <tuple>

#include "records/ReservationDSClasses.h"
#include "storage/SearchFold.h"

namespace {

// Rows that name one person, each person under its earliest row.
class TPersons {
 public:
  // Each row starts as its own root. A parent's index is at most the row's own, which makes the
  // root the earliest row.
  explicit TPersons(size_t ACount) : FParent(ACount) {
    std::iota(FParent.begin(), FParent.end(), size_t(0));
  }
  // Climbs to the row that is its own parent, pointing visited rows at their grandparents so that
  // later climbs are shorter.
  size_t Root(size_t ARow) {
    while (FParent[ARow] != ARow) ARow = FParent[ARow] = FParent[FParent[ARow]];
    return ARow;
  }
  void Join(size_t A, size_t B) {
    // Only roots are linked, the larger under the smaller: Join(5, 3) and then Join(5, 1) leave
    // rows 1, 3 and 5 under 1.
    A = Root(A);
    B = Root(B);
    if (A != B) FParent[std::max(A, B)] = std::min(A, B);
  }

 private:
  std::vector<size_t> FParent;
};

// What tells a person apart on a list: his lodger, a document, his employee number at his
// company; with none of these, only a row pasted again is the same person.
QStringList PersonKeys(const TCrewProposalRow& ARow) {
  const TCrewRow& row = ARow.Row;
  // The prefixes keep a passport number from meeting an equal ID card number. One shared key is
  // enough, so a row with both documents ties together a row with only the card and a row with
  // only the passport.
  QStringList keys;
  if (!ARow.GuestID.isEmpty()) keys += QStringLiteral("G:") + ARow.GuestID;
  if (const QString id = DocumentKey(row.IDCard); !id.isEmpty()) keys += QStringLiteral("I:") + id;
  if (const QString passport = DocumentKey(row.Passport); !passport.isEmpty())
    keys += QStringLiteral("P:") + passport;
  if (const QString employee = EmployeeKey(row.Company, row.EmployeeNo); !employee.isEmpty())
    keys += QStringLiteral("E:") + employee;
  if (!keys.isEmpty()) return keys;
  // Without any key, name, company, birth date and all the dates must agree, so two men of one
  // name on different swings remain two persons.
  QString pasted = QStringLiteral("R:") + NameAndCompanyKey(row.Name, row.Company) + u'\n' +
                   FoldedManifestText(row.BirthDate);
  for (const TCrewStay& stay : row.Stays)
    pasted += QStringLiteral(":%1-%2").arg(stay.Arrival).arg(stay.Departure);
  return {pasted};
}

void MatchLodger(TCrewProposalRow& ARow, const TKnownLodgers& AKnown,
                 const QSet<int>& ALikelyAccepted) {
  const TCrewRow& row = ARow.Row;
  const QString id = DocumentKey(row.IDCard);
  const QString passport = DocumentKey(row.Passport);
  const QString employee = EmployeeKey(row.Company, row.EmployeeNo);
  // The ID card decides before the passport and the passport before the employee number; each is
  // tried only when those before it found nobody.
  QString lodger = id.isEmpty() ? QString() : AKnown.ByIDCard.value(id);
  if (lodger.isEmpty() && !passport.isEmpty()) lodger = AKnown.ByPassport.value(passport);
  if (lodger.isEmpty() && !employee.isEmpty()) lodger = AKnown.ByEmployee.value(employee);
  if (!lodger.isEmpty()) {
    ARow.GuestID = lodger;
    ARow.Lodger = TCrewLodger::Matched;
    return;
  }
  // A lodger of that name and company whom a document of the list tells apart is someone else.
  for (const QString& candidate :
       AKnown.ByNameAndCompany.values(NameAndCompanyKey(row.Name, row.Company))) {
    const TGuest& known = AKnown.Details[candidate];
    // No document found a lodger above, so where both sides have one of the same kind, the two
    // differ. A document on one side only proves nothing, and the candidate remains possible.
    if ((!id.isEmpty() && !DocumentKey(known.IDCard).isEmpty()) ||
        (!passport.isEmpty() && !DocumentKey(known.Passport).isEmpty()) ||
        (!employee.isEmpty() && !DocumentKey(known.EmployeeNo).isEmpty()))
      continue;
    // The lodger an earlier import of this list made: his stay has these very dates.
    for (const TKnownStay& stay : AKnown.Stays.values(candidate))
      for (const TCrewStay& listed : row.Stays)
        if (stay.Arrival == listed.Arrival && stay.Departure == listed.Departure) {
          ARow.GuestID = candidate;
          ARow.Lodger = TCrewLodger::Matched;
          return;
        }
    // The first likely candidate is kept, but the search goes on: a later one may have a stay on
    // the listed dates and become a match.
    if (ARow.Lodger == TCrewLodger::Likely) continue;
    ARow.Lodger = TCrewLodger::Likely;
    ARow.LikelyGuestID = candidate;
  }
  // An accepted lodger stays Likely and differs from one still on offer only by having a GuestID.
  if (ARow.Lodger == TCrewLodger::Likely && ALikelyAccepted.contains(row.Line))
    ARow.GuestID = ARow.LikelyGuestID;
}

bool Overlap(int AArrival, int ADeparture, int AOtherArrival, int AOtherDeparture) {
  // The departure day is not a night: 1–15 and 15–29 do not overlap, 1–15 and 14–28 do.
  return AArrival < AOtherDeparture && AOtherArrival < ADeparture;
}

// Marks a stay of a person the camp knows: booked already, a change of his one live stay it
// overlaps, or nothing to book while it overlaps stays a change cannot take.
void MarkKnownStay(TCrewProposedStay& AStay, const QList<TKnownStay>& AStays,
                   QSet<QString>& AChanged) {
  QList<TKnownStay> overlapping;
  for (const TKnownStay& known : AStays) {
    // Equal dates settle it at once, even when another overlapping stay was met before.
    if (known.Arrival == AStay.Arrival && known.Departure == AStay.Departure) {
      AStay.AlreadyBooked = true;
      return;
    }
    if (Overlap(AStay.Arrival, AStay.Departure, known.Arrival, known.Departure))
      overlapping += known;
  }
  if (overlapping.isEmpty()) return;
  const TKnownStay& only = overlapping.constFirst();
  // AChanged spans the whole list, so a booked stay is moved once at most. If a live stay 1–28 is
  // listed as 1–14 and 14–28, the first becomes its change and the second ends as NotBooked.
  if (overlapping.size() == 1 && StayIsLive(only.Status) && !AChanged.contains(only.ID)) {
    AChanged.insert(only.ID);
    AStay.ChangesStayID = only.ID;
    AStay.ChangesStayCode = only.Code;
    AStay.ChangesFrom = only.Arrival;
    AStay.ChangesTo = only.Departure;
    // He has arrived: his arrival is what it was.
    if (only.Status == rsCheckIn) AStay.Arrival = only.Arrival;
    return;
  }
  QStringList codes;
  for (const TKnownStay& known : overlapping) codes += known.Code;
  AStay.NotBooked =
      QStringLiteral("he holds stays on some of these nights (%1): change them by hand")
          .arg(codes.join(QStringLiteral(", ")));
}

}  // namespace

void TKnownLodgers::Add(const TGuest& ALodger) {
  // Empty document keys are left out, or lodgers without a card would all share one entry. Names
  // are entered for everyone, and MatchLodger weighs all the lodgers under a name.
  Details.insert(ALodger.ID, ALodger);
  if (const QString id = DocumentKey(ALodger.IDCard); !id.isEmpty())
    ByIDCard.insert(id, ALodger.ID);
  if (const QString passport = DocumentKey(ALodger.Passport); !passport.isEmpty())
    ByPassport.insert(passport, ALodger.ID);
  if (const QString employee = EmployeeKey(ALodger.Company, ALodger.EmployeeNo);
      !employee.isEmpty())
    ByEmployee.insert(employee, ALodger.ID);
  ByNameAndCompany.insert(NameAndCompanyKey(ALodger.Name, ALodger.Company), ALodger.ID);
}

bool SameDetail(const QString& AText, const QString& AOther) {
  return SearchFolded(AText.simplified()) == SearchFolded(AOther.simplified());
}

QString TCrewLookups::ID(int AType, const QString& AName) const {
  // The first value that fits is taken; an empty result tells that the pick-list lacks the name.
  for (const TLookup& value : Values)
    if (value.LookupTypeID == AType && SameDetail(value.LookupName, AName)) return value.ID;
  return {};
}

QString TCrewLookups::Name(const QString& AID) const {
  for (const TLookup& value : Values)
    if (value.ID == AID) return value.LookupName;
  return {};
}

QString DocumentKey(const QString& ADocument) {
  // Drops spaces, hyphens, en dashes, dots and slashes: "ab-12 34/5" becomes "AB12345". A cell
  // with only a dash gives an empty key and so counts as no document.
  QString key;
  for (const QChar c : ADocument)
    if (!c.isSpace() && c != u'-' && c != u'.' && c != u'\u2013' && c != u'/') key += c.toUpper();
  return key;
}

QString EmployeeKey(const QString& ACompany, const QString& AEmployeeNo) {
  // Number 17 at two companies is two people, so the company is part of the key; a blank number
  // gives no key.
  const QString number = DocumentKey(AEmployeeNo);
  return number.isEmpty() ? QString() : NameAndCompanyKey({}, ACompany) + u'\n' + number;
}

QString NameAndCompanyKey(const QString& AName, const QString& ACompany) {
  // simplified() turns line breaks into spaces, so the one between the parts cannot come from a
  // name.
  return SearchFolded(AName.simplified()) + u'\n' + SearchFolded(ACompany.simplified());
}

QStringList TakeCrewDetails(TGuest& ALodger, const TCrewRow& ARow) {
  // ALodger is changed in place, and each old value goes into the text before it is overwritten.
  QStringList changes;
  for (const auto& [caption, field, listed] :
       {std::tuple{"name", &ALodger.Name, &ARow.Name},
        {"ID card", &ALodger.IDCard, &ARow.IDCard},
        {"passport", &ALodger.Passport, &ARow.Passport},
        {"employee no.", &ALodger.EmployeeNo, &ARow.EmployeeNo},
        {"company", &ALodger.Company, &ARow.Company},
        {"position", &ALodger.Position, &ARow.Position},
        {"nationality", &ALodger.Nationality, &ARow.Nationality},
        {"phone", &ALodger.Phone, &ARow.Phone}}) {
    // A blank cell does not erase what is stored, and a value that differs only in ways folding
    // removes keeps its stored spelling.
    if (listed->trimmed().isEmpty() || SameDetail(*field, *listed)) continue;
    changes += QStringLiteral("%1 %2 \u2192 %3")
                   .arg(QLatin1String(caption),
                        field->isEmpty() ? QStringLiteral("(none)") : *field, listed->trimmed());
    *field = listed->trimmed();
  }
  // A negative gender on the list is unknown and does not replace the stored one.
  if (ARow.Gender >= 0 && ARow.Gender != ALodger.Gender) {
    changes += QStringLiteral("gender %1 \u2192 %2")
                   .arg(GenderText(ALodger.Gender), GenderText(ARow.Gender));
    ALodger.Gender = ARow.Gender;
  }
  return changes;
}

std::vector<TCrewProposalRow> MatchCrewRows(const QList<TCrewRow>& ARows,
                                            const TKnownLodgers& AKnown,
                                            const QSet<int>& ALikelyAccepted) {
  std::vector<TCrewProposalRow> rows;
  rows.reserve(size_t(ARows.size()));
  for (const TCrewRow& row : ARows) {
    TCrewProposalRow& proposed = rows.emplace_back();
    proposed.Row = row;
    // A faulty row books nothing but is still matched below, so the preview can show whose it is.
    proposed.Excluded = !row.Fault.isEmpty();
    MatchLodger(proposed, AKnown, ALikelyAccepted);
    for (const TCrewStay& stay : row.Stays) {
      TCrewProposedStay& proposedStay = proposed.Stays.emplace_back();
      proposedStay.Arrival = stay.Arrival;
      proposedStay.Departure = stay.Departure;
    }
  }

  TPersons persons(rows.size());
  // Each key remembers the first row that had it; joining to that row brings in everyone it was
  // joined to before.
  QHash<QString, size_t> keyOwner;
  for (size_t r = 0; r < rows.size(); ++r)
    for (const QString& key : PersonKeys(rows[r])) {
      const auto owner = keyOwner.constFind(key);
      if (owner == keyOwner.constEnd())
        keyOwner.insert(key, r);
      else
        persons.Join(r, *owner);
    }
  // A person's lodger is the first his lines were matched to.
  QHash<size_t, size_t> matchedRow;
  // A full pass of its own, since the line that was matched may come after the line that needs its
  // lodger.
  for (size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].GuestID.isEmpty() && !matchedRow.contains(persons.Root(r)))
      matchedRow.insert(persons.Root(r), r);
  QHash<QString, size_t> firstOfName;
  QHash<size_t, QList<std::tuple<int, int, int>>> held;  // person -> arrival, departure, line
  QSet<QString> changed;
  for (size_t r = 0; r < rows.size(); ++r) {
    TCrewProposalRow& row = rows[r];
    const size_t root = persons.Root(r);
    if (root != r) row.SameWorkerAsLine = rows[root].Row.Line;
    if (const auto matched = matchedRow.constFind(root);
        matched != matchedRow.constEnd() && row.GuestID.isEmpty()) {
      row.GuestID = rows[*matched].GuestID;
      row.Lodger = rows[*matched].Lodger;
    }
    const QString name = NameAndCompanyKey(row.Row.Name, row.Row.Company);
    if (const auto first = firstOfName.constFind(name); first == firstOfName.constEnd())
      firstOfName.insert(name, r);
    else if (persons.Root(*first) != root) {
      // The two lines point at each other, but the first keeps the earliest namesake found for it.
      row.NamesakeLine = rows[*first].Row.Line;
      if (rows[*first].NamesakeLine == 0) rows[*first].NamesakeLine = row.Row.Line;
    }
    if (!row.GuestID.isEmpty()) {
      // A copy: only the text of the changes is wanted here, and AKnown stays as it was.
      TGuest lodger = AKnown.Details.value(row.GuestID);
      row.Changes = TakeCrewDetails(lodger, row.Row);
    }
    // An excluded row holds no nights and claims no booked stay, so it cannot get in the way of
    // another line.
    if (row.Excluded) continue;
    const QList<TKnownStay> known =
        row.GuestID.isEmpty() ? QList<TKnownStay>() : AKnown.Stays.values(row.GuestID);
    // Kept by person, so swings on different lines, or within one, are checked against each other.
    QList<std::tuple<int, int, int>>& mine = held[root];
    for (TCrewProposedStay& stay : row.Stays) {
      for (const auto& [arrival, departure, line] : mine)
        if (Overlap(stay.Arrival, stay.Departure, arrival, departure)) {
          stay.NotBooked =
              arrival == stay.Arrival && departure == stay.Departure
                  ? QStringLiteral("the same stay as line %1").arg(line)
                  : QStringLiteral("line %1 holds him on some of these nights").arg(line);
          break;
        }
      if (!stay.NotBooked.isEmpty()) continue;
      MarkKnownStay(stay, known, changed);
      // Entered after MarkKnownStay, with the arrival it may have put back to the stored one. An
      // already booked stay is entered too, so a later line that repeats it is reported as the
      // same stay.
      if (stay.NotBooked.isEmpty()) mine += {stay.Arrival, stay.Departure, row.Row.Line};
    }
  }
  return rows;
}
