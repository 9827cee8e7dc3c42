#pragma once
// The contents of the word tables, in insertion order.
#include <cstdint>

#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "compiler/frontend/keywords/KeywordTables.h"

struct KeywordEntry {
  int32_t token;
  int32_t row;
  const char16_t* word;
};

struct SpecialNameEntry {
  int32_t code;
  SpecialNameDictionary dictionary;
  int32_t row;
  const char16_t* word;
};

struct IdeographicKeyword {
  int32_t row;
  const char16_t* word;
  int32_t token;
  IdeographicPositionRule rule;
  int32_t contextMask;
  int32_t nextContext;
};

struct StartWord {
  int32_t token;
  const char16_t* word;
};

extern const StartWord kStartWords[8];
extern const KeywordEntry kKeywordEntries[201];
extern const SpecialNameEntry kSpecialNames[52];
extern const SpecialNameEntry kChineseSpecialNames[16];
extern const IdeographicKeyword kIdeographicKeywords[103];
extern const TranslationRow kTranslationRows[kTranslationRowCount];
