// FOR EACH loops: start, next pass, the loop-next kinds that start or step an
// iterator, and the filter that accepts the current element.
#include <string>

#include "common/strings/CRefString.h"
#include "vm/interpreter/loops/DataFileLoops.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loops/IterationServices.h"
#include "vm/interpreter/loops/PositionLoops.h"
#include "vm/interpreter/loops/RowLoops.h"
#include "vm/interpreter/loops/TextLoops.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// W operand: a u32 word followed by 4 bytes nobody reads.
uint32_t ReadWide(CExecContext* p) noexcept {
  const uint32_t n = ReadU32(p);
  SkipOperand(p, 4);
  return n;
}

// A text walk's flags word (kinds 2 and 3) holds, beside its direction
// bit, what each element pushes for the stores at the top of the body:
// the part's value (0x40), its position (0x10), its count (0x20). They
// become the loop's options; a count pushed at each element is not the
// filter's count of accepted elements. A text walk has no filter: it
// takes every part.
uint32_t nTextWalkOptions(uint32_t nFlagsWord) noexcept {
  return (nFlagsWord & (kLoopPushIndex | kLoopPushValue)) | ((nFlagsWord & kLoopPushAccepted) ? kLoopPushCount : 0) |
         kLoopTakesEach;
}

// An element walk's flags word (kind 5) holds, beside its direction bit,
// what each element pushes for the stores at the top of the body: the
// element (0x40), its position (0x10), the count (0x20): the count of the
// elements the filter accepted when the walk has one (0x08), else of every
// element. They join the options of the u32 word. A walk that neither
// filters nor counts its accepted elements itself takes every element.
uint32_t nElementWalkOptions(uint32_t nFlagsWord, uint32_t nOptions) noexcept {
  constexpr uint32_t kFiltered = 0x08;
  const bool bFiltered = (nFlagsWord & kFiltered) != 0;
  uint32_t n = nOptions | (nFlagsWord & (kLoopPushIndex | kLoopPushValue));
  if (nFlagsWord & kLoopPushAccepted) n |= bFiltered ? kLoopPushAccepted : kLoopPushCount;
  if (!bFiltered && !(nOptions & kLoopPushAccepted)) n |= kLoopTakesEach;
  return n;
}

// Fills the descriptor words of a start kind (an unknown kind has none).
void ReadStartOperands(CExecContext* p, uint8_t nKind, SIterationDescriptor* pOut) noexcept {
  uint32_t* w = pOut->anWords;
  switch (nKind) {
    case 1:
    case 5:
      w[0] = ReadU16(p);
      if (nKind == 5) w[1] = nElementWalkOptions(w[0], ReadU32(p));
      w[2] = ReadU16(p);
      w[3] = ReadU16(p);
      w[4] = ReadWide(p);
      w[5] = ReadWide(p);
      w[6] = ReadWide(p);
      break;
    case 2:
      w[0] = ReadU16(p);
      w[1] = nTextWalkOptions(w[0]);
      w[4] = ReadWide(p);
      w[5] = ReadWide(p);
      w[6] = ReadWide(p);
      break;
    case 3:
      w[0] = ReadU16(p);
      w[1] = nTextWalkOptions(w[0]);
      w[4] = ReadWide(p);
      w[6] = ReadWide(p);
      break;
    case 4:
      w[0] = ReadU16(p);
      w[5] = ReadWide(p);
      w[6] = ReadWide(p);
      break;
    default:
      break;
  }
}

// An element walk takes the collection and, on top of it, the walk's
// second operand: empty for a walk over the collection itself, a text for
// the collection member of that name. A second value of another kind is
// not walked.
IIterator* pNewElementWalk(CExecContext* p, const SIterationDescriptor& descriptor) noexcept {
  const uint16_t nSecond = p->bRunHolds(2) ? p->m_pStackTop[-1].nKind() : 0xFFFF;
  if (nSecond == 0) {
    p->Pop();
    return pNewValueIterator(p, &descriptor, 1);
  }
  CRefString member;
  if (!bIsStringKind(nSecond) || p->m_pStackTop[-1].nToRefString(&member, 0) != 0) {
    SetVmError(&p->m_clError, kErrNotIterable);
    return nullptr;
  }
  p->Pop();
  std::u16string name(member.pszGet() ? member.pszGet() : u"", member.pszGet() ? member.nWideLength() : 0);
  IIterator* pLoop = pNewIteratorForValue(p, p->m_pStackTop[-1], descriptor, 0, name.c_str());
  p->Pop();
  return pLoop;
}

// Kind 4 walks the rows of a control when its operand is one, else the
// collection it holds.
IIterator* pNewRowOrModeIterator(CExecContext* p, SIterationDescriptor& descriptor) noexcept {
  if (p->bRunHolds(1) && bHoldsRowControl(p->m_pStackTop[-1])) return pNewRowIterator(p, &descriptor);
  return pNewModeIterator(p, &descriptor);
}

IIterator* pStartIterator(CExecContext* p, uint8_t nKind, SIterationDescriptor& descriptor) noexcept {
  switch (nKind) {
    case 1: return pNewValueIterator(p, &descriptor, 1);
    case 5: return pNewElementWalk(p, descriptor);
    case 2: return pNewSeparatedTextIterator(p, &descriptor);
    case 3: return pNewPositionIterator(p, &descriptor);
    case 4: return pNewRowOrModeIterator(p, descriptor);
    default:
      ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), 40);
      return nullptr;
  }
}

// Operand bytes that follow the offset of a loop-next kind.
uint32_t nLoopNextTail(uint8_t nKind) noexcept {
  switch (nKind) {
    case 10: case 14: case 39: case 40: return 2;
    case 24: case 28: case 41: case 42: return 4;
    case 44: return 17;
    default: return 0;
  }
}

// The slots a data-file browse of a loop-next kind takes: the file, then
// its key, bounds, search value or condition (0 for other kinds).
uint32_t nBrowseSlots(uint8_t nKind) noexcept {
  switch (nKind) {
    case 0: case 8: case 1: case 29: return 2;
    case 2: case 30: case 3: case 31: case 4: case 32: case 6: case 9: case 37: case 38: return 3;
    case 5: case 33: return 4;
    default: return 0;
  }
}

// The data-file browse of a loop-next kind: 1 done (the go-on word set),
// 0 failed, -1 the kind is not a browse.
int nBrowseKind(CExecContext* p, uint8_t nKind, int32_t* pGoOn) noexcept {
  switch (nKind) {
    case 0: case 8: return bForEachByKey(p, nKind == 0, pGoOn);
    case 1: case 29: return bForEachWhere(p, nKind == 1, pGoOn);
    case 2: case 30: return bForEachByKeyWhere(p, nKind == 2, pGoOn);
    case 3: case 31: return bForEachFrom(p, nKind == 3, pGoOn);
    case 4: case 32: return bForEachTo(p, nKind == 4, pGoOn);
    case 5: case 33: return bForEachBetween(p, nKind == 5, pGoOn);
    case 6: case 9: case 37: case 38: return bForEachEqual(p, nKind == 6 || nKind == 37, nKind >= 37, pGoOn);
    case 7: return bForEachNext(p, pGoOn);
    default: return -1;
  }
}

// Little-endian words of the operands after the offset.
uint32_t nU16At(const uint8_t* pb) noexcept { return uint32_t(pb[0]) | uint32_t(pb[1]) << 8; }
uint32_t nU32At(const uint8_t* pb) noexcept { return nU16At(pb) | nU16At(pb + 2) << 16; }

// The iterator start of a loop-next kind (pTail: its operands after the
// offset): 1 done (the go-on word set), 0 failed, -1 the kind has none.
int nIteratorKind(CExecContext* p, uint8_t nKind, const uint8_t* pTail, int32_t* pGoOn) noexcept {
  const uint32_t kNone = 0xffff;
  switch (nKind) {
    case 10: case 14: case 39: case 40:
      return bIterateIndexed(p, nKind == 10 || nKind == 39, nU16At(pTail), kNone, nKind >= 39, pGoOn);
    case 24: case 28: case 41: case 42:
      return bIterateIndexed(p, nKind != 28, nU16At(pTail), nU16At(pTail + 2), nKind >= 41, pGoOn);
    case 11: case 12: return bIterateDefault(p, nKind == 11, pGoOn);
    case 15: return bIterateMode(p, 1, 0, 0, pGoOn);
    case 16: return bIterateMode(p, 3, 0, 0, pGoOn);
    case 17: return bIterateMode(p, 0, 0, 0, pGoOn);
    case 18: return bIterateMode(p, 2, 0, 0, pGoOn);
    case 34: return bIterateMode(p, 19, 0, 0, pGoOn);
    case 35: return bIterateMode(p, 18, 0, 0, pGoOn);
    case 44: return bIterateMode(p, pTail[0], nU32At(pTail + 1), nU32At(pTail + 9), pGoOn);
    case 21: case 22: return bIterateString(p, nKind == 21, pGoOn);
    case 25: case 26: return bIterateStringPlain(p, nKind == 25, pGoOn);
    default: return -1;
  }
}

bool bStepsIterator(uint8_t nKind) noexcept {
  switch (nKind) {
    case 13: case 19: case 20: case 23: case 27: case 36: case 43: case 45: return true;
    default: return false;
  }
}

// The next pass of the innermost loop: a text walk takes its own step.
int32_t nNextPass(CExecContext* p) noexcept {
  const int32_t nAnswer = nTextLoopNext(p);
  return nAnswer != 0 ? nAnswer : nForEachNext(p);
}

}  // namespace

void OpForEachStart(CExecContext* p) noexcept {
  const uint8_t nKind = ReadU8(p);
  SIterationDescriptor descriptor;
  ReadStartOperands(p, nKind, &descriptor);
  const int32_t nAnswer = nForEachBegin(p, pStartIterator(p, nKind, descriptor), &descriptor);
  const int32_t nOffset = ReadS32(p);
  if (nAnswer == 1) return;
  // A start that failed goes where its error is taken, unless the error
  // lets the code go on: then past the loop.
  if (nAnswer != 0 && !p->RaiseFatal()) return;
  JumpBy(p, nOffset);
}

void OpForEachNext(CExecContext* p) noexcept {
  const uint8_t nForm = ReadU8(p);
  if (nForm != 1 && nForm != 2) ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), 41);
  const int32_t nOffset = ReadS32(p);
  switch (nNextPass(p)) {
    case 2: JumpBy(p, nOffset); break;
    case 3: break;
    default: p->RaiseFatal(); break;
  }
}

void OpLoopNext(CExecContext* p) noexcept {
  const uint8_t nKind = ReadU8(p);
  const int32_t nOffset = ReadS32(p);
  const uint8_t* pAfterOffset = p->m_pCodeInstance->m_pIp;
  SkipOperand(p, nLoopNextTail(nKind));
  if (!bStackHoldsOperands(p, nBrowseSlots(nKind))) return;
  int32_t nGoOn = 1;
  const int nBrowse = nBrowseKind(p, nKind, &nGoOn);
  if (nBrowse >= 0) {
    if (nBrowse == 0 && !p->RaiseFatal()) return;
    if (nGoOn == 1) JumpFrom(p, pAfterOffset, nOffset);
    return;
  }
  // A failed iterator start has given the enclosing loop back: no jump.
  const int nStart = nIteratorKind(p, nKind, pAfterOffset, &nGoOn);
  if (nStart == 0) p->RaiseFatal();
  if (nStart >= 0) {
    if (nStart == 1 && nGoOn == 1) JumpFrom(p, pAfterOffset, nOffset);
    return;
  }
  if (!bStepsIterator(nKind)) {
    ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), 38);
    p->RaiseFatal();
    return;
  }
  switch (nNextPass(p)) {
    case 2: JumpFrom(p, pAfterOffset, nOffset); break;
    case 3: break;
    default: p->RaiseFatal(); break;
  }
}

void OpForEachFilter(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  switch (p->nPopCondition()) {
    case 0:
    case 2:
      if (!ForEachStepCounter(p)) p->RaiseFatal();
      break;
    case 1: JumpBy(p, nOffset); break;
    default: p->RaiseFatal(); break;
  }
}

// Browse starts of the base table: by key, under a condition, next record.
// The offset jumps when the end-reached flag stays set.
template <int (*pfnStart)(CExecContext*, uint32_t, int32_t*)>
void BaseBrowse(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  int32_t nEnd = 1;
  if (!pfnStart(p, 1, &nEnd) && !p->RaiseFatal()) return;
  if (nEnd) JumpBy(p, nOffset);
}

int nBaseNext(CExecContext* p, uint32_t, int32_t* pEnd) noexcept { return bForEachNext(p, pEnd); }

void OpIterationStart0(CExecContext* p) noexcept { BaseBrowse<bForEachByKey>(p); }
void OpIterationStart1(CExecContext* p) noexcept { BaseBrowse<bForEachWhere>(p); }
void OpIterationStart7(CExecContext* p) noexcept { BaseBrowse<nBaseNext>(p); }
