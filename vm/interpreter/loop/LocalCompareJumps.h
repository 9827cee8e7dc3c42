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

// pIp is past OP_PUSH_LOCAL_INT32's opcode; nCodeEnd is nCodeEnd(span).
// The two pushes it saves must not reach the stack's end.
inline EJump nLocalConstantJump(const CRunningCode& code, SCodeSpan span, uintptr_t nCodeEnd, const uint8_t*& pIp,
                                const CStackEntry* pTop, const CStackEntry* pEnd) noexcept {
  using namespace inline_opcodes;
  if (nOpcodeAt(pIp + 2) != kPushInt32) return kDeclined;
  const uint8_t nJump = nOpcodeAt(pIp + 7);
  if (nJump < kNeIntJump || nJump > kGtIntJump || pEnd - pTop <= 2 ||
      !bCodeHoldsFrom(nCodeEnd, pIp, kLocalCompareJumpBytes))
    return kDeclined;
  const CVariable* pVariable = code.pLocalOrNull(Peek<uint16_t>(pIp));
  if (!bTypedLocal(pVariable, 8)) return kDeclined;
  int32_t a;
  std::memcpy(&a, pVariable->m_pStorage, 4);
  const int32_t b = Peek<int32_t>(pIp + 3);
  // `i < n`, the common loop test, is asked at once.
  if (nJump == kLtIntJump ? a < b : bIntHolds(Op(nJump - kNeIntJump), a, b)) {
    pIp += kLocalCompareJumpBytes;
    return kFellThrough;
  }
  const uint8_t* pOffset = pIp + 8;
  if (!bJump(span, pOffset)) return kDeclined;
  pIp = pOffset;
  return kJumped;
}

}  // namespace hot
