#pragma once
// The value-system operations on stack slots that the operator instructions
// call, under the interpreter's names; the work is done by the operators on
// stack entries (vm/operators), which resolve operands standing for a value
// and report the operator error. Each answers 1 on success and 0 with the
// error recorded.
#include <cstdint>

#include "vm/types/operators/StackOperators.h"

class CExecContext;
class CXError;
struct CStackEntry;

inline int bStackAdd(CExecContext* p, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* e) noexcept {
  return bStackEntriesAdd(p, a, b, pOut, e);
}
inline int bStackSubtract(CExecContext* p, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* e) noexcept {
  return bStackEntriesSubtract(p, a, b, pOut, e);
}
inline int bStackMultiply(CExecContext* p, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* e) noexcept {
  return bStackEntriesMultiply(p, a, b, pOut, e);
}
inline int bStackNegate(CExecContext* p, CStackEntry& a, CStackEntry* pOut, CXError* e) noexcept {
  return bStackEntryNegate(p, a, pOut, e);
}
inline int bStackNot(CExecContext* p, CStackEntry& a, int32_t* pnNot, CXError* e) noexcept {
  return bStackEntryNot(p, a, pnNot, e);
}
inline int bStackEqual(CExecContext* p, CStackEntry& a, CStackEntry& b, int32_t* pnEqual, const char16_t* pszOperator,
                       bool* pbNull, CXError* e) noexcept {
  return bStackEntriesEqual(p, a, b, pnEqual, pszOperator, pbNull, e);
}
inline int bStackLess(CExecContext* p, CStackEntry& a, CStackEntry& b, int32_t* pnLess, const char16_t* pszOperator,
                      bool* pbNull, CXError* e) noexcept {
  return bStackEntryLess(p, a, b, pnLess, pszOperator, pbNull, e);
}
inline int bStackGreater(CExecContext* p, CStackEntry& a, CStackEntry& b, int32_t* pnGreater,
                         const char16_t* pszOperator, bool* pbNull, CXError* e) noexcept {
  return bStackEntryGreater(p, a, b, pnGreater, pszOperator, pbNull, e);
}

// Converts a slot's value to a type code into pOut (storage of that code);
// 100 or more is a failure, with the conversion error recorded.
int nConvertSlotToType(const CStackEntry& slot, uint16_t nCode, void* pOut, CXError* pError) noexcept;
