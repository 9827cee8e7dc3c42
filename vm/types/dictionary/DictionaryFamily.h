#pragma once
// Per family of elements: the entries named in each column (sorted by the
// full registration) and the prefixes of dotted names.
#include <string>
#include <vector>

#include "vm/types/dictionary/LanguageDictionary.h"

struct CLanguageDictionary::Family {
  std::vector<CElementEntry*> columns[kColumnCount];
  std::vector<std::u16string> prefixes;
};
