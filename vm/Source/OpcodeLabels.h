#pragma once
// What the threaded dispatch loops share: their label table, of which
// KP_ALL_TARGETS lists the 256 entries, each KP_TARGET(n), which the loop
// defines (the label of opcode n's form) before it uses them; and the
// opcodes they run inline.
#include <cstdint>

#define KP_TARGETS4(n) KP_TARGET(n), KP_TARGET(n + 1), KP_TARGET(n + 2), KP_TARGET(n + 3)
#define KP_TARGETS16(n) KP_TARGETS4(n), KP_TARGETS4(n + 4), KP_TARGETS4(n + 8), KP_TARGETS4(n + 12)
#define KP_TARGETS64(n) KP_TARGETS16(n), KP_TARGETS16(n + 16), KP_TARGETS16(n + 32), KP_TARGETS16(n + 48)
#define KP_ALL_TARGETS KP_TARGETS64(0), KP_TARGETS64(64), KP_TARGETS64(128), KP_TARGETS64(192)

// The opcodes that the threaded loops run inline (the execution loop's
// forms and the flat run's); they mean the same in all three tables.
namespace inline_opcodes {
enum : uint8_t {
  kReturn = 0,
  kReturnValue = 5,
  kReturnAlso,
  kNop = 8,
  kPushEmpty = 11,
  kJump = 20,
  kAdd = 45,
  kSub,
  kPop = 70,
  kPushTypedConst = 75,
  kForStepInt = 112,
  kAddInt = 134,
  kSubInt,
  kAddReal = 138,
  kSubReal,
  kMulReal,
  kPushLocal = 157,
  kStoreLocal,
  kPushLocalInt32 = 162,
  kPushInt32,
  kNeIntJump = 190,
  kLtIntJump,
  kLeIntJump,
  kEqIntJump,
  kGeIntJump,
  kGtIntJump,
  kNeRealJump,
  kLtRealJump,
  kLeRealJump,
  kEqRealJump,
  kGeRealJump,
  kGtRealJump,
  kPushLocalReal8 = 213,
  kIncLocalInt32 = 216,
  kDecLocalInt32 = 219,
  kLocalToCurrentObject = 223,
  kCallProc = 230,
  kCallProcUnresolved,
};
}  // namespace inline_opcodes
