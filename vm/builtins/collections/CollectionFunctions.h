#pragma once
// The collection functions of the language: each asks the collection value
// for one interface (falling back to a second one for some), calls one of
// its operations and reports error 1162 when the collection offers neither
// the interface nor the operation and nothing else was reported.
#include <cstdint>
#include <vector>

#include "vm/builtins/collections/CollectionRequests.h"

class CExecContext;
class CVariable;
class CXError;
struct CStackEntry;

// The collection offers neither interface nor operation (the value's type).
constexpr uint32_t kErrCollectionNotOffered = 1162;
// Order options with an unknown kind (forms without text, fourth form).
constexpr uint32_t kErrOrderOptions = 2313;
constexpr uint32_t kErrOrderFourthForm = 2314;
constexpr uint32_t kOrderOptionsParameter = 2304;

// What every function receives.
struct SCollectionCall {
  ICollectionValue& collection;
  CExecContext* pContext;
  CXError* pError;  // the frame's error object
};

// Element 147: the count (-1 without dimensions); false on failure.
bool bCollectionCount(const SCollectionCall& call, int32_t* pCount) noexcept;
// Elements 102 and 191: appends a value (a whole array merges) or an empty
// element; the index of the added element goes into pResult.
bool bCollectionAdd(const SCollectionCall& call, const CStackEntry* pValue, CStackEntry* pResult) noexcept;
// Elements 143 and 192: appends a row of the values (an empty row for none)
// to a table, or the first value to a list.
bool bCollectionAddRow(const SCollectionCall& call, const CStackEntry* pValues, uint32_t nValues,
                       CStackEntry* pResult) noexcept;
// Elements 105 and 194.
bool bCollectionInsert(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValue) noexcept;
// Elements 146 and 195.
bool bCollectionInsertRow(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValues,
                          uint32_t nValues) noexcept;
// Elements 106 and 197: deletes an element of a list.
bool bCollectionDelete(const SCollectionCall& call, int32_t nPosition) noexcept;
// Elements 148 and 198: deletes a row of a table, or an element of a list.
bool bCollectionDeleteRow(const SCollectionCall& call, int32_t nPosition) noexcept;
// Elements 107 and 200.
bool bCollectionDeleteAll(const SCollectionCall& call) noexcept;
// Elements 144 and 201 (a list), 145 and 202 (a table, else a list); the mode
// kCollectionSwap exchanges. Elements 306 and 307 are 145 with that mode.
bool bCollectionMove(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept;
bool bCollectionMoveRow(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept;
// An operation the collection does not offer: 1162 naming the value when
// nothing else was reported (false). Elements 256, 257 and 258 (a value of
// the value's object interface for a kind, which no value of this machine
// offers), and 131 and 222 on a collection without a visit of its elements.
bool bCollectionNotOffered(const SCollectionCall& call) noexcept;
// Elements 193, 196, 199 and 203: the further forms of tables (their
// columns), which arrays do not offer.
bool bCollectionAddColumn(const SCollectionCall& call, const CStackEntry* pValues, uint32_t nValues) noexcept;
bool bCollectionInsertColumn(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValues,
                             uint32_t nValues) noexcept;
bool bCollectionDeleteColumn(const SCollectionCall& call, int32_t nPosition) noexcept;
bool bCollectionMoveColumns(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept;
// Element 322.
bool bCollectionShuffle(const SCollectionCall& call) noexcept;
// Elements 108 and 204, forms without text (default options 1, column 1).
bool bCollectionOrder(const SCollectionCall& call, uint32_t nOptions, int32_t nColumn) noexcept;
// Their fourth form: the members named in a text (kind 3), the text and a
// value (kind 4), the comparison procedure the text names (kind 5) or the
// collection's fourth form (kind 6).
bool bCollectionOrderByText(const SCollectionCall& call, uint32_t nOptions, const char16_t* pszText) noexcept;
// Element 255, the second order family (its options masked with 0x01170000):
// kind 0 orders by the column, kinds 3 and 6 pass the column number as
// decimal text to the order by members and to the family's fourth form.
bool ArraySortSteps(const SCollectionCall& call, uint32_t nOptions, int32_t nColumn) noexcept;
// Its fourth form: kind 3 by the members the text names, 4 the text and a
// value, 5 with the comparison procedure it names, 6 the family's fourth
// form.
bool ArraySortStepsByText(const SCollectionCall& call, uint32_t nOptions, const char16_t* pszText) noexcept;
// Elements 277 and 278: the seek with a search kind and the comparison
// procedure the text names; the index found (or -1) goes into pResult.
bool bCollectionSeekWithProcedure(const SCollectionCall& call, const char16_t* pszProcedure, SProcedureSeek request,
                                  CStackEntry* pResult) noexcept;
// Element 210: the collection takes the values of the list (a list value,
// nested for two dimensions) in place of its own.
bool bCollectionFillFromList(const SCollectionCall& call, const CStackEntry& list) noexcept;
// Elements 103 and 205: the 1-based index of the searched values, or -1.
// The search converts the arguments (the call's own slots) in place.
bool bCollectionSeek(const SCollectionCall& call, CStackEntry* pArguments, uint32_t nArguments,
                     CStackEntry* pResult) noexcept;
// Elements 279 (average) and 280 (sum) over a column (-1: whole elements).
bool bCollectionSum(const SCollectionCall& call, int32_t nColumn, bool bAverage, CStackEntry* pResult) noexcept;
// Elements 209 (put) and 206 (its second form): a value into a queue or a
// stack.
bool bCollectionPut(const SCollectionCall& call, const CStackEntry& value, bool bSecondForm) noexcept;
// Elements 208 (take) and 207 (its second form): the front of a queue or
// the top of a stack into the target (dropped when none); *pbTaken tells
// whether there was one.
bool bCollectionTake(const SCollectionCall& call, CVariable* pTarget, int32_t nOption, int32_t nCount,
                     bool bSecondForm, bool* pbTaken) noexcept;
