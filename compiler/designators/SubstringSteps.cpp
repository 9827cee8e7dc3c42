/*
 * Applies a range to the pending readings of a candidate set, and later compiles the bounds of the
 * reading that was built. ResolveRangeStep opens and closes the pass; between the two,
 * ResolveSubstring sorts the pending lists by kind and type, and AppendSubstring adds the
 * substring record with what CompileRangeBounds found. EmitSubstringOperands reads the form and
 * the bound nodes back from that record, so both ends must agree on what its fields hold.
 */
#include "compiler/designators/SubstringSteps.h"

#include "common/values/CTypedValue.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/NestedResolution.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

// Forms of a range: a character, from a position to the end, the first
// characters, characters from a position, between two positions.
enum : int32_t {
  kFormCharacter = 1,
  kFormFrom = 2,
  kFormFirst = 3,
  kFormLength = 4,
  kFormBetween = 5,
};

constexpr uint16_t kTypeFixedArray = 34;
// Kinds that take a range as a variable or a value does, and those whose
// value is already a part.
bool bValueReading(int32_t kind) noexcept {
  return (kind >= 8 && kind <= 11) || (kind >= 48 && kind <= 52) || kind == 91 || kind == 95 || kind == 210 ||
         kind == 39 || kind == 40 || (kind >= 149 && kind <= 152) || kind == 211;
}
// ResolveSubstring accepts these kinds without looking at their type, while those of bValueReading
// must also have a type with parts.
bool bPartReading(int32_t kind) noexcept {
  return kind == 26 || kind == 27 || kind == 35 || kind == 37 || kind == 57 || kind == IK_SUBSTRING || kind == 167;
}


ICompileMessage* pBoundMessage(CCodeGenerator& generator, int32_t number, const CNod* bound) noexcept {
  const CLeaf* at = pPositionLeaf(bound);
  return generator.Environment().pMakeMessageAt(number, kPositionLineColumn, at ? &at->span : nullptr, {});
}

// A bound that is a constant below 1.
bool bBelowOne(CCodeGenerator& generator, const CNod* bound) noexcept {
  const CAny* constant = pConstantOf(generator, bound);
  return constant && bIsConstantBelowOne(constant->value);
}

// The substring reading appended to the pending candidate, which is
// admitted.
void AppendSubstring(CCodeGenerator& generator, CCandidateSet& set, size_t i, const CNod* range,
                     const CLeaf* at) noexcept {
  CInstrList& list = *set.Pending()[i];
  int32_t form = 0;
  const CNod* first = nullptr;
  const CNod* second = nullptr;
  // A refused bound marks the candidate with an error but does not stop the step: the record is
  // still appended and the candidate admitted, with the form and nodes already set.
  if (ICompileMessage* refused = CompileRangeBounds(generator, range, &form, &first, &second)) list.SetError(refused);
  const int32_t kind = nCurrentKind(list);
  // Kinds 35 and 37 need an instruction of kind 96 between them and the substring. The kind is
  // read before anything is appended, while the reading's own instruction is still the current
  // one.
  if (kind == 35 || kind == 37) AppendInstruction(list, 96, u"", nullptr);
  CInstrRecord& record = AppendInstruction(list, IK_SUBSTRING, u"", first);
  record.nNumber = form;
  record.pExtra = second;
  record.ResultType = CInstrType{kInstrUntyped, 0};
  if (at) record.Span = at->span;
  set.Admit(i);
}

// Types a bound takes: the integers, and what only the run time types.
bool bBoundType(int16_t type) noexcept {
  // The low byte alone decides; higher bits of the type are ignored.
  const uint8_t low = uint8_t(type & 0xFF);
  constexpr uint8_t kVariant = 31, kRunTimeTyped = 73;
  return bIntegerType(low) || low == kVariant || low == kTypeUnknown || low == kRunTimeTyped;
}

}  // namespace

// Most tests look at the low byte, a few at the whole type, so higher bits can matter. Type 0x011C
// has low byte 28: it passes for reading through the range 1 to 31, but not for writing, where the
// whole type must equal 28.
bool bIsSubstringType(uint16_t type, bool forWrite) noexcept {
  const uint32_t low = type & 0xFF;
  if (forWrite)
    return (low >= 16 && low <= 23) || low == 31 || low == 50 || low == 73 || low == 81 || low == 110 || low == 134 ||
           type == 138 || type == 28;
  return (low >= 1 && low <= 31) || low == 73 || low == 81 || low == 110 || low == 128 || low == 129 || low == 134 ||
         type == 138 || type == 50;
}

bool bIsConstantBelowOne(const CTypedValue& constant) noexcept {
  // The conversion runs on a copy, so the constant held by the tree keeps its type and value.
  CTypedValue copy = constant;
  if (copy.nConvert(kTypeInt32, 0, nullptr) >= kResultFirstFailure) return false;
  int32_t value = 0;
  return copy.nGetInt32(&value) < kResultFirstFailure && value < 1;
}

const CAny* pConstantOf(const CCodeGenerator& generator, const CNod* node) noexcept {
  if (!node) return nullptr;
  if (const CAny* folded = generator.pFoldedConstant(node)) return folded;
  // The leaf's value stands for the node only when there is no child 0; an operation the typing
  // did not fold gives null.
  return node->leaf && !node->child[0] ? node->leaf->value : nullptr;
}

ICompileMessage* CompileRangeBounds(CCodeGenerator& generator, const CNod* range, int32_t* form, const CNod** first,
                                    const CNod** second) noexcept {
  *form = 0;
  *first = *second = nullptr;
  if (!range || !range->child[0]) return nullptr;
  // Lives until the function returns, so it covers the typing of both bounds. When it is not
  // accepted the answer is null with form 0 and no bounds.
  const CNestedResolution nesting(generator, range);
  if (!nesting.bAccepted()) return nullptr;
  const CNod* low = bEmptyNode(range->child[1]) ? nullptr : range->child[1];
  const CNod* high = bEmptyNode(range->child[2]) ? nullptr : range->child[2];
  // The last bound of a type that bounds no range is reported.
  const CNod* untyped = nullptr;
  // Both bounds are typed even if the first is refused. This must come before the checks for
  // constants below 1, since pConstantOf looks first for what the typing folded.
  for (const CNod* bound : {low, high}) {
    ExpressionType type;
    if (bound) TypeExpression(generator, bound, &type);
    if (bound && !bBoundType(type.type)) untyped = bound;
  }
  switch (range->child[0]->nKind()) {
    case KW_ON:
      *form = kFormLength;
      break;
    // 3 TO 5 is kFormBetween, 3 TO with no end kFormFrom, TO 5 kFormFirst; with both bounds empty
    // the form stays 0.
    case KW_TO:
      *form = low && high ? kFormBetween : low ? kFormFrom : high ? kFormFirst : 0;
      break;
    case KIND_DOUBLE_SUBSCRIPT:
      *form = kFormCharacter;
      break;
    default:
      return nullptr;
  }
  // The single bound of kFormFirst is the high one, yet it goes in *first: TO 5 gives *first = 5
  // and *second null. For kFormCharacter and kFormFrom *second also stays null.
  if (*form == kFormFirst) {
    *first = high;
  } else {
    *first = low;
    if (*form >= kFormLength) *second = high;
  }
  // A wrong type is reported before a value below 1, and the first bound before the second. Only
  // constants can fail the value checks; a variable bound passes here.
  if (untyped) return pBoundMessage(generator, kErrBoundNotInteger, untyped);
  if (*first && bBelowOne(generator, *first)) return pBoundMessage(generator, kErrBoundBelowOne, *first);
  if (*second && bBelowOne(generator, *second))
    return pBoundMessage(generator, *form == kFormLength ? kErrLengthBelowOne : kErrBoundBelowOne, *second);
  return nullptr;
}

void ResolveSubstring(CCodeGenerator& generator, CCandidateSet& set, const CNod* range, const CLeaf* at) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list) continue;
    const int32_t kind = nCurrentKind(*list);
    const uint16_t type = nResultTypeCode(*list, list->nCurrent(), generator.bEightBitTexts());
    const bool forWrite = (list->nFlags() & kListForWrite) != 0;
    if (bPartReading(kind) || (bValueReading(kind) && bIsSubstringType(type, forWrite))) {
      AppendSubstring(generator, set, i, range, at);
    } else if (type == kTypeFixedArray) {
      // The candidate is admitted with its error, so the refusal of an array counts as its reading
      // rather than as no match.
      list->SetError(generator.Environment().pMakeMessageAt(kErrRangeOfArray, kPositionLineColumn,
                                                            at ? &at->span : nullptr, {}));
      set.Admit(i);
    } else if (!set.Settings().first && bIsSubstringType(type, false)) {
      AppendSubstring(generator, set, i, range, at);
    } else {
      const CInstrRecord& last = *list->pCurrentEntry();
      const int32_t number = set.Settings().first ? kErrNoPartsHere : kErrNoParts;
      // The candidate is not admitted; the message names its last entry.
      set.SetDiagnostic(generator.Environment().pMakeMessageAt(number, kPositionLineColumn,
                                                               at ? &at->span : nullptr, {last.pszName.c_str()}));
    }
  }
}

bool ResolveRangeStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  const CLeaf* at = element->child[0] ? element->child[0]->leaf : nullptr;
  set.BeginPass();
  ResolveSubstring(generator, set, element->child[1], at);
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrConstructRefused, kPositionLineColumn,
                                                           at ? &at->span : nullptr, {}));
  return false;
}

void EmitSubstringOperands(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  // These are the tree nodes AppendSubstring stored, so the tree must still exist when the
  // operands are compiled.
  const auto* first = static_cast<const CNod*>(record.pElement);
  const auto* second = static_cast<const CNod*>(record.pExtra);
  if (record.nNumber >= kFormCharacter && record.nNumber <= kFormFirst) {
    CompileExpression(generator, first, 0);
  } else if (record.nNumber == kFormLength || record.nNumber == kFormBetween) {
    // For 3 TO 5 this compiles 5, then 3. Form 0 compiles nothing.
    CompileExpression(generator, second, 0);
    CompileExpression(generator, first, 0);
  }
}
