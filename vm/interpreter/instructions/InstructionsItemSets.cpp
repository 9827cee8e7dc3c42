// Opcode 71 of the version-8 table: item sets. A sub-operation byte
// follows the opcode. Sub-operations 0 and 1 push an item value or the
// item set of one item of a catalogue entry of the project; 2 tests
// whether the value below is contained in the item set on top; 3 adds the
// items of the set on top to the slot below it, or removes them, as the
// slot third from the top says; 4 binds the set on top to the variable the
// value object below stands for. Errors are raised without promotion, but
// for a stack holding fewer operands than the sub-operation reads.
#include "common/values/TypeCodes.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/operators/ItemCatalogues.h"
#include "vm/interpreter/operators/ItemSetRequests.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint8_t { kSubItem = 0, kSubItemSet = 1, kSubContains = 2, kSubApply = 3, kSubBind = 4 };

// The error of an item index outside the entry's table.
constexpr uint32_t kErrItemIndex = 1004;

// Conversion-failure contexts of the operands.
constexpr int32_t kUelNotBoolean = 112;
constexpr int32_t kUelNotItemSet = 113;
constexpr int32_t kUelNotVariableReference = 114;
constexpr int32_t kUelNotItemSetToApply = 115;
// The new-feature place of a sub-operation this engine does not know.
constexpr uint32_t kReasonUnknownSubOperation = 111;

// Takes the item set out of the top slot (popped); false, with the error
// and the top slot left, when it holds no item set.
bool bTakeItemSet(CExecContext* p, int32_t nUel, CStackEntry* pOut) noexcept {
  CStackEntry& top = p->m_pStackTop[-1];
  if (top.nKind() != kTypeCombination) {
    ReportConversionFailure(&p->m_clError, top.nKind(), kTypeCombination, nUel);
    return false;
  }
  pOut->Move(top);
  --p->m_pStackTop;
  return true;
}

// Sub-operations 0 and 1: the entry number and the item index follow.
void PushCatalogueItem(CExecContext* p, bool bSet) noexcept {
  const uint32_t nEntry = ReadU32(p);
  const uint32_t nIndex = ReadU32(p);
  const SItemCatalogue* pCatalogue = pItemCatalogue();
  CStackEntry item{};
  if (!pCatalogue || !pCatalogue->bLoadItem) {
    SetVmError(&p->m_clError, kErrItemIndex);
  } else if (pCatalogue->bLoadItem(nEntry, nIndex, bSet, &item, &p->m_clError)) {
    CStackEntry& top = *p->m_pStackTop++;
    top.SetEmpty();
    top.Move(item);
    if (p->bCheckStackEnd(&p->m_clError)) return;
  }
  p->RaiseError(&p->m_clError);
}

// Sub-operation 2: the slot below the set becomes the boolean answer.
void TestMembership(CExecContext* p) noexcept {
  CStackEntry set{};
  if (!bTakeItemSet(p, kUelNotItemSet, &set)) {
    p->RaiseError(&p->m_clError);
    return;
  }
  CStackEntry& value = p->m_pStackTop[-1];
  const bool bPlain = value.nResolveValue(0, p, &p->m_clError) != 0;
  const SItemSetOperations* pOperations = pItemSetOperations();
  const bool bContained = bPlain && value.nKind() == kTypeCombination && pOperations && pOperations->bContains &&
                          pOperations->bContains(static_cast<IValueInterface*>(set.pPointer()),
                                                 static_cast<IValueInterface*>(value.pPointer()));
  set.Clear(p);
  if (value.m_nOwns) value.Clear(p);
  value.SetBoolean(bContained);
  if (!bPlain) p->RaiseError(&p->m_clError);
}

// Sub-operation 3: the choice, the target and the set are all popped.
void ApplyItemSet(CExecContext* p) noexcept {
  CStackEntry set{};
  if (!bTakeItemSet(p, kUelNotItemSetToApply, &set)) {
    p->PopN(3);
    p->RaiseError(&p->m_clError);
    return;
  }
  CStackEntry target{};
  target.Move(*--p->m_pStackTop);
  const uint16_t nChoiceKind = p->m_pStackTop[-1].nKind();
  const int nChoice = p->nPopCondition();
  bool bDone = nChoice != 3;
  if (!bDone) ReportConversionFailure(&p->m_clError, nChoiceKind, kTypeBoolean, kUelNotBoolean);
  // A null choice removes, as false does.
  const SItemSetRequest request{nChoice == 0 ? kItemSetAddItems : kItemSetRemoveItems,
                                static_cast<IValueInterface*>(set.pPointer())};
  bDone = bDone && target.nApplyToCounted(request, p, &p->m_clError) != 0;
  target.Clear(p);
  set.Clear(p);
  if (!bDone) p->RaiseError(&p->m_clError);
}

// Sub-operation 4: the value object below is replaced by the combination
// layer's node that binds the set to the variable it stands for.
void BindItemSet(CExecContext* p) noexcept {
  CStackEntry set{};
  if (!bTakeItemSet(p, kUelNotItemSetToApply, &set)) {
    p->RaiseError(&p->m_clError);
    return;
  }
  CStackEntry& target = p->m_pStackTop[-1];
  IVariable* pVariable = target.pValueObjectOrNull();
  if (!pVariable) {
    set.Clear(p);
    ReportConversionFailure(&p->m_clError, target.nKind(), kSlotValueObject, kUelNotVariableReference);
    p->RaiseError(&p->m_clError);
    return;
  }
  // The binding takes the set slot's reference over.
  auto* pSet = static_cast<IValueInterface*>(set.pPointer());
  if (pSet && !set.m_nOwns) pSet->AddRef();
  const SItemSetOperations* pOperations = pItemSetOperations();
  IVariable* pReference = pOperations && pOperations->pBind ? pOperations->pBind(pSet, pVariable, &p->m_clError)
                                                            : nullptr;
  if (!pReference) {
    if (!pOperations || !pOperations->pBind) {
      if (pSet) pSet->Release();
      ReportConversionFailure(&p->m_clError, kTypeCombination, kTypeCombination, kUelNotItemSetToApply);
    }
    p->RaiseError(&p->m_clError);
    return;
  }
  if (target.m_nOwns) target.Clear(p);
  target.SetRaw(kSlotValueObject, &pReference, sizeof pReference, 1);
}

// Whether the stack holds the n operands of a sub-operation; fewer (damaged
// code) are refused with 1001 before any is read.
bool bHasOperands(CExecContext* p, uint32_t n) noexcept {
  if (p->nRunSlots() >= n) return true;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  p->RaiseFatal();
  return false;
}

}  // namespace

void OpItemSet(CExecContext* p) noexcept {
  switch (ReadU8(p)) {
    case kSubItem: PushCatalogueItem(p, false); break;
    case kSubItemSet: PushCatalogueItem(p, true); break;
    case kSubContains:
      if (bHasOperands(p, 2)) TestMembership(p);
      break;
    case kSubApply:
      if (bHasOperands(p, 3)) ApplyItemSet(p);
      break;
    case kSubBind:
      if (bHasOperands(p, 2)) BindItemSet(p);
      break;
    default:
      ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), kReasonUnknownSubOperation);
      p->RaiseError(&p->m_clError);
      break;
  }
}
