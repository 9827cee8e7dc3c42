/*
 * Looks up the nation numbers of a language code in two constant tables, one by language and one
 * by language and region. The code is checked and lowercased first, because the tables are
 * compared bytewise in lowercase. For a long code the exact region is added first and the
 * language's other nations follow without repeats.
 */
#include "common/text/LanguageCodes.h"

#include <cstring>

namespace {

// Up to three nations per language; unused slots are zero-filled, so 0 cannot serve as a nation
// number here.
struct ShortCode {
  const char* code;
  uint32_t nations[3];
};

constexpr ShortCode kShortCodes[] = {
    {"fr", {1, 6}}, {"en", {2, 4, 5}}, {"de", {3}}, {"da", {7}}, {"es", {8}}, {"fi", {9}},
    {"is", {10}}, {"it", {11}}, {"nl", {12}}, {"no", {13}}, {"nb", {13}}, {"nn", {13}},
    {"pt", {14, 15}}, {"ru", {16}}, {"sv", {17}}, {"cs", {18}}, {"ar", {31}}, {"bs", {32}},
    {"bg", {33}}, {"zh", {35}}, {"ko", {36}}, {"hr", {37}}, {"et", {38}}, {"el", {39}},
    {"he", {40}}, {"hu", {41}}, {"ga", {42}}, {"ja", {43}}, {"lv", {44}}, {"lt", {45}},
    {"pl", {46}}, {"ro", {47}}, {"sr", {48}}, {"sk", {49}}, {"sl", {50}}, {"th", {51}},
    {"tr", {52}}, {"vi", {53}}, {"af", {54}}, {"bn", {55}}, {"be", {56}}, {"ca", {57}},
    {"id", {58}}, {"mk", {59}}, {"pa", {60}}, {"sd", {61}}, {"hi", {65}},
};
static_assert(sizeof kShortCodes / sizeof kShortCodes[0] == 47);

struct LongCode {
  const char* code;
  uint32_t nation;
};

constexpr LongCode kLongCodes[] = {
    {"fr-fr", 1}, {"en-gb", 2}, {"de-de", 3}, {"en-us", 4}, {"en-au", 5}, {"fr-ca", 6},
    {"da-dk", 7}, {"es-es", 8}, {"fi-fi", 9}, {"is-is", 10}, {"it-it", 11}, {"nl-nl", 12},
    {"no-no", 13}, {"nb-no", 13}, {"nn-no", 13}, {"pt-pt", 14}, {"pt-br", 15}, {"ru-ru", 16},
    {"sv-se", 17}, {"cs-cz", 18}, {"ar-ar", 31}, {"bs-ba", 32}, {"bg-bg", 33}, {"zh-tw", 34},
    {"zh-cn", 35}, {"ko-kr", 36}, {"hr-hr", 37}, {"et-ee", 38}, {"el-gr", 39}, {"he-il", 40},
    {"hu-hu", 41}, {"ga-ie", 42}, {"ja-jp", 43}, {"lv-lv", 44}, {"lt-lt", 45}, {"pl-pl", 46},
    {"ro-ro", 47}, {"sr-rs", 48}, {"sk-sk", 49}, {"sl-si", 50}, {"th-th", 51}, {"tr-tr", 52},
    {"vi-vn", 53}, {"af-za", 54}, {"bn-in", 55}, {"be-by", 56}, {"ca-es", 57}, {"id-id", 58},
    {"mk-mk", 59}, {"pa-in", 60}, {"si-pk", 61}, {"si-in", 61}, {"hi-in", 65},
};
static_assert(sizeof kLongCodes / sizeof kLongCodes[0] == 53);

bool bLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char nLowerLetter(char16_t c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// Keeps the first position of a repeated nation and drops additions once the array is full.
void AddNation(uint32_t nation, uint32_t* numbers, int32_t* count) {
  for (int32_t i = 0; i < *count; ++i)
    if (numbers[i] == nation) return;
  if (*count < kMaxLanguageNations) numbers[(*count)++] = nation;
}

bool bAddShort(const char* code, uint32_t* numbers, int32_t* count) {
  for (const ShortCode& entry : kShortCodes)
    if (!memcmp(entry.code, code, 2)) {
      for (uint32_t nation : entry.nations)
        if (nation) AddNation(nation, numbers, count);
      return true;
    }
  return false;
}

// Compares five characters, so the code must be complete and lowercase.
bool bAddLong(const char* code, uint32_t* numbers, int32_t* count) {
  for (const LongCode& entry : kLongCodes)
    if (!memcmp(entry.code, code, 5)) {
      AddNation(entry.nation, numbers, count);
      return true;
    }
  return false;
}

}  // namespace

// "fr-CA" finds 6 in the long table, then 1 and 6 in the short one, giving {6, 1} and the answer
// 2. "en-NZ" has no long entry and gives {2, 4, 5} with the answer 3.
int32_t nNationsOfLanguageCode(const char16_t* code, uint32_t* numbers, int32_t* count) {
  *count = 0;
  // The tests run left to right and stop at the first that fails, so a short code is not read past
  // its terminator.
  if (!code || !bLetter(code[0]) || !bLetter(code[1])) return 0;
  char lower[6] = {nLowerLetter(code[0]), nLowerLetter(code[1])};
  if (!code[2]) return bAddShort(lower, numbers, count) ? 1 : 0;
  // The sixth unit must be the terminator, so "fr-CAx" matches nothing rather than counting as
  // "fr-CA".
  if (code[2] != '-' || !bLetter(code[3]) || !bLetter(code[4]) || code[5]) return 0;
  lower[2] = '-', lower[3] = nLowerLetter(code[3]), lower[4] = nLowerLetter(code[4]);
  // The order decides the result: running the long lookup first puts the exact region at the
  // front.
  bool foundLong = bAddLong(lower, numbers, count);
  bool foundShort = bAddShort(lower, numbers, count);
  return foundLong ? (foundShort ? 2 : 1) : (foundShort ? 3 : 0);
}
