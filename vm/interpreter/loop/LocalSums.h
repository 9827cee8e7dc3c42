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

// The value of 4 or 8 bytes at pFrom plus nDelta stored at pTo, of 4 or 8
// bytes; false, storing nothing, on a 64-bit overflow or a result that 4
// bytes cannot hold.
[[gnu::always_inline]] inline bool bSumStored(const void* pFrom, bool bFrom64, void* pTo, bool bTo64,
                                              int64_t nDelta) noexcept {
  int64_t nLeftValue;
  if (bFrom64) {
    std::memcpy(&nLeftValue, pFrom, 8);
  } else {
    int32_t n;
    std::memcpy(&n, pFrom, 4);
    nLeftValue = n;
  }
  int64_t nResult;
  if (__builtin_add_overflow(nLeftValue, nDelta, &nResult)) return false;
  if (bTo64) {
    StoreWhole(pTo, nResult);
    return true;
  }
  if (nResult < INT32_MIN || nResult > INT32_MAX) return false;
  const int32_t n = int32_t(nResult);
  std::memcpy(pTo, &n, 4);
  return true;
}

// The last site of this form that the loop checked, kept until a handler
// runs: only a handler changes the code, its locals or their variables, so
// the place (pIp past OP_PUSH_LOCAL's opcode) still stands for the same
// storage of the same codes. The right operand is read where it lies: a
// local's storage or the constant in the code.
struct SLocalSumMemo {
  const uint8_t* pSite = nullptr;
  const void* pLeft = nullptr;
  const void* pRight = nullptr;
  void* pTarget = nullptr;
  bool bLeft64 = false, bTarget64 = false, bSubtract = false;
  uint8_t nBytes = 0;  // to past the store's operand
};

// The sum of the site at pIp, whose operands memo holds.
[[gnu::always_inline]] inline bool bKeptLocalSum(const SLocalSumMemo& memo, const uint8_t*& pIp) noexcept {
  int32_t nRight;
  std::memcpy(&nRight, memo.pRight, 4);
  // A difference is the sum with the right operand negated (exact in 64
  // bits), overflowing exactly when the difference does.
  const int64_t nDelta = memo.bSubtract ? -int64_t(nRight) : int64_t(nRight);
  if (!bSumStored(memo.pLeft, memo.bLeft64, memo.pTarget, memo.bTarget64, nDelta)) return false;
  pIp += memo.nBytes;
  return true;
}

// The storage of the right operand pushed after OP_PUSH_LOCAL's operand
// (at pAt, past its opcode): a 32-bit integer of either push; null for
// any other.
inline const void* pInt32Pushed(const CRunningCode& code, uint8_t nPush, const uint8_t* pAt) noexcept {
  using namespace inline_opcodes;
  if (nPush == kPushInt32) return pAt;
  const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pAt));
  return bTypedLocal(pVariable, 8) ? pVariable->m_pStorage : nullptr;
}

// Local i when it holds a plain 32- or 64-bit integer of its own in its
// storage (pDirectLocal for those two codes); null otherwise.
inline const CVariable* pDirectInteger(const CRunningCode& code, uint32_t i) noexcept {
  const CVariable* pVariable = pDirectLocal(code, i);
  if (!pVariable) return nullptr;
  const uint16_t nCode = pVariable->m_type.nCode();
  return nCode == 8 || nCode == 9 ? pVariable : nullptr;
}

// pIp is past OP_PUSH_LOCAL's opcode, the right operand's push (nPush)
// known; nCodeEnd is nCodeEnd of the running code's span. Fills memo
// when the four are of the form.
template <uint8_t nPush>
inline bool bLocalSumSite(const CRunningCode& code, uintptr_t nCodeEnd, const uint8_t* pIp,
                          SLocalSumMemo& memo) noexcept {
  using namespace inline_opcodes;
  constexpr uint32_t nOp = nPush == kPushInt32 ? 7 : 5;  // the arithmetic's offset
  constexpr uint32_t nBytes = nOp + 4;                  // to past the store's operand
  if (!bCodeHoldsFrom(nCodeEnd, pIp, nBytes)) return false;
  const uint8_t nArithmetic = nOpcodeAt(pIp + nOp);
  if ((nArithmetic != kAdd && nArithmetic != kSub) || nOpcodeAt(pIp + nOp + 1) != kStoreLocal) return false;
  const void* pRight = pInt32Pushed(code, nPush, pIp + 3);
  const CVariable* pLeft = pDirectInteger(code, Peek<uint16_t>(pIp));
  const CVariable* pTarget = pDirectInteger(code, Peek<uint16_t>(pIp + nOp + 2));
  if (!pRight || !pLeft || !pTarget) return false;
  memo = SLocalSumMemo{pIp,
                       pLeft->m_pStorage,
                       pRight,
                       pTarget->m_pStorage,
                       pLeft->m_type.nCode() == 9,
                       pTarget->m_type.nCode() == 9,
                       nArithmetic == kSub,
                       uint8_t(nBytes)};
  return true;
}

// pIp is past OP_PUSH_LOCAL's opcode. The two pushes it saves must not
// reach the stack's end. A site checked is kept in memo.
inline bool bLocalSumStored(const CRunningCode& code, uintptr_t nCodeEnd, const uint8_t*& pIp,
                            const CStackEntry* pTop, const CStackEntry* pEnd, SLocalSumMemo& memo) noexcept {
  using namespace inline_opcodes;
  if (pEnd - pTop <= 2) return false;
  if (memo.pSite != pIp) [[unlikely]] {
    const uint8_t nPush = nOpcodeAt(pIp + 2);
    const bool bSite = nPush == kPushLocalInt32 ? bLocalSumSite<kPushLocalInt32>(code, nCodeEnd, pIp, memo)
                       : nPush == kPushInt32    ? bLocalSumSite<kPushInt32>(code, nCodeEnd, pIp, memo)
                                                : false;
    if (!bSite) return false;
  }
  return bKeptLocalSum(memo, pIp);
}

}  // namespace hot
