#pragma once
// Comparison of rows for the sorts and searches of arrays and collections.
// A comparison takes two row addresses and a context and answers a negative
// number, 0 or a positive number when the first comes before, equals or
// comes after the second in the requested order (descending comparisons
// are the ascending ones with their operands exchanged). Rows are laid out
// inline (the field at row + offset), as class instance references (the
// field in the instance's data) or as structure references (the field in the
// structure's block); a missing instance or structure is an absent row,
// which comes after every present row in ascending order.
#include <cstdint>

#include "vm/variables/arrays/Array.h"

struct SCompareContext;

using PFN_ROW_COMPARE = int32_t (*)(const void* pFirst, const void* pSecond, const SCompareContext& context);

// Calls the application's comparison procedure on two rows: answers the
// procedure's integer result; false when it could not be called or failed.
using PFN_PROCEDURE_COMPARE = bool (*)(void* pProcedure, const void* pFirst, const void* pSecond,
                                       const SCompareContext& context, int32_t* pnResult);

struct SCompareContext {
  uint32_t nOffset = 0;              // byte offset of the field in the row's data
  const CValueType* pType = nullptr;  // type of the field
  bool bBinaryMode = false;          // loose value comparison, binary order for wide texts
  uint32_t nOptions = 0;             // upper 16 bits: text comparison flags
  const SSortCriterion* pCriteria = nullptr;
  uint32_t nCriteria = 0;
  void* pProcedure = nullptr;
  PFN_PROCEDURE_COMPARE pfnProcedure = nullptr;
  CXError* pError = nullptr;             // where a failed procedure reports
  mutable bool bProcedureFailed = false;  // set when a procedure comparison failed
};

enum class ERowLayout { kInline, kInstance, kStructReference };

// Row layout of an element type: 36 inline, 4132 structure references,
// 37/4133/111/4207 instances, every other code inline.
ERowLayout RowLayoutOf(uint16_t nElementCode) noexcept;

// Whether the texts of the context compare in binary order: the first word
// of the context's text settings is 1 or 2.
bool bBinaryTextMode(const CExecContext* pContext) noexcept;

// Comparison of inline rows of simple values by the field type; options bit
// 0 selects descending, bit 1 with code 13 rows holding numeric objects.
PFN_ROW_COMPARE pSelectScalarComparison(const CValueType& type, uint32_t nOptions) noexcept;
// For criteria: with one criterion the direct function for the layout (its
// offset and type copied into the context), else the criteria walker.
PFN_ROW_COMPARE pSelectCriterionComparison(uint16_t nElementCode, const SSortCriterion* pCriteria,
                                           uint32_t nCriteria, SCompareContext* pContext) noexcept;
// Procedure comparison of rows (the context's procedure hook).
int32_t nCompareWithProcedure(const void* pFirst, const void* pSecond, const SCompareContext& context) noexcept;

// Comparison of two fields of the type, in ascending order.
int32_t nCompareFields(const void* pFirst, const void* pSecond, const CValueType& type,
                       const SCompareContext& context) noexcept;
// Comparison of a search value (stack form) with a field, ascending.
int32_t nCompareValueWithField(const CStackEntry& value, const void* pField, const CValueType& type,
                               const SCompareContext& context) noexcept;
// The field of a row in the layout; null for an absent row.
const uint8_t* pRowField(const void* pRow, ERowLayout layout, uint32_t nOffset) noexcept;
