#pragma once
// The common cases of the most frequent instructions, written over an
// instruction pointer (past the opcode) and a stack top held by the caller:
// the handlers call them through the context, and the execution loop calls
// them on its own locals so that those stay in registers. Each answers true
// when it did the whole instruction (operands read, stack and pointer moved)
// and false, having changed nothing, when the handler's general path must
// run instead.
#include <cstdint>
#include <cstring>
#if defined(__i386__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/LoopState.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/Variable.h"

namespace hot {

// Every stop clears the run flag: while it is set a loop goes on. On x86
// the flag is tested in memory (no register taken from the loop).
inline bool bRunFlag(const CExecContext* p) noexcept {
#if defined(__i386__) || defined(__x86_64__)
  bool bSet;
  __asm__ volatile("cmpb $0, %1" : "=@ccne"(bSet) : "m"(p->m_bRun));
  return bSet;
#else
  return p->m_bRun.load(std::memory_order_relaxed);
#endif
}

template <class T>
inline T Peek(const uint8_t* pIp) noexcept {
  T value;
  std::memcpy(&value, pIp, sizeof value);
  return value;
}

inline bool bInt32Kind(uint16_t nKind) noexcept { return nKind == 8 || nKind == 14; }

// Both slots hold 32-bit integers, null or not; two plain ones are tested
// first as the common case.
inline bool bInt32Pair(const CStackEntry& left, const CStackEntry& right) noexcept {
  if (__builtin_expect(left.nCode() == 8 && right.nCode() == 8, 1)) return true;
  return bInt32Kind(left.nKind()) && bInt32Kind(right.nKind());
}

// A real, null or not; the plain code is tested first as the common case.
inline bool bRealKind(const CStackEntry& slot) noexcept {
  const uint16_t nCode = slot.nCode();
  return __builtin_expect(nCode == 12, 1) || (nCode & 0xfeff) == 12;
}

// A type code with a zero parameter and no ownership. The code and the
// parameters are written as the fields they are: a handler reading the
// parameters as one word then takes them straight from the store.
inline void SetPlain(CStackEntry& slot, uint16_t nCode) noexcept {
  slot.m_type = CValueType();
  slot.m_type.SetCode(nCode);
  slot.m_nOwns = 0;
}

// Operators of the comparisons: <>, <, <=, =, >=, >.
enum Op : int { kNe, kLt, kLe, kEq, kGe, kGt };

// Whether the sign of a three-way comparison satisfies the operator: bit
// sign + 1 of the operator's three-bit mask, so that an operator known
// only at run time costs no branch. The masks are packed into one word,
// an immediate operand (no table laid out on the stack at every test).
constexpr uint32_t kOrderMasks = 0b101 | 0b001 << 3 | 0b011 << 6 | 0b010 << 9 | 0b110 << 12 | 0b100 << 15;
constexpr bool bHolds(Op k, int nOrder) noexcept {
  return (kOrderMasks >> (3 * int(k) + (nOrder > 0) - (nOrder < 0) + 1)) & 1;
}

// Whether a k b holds for two integers: the bit of the mask is picked by
// (a >= b) + (a > b), the sign + 1 in two flag reads.
constexpr bool bIntHolds(Op k, int32_t a, int32_t b) noexcept {
  return (kOrderMasks >> (3 * int(k) + (a >= b) + (a > b))) & 1;
}

constexpr double kRealTolerance = 0.000001;

// Reals are equal within the tolerance.
template <Op k>
inline bool bRealHolds(double a, double b) noexcept {
  switch (k) {
    case kLt: return a < b;
    case kLe: return a <= b;
    case kGe: return a >= b;
    case kGt: return a > b;
    case kEq: case kNe: {
      const double d = a - b;
      const bool bEqual = -kRealTolerance < d && d < kRealTolerance;
      return k == kEq ? bEqual : !bEqual;
    }
  }
  return false;
}

// The jump forms jump on the complementary IEEE comparison, so a NaN
// operand falls through.
template <Op k>
inline bool bRealJumps(double a, double b) noexcept {
  switch (k) {
    case kLt: return a >= b;
    case kLe: return a > b;
    case kGe: return a < b;
    case kGt: return a <= b;
    case kEq: case kNe: return !bRealHolds<k>(a, b);
  }
  return false;
}

// Eight value bytes are stored whole. On a 32-bit target the compiler may
// split a 64-bit value into two 32-bit stores; the next instruction's
// 8-byte load of the same bytes then waits until both have left the store
// buffer (a split store is not forwarded), longer than the instruction
// itself takes.
inline void StoreWhole(void* pTo, double d) noexcept {
  using Real = double __attribute__((may_alias, aligned(4)));
  *static_cast<Real*>(pTo) = d;
}
inline void StoreWhole(void* pTo, int64_t n) noexcept {
#if defined(__i386__) && defined(__SSE2__)
  const __m128i low = _mm_cvtsi32_si128(int32_t(n));
  const __m128i high = _mm_cvtsi32_si128(int32_t(uint64_t(n) >> 32));
  _mm_storel_epi64(static_cast<__m128i*>(pTo), _mm_unpacklo_epi32(low, high));
#else
  std::memcpy(pTo, &n, sizeof n);
#endif
}

inline void PushPlain(CStackEntry*& pTop, const void* pValue, uint32_t nBytes, uint16_t nCode) noexcept {
  CStackEntry& slot = *pTop++;
  std::memcpy(slot.m_abValue, pValue, nBytes);
  SetPlain(slot, nCode);
}

// An empty slot (type 0), as a call's result slot starts.
inline void PushEmpty(CStackEntry*& pTop) noexcept { SetPlain(*pTop++, 0); }

inline bool bPushInt32(const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  PushPlain(pTop, pIp, 4, 8);
  pIp += 4;
  return true;
}

// Whether a typed form may read and write the local's storage as a value
// of code nCode: the local exists, is of that code and stands for its own
// value (a local bound to a property of its value reads and steps the
// property).
inline bool bTypedLocal(const CVariable* pVariable, uint16_t nCode) noexcept {
  return pVariable && pVariable->m_type.nCode() == nCode && pVariable->m_nProperty == -1;
}

// The fast local forms decline a local the code does not have (damaged
// code): the handler raises the error. The typed forms read and write the
// storage of a local of their own code only (bTypedLocal); they decline
// any other local, which the handler reads or steps through the variable.
inline bool bPushLocalFixed(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop, uint32_t nBytes,
                            uint16_t nCode) noexcept {
  const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pIp));
  if (!bTypedLocal(pVariable, nCode)) [[unlikely]] return false;
  PushPlain(pTop, pVariable->m_pStorage, nBytes, nCode);
  pIp += 2;
  return true;
}

// Bytes of the value of a code whose value is its bytes (0 for others).
inline uint32_t nPlainBytes(uint16_t nCode) noexcept {
  switch (nCode) {
    case 1: case 4: case 8: case 11: case 14: return 4;
    case 5: case 9: case 12: case 26: case 27: return 8;
    case 10: return 10;
    default: return 0;
  }
}

// Local i when its variable holds its own value in its storage (not a
// property, not read-only): reading and assigning a value of its code, when
// nPlainBytes gives that code's bytes, copy them, as the variable's own
// operations would. Null otherwise.
inline CVariable* pDirectLocal(const CRunningCode& code, uint32_t i) noexcept {
  CVariable* pVariable = code.pWritableLocalOrNull(i);
  return pVariable && pVariable->m_nProperty == -1 ? pVariable : nullptr;
}

// Copies a plain value of 4, 8 or 10 bytes (fixed sizes keep it inline).
inline void CopyPlain(void* pTo, const void* pFrom, uint32_t nBytes) noexcept {
  if (nBytes == 4)
    std::memcpy(pTo, pFrom, 4);
  else if (nBytes == 8)
    std::memcpy(pTo, pFrom, 8);
  else
    std::memcpy(pTo, pFrom, 10);
}

inline bool bPushLocal(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  const CVariable* pVariable = pDirectLocal(code, Peek<uint16_t>(pIp));
  if (!pVariable) [[unlikely]] return false;
  const uint32_t nBytes = nPlainBytes(pVariable->m_type.nCode());
  if (!nBytes) return false;
  CStackEntry& slot = *pTop++;
  CopyPlain(slot.m_abValue, pVariable->m_pStorage, nBytes);
  SetPlain(slot, pVariable->m_type.nCode());
  pIp += 2;
  return true;
}

// A 32-bit integer into a local of that code, the common case, is tested
// first.
inline bool bStoreLocal(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  CVariable* pVariable = pDirectLocal(code, Peek<uint16_t>(pIp));
  const CStackEntry& top = pTop[-1];
  const uint16_t nCode = top.nCode();
  if (!pVariable || nCode != pVariable->m_type.nCode()) return false;
  if (__builtin_expect(nCode == 8, 1)) {
    std::memcpy(pVariable->m_pStorage, top.m_abValue, 4);
  } else {
    const uint32_t nBytes = nPlainBytes(nCode);
    if (!nBytes) return false;
    CopyPlain(pVariable->m_pStorage, top.m_abValue, nBytes);
  }
  --pTop;
  pIp += 2;
  return true;
}

// The fast steps wrap without an overflow check.
inline bool bStepLocalInt32(const CRunningCode& code, const uint8_t*& pIp, uint32_t nDelta) noexcept {
  const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pIp));
  if (!bTypedLocal(pVariable, 8)) [[unlikely]] return false;
  void* pStorage = pVariable->m_pStorage;
  uint32_t n;
  std::memcpy(&n, pStorage, 4);
  n += nDelta;
  std::memcpy(pStorage, &n, 4);
  pIp += 2;
  return true;
}

// Jumps by the offset at pIp; false, changing nothing, when the target
// lies outside the code (damaged code): the jump forms then decline, and
// their handlers refuse the jump.
inline bool bJump(SCodeSpan code, const uint8_t*& pIp) noexcept {
  const uintptr_t nAddress = nTargetAddress(pIp + 4, Peek<int32_t>(pIp));
  if (!bInCode(code, nAddress)) [[unlikely]] return false;
  pIp = reinterpret_cast<const uint8_t*>(nAddress);
  return true;
}

// The last jump by an offset that a run of the loop took or checked:
// where the offset lay, the offset, and the target it gave, which lies in
// the code. The target of a jump from the same place by the same offset
// is read from the memo, not computed from the offset just read: a loop's
// next pass then does not wait for its jump's offset to be loaded. A memo
// holds for the one code span it was filled for.
struct SJumpMemo {
  const uint8_t* pFrom = nullptr;
  int32_t nOffset = 0;
  const uint8_t* pTarget = nullptr;
};

// bJump through the memo, which then holds this jump.
inline bool bJump(SCodeSpan code, const uint8_t*& pIp, SJumpMemo& memo) noexcept {
  const int32_t nOffset = Peek<int32_t>(pIp);
  if (pIp == memo.pFrom && nOffset == memo.nOffset) [[likely]] {
    pIp = memo.pTarget;
    return true;
  }
  const uintptr_t nAddress = nTargetAddress(pIp + 4, nOffset);
  if (!bInCode(code, nAddress)) [[unlikely]] return false;
  memo = {pIp, nOffset, reinterpret_cast<const uint8_t*>(nAddress)};
  pIp = memo.pTarget;
  return true;
}

// Answers of the fused compare-jumps: the general path must run, the
// comparison held (no jump), or the jump was taken.
enum EJump : int { kDeclined = 0, kFellThrough = 1, kJumped = 2 };

// Two 32-bit integers compared, fused with the jump taken when false.
template <Op k>
inline EJump nIntJump(SCodeSpan code, const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  const CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  if (!bInt32Pair(left, right)) return kDeclined;
  const int32_t a = left.Get<int32_t>(), b = right.Get<int32_t>();
  if (bIntHolds(k, a, b)) {
    pTop -= 2;
    pIp += 4;
    return kFellThrough;
  }
  if (!bJump(code, pIp)) return kDeclined;
  pTop -= 2;
  return kJumped;
}

template <Op k>
inline EJump nRealJump(SCodeSpan code, const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  const CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  if (left.nKind() != 12 || right.nKind() != 12) return kDeclined;
  if (!bRealJumps<k>(left.Get<double>(), right.Get<double>())) {
    pTop -= 2;
    pIp += 4;
    return kFellThrough;
  }
  if (!bJump(code, pIp)) return kDeclined;
  pTop -= 2;
  return kJumped;
}

// Two reals: the result keeps the left slot's type word.
template <class Fn>
inline bool bRealArithmetic(CStackEntry*& pTop, Fn fn) noexcept {
  CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  if (!bRealKind(left) || !bRealKind(right)) return false;
  StoreWhole(left.m_abValue, fn(left.Get<double>(), right.Get<double>()));
  --pTop;
  return true;
}

// A 32-bit integer result: its four value bytes and four zero bytes.
inline void PutInt32(CStackEntry& slot, int32_t n) noexcept {
  slot.Put(n);
  slot.Put<int32_t>(0, 4);
  SetPlain(slot, 8);
}

// Two integers of 32 or 64 bits (neither null): the sum or difference as
// the value system gives it (64-bit, narrowed to 32 bits when it fits);
// false for other operands or on a 64-bit overflow. Two plain 32-bit
// integers whose result fits 32 bits are the common case, taken first.
[[gnu::always_inline]] inline bool bAddIntegers64(CStackEntry*& pTop, bool bSubtract) noexcept {
  CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  const uint16_t nLeft = left.nCode(), nRight = right.nCode();
  if (__builtin_expect(nLeft == 8, 1) && __builtin_expect(nRight == 8, 1)) {
    const int32_t a = left.Get<int32_t>(), b = right.Get<int32_t>();
    int32_t n;
    if (!(bSubtract ? __builtin_sub_overflow(a, b, &n) : __builtin_add_overflow(a, b, &n))) {
      PutInt32(left, n);
      --pTop;
      return true;
    }
  }
  if ((nLeft != 9 && !bInt32Kind(nLeft)) || (nRight != 9 && !bInt32Kind(nRight))) return false;
  const int64_t a = nLeft == 9 ? left.Get<int64_t>() : left.Get<int32_t>();
  const int64_t b = nRight == 9 ? right.Get<int64_t>() : right.Get<int32_t>();
  int64_t nResult;
  if (bSubtract ? __builtin_sub_overflow(a, b, &nResult) : __builtin_add_overflow(a, b, &nResult)) return false;
  if (nResult >= INT32_MIN && nResult <= INT32_MAX) {
    PutInt32(left, int32_t(nResult));
  } else {
    StoreWhole(left.m_abValue, nResult);
    SetPlain(left, 9);
  }
  --pTop;
  return true;
}

// Two 32-bit integers, null or not: the sum or difference as the typed
// integer instructions give it (always 64-bit, no overflow possible);
// false for other operands.
[[gnu::always_inline]] inline bool bAddInt32s(CStackEntry*& pTop, bool bSubtract) noexcept {
  CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  if (!bInt32Pair(left, right)) return false;
  const int64_t a = left.Get<int32_t>(), b = right.Get<int32_t>();
  StoreWhole(left.m_abValue, int64_t(bSubtract ? a - b : a + b));
  SetPlain(left, 9);
  --pTop;
  return true;
}

// Typed constants of the 8-byte form (the reals, tested first) and the
// 10-byte form; fixed sizes keep the copies inline.
inline bool bPushTypedConst(const uint8_t*& pIp, CStackEntry*& pTop) noexcept {
  const uint16_t nForm = Peek<uint16_t>(pIp + 2);
  if (nForm == 2) {
    PushPlain(pTop, pIp + 4, 8, Peek<uint16_t>(pIp));
    pIp += 12;
    return true;
  }
  if (nForm != 1) return false;
  PushPlain(pTop, pIp + 4, 10, Peek<uint16_t>(pIp));
  pIp += 14;
  return true;
}

// Whether a counted loop whose counter has gone from a value by the step
// goes on: the sum is taken whole, so that a step past the integers' range
// (towards a limit at its end) ends the loop instead of wrapping round.
inline bool bIntCountGoesOn(int32_t nFrom, int32_t nStep, int32_t nLimit) noexcept {
  const int64_t nNext = int64_t(nFrom) + nStep;
  return nStep > 0 ? nNext <= nLimit : nNext >= nLimit;
}

// Steps the counter of the innermost counted loop (one that has a
// counter, with its step and limit: the starts set the counter last) and
// answers whether the loop goes on.
inline bool bIntStepGoesOn(const SLoopState& s) noexcept {
  const int32_t nStep = *s.pStep;
  const int32_t nFrom = *s.pCounter;
  *s.pCounter = int32_t(uint32_t(nFrom) + uint32_t(nStep));
  return bIntCountGoesOn(nFrom, nStep, *s.pLimit);
}

// A step of the innermost counted loop: the next pass, or past the loop's
// end with the enclosing loop's state back. No counted loop running (no
// counter): the step ends at once. A jump target outside the code declines
// before the step.
// The jump back goes through the memo.
inline bool bForStepInt(CExecContext* pContext, SCodeSpan code, const uint8_t*& pIp, SJumpMemo& memo) noexcept {
  SLoopState& s = pContext->m_clLoopState;
  if (!s.pCounter) {
    pIp += 4;
    return true;
  }
  const uint8_t* pTarget = pIp;
  if (!bJump(code, pTarget, memo)) [[unlikely]] return false;
  if (bIntStepGoesOn(s)) {
    pIp = pTarget;
    return true;
  }
  pIp += 4;
  pContext->RestoreLoopState();
  return true;
}
inline bool bForStepInt(CExecContext* pContext, SCodeSpan code, const uint8_t*& pIp) noexcept {
  SJumpMemo memo;
  return bForStepInt(pContext, code, pIp, memo);
}

// The end of the code's run: the state says so and the run flag is down
// (a stop or an end raised meanwhile stays).
inline void Return(CExecContext* pContext) noexcept { pContext->RaiseState(kStateReturn); }

// OP_RETURN_VALUE of a plain number into the call's result slot, as the
// context's return-value store does it for such a value: no conversion
// when the code declares no return type or one the value has. Any other
// value or slot goes through the store.
inline bool bReturnPlain(CExecContext* pContext, CStackEntry*& pTop) noexcept {
  if (pTop <= pContext->pRunFloor()) [[unlikely]] return false;  // nothing of the code's own
  const CStackEntry& value = pTop[-1];
  CStackEntry* pResult = pContext->m_pArgBase;
  CRunningCode* pCode = pContext->m_pCodeInstance;
  if (!pResult || !pCode || pResult->m_nOwns || value.m_nOwns || nPlainBytes(value.nCode()) == 0) return false;
  const CValueType& declared = pCode->m_pBlock->returnType;
  if (declared.nCode() != 0 && !declared.bCompatible(value.m_type)) return false;
  pCode->m_bResultStored = true;
  if (pResult != &value) std::memcpy(static_cast<void*>(pResult), &value, sizeof value);
  --pTop;
  Return(pContext);
  return true;
}

}  // namespace hot
