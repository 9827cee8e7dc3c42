/*
 * Handles a subscript on an integer in two stages that share one instruction record.
 * AppendIntegerBits adds the record and has nCompileIndexForm classify the index chain;
 * EmitBitOperands later turns the nodes kept in that record into operand code. The form in nNumber
 * decides how pElement and pExtra are read back: a chain for the single and pair forms, bare bound
 * expressions for the ranges. Both stages must therefore agree on it.
 */
#include "compiler/designators/BitSteps.h"

#include "common/values/CTypedValue.h"

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/SubscriptSteps.h"
#include "compiler/designators/SubstringSteps.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

// The units a second index names: a byte, a word, a double word.
constexpr int32_t kFirstUnit = 6;
constexpr int32_t kLastUnit = 8;

// The second index of a pair is a unit: a constant of 6 to 8 (a constant
// that reads as no integer counts as 0).
bool bUnitIndex(CCodeGenerator& generator, const CNod* index) noexcept {
  const CAny* constant = pConstantOf(generator, index);
  if (!constant) return false;
  // The conversion works on a copy, so the constant found for the node keeps its own type.
  CTypedValue copy = constant->value;
  int32_t unit = 0;
  if (copy.nConvert(kTypeInt32, 0, nullptr) >= kResultFirstFailure || copy.nGetInt32(&unit) >= kResultFirstFailure)
    unit = 0;
  return unit >= kFirstUnit && unit <= kLastUnit;
}

}  // namespace

// The list must already hold an instruction, because its current entry is dereferenced at once;
// AppendIntegerBits appends one first.
int32_t nCompileIndexForm(CCodeGenerator& generator, CInstrList& list, const CNod* chain) noexcept {
  CInstrRecord& record = *list.pCurrentEntry();
  if (bEmptyNode(chain) || bEmptyNode(chain->child[0])) {
    record.nNumber = kIndexNone;
    return kIndexNone;
  }
  if (bRangeIndexes(chain)) {
    int32_t form = 0;
    const CNod* first = nullptr;
    const CNod* second = nullptr;
    if (ICompileMessage* refused = CompileRangeBounds(generator, chain, &form, &first, &second)) list.SetError(refused);
    record.nNumber = form;
    record.pElement = first;
    record.pExtra = second;
    return form;
  }
  // The chain itself is kept, not its first index, so that the second index stays reachable. For
  // n[1, 7], child 0 holds 1, child 0 of child 1 holds 7, and the form is kIndexPair.
  record.pElement = chain;
  TypeExpression(generator, chain->child[0], nullptr);
  const CNod* next = chain->child[1];
  const bool pair = next && !bEmptyNode(next->child[0]);
  if (pair) TypeExpression(generator, next->child[0], nullptr);
  record.nNumber = pair ? kIndexPair : kIndexSingle;
  return record.nNumber;
}

void AppendIntegerBits(CCodeGenerator& generator, CInstrList& list, const CNod* indexes,
                       const CSourceSpan& span) noexcept {
  CInstrRecord& record = AppendInstruction(list, IK_INTEGER_BITS, u"", nullptr);
  record.Span = span;
  if (nCompileIndexForm(generator, list, indexes) != kIndexPair) return;
  // The pair form guarantees that the second cell and its index exist, so neither is tested for
  // null here.
  const CNod* unit = indexes->child[1]->child[0];
  if (bUnitIndex(generator, unit)) return;
  const CLeaf* at = pPositionLeaf(unit);
  list.SetError(generator.Environment().pMakeMessageAt(kErrNotAUnitIndex, kPositionLineColumn,
                                                       at ? &at->span : nullptr, {}));
}

void EmitBitOperands(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  const auto* first = static_cast<const CNod*>(record.pElement);
  switch (record.nNumber) {
    case kIndexSingle:
      CompileExpression(generator, first->child[0], 0);
      return;
    case kIndexToEnd:
    case kIndexFirst:
      CompileExpression(generator, first, 0);
      return;
    case kIndexStartLength:
    case kIndexBetween:
      CompileExpression(generator, first, 0);
      CompileExpression(generator, static_cast<const CNod*>(record.pExtra), 0);
      return;
    case kIndexPair:
      CompileExpression(generator, first->child[0], 0);
      CompileExpression(generator, first->child[1]->child[0], 0);
      return;
    // kIndexNone and form 0 have no operands, so nothing is written for them.
    default:
      return;
  }
}
