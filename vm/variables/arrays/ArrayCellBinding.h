#pragma once
// Cells of an array bound to a control: the binding record names a row, a
// column and, for arrays of structures or class instances, a member path;
// the member's offset and type are resolved on first use and kept. A row
// whose instance or structure is missing has no value: reads give the empty
// answer of their form and writes change nothing.
#include <cstdint>
#include <string>

#include "vm/types/valuetypes/ValueType.h"

class CArray;
class CExecContext;
class CRefString;
class CTypedValue;
class CXError;

struct SCellBinding {
  int32_t nRow = 0;     // 0-based
  int32_t nColumn = 0;  // 0-based, two-dimension arrays
  std::u16string memberPath;
  int32_t nOffset = -1;  // the field's byte offset in the row; -1 until resolved
  CValueType fieldType;
};

// The real read of a cell without value: the quiet NaN whose high word has
// only its top 13 bits set and whose low word is 0.
constexpr uint64_t kCellNoValueBits = 0xFFF8000000000000ull;

// The cell's address; null without error set when the row's object is
// missing. False with error 2304 (row or column out of range), 2405 (member
// path), 2318 (the field is not of a simple type, with the structure name).
bool bLocateCell(CArray& array, SCellBinding& binding, uint8_t** ppCell, CExecContext* pContext,
                 CXError* pError) noexcept;

// Reads as an 8-byte real, a text (empty without value) or a typed value
// (emptied without value); writes a typed value converted to the field's type.
bool bReadCellReal(CArray& array, SCellBinding& binding, double* pOut, CExecContext* pContext,
                   CXError* pError) noexcept;
bool bReadCellText(CArray& array, SCellBinding& binding, CRefString* pOut, CExecContext* pContext,
                   CXError* pError) noexcept;
bool bReadCellValue(CArray& array, SCellBinding& binding, CTypedValue* pOut, CExecContext* pContext,
                    CXError* pError) noexcept;
bool bWriteCell(CArray& array, SCellBinding& binding, const CTypedValue& value, CExecContext* pContext,
                CXError* pError) noexcept;
