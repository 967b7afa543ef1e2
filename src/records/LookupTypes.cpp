/*
 * Holds the shared caption arrays, whose strings are empty until assigned.
 */
#include "LookupTypes.h"

std::array<QString, LookupTypeCount> LookupTypeCaptions;
std::array<QString, LookupTypeCount> LookupTypeNames;
