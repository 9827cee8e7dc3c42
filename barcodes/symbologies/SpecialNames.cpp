/*
 * Translates between special names and their codes by searching one table in both directions, so
 * the two functions cannot disagree.
 */
#include "barcodes/symbologies/SpecialNames.h"

namespace {

struct SpecialEntry {
  std::u16string_view name;
  int32_t code;
};

// In the order the names are searched.
constexpr SpecialEntry kSpecials[] = {
    {u"START", 1},      {u"STOP", 2},          {u"CENTER", 3},
    {u"FNC1", 5},       {u"FNC2", 6},          {u"FNC3", 7},
    {u"FNC4", 8},       {u"SHIFT", 9},         {u"PAD", 22},
    {u"STRUCTURED APPEND", 23}, {u"READER PROGRAMMING", 24}, {u"READER INIT", 34},
    {u"05 MACRO", 25},  {u"06 MACRO", 26},     {u"ECI", 27},
    {u"CODE A", 10},    {u"CODE B", 11},       {u"CODE C", 12},
    {u"START A", 13},   {u"START B", 14},      {u"START C", 15},
    {u"ASCII", 16},     {u"C40", 17},          {u"TEXT", 18},
    {u"X12", 19},       {u"EDIFACT", 20},      {u"BASE256", 21},
    {u"TC ALPHA", 28},  {u"TC LOWER", 29},     {u"TC MIXED", 30},
    {u"TC PUNCTUATION", 31}, {u"BC", 32},      {u"NC", 33},
    {u"NUL", 4},
};
// The rows hold each code from 1 to 34 once. The count notices a lost or added row, but not a
// repeated code.
static_assert(sizeof(kSpecials) / sizeof(kSpecials[0]) == 34);

}  // namespace

// The view points at a string literal and so never expires.
std::u16string_view SpecialName(int32_t code) noexcept {
  for (const SpecialEntry& entry : kSpecials)
    if (entry.code == code) return entry.name;
  return {};
}

// The match is exact and case-sensitive: "FNC1" gives 5, "fnc1" gives 0, which no entry uses.
int32_t nSpecialCode(std::u16string_view name) noexcept {
  for (const SpecialEntry& entry : kSpecials)
    if (entry.name == name) return entry.code;
  return 0;
}
