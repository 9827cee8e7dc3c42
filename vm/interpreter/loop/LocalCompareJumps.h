#pragma once
// A 32-bit integer local compared with a constant, fused with the jump
// taken when false, done as the three instructions
//   OP_PUSH_LOCAL_INT32 i, OP_PUSH_INT32 n, OP_<op>_INT_JUMP_IF_FALSE
// do it, without their two slots: the common loop test `i < n`. Only a
// typed 32-bit local and a jump inside the code are taken; anything else
// declines, changing nothing, and the three run one by one.
#include <cstdint>

#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/OpcodeLabels.h"

namespace hot {

// The bytes after OP_PUSH_LOCAL_INT32's opcode: its local (2), the
// constant's push (1 + 4) and the compare-jump (1 + 4).
constexpr uint32_t kLocalCompareJumpBytes = 12;

// The last site of this form that the loop checked, kept until a handler
// runs: only a handler changes the code, its locals or their variables,
// so the place (pIp past the opcode) still stands for a typed 32-bit
// local's storage. The jump's target is checked once the jump is taken,
// then kept too (null until then).
struct SCompareJumpMemo {
  const uint8_t* pSite = nullptr;
  const void* pLocal = nullptr;
  const uint8_t* pTarget = nullptr;
};

// The comparison of the site at pIp, whose local memo holds.
inline EJump nKeptCompareJump(SCodeSpan span, SCompareJumpMemo& memo, const uint8_t*& pIp) noexcept {
  using namespace inline_opcodes;
  int32_t a;
  std::memcpy(&a, memo.pLocal, 4);
  const int32_t b = Peek<int32_t>(pIp + 3);
  const uint8_t nJump = nOpcodeAt(pIp + 7);
  // `i < n`, the common loop test, is asked at once.
  if (nJump == kLtIntJump ? a < b : bIntHolds(Op(nJump - kNeIntJump), a, b)) {
    pIp += kLocalCompareJumpBytes;
    return kFellThrough;
  }
  if (!memo.pTarget) {
    const uint8_t* pOffset = pIp + 8;
    if (!bJump(span, pOffset)) return kDeclined;
    memo.pTarget = pOffset;
  }
  pIp = memo.pTarget;
  return kJumped;
}

// pIp is past OP_PUSH_LOCAL_INT32's opcode; nCodeEnd is nCodeEnd(span).
// The two pushes it saves must not reach the stack's end. A site checked
// is kept in memo.
inline EJump nLocalConstantJump(const CRunningCode& code, SCodeSpan span, uintptr_t nCodeEnd, const uint8_t*& pIp,
                                const CStackEntry* pTop, const CStackEntry* pEnd, SCompareJumpMemo& memo) noexcept {
  using namespace inline_opcodes;
  if (pEnd - pTop <= 2) return kDeclined;
  if (memo.pSite != pIp) [[unlikely]] {
    if (nOpcodeAt(pIp + 2) != kPushInt32) return kDeclined;
    const uint8_t nJump = nOpcodeAt(pIp + 7);
    if (nJump < kNeIntJump || nJump > kGtIntJump || !bCodeHoldsFrom(nCodeEnd, pIp, kLocalCompareJumpBytes))
      return kDeclined;
    const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pIp));
    if (!bTypedLocal(pVariable, 8)) return kDeclined;
    memo = SCompareJumpMemo{pIp, pVariable->m_pStorage, nullptr};
  }
  return nKeptCompareJump(span, memo, pIp);
}

}  // namespace hot
