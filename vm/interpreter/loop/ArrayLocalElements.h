#pragma once
// One element of an array local at the value of an integer local, read or
// assigned as the three instructions
//   OP_PUSH_LOCAL a, OP_PUSH_LOCAL_INT32 i, OP_INDEX_READ 1
// (or OP_INDEX_ASSIGN 1, with the value below) do it, without the array's
// counted slot: the element loops' common case. The integer push between
// cannot change the array local, so the element is the one the three
// reach. Only a dynamic array of plain 32- or 64-bit integers or 64-bit
// reals, of one dimension, at an index inside it is taken (no growth, no
// error, no conversion); anything else declines, changing nothing, and
// the three instructions run one by one.
#include <cstdint>
#include <cstring>

#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace hot {

// The bytes after OP_PUSH_LOCAL's opcode: its local (2), the integer
// push (1 + 2), the element instruction and its index count (1 + 1).
constexpr uint32_t kArrayElementBytes = 7;

// The element of the array local a at the 1-based index, read as the
// local's own read and the array's element access would reach it; null
// when the access is not of the plain form. *pnCode is the element's code.
inline uint8_t* pPlainArrayElement(const CRunningCode& code, uint16_t a, int32_t nIndex, uint16_t* pnCode) noexcept {
  const CVariable* pVariable = code.pLocalOrNull(a);
  if (!pVariable || pVariable->m_type.nCode() != kVtDynamicArray || pVariable->m_nProperty != -1 ||
      !code.bReadsThroughValue(a))
    return nullptr;
  const CArray* pArray = LoadStorage<CArray*>(pVariable->m_pStorage);
  if (!pArray || pArray->nStamp() != kArrayStampValid || pArray->nDimensions() != 1) return nullptr;
  const uint16_t nCode = pArray->ElementType().nCode();
  if ((nCode != 8 && nCode != 9 && nCode != 12) || pArray->nElementSize() != nPlainBytes(nCode)) return nullptr;
  if (nIndex < 1 || nIndex > pArray->nSize(0)) return nullptr;
  *pnCode = nCode;
  return pArray->pData() + size_t(nIndex - 1) * pArray->nElementSize();
}

// pIp is past OP_PUSH_LOCAL's opcode. The two pushes it saves must not
// reach the stack's end; an assigned value must be the code's own slot
// (at or above pValueFloor) of the element's code.
inline bool bArrayLocalElement(const CRunningCode& code, SCodeSpan span, const uint8_t*& pIp, CStackEntry*& pTop,
                               const CStackEntry* pValueFloor, const CStackEntry* pEnd) noexcept {
  using namespace inline_opcodes;
  if (!bInCode(span, uintptr_t(pIp) + kArrayElementBytes - 1)) return false;
  const uint8_t nElementOp = nOpcodeAt(pIp + 5);
  if (nOpcodeAt(pIp + 2) != kPushLocalInt32 || (nElementOp != kIndexRead && nElementOp != kIndexAssign) ||
      pIp[6] != 1 || pEnd - pTop <= 2)
    return false;
  const CVariable* pIndex = code.pLocalOrNull(Peek<uint16_t>(pIp + 3));
  if (!bTypedLocal(pIndex, 8)) return false;
  int32_t nIndex;
  std::memcpy(&nIndex, pIndex->m_pStorage, 4);
  uint16_t nCode = 0;
  uint8_t* pElement = pPlainArrayElement(code, Peek<uint16_t>(pIp), nIndex, &nCode);
  if (!pElement) return false;
  const uint32_t nBytes = nPlainBytes(nCode);
  if (nElementOp == kIndexRead) {
    CStackEntry& slot = *pTop++;
    CopyPlain(slot.m_abValue, pElement, nBytes);
    SetPlain(slot, nCode);
  } else {
    if (pTop < pValueFloor) return false;
    const CStackEntry& value = pTop[-1];
    if (value.nCode() != nCode || value.m_nOwns != 0) return false;
    CopyPlain(pElement, value.m_abValue, nBytes);
    --pTop;
  }
  pIp += kArrayElementBytes;
  return true;
}

}  // namespace hot
