#pragma once
// Conversions the instruction handlers and the call machinery apply to
// evaluation-stack slots: division and modulo with the fallback to operator
// overloading, and the conversion of a slot to a type code or a declared
// value type after following references. Conversion result codes: below
// 100 success, 100 and above failure (105: a reference could not be
// followed); failures are reported into the error object.
#include <cstdint>

class CExecContext;
class CValueType;
class CXError;
struct CStackEntry;

// The interpreter's operator overloading, asked when the value system
// refuses the operands (right, left, operator site): 0 none, 1 done by an
// overloaded operator, 2 the operands were converted (try again), other
// values fail. Null: no overloading.
using PFN_OperatorOverload = int (*)(CExecContext* pContext, CStackEntry& right, CStackEntry& left,
                                     const void* pSite, CStackEntry* pOut, CXError* pError) noexcept;
void SetOperatorOverload(PFN_OperatorOverload pfnOverload) noexcept;

// left / right and left % right into pOut (dead on entry): 1 produced,
// else 0 (error reported, or the overload's failure).
int nDivideSlots(CExecContext* pContext, CStackEntry& left, CStackEntry& right, CStackEntry* pOut,
                 const void* pSite, CXError* pError) noexcept;
int nModuloSlots(CExecContext* pContext, CStackEntry& left, CStackEntry& right, CStackEntry* pOut,
                 const void* pSite, CXError* pError) noexcept;

// Converts the slot's value (references followed first) into a destination
// of the type code, with the flags joined with the context's conversion
// flags. Answers the conversion result code; after a failure the
// destination holds nothing to release.
int nConvertValue(const CStackEntry& source, void* pDestination, uint16_t nDestinationType, uint32_t nFlags,
                  const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept;
// The conversion of bConvertSlotToCode answering the conversion result
// code; pOut (dead on entry) holds the value even after a failure.
int nConvertSlotToCode(const CStackEntry& slot, CStackEntry* pOut, uint16_t nCode, uint32_t nFlags,
                       const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept;
// pOut (dead on entry) receives the value converted to the code, carrying
// the source's Null bit; the same code is a copy.
bool bConvertSlotToCode(const CStackEntry& slot, CStackEntry* pOut, uint16_t nCode, uint32_t nFlags,
                        const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept;
// The same to a declared value type: simple codes convert; object and
// collection codes only pass when they match the declared type.
bool bConvertSlotToType(const CStackEntry& slot, CStackEntry* pOut, const CValueType& type, CExecContext* pContext,
                        CXError* pError) noexcept;

// Errors of these conversions in the virtual machine's table.
enum : uint32_t {
  kErrIncompatibleClass = 2337,  // with the parameter 2304
  kIncompatibleClassDetail = 2304,
};
