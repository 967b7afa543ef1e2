/*
 * Constant word lists for the demo camp, with no code that runs. Each list is an inline constexpr
 * array, so a source file that includes this header needs no separate definition to link against.
 * The plain lists take their length from their initialisers, so a word can be added without
 * touching a number. First names are the exception: they are records that tie a name to a gender
 * code.
 */
#pragma once

#include <array>

// Word lists of the demo camp. Some names are not ASCII and one holds a quote on purpose.
namespace DemoCampNames {

inline constexpr std::array RoomTypes{"Standard", "Superior", "Family", "Dormitory"};
inline constexpr std::array BedTypes{"Single", "Twin", "Bunk", "Double"};
inline constexpr std::array Nationalities{"Norway",  "Sweden",   "Denmark", "Iceland",
                                          "Germany", "Poland",   "France",  "Spain",
                                          "Türkiye", "Việt Nam", "Brazil",  "Philippines"};
inline constexpr std::array Positions{"Engineer", "Electrician", "Welder",    "Cook",
                                      "Driver",   "Supervisor",  "Geologist", "Medic"};
inline constexpr std::array LodgerTypes{"Employee", "Contractor", "Visitor"};

struct TFirstName {
  const char* Name;
  int Gender;  // 0 male, 1 female
};
// The length is written out here, unlike in the other lists, so it must change with the rows: a
// 25th entry would not compile, while a 23-entry list would end in a record whose Name is null.
inline constexpr std::array<TFirstName, 24> FirstNames{{
    {"Anna", 1}, {"Åsa", 1},   {"Jürgen", 0}, {"Zoë", 1},    {"Łukasz", 0}, {"Ørjan", 0},
    {"José", 0}, {"Çağla", 1}, {"Søren", 0},  {"Ngọc", 1},   {"Éloïse", 1}, {"Þórunn", 1},
    {"Lars", 0}, {"Maria", 1}, {"John", 0},   {"Mehmet", 0}, {"Olga", 1},   {"Pierre", 0},
    {"Kari", 1}, {"Ahmed", 0}, {"Sofia", 1},  {"Erik", 0},   {"Ingrid", 1}, {"Tomás", 0},
}};
inline constexpr std::array LastNames{
    "Hansen",  "Johansen", "Olsen",    "Müller", "Nowak",     "Dubois", "García",   "Yılmaz",
    "Nguyễn",  "Silva",    "Santos",   "Berg",   "Lindqvist", "Østby",  "Kowalski", "Jónsdóttir",
    "O'Neill", "Smith",    "Andersen", "Haugen", "Bakke",     "Ødegård"};
inline constexpr std::array Companies{
    "Nordhav Drilling", "Fjellbygg AS",          "Polar Catering", "Arktis Logistics",
    "Brønnteknikk",     "Halvern Camp Services", "Kystkraft",      "Ice Road Transport"};

}  // namespace DemoCampNames
