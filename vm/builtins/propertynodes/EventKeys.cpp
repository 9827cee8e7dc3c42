/*
 * Turns an event number or a three-letter code into an event key by searching a table of rows
 * chosen from the object's family and, for controls, its type number. Both lookups start with
 * nGetEventTable, which gives the rows and the kind for the key's high half; the first matching
 * row then gives the id for the low half. The tables are constants, so the spans handed out stay
 * valid for the whole run. A number without a row still gets a key, while a code without a row is
 * an error.
 */
#include "vm/builtins/propertynodes/EventKeys.h"

#include <array>

#include "common/text/TextCompare.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kKeyMarker = 1;  // high half of a number that is a key already
constexpr int32_t kCodeLength = 3;
constexpr uint32_t kIgnoreCaseAndAccents = 3;  // flags of the text comparison

using Table = std::span<const SEventRow>;

// The rows most controls share, each with its number as its id.
using CommonRows = std::array<SEventRow, 20>;
// Several codes share a number, as ACC and MOD share 17. A search by number stops at the first
// such row, so the order of the rows matters wherever a variant gives the two different ids.
constexpr CommonRows kCommonRows = {{{u"ACC", 17, 17}, {u"AFF", 21, 21}, {u"CLD", 30, 30}, {u"CLG", 18, 18},
                                     {u"CLI", 18, 18}, {u"DBL", 31, 31}, {u"DEB", 22, 22}, {u"ENL", 19, 19},
                                     {u"ENT", 15, 15}, {u"FIN", 25, 25}, {u"INI", 14, 14}, {u"LAC", 23, 23},
                                     {u"LEN", 19, 19}, {u"LIA", 24, 24}, {u"LSO", 20, 20}, {u"MOD", 17, 17},
                                     {u"PRE", 24, 24}, {u"SOR", 16, 16}, {u"SUI", 23, 23}, {u"VIS", 21, 21}}};

constexpr bool bSameCode(const char16_t* a, const char16_t* b) {
  // Stops at the first difference or at the end of `a`. The last comparison is then true only when
  // both texts ended together: "AB" against "ABC" leaves 0 against C.
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// The common rows with the ids of two codes changed.
constexpr CommonRows WithIds(const char16_t* code1, int32_t id1, const char16_t* code2, int32_t id2) {
  CommonRows rows = kCommonRows;
  for (SEventRow& row : rows) {
    // Only the id changes; the number stays, so a search by number finds the new id as well. In
    // the table of types 12 and 13 the number 17 leads to id 28.
    if (bSameCode(row.code, code1)) row.id = id1;
    if (bSameCode(row.code, code2)) row.id = id2;
  }
  return rows;
}

// The common rows followed by one row without a code.
constexpr std::array<SEventRow, 21> WithNumberRow(int32_t number, int32_t id) {
  std::array<SEventRow, 21> rows{};
  for (size_t i = 0; i < kCommonRows.size(); ++i) rows[i] = kCommonRows[i];
  // Number 33 has no common row and would otherwise serve as its own id; with this row type 47
  // turns it into 120.
  rows[20] = {u"", number, id};
  return rows;
}

constexpr SEventRow kWindowRows[] = {{u"FEF", 2, 2},   {u"INF", 0, 0},   {u"MOD", 13, 13},
                                     {u"PEF", 12, 12}, {u"PRF", 11, 11}, {u"", 14, 34}};
constexpr CommonRows kType11Rows = WithIds(u"LAC", 26, u"LIA", 27);
constexpr CommonRows kType12Rows = WithIds(u"ACC", 28, u"MOD", 28);
constexpr CommonRows kType16Rows = WithIds(u"CLG", 17, u"CLI", 17);
// Naming MOD twice changes just that row. The code MOD then gives id 33, while the number 17 still
// gives 17, because the ACC row comes first.
constexpr CommonRows kType19Rows = WithIds(u"MOD", 33, u"MOD", 33);
constexpr auto kType47Rows = WithNumberRow(33, 120);
constexpr auto kType74Rows = WithNumberRow(33, 129);
constexpr auto kType86Rows = WithNumberRow(33, 160);
constexpr SEventRow kType55Rows[] = {{u"CLG", 18, 32}, {u"CLI", 18, 32}, {u"INI", 14, 14}};

constexpr SEventRow kTypedObjectRows[] = {{u"INI", 14, 14}, {u"API", 13, 13}, {u"AVI", 12, 12}, {u"CAL", 12, 12}};
constexpr SEventRow kPlainObjectRows[] = {{u"APL", 15, 15}, {u"FIL", 16, 16}, {u"SOR", 2, 2}};

Table ControlTable(uint32_t nType) noexcept {
  switch (nType) {
    case 1: return kWindowRows;
    case 11: return kType11Rows;
    case 12:
    case 13: return kType12Rows;
    case 16: return kType16Rows;
    case 19: return kType19Rows;
    case 47: return kType47Rows;
    case 55: return kType55Rows;
    case 74: return kType74Rows;
    case 86: return kType86Rows;
    default: return kCommonRows;
  }
}

// The mask keeps a large id from spilling into the kind. Kind 5 with id 14 gives 0x5000E.
uint32_t nKey(uint32_t nKind, uint32_t nId) noexcept { return (nKind << 16) | (nId & 0xffff); }

}  // namespace

uint32_t nGetEventTable(ILanguageTarget* pObject, std::span<const SEventRow>* pRows) noexcept {
  int32_t nArgument = 0;
  switch (pObject->nGetFamily(&nArgument)) {
    case kTargetFamilyControl:
      *pRows = ControlTable(pObject->nGetControlType());
      return kEventTableControl;
    case kTargetFamilyOwnProperties:
      *pRows = pObject->nGetControlType() != 0 ? Table(kTypedObjectRows) : Table(kPlainObjectRows);
      return kEventTableOwnProperty;
    // With no rows, each code fails and a number serves as its own id under kind 1.
    default:
      *pRows = {};
      return kEventTableNone;
  }
}

uint32_t nEventKey(ILanguageTarget* pObject, uint32_t nEvent) noexcept {
  // The marker equals kEventTableNone, so a key made for an object without a table passes through
  // unchanged, before the object is asked anything.
  if ((nEvent >> 16) == kKeyMarker) return nEvent;
  Table rows;
  const uint32_t nKind = nGetEventTable(pObject, &rows);
  for (const SEventRow& row : rows)
    if (uint32_t(row.number) == nEvent) return nKey(nKind, uint32_t(row.id));
  return nKey(nKind, nEvent);
}

bool bEventKeyOfCode(ILanguageTarget* pObject, const char16_t* pszCode, uint32_t* pnKey, CXError* pError) noexcept {
  Table rows;
  const uint32_t nKind = nGetEventTable(pObject, &rows);
  // Counting stops at the terminator or at three, so the comparison below has three real
  // characters to work on. A null text counts as length 0.
  int32_t nLength = 0;
  while (pszCode && nLength < kCodeLength && pszCode[nLength]) ++nLength;
  if (nLength == kCodeLength) {
    for (const SEventRow& row : rows) {
      if (row.code[0] && nCompareTextN(pszCode, row.code, kCodeLength, kIgnoreCaseAndAccents) == 0) {
        *pnKey = nKey(nKind, uint32_t(row.id));
        return true;
      }
    }
  }
  // Short text, empty table and unknown code all end here, with *pnKey left as it was.
  SetVmError(pError, kErrUnknownEventCode, pszCode ? pszCode : u"");
  return false;
}
