#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QLocale;

// Day count whose day 0 is 30 December 1899; the fraction is the time of day.
using TDateTime = double;

QDate DateTimeOrigin();
TDateTime DateToDateTime(const QDate& ADate);
// Whole-day part, truncated toward zero as the stored day count is.
int DateTimeDays(TDateTime AValue);
QDate DateTimeToDate(TDateTime AValue);
// The date and the time of day to the nearest second, as a grid shows a stored time.
QDateTime DateTimeToQDateTime(TDateTime AValue);
TDateTime Today();
// "yyyy-mm-dd" of the day part, hyphens literal whatever the locale.
QString FormatDate(TDateTime AValue);
// "yyyy-mm-dd 23:59:59": the last second of the value's day.
QString FormatDayEnd(TDateTime AValue);
// The date format of the screens: the locale's short format with a four-digit year (a two-digit
// year would be read as 19xx).
QString DisplayDateFormat();
// A day as the screens show it, for messages.
QString DisplayDate(TDateTime AValue);
// "the nights of 15/12/2026 to 20/12/2026" (or "the night of ..."): the first and the last night
// held, so that every message names a span of nights alike.
QString NightsText(TDateTime AFirstNight, TDateTime ALastNight);
// "from 15/12/2026 to 21/12/2026 (departure)": a stay's arrival and the day it leaves.
QString StayDatesText(TDateTime AArrival, TDateTime ADeparture);
// A whole date typed into a date box: the parts in the order of ADisplayFormat, split by any
// run of spaces or punctuation, with the month as a number or a name of ALocale; a year first
// ("2024-08-15") is also read. Invalid when the text is no date.
QDate ParseTypedDate(const QString& AText, const QString& ADisplayFormat, const QLocale& ALocale);
// Parses the engine's stored forms "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss"; anything else is 0.
TDateTime ParseStoredDateTime(const QString& AText);
