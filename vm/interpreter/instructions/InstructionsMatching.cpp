// String matching operators: loose equality, very loose equality and
// starts-with with opcodes of their own, and the loose and very loose
// starts-with, the contains and the ends-with tests as sub-operations of
// the extended instruction; each general (value system) or on two strings,
// pushing a boolean or fused with a jump.
#include "common/strings/CRefString.h"
#include "vm/interpreter/operators/ExtendedMatching.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/operators/StringMatchTests.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/values/StringPrimitives.h"

namespace {

using GeneralFn = int (*)(CExecContext*, CStackEntry&, CStackEntry&, int32_t*, CXError*) noexcept;

struct SMatch {
  GeneralFn pfnGeneral;
  // The string test on two texts of one width.
  bool (*pfnWide)(const CRefString& s, const CRefString& t) noexcept;
  bool (*pfnAnsi)(const CRefString& s, const CRefString& t) noexcept;
};

constexpr SMatch kLooseEqual{bStackEntriesNearlyEqual, bWideLooseEqual, bAnsiLooseEqual};
constexpr SMatch kVeryLooseEqual{bStackEntriesLooselyEqual, bWideVeryLooseEqual, bAnsiVeryLooseEqual};
constexpr SMatch kStartsWith{bStackEntryStartsWith, bWideStartsWith, bAnsiStartsWith};

CRefString& TextOf(CStackEntry& slot) noexcept { return *static_cast<CRefString*>(slot.pValue()); }

void GeneralPush(CExecContext* p, const SMatch& match) noexcept {
  CStackEntry& left = Top(p, 1);
  CStackEntry& right = *--p->m_pStackTop;
  const bool bNull = left.bIsNull() || right.bIsNull();
  int32_t nResult = 0;
  const bool bDone = match.pfnGeneral(p, left, right, &nResult, &p->m_clError) != 0;
  ClearIfOwned(p, right);
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  ClearIfOwned(p, left);
  WriteBoolean(left, nResult != 0, bNull);
}

// Jumps when the match is false (or, bJumpWhenTrue, when it is true).
void GeneralJump(CExecContext* p, const SMatch& match, bool bJumpWhenTrue = false) noexcept {
  p->m_pStackTop -= 2;
  CStackEntry& left = p->m_pStackTop[0];
  CStackEntry& right = p->m_pStackTop[1];
  if (left.bIsNull()) {
    ClearIfOwned(p, left);
    ClearIfOwned(p, right);
    SkipOperand(p, 4);
    return;
  }
  int32_t nResult = 0;
  const bool bDone = match.pfnGeneral(p, left, right, &nResult, &p->m_clError) != 0;
  ClearIfOwned(p, left);
  ClearIfOwned(p, right);
  // Going on after a raise: the offset is still consumed.
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  const int32_t nOffset = ReadS32(p);
  if ((nResult != 0) == bJumpWhenTrue) JumpBy(p, nOffset);
}

// The string test on the two top slots (8-bit sides widened when the
// other is UTF-16); both handles released.
bool bTestStrings(const SMatch& match, CStackEntry& left, CStackEntry& right) noexcept {
  bool bMatch;
  if (left.nKind() == 19 && right.nKind() == 19) {
    bMatch = match.pfnAnsi(TextOf(left), TextOf(right));
  } else {
    if (left.nKind() == 19) WidenAnsiString(&left);
    if (right.nKind() == 19) WidenAnsiString(&right);
    bMatch = match.pfnWide(TextOf(left), TextOf(right));
  }
  TextOf(left).Release();
  TextOf(right).Release();
  return bMatch;
}

bool bBothStrings(CExecContext* p) noexcept { return bIsStringKind(Top(p, 1).nKind()) && bIsStringKind(Top(p).nKind()); }

void StringPush(CExecContext* p, const SMatch& match) noexcept {
  if (!bBothStrings(p)) return GeneralPush(p, match);
  CStackEntry& left = Top(p, 1);
  WriteBoolean(left, bTestStrings(match, left, Top(p)));
  --p->m_pStackTop;
}

void StringJump(CExecContext* p, const SMatch& match) noexcept {
  if (!bBothStrings(p)) return GeneralJump(p, match);
  p->m_pStackTop -= 2;
  const int32_t nOffset = ReadS32(p);
  if (!bTestStrings(match, p->m_pStackTop[0], p->m_pStackTop[1])) JumpBy(p, nOffset);
}

// The operators of the extended instruction, by the first of their five
// sub-operations.
struct SExtendedMatch {
  uint8_t nBase;
  SMatch match;
};
constexpr SExtendedMatch kExtendedMatches[] = {
    {kMatchStartsWithLoose, {bStackEntryStartsWithLoose, bWideStartsWithLoose, bAnsiStartsWithLoose}},
    {kMatchStartsWithVeryLoose, {bStackEntryStartsWithVeryLoose, bWideStartsWithVeryLoose, bAnsiStartsWithVeryLoose}},
    {kMatchContains, {bStackEntryContains, bWideContains, bAnsiContains}},
    {kMatchContainsLoose, {bStackEntryContainsLoose, bWideContainsLoose, bAnsiContainsLoose}},
    {kMatchContainsVeryLoose, {bStackEntryContainsVeryLoose, bContainsWideVeryLoose, bAnsiContainsVeryLoose}},
    {kMatchEndsWith, {bStackEntryEndsWith, bWideEndsWith, bAnsiEndsWith}},
    {kMatchEndsWithLoose, {bStackEntryEndsWithLoose, bWideEndsWithLoose, bAnsiEndsWithLoose}},
    {kMatchEndsWithVeryLoose, {bStackEntryEndsWithVeryLoose, bEndsWithWideVeryLoose, bAnsiEndsWithVeryLoose}},
};

// Forms of an operator, by the offset from its first sub-operation.
enum : uint8_t {
  kFormGeneralPush = 0,
  kFormStringPush = 1,
  kFormGeneralJumpIfFalse = 2,
  kFormStringJumpIfFalse = 3,
  kFormGeneralJumpIfTrue = 4,
  kFormCount = 5,
};

}  // namespace

bool bRunExtendedMatch(CExecContext* p, uint8_t nSubOperation) noexcept {
  for (const SExtendedMatch& entry : kExtendedMatches) {
    if (nSubOperation < entry.nBase || nSubOperation >= entry.nBase + kFormCount) continue;
    switch (nSubOperation - entry.nBase) {
      case kFormGeneralPush:
        GeneralPush(p, entry.match);
        break;
      case kFormStringPush:
        StringPush(p, entry.match);
        break;
      case kFormGeneralJumpIfFalse:
        GeneralJump(p, entry.match);
        break;
      case kFormStringJumpIfFalse:
        StringJump(p, entry.match);
        break;
      default:
        GeneralJump(p, entry.match, true);
        break;
    }
    return true;
  }
  return false;
}

void OpLooseEq(CExecContext* p) noexcept { GeneralPush(p, kLooseEqual); }
void OpVeryLooseEq(CExecContext* p) noexcept { GeneralPush(p, kVeryLooseEqual); }
void OpStartsWith(CExecContext* p) noexcept { GeneralPush(p, kStartsWith); }
void OpLooseEqStr(CExecContext* p) noexcept { StringPush(p, kLooseEqual); }
void OpVeryLooseEqStr(CExecContext* p) noexcept { StringPush(p, kVeryLooseEqual); }
void OpStartsWithStr(CExecContext* p) noexcept { StringPush(p, kStartsWith); }
void OpLooseEqJumpIfFalse(CExecContext* p) noexcept { GeneralJump(p, kLooseEqual); }
void OpVeryLooseEqJumpIfFalse(CExecContext* p) noexcept { GeneralJump(p, kVeryLooseEqual); }
void OpStartsWithJumpIfFalse(CExecContext* p) noexcept { GeneralJump(p, kStartsWith); }
void OpLooseEqStrJumpIfFalse(CExecContext* p) noexcept { StringJump(p, kLooseEqual); }
void OpVeryLooseEqStrJumpIfFalse(CExecContext* p) noexcept { StringJump(p, kVeryLooseEqual); }
void OpStartsWithStrJumpIfFalse(CExecContext* p) noexcept { StringJump(p, kStartsWith); }
