#pragma once
// The sum or difference of an integer local and a 32-bit integer stored
// into a local, done as the four instructions
//   OP_PUSH_LOCAL a, OP_PUSH_LOCAL_INT32 b (or OP_PUSH_INT32 n),
//   OP_ADD (or OP_SUB), OP_STORE_LOCAL d
// do it, without the two slots between: the common `d = a + b` of loops.
// Only a plain 32- or 64-bit integer in a and in d, a typed 32-bit integer
// in b, no overflow of the 64-bit result and, for a 32-bit d, a result that
// fits it are taken (a 64-bit d takes every result, as its store widens a
// 32-bit one); anything else declines, changing nothing, and the four run
// one by one.
#include <cstdint>

#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/OpcodeLabels.h"

namespace hot {

// The right operand pushed after OP_PUSH_LOCAL's operand (at pAt, past
// its opcode): false when it is not a 32-bit integer of either push.
inline bool bInt32Pushed(const CRunningCode& code, uint8_t nPush, const uint8_t* pAt, int32_t* pn) noexcept {
  using namespace inline_opcodes;
  if (nPush == kPushInt32) {
    *pn = Peek<int32_t>(pAt);
    return true;
  }
  const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pAt));
  if (!bTypedLocal(pVariable, 8)) return false;
  std::memcpy(pn, pVariable->m_pStorage, 4);
  return true;
}

// Local i when it holds a plain 32- or 64-bit integer of its own in its
// storage (pDirectLocal for those two codes); null otherwise.
inline const CVariable* pDirectInteger(const CRunningCode& code, uint32_t i) noexcept {
  const CVariable* pVariable = pDirectLocal(code, i);
  if (!pVariable) return nullptr;
  const uint16_t nCode = pVariable->m_type.nCode();
  return nCode == 8 || nCode == 9 ? pVariable : nullptr;
}

// The left local's value plus nDelta stored into the target (both
// checked by pDirectInteger); false, storing nothing, on a 64-bit overflow
// or a result that a 32-bit target cannot hold.
[[gnu::always_inline]] inline bool bSumStoredInto(const CVariable* pLeft, const CVariable* pTarget,
                                                  int64_t nDelta) noexcept {
  const void* pFrom = pLeft->m_pStorage;
  int64_t nLeftValue;
  if (pLeft->m_type.nCode() == 9) {
    std::memcpy(&nLeftValue, pFrom, 8);
  } else {
    int32_t n;
    std::memcpy(&n, pFrom, 4);
    nLeftValue = n;
  }
  int64_t nResult;
  if (__builtin_add_overflow(nLeftValue, nDelta, &nResult)) return false;
  void* pTo = pTarget->m_pStorage;
  if (pTarget->m_type.nCode() == 9) {
    StoreWhole(pTo, nResult);
    return true;
  }
  if (nResult < INT32_MIN || nResult > INT32_MAX) return false;
  const int32_t n = int32_t(nResult);
  std::memcpy(pTo, &n, 4);
  return true;
}

// pIp is past OP_PUSH_LOCAL's opcode, the right operand's push (nPush)
// known; nCodeEnd is nCodeEnd of the running code's span. The two pushes
// it saves must not reach the stack's end.
template <uint8_t nPush>
inline bool bLocalSumStoredAfter(const CRunningCode& code, uintptr_t nCodeEnd, const uint8_t*& pIp,
                                 const CStackEntry* pTop, const CStackEntry* pEnd) noexcept {
  using namespace inline_opcodes;
  constexpr uint32_t nOp = nPush == kPushInt32 ? 7 : 5;  // the arithmetic's offset
  constexpr uint32_t nBytes = nOp + 4;                  // to past the store's operand
  if (!bCodeHoldsFrom(nCodeEnd, pIp, nBytes)) return false;
  const uint8_t nArithmetic = nOpcodeAt(pIp + nOp);
  if ((nArithmetic != kAdd && nArithmetic != kSub) || nOpcodeAt(pIp + nOp + 1) != kStoreLocal || pEnd - pTop <= 2)
    return false;
  // Every check first, then the left value read, summed and stored with
  // nothing between: the 32-bit build has few registers, and a value put
  // aside on the stack lengthens the chain from one pass's store of the
  // target to the next pass's read of it.
  int32_t nRight;
  if (!bInt32Pushed(code, nPush, pIp + 3, &nRight)) return false;
  // A difference is the sum with the right operand negated (exact in 64
  // bits), overflowing exactly when the difference does.
  const int64_t nDelta = nArithmetic == kSub ? -int64_t(nRight) : int64_t(nRight);
  const uint16_t a = Peek<uint16_t>(pIp), d = Peek<uint16_t>(pIp + nOp + 2);
  const CVariable* pLeft = pDirectInteger(code, a);
  if (!pLeft) return false;
  // `a = a + b`, the common form, looks its local up once.
  if (d == a) {
    if (!bSumStoredInto(pLeft, pLeft, nDelta)) return false;
  } else {
    const CVariable* pTarget = pDirectInteger(code, d);
    if (!pTarget || !bSumStoredInto(pLeft, pTarget, nDelta)) return false;
  }
  pIp += nBytes;
  return true;
}

// pIp is past OP_PUSH_LOCAL's opcode.
inline bool bLocalSumStored(const CRunningCode& code, uintptr_t nCodeEnd, const uint8_t*& pIp,
                            const CStackEntry* pTop, const CStackEntry* pEnd) noexcept {
  using namespace inline_opcodes;
  const uint8_t nPush = nOpcodeAt(pIp + 2);
  if (nPush == kPushLocalInt32) return bLocalSumStoredAfter<kPushLocalInt32>(code, nCodeEnd, pIp, pTop, pEnd);
  if (nPush == kPushInt32) return bLocalSumStoredAfter<kPushInt32>(code, nCodeEnd, pIp, pTop, pEnd);
  return false;
}

}  // namespace hot
