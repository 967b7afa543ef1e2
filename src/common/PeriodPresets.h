#pragma once

#include <QDate>
#include <array>
#include <optional>

// A period of whole days, both ends included.
struct TPeriod {
  QDate From;
  QDate To;
  bool operator==(const TPeriod&) const = default;
};

// Entry captions (section "Period", each key its own default), by position; the last is "Custom".
inline constexpr std::array<const char*, 9> PastPeriodKeys{"Today",     "Yesterday",  "Last week",
                                                           "This week", "Last month", "This month",
                                                           "Last year", "This year",  "Custom"};
inline constexpr std::array<const char*, 9> FuturePeriodKeys{
    "Today",      "In 30 Days", "This week", "Next week", "This month",
    "Next month", "This year",  "Next year", "Custom"};

// The dates a preset sets relative to AToday; none for "Custom" or a position off the list.
std::optional<TPeriod> PastPeriod(const QDate& AToday, int APosition);
std::optional<TPeriod> FuturePeriod(const QDate& AToday, int APosition);
