#pragma once
// A 32-bit integer constant added to or taken from the top slot, done as
// the two instructions
//   OP_PUSH_INT32 n, OP_ADD (or OP_SUB)
// do it, without the constant's slot: the common `x + 1` of counters and
// members. Only a plain 32-bit integer on top whose result fits 32 bits is
// taken (the addition's own common case); anything else declines, changing
// nothing, and the two run one by one.
#include <cstdint>

#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/OpcodeLabels.h"

namespace hot {

// The bytes after OP_PUSH_INT32's opcode: the constant and the
// arithmetic's opcode.
constexpr uint32_t kConstantSumBytes = 5;

// pIp is past OP_PUSH_INT32's opcode. The top slot must be the code's own
// (at or above pOwnFloor) and the push must not reach the stack's end.
// The opcode after the constant is read from the code or the zero guard
// after it; one that is taken is never zero, so it lies in the code, and
// with it the constant.
inline bool bConstantSum(const uint8_t*& pIp, CStackEntry* pTop, const CStackEntry* pOwnFloor,
                         const CStackEntry* pEnd) noexcept {
  using namespace inline_opcodes;
  const uint8_t nNext = nOpcodeAt(pIp + 4);
  if ((nNext != kAdd && nNext != kSub) || pTop < pOwnFloor || pEnd - pTop <= 1) return false;
  CStackEntry& left = pTop[-1];
  if (left.nCode() != 8) return false;
  const int32_t a = left.Get<int32_t>(), b = Peek<int32_t>(pIp);
  int32_t n;
  if (nNext == kSub ? __builtin_sub_overflow(a, b, &n) : __builtin_add_overflow(a, b, &n)) return false;
  PutInt32(left, n);
  pIp += kConstantSumBytes;
  return true;
}

}  // namespace hot
