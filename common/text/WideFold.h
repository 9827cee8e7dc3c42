#pragma once
// Folding of single UTF-16 units, the same for mapping and comparing, so
// that folded hashes and folded comparisons agree. Units up to 255 use the
// built-in Windows-1252 tables (except U+0080-U+009F, Ø and ø, which the
// code page does not hold at those numbers or folds otherwise); the rest
// use Unicode data.
#include <cstdint>

enum WideCase { kKeepCase, kToUpper, kToLower };

char16_t nFoldUnit(char16_t unit, bool removeAccents, WideCase caseMode);
// Controls, white space, punctuation and symbols.
bool bIgnorableUnit(char16_t unit);
