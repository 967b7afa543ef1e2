#pragma once

#include <sqlite3.h>

// Text semantics the statements rely on, for every letter and not only ASCII: the NOCASE
// collation (used by every text column, so "=", "<>", "In" and "Order By" ignore case) and
// like() with "%" and "_", which ignores accents as well (SearchFold.h). Stock SQLite tools still
// read the file with their ASCII NOCASE.
int CompareNoCase(const char* A, int ALength, const char* B, int BLength);
bool LikeMatch(const char* APattern, int APatternLength, const char* AText, int ATextLength);
void RegisterTextFunctions(sqlite3* ADb);
