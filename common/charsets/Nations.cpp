/*
 * Answers questions about a nation from one constant table, which pRow searches from the top by
 * nation number. The lookups by number go through pRow, either directly or by way of pFindNation,
 * and each chooses its own answer for a number without a row; the lookup by language code scans
 * the table itself. The table is fixed at compile time and never changes, so the lookups share no
 * mutable state and need no set-up call. Only the name is not stored here: a row holds a message
 * number, and the caller's loader turns it into text.
 */
#include "common/charsets/Nations.h"

#include "common/heapstrings/HeapString.h"

namespace {

// Joins the public record with two values that callers reach only through nNationToLcid and
// nNationToCharset. pFindNation hands out the address of the nation member inside the row, so that
// member has to remain a complete SNation.
struct SNationRow {
  SNation nation;
  uint32_t nLcid;
  uint32_t nCharset;
};

// One record per nation number; nations 19-30 and 62-64 are the user nations.
constexpr SNationRow kNations[kNationCount] = {
    {{1, 28186, 1, 5, u"FR", u"fr-FR"}, 1036, 0},
    {{2, 28187, 2, 3, u"GB", u"en-GB"}, 2057, 0},
    {{3, 28327, 3, 1, u"DE", u"de-DE"}, 1031, 0},
    {{4, 28328, 4, 2, u"US", u"en-US"}, 1033, 0},
    {{5, 28329, 5, 4, u"AU", u"en-AU"}, 3081, 0},
    {{6, 28330, 6, 9, u"CA", u"fr-CA"}, 3084, 0},
    {{7, 28331, 7, 6, u"DA", u"da-DK"}, 1030, 0},
    {{8, 28332, 8, 7, u"ES", u"es-ES"}, 1034, 0},
    {{9, 28333, 9, 8, u"FI", u"fi-FI"}, 1035, 0},
    {{10, 28334, 10, 10, u"IS", u"is-IS"}, 1039, 0},
    {{11, 28335, 11, 11, u"IT", u"it-IT"}, 1040, 0},
    {{12, 28336, 12, 12, u"NL", u"nl-NL"}, 1043, 0},
    {{13, 28337, 13, 13, u"NO", u"no-NO"}, 1044, 0},
    {{14, 28338, 14, 14, u"PT", u"pt-PT"}, 2070, 0},
    {{15, 28339, 15, 15, u"BR", u"pt-BR"}, 1046, 0},
    {{16, 28340, 16, 16, u"RU", u"ru-RU"}, 1049, 204},
    {{17, 28341, 17, 17, u"SV", u"sv-SE"}, 1053, 0},
    {{18, 28342, 18, 18, u"CS", u"cs-CZ"}, 1029, 238},
    {{19, 28343, 19, 201, u"1", u""}, 1024, 1},
    {{20, 28344, 20, 202, u"2", u""}, 1024, 1},
    {{21, 28345, 21, 203, u"3", u""}, 1024, 1},
    {{22, 28346, 22, 204, u"4", u""}, 1024, 1},
    {{23, 28347, 23, 205, u"5", u""}, 1024, 1},
    {{24, 28348, 24, 206, u"6", u""}, 1024, 1},
    {{25, 28349, 25, 207, u"7", u""}, 1024, 1},
    {{26, 28350, 26, 208, u"8", u""}, 1024, 1},
    {{27, 28351, 27, 209, u"9", u""}, 1024, 1},
    {{28, 28352, 28, 210, u"10", u""}, 1024, 1},
    {{29, 28353, 29, 211, u"11", u""}, 1024, 1},
    {{30, 28354, 30, 212, u"12", u""}, 1024, 1},
    {{31, 28959, 31, 19, u"AR", u"ar-SA"}, 1025, 178},
    {{32, 28960, 32, 20, u"BS", u"bs-BA"}, 1024, 238},
    {{33, 28961, 33, 21, u"BG", u"bg-BG"}, 1026, 204},
    {{34, 28962, 34, 22, u"ZH", u"zh-TW"}, 1028, 136},
    {{35, 28963, 35, 23, u"ZH", u"zh-CN"}, 2052, 134},
    {{36, 28964, 36, 24, u"KO", u"ko-KR"}, 1042, 129},
    {{37, 28965, 37, 25, u"HR", u"hr-HR"}, 1050, 238},
    {{38, 28966, 38, 26, u"ET", u"et-EE"}, 1061, 186},
    {{39, 28967, 39, 27, u"EL", u"el-GR"}, 1032, 161},
    {{40, 28968, 40, 28, u"IW", u"he-IL"}, 1037, 177},
    {{41, 28969, 41, 29, u"HU", u"hu-HU"}, 1038, 238},
    {{42, 28970, 42, 30, u"IE", u"en-IE"}, 6153, 0},
    {{43, 28971, 43, 31, u"JA", u"ja-JP"}, 1041, 128},
    {{44, 28972, 44, 32, u"LV", u"lv-LV"}, 1062, 186},
    {{45, 28973, 45, 33, u"LT", u"lt-LT"}, 1063, 186},
    {{46, 28974, 46, 34, u"PL", u"pl-PL"}, 1045, 238},
    {{47, 28975, 47, 35, u"RO", u"ro-RO"}, 1048, 238},
    {{48, 28976, 48, 36, u"SR", u"sr-CS"}, 1050, 238},
    {{49, 28977, 49, 37, u"SK", u"sk-SK"}, 1051, 238},
    {{50, 28978, 50, 38, u"SL", u"sl-SI"}, 1060, 238},
    {{51, 28979, 51, 39, u"TH", u"th-TH"}, 1054, 222},
    {{52, 28980, 52, 40, u"TR", u"tr-TR"}, 1055, 162},
    {{53, 28981, 53, 41, u"VI", u"vi-VN"}, 1066, 163},
    {{54, 25790, 54, 42, u"AF", u"af_ZA"}, 1078, 0},
    {{55, 25792, 55, 43, u"BN", u"bn_IN"}, 1093, 1},
    {{56, 25793, 56, 44, u"BE", u"be_BY"}, 1059, 238},
    {{57, 25795, 57, 45, u"CA", u"ca_ES"}, 1027, 0},
    {{58, 25798, 58, 46, u"ID", u"id_ID"}, 1057, 0},
    {{59, 25800, 59, 47, u"MK", u"mk_MK"}, 1071, 238},
    {{60, 25802, 60, 48, u"PA", u"pa_IN"}, 1094, 1},
    {{61, 25804, 61, 49, u"SD", u"ar_SD"}, 1113, 1},
    {{62, 25808, 62, 213, u"13", u""}, 1024, 1},
    {{63, 25809, 63, 214, u"14", u""}, 1024, 1},
    {{64, 25825, 64, 215, u"15", u""}, 1024, 1},
    {{65, 25870, 65, 50, u"IN", u"hi-IN"}, 1081, 1},
};

// Compares the stored number instead of using it as an index, because nations count from 1 while
// the array counts from 0: nation 3 lies at index 2. Nation 0 and numbers above 65 match no row
// and give null, which the callers must test.
const SNationRow* pRow(uint32_t nNation) {
  for (const SNationRow& row : kNations)
    if (row.nation.nNation == nNation) return &row;
  return nullptr;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the life of the program and
// must not be freed.
const SNation* pFindNation(uint32_t nNation) noexcept {
  const SNationRow* row = pRow(nNation);
  return row ? &row->nation : nullptr;
}

// The default 1024 is also the stored locale of the user nations and of nation 32, so this answer
// alone does not tell an unknown nation from a known one.
uint32_t nNationToLcid(uint32_t nNation) noexcept {
  const SNationRow* row = pRow(nNation);
  return row ? row->nLcid : kNationDefaultLcid;
}

// Many known nations store 0 as well, so 0 does not prove that the number is unknown; pFindNation
// does.
uint32_t nNationToCharset(uint32_t nNation) noexcept {
  const SNationRow* row = pRow(nNation);
  return row ? row->nCharset : 0;
}

// No row has language code 0, so here 0 does mean an unknown nation.
uint32_t nNationToLanguageCode(uint32_t nNation) noexcept {
  const SNationRow* row = pRow(nNation);
  return row ? row->nation.nLanguageCode : 0;
}

// The reverse of nNationToLanguageCode. Language codes are unique in the table, so the first match
// is the only one: code 5 gives nation 1, while nation 5 has code 4. The result is signed to make
// room for -1, and a new row must bring a code of its own.
int32_t nLanguageCodeToNation(uint32_t nLanguageCode) noexcept {
  for (const SNationRow& row : kNations)
    if (row.nation.nLanguageCode == nLanguageCode) return int32_t(row.nation.nNation);
  return -1;
}

uint32_t nGetNationName(uint32_t nNation, char16_t** pName, PFN_nLoadMessageText pLoad) noexcept {
  const SNation* nation = pFindNation(nNation);
  // One character more than the longest name, 256 in all, leaves room for the terminator; the
  // loader is told this full size.
  char16_t text[kNationNameMax + 1] = {};
  // An unknown nation and a null loader both count as a lookup that found nothing, so neither
  // pointer is used when null.
  const uint32_t nResult = nation && pLoad ? pLoad(nation->nNameMessage, text, kNationNameMax + 1) : 0;
  // The old name is dropped here too, so that a caller reusing the same string does not go on
  // showing the previous nation's name.
  if (nResult == 0) {
    HStrFree(pName);
    return 0;
  }
  HStrAssign(pName, text);
  return nResult;
}
