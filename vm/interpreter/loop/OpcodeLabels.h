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

// The twelve compare-jumps' entries in a KP_TARGET chain, and their forms:
// each label hands the answer of its comparison over the code span, at the
// loop's pIp and pTop, to TAKE, which goes on from there.
#define KP_COMPARE_JUMP_TARGETS(n)     \
  : (n) == kNeIntJump ? &&lNeIntJump \
  : (n) == kLtIntJump ? &&lLtIntJump \
  : (n) == kLeIntJump ? &&lLeIntJump \
  : (n) == kEqIntJump ? &&lEqIntJump \
  : (n) == kGeIntJump ? &&lGeIntJump \
  : (n) == kGtIntJump ? &&lGtIntJump \
  : (n) == kNeRealJump ? &&lNeRealJump \
  : (n) == kLtRealJump ? &&lLtRealJump \
  : (n) == kLeRealJump ? &&lLeRealJump \
  : (n) == kEqRealJump ? &&lEqRealJump \
  : (n) == kGeRealJump ? &&lGeRealJump \
  : (n) == kGtRealJump ? &&lGtRealJump
#define KP_COMPARE_JUMP_FORMS(TAKE, span)          \
  lNeIntJump:                                      \
  TAKE(hot::nIntJump<hot::kNe>(span, pIp, pTop));  \
  lLtIntJump:                                      \
  TAKE(hot::nIntJump<hot::kLt>(span, pIp, pTop));  \
  lLeIntJump:                                      \
  TAKE(hot::nIntJump<hot::kLe>(span, pIp, pTop));  \
  lEqIntJump:                                      \
  TAKE(hot::nIntJump<hot::kEq>(span, pIp, pTop));  \
  lGeIntJump:                                      \
  TAKE(hot::nIntJump<hot::kGe>(span, pIp, pTop));  \
  lGtIntJump:                                      \
  TAKE(hot::nIntJump<hot::kGt>(span, pIp, pTop));  \
  lNeRealJump:                                     \
  TAKE(hot::nRealJump<hot::kNe>(span, pIp, pTop)); \
  lLtRealJump:                                     \
  TAKE(hot::nRealJump<hot::kLt>(span, pIp, pTop)); \
  lLeRealJump:                                     \
  TAKE(hot::nRealJump<hot::kLe>(span, pIp, pTop)); \
  lEqRealJump:                                     \
  TAKE(hot::nRealJump<hot::kEq>(span, pIp, pTop)); \
  lGeRealJump:                                     \
  TAKE(hot::nRealJump<hot::kGe>(span, pIp, pTop)); \
  lGtRealJump:                                     \
  TAKE(hot::nRealJump<hot::kGt>(span, pIp, pTop));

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
  kIndexRead = 234,
  kIndexAssign,
};
}  // namespace inline_opcodes
