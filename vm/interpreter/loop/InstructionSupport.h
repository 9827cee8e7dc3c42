#pragma once
// Operand decoding and the small stack steps that every instruction handler
// shares. Operands follow the opcode back to back, little-endian, without
// alignment; each read moves the instruction pointer past the operand.
#include <cstdint>
#include <cstring>

#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/AcceptedCode.h"

template <class T>
inline T ReadOperand(CExecContext* pContext) noexcept {
  T value;
  const uint8_t*& pIp = pContext->m_pCodeInstance->m_pIp;
  std::memcpy(&value, pIp, sizeof value);
  pIp += sizeof value;
  return value;
}
inline uint8_t ReadU8(CExecContext* p) noexcept { return *p->m_pCodeInstance->m_pIp++; }
inline uint16_t ReadU16(CExecContext* p) noexcept { return ReadOperand<uint16_t>(p); }
inline uint32_t ReadU32(CExecContext* p) noexcept { return ReadOperand<uint32_t>(p); }
inline int32_t ReadS32(CExecContext* p) noexcept { return ReadOperand<int32_t>(p); }
// Skips n operand bytes. A short skip (a fixed operand, the common case)
// stays inside the guard even after an instruction cut short at the end,
// as its operands are never longer than the guard leaves room for; a
// longer one is checked against the end.
inline void SkipOperand(CExecContext* p, uint32_t n) noexcept {
  if (n >= kCodeGuardBytes - kLongestFixedOperands) return SkipCheckedOperand(p, n);
  p->m_pCodeInstance->m_pIp += n;
}
// Jumps by an offset counted from the byte after the offset operand; a
// target outside the code is refused (raised).
inline void JumpBy(CExecContext* p, int32_t nOffset) noexcept { JumpFrom(p, p->m_pCodeInstance->m_pIp, nOffset); }
inline void ReadAndJump(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  JumpBy(p, nOffset);
}

// The nBytes of inline data at the instruction pointer (a length the code
// gives), skipped; null when they reach past the code's end (damaged
// code), the pointer then at the end.
inline const uint8_t* pTakeInlineBytes(CExecContext* p, uint32_t nBytes) noexcept {
  const uint8_t* pBytes = p->m_pCodeInstance->m_pIp;
  const bool bFits = bCodeHolds(*p->m_pCodeInstance->m_pBlock, pBytes, nBytes);
  SkipOperand(p, nBytes);
  return bFits ? pBytes : nullptr;
}

// Takes a table of nCount 32-bit operands and answers its entry nIndex: 0
// when the table has none there, or when it reaches past the code's end
// (the pointer then at the end, where the guard's end instruction refuses).
inline uint32_t nTakeTableEntry(CExecContext* p, uint32_t nCount, uint32_t nIndex) noexcept {
  const uint8_t* pTable = pTakeInlineBytes(p, 4 * nCount);
  uint32_t nValue = 0;
  if (pTable && nIndex < nCount) std::memcpy(&nValue, pTable + 4 * size_t(nIndex), sizeof nValue);
  return nValue;
}

inline CStackEntry& Top(CExecContext* p, uint32_t nBelow = 0) noexcept { return p->m_pStackTop[-1 - int32_t(nBelow)]; }

// Gives a slot a type code with a zero parameter and no ownership.
inline void SetPlainType(CStackEntry& slot, uint16_t nCode) noexcept {
  slot.m_type = CValueType();
  slot.m_type.SetCode(nCode);
  slot.m_nOwns = 0;
}
// Writes a plain boolean (type 1, parameter 0, flags 0) over a dead slot.
inline void WriteBoolean(CStackEntry& slot, bool b, bool bNull = false) noexcept {
  slot.Put<int32_t>(b ? 1 : 0);
  SetPlainType(slot, bNull ? 0x0101 : 1);
}
// Clears a slot that owns something.
inline void ClearIfOwned(CExecContext* p, CStackEntry& slot) noexcept {
  if (slot.m_nOwns) slot.Clear(p);
}
inline bool bIsInt32Kind(uint16_t nKind) noexcept { return nKind == 8 || nKind == 14; }
inline bool bIsStringKind(uint16_t nKind) noexcept { return nKind == 16 || nKind == 19; }

// The code version of the running code (for the new-feature errors).
inline uint32_t nRunningCodeVersion(CExecContext* p) noexcept {
  return p->m_pCodeInstance ? p->m_pCodeInstance->m_pBlock->nCodeVersion : 0;
}
// Records a new-feature error at a numbered place, promotes and raises.
int RaiseNewFeature(CExecContext* pContext, uint32_t nPlace) noexcept;
// The code instance of the procedure a debugger evaluation runs in, which
// the evaluation sub-operations of opcode 239 reach; outside an evaluation
// there is none, and code that asks for it is refused as code newer than
// the engine (raised).
CRunningCode* pEvaluatedCode(CExecContext* pContext) noexcept;
// The code whose names and arguments are reached: the procedure an
// evaluation runs in the scope of while one runs, else the running code.
CRunningCode* pScopeCode(const CExecContext* pContext) noexcept;
