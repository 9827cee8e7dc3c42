#include "compiler/statements/Assignments.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/designators/MemberSteps.h"
#include "compiler/declarations/ProjectGlobals.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/CompiledType.h"

namespace {

// Operations in place of the operation form.
enum : uint8_t {
  kOpAddInPlace = 12,
  kOpSubtractInPlace = 13,
  kOpIncrement = 38,
  kOpDecrement = 39,
  kOpPrefixed = 7,
  kPrefixedAddWithThird = 20,
  kPrefixedAppend = 28,
  kOpExchange = 249,
  kOpFree = 63,
  kOpPop = 70,
  kOpResultAt = 81,    // the result of that rank among the values on the stack
  kOpValuesOpen = 86,  // several values follow, one per target
  kOpValueRank = 87,
};

// The target type whose value is typed under the hint kind of its own.
constexpr uint16_t kTypeHintedTarget = 145;
constexpr int32_t kHintAssignedValue = 9;

const CLeaf* pKind(const CNod* statement) noexcept { return statement->child[0]->leaf; }

// The target read for writing; reported where it does not resolve.
CInstrList* pCompileTarget(CCodeGenerator& generator, const CNod* statement) noexcept {
  return pCompileExpressionList(generator, statement->child[1], statement, true);
}

uint16_t nTargetType(CCodeGenerator& generator, const CInstrList& list) noexcept {
  return nResultTypeCode(list, list.nCount() - 1, generator.bEightBitTexts());
}

// The value's compile flags by the target's type.
uint32_t nValueFlags(uint16_t targetType) noexcept {
  switch (targetType & 0xff) {
    case 61: case 141: return 0x400000;
    case 67: return 0x208;
    case 95: return 0x248;
    case 138: return 0x1;
    case 145: return 0xA48;
    default: return 0;
  }
}

// A value that gives no value (no type, not the Null constant) is
// reported; where the target is of a kind that takes names of elements,
// the names' detail words are accepted.
void CheckValueGivesValue(CCodeGenerator& generator, const CNod* value, const ExpressionType& type,
                          uint16_t targetType) noexcept {
  if (type.type != kTypeNotTyped || type.detail == IK_NULL_CONSTANT) return;
  switch (targetType & 0xff) {
    case 61: case 67: case 95: case 141: case 145:
      switch (type.detail) {
        case 15: case 17: case 20: case 22: case 93: case 179: case 212: case 214:
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  generator.ReportMessage(kErrValueGivesNoValue, pPositionLeaf(value), {});
}

// How a stored value reaches its target: "=", "<=" (a copy) or "<-"
// (shared).
enum class StoreMode { kPlain, kCopy, kShare };

// Whether the target is a lone name (a global, of this code or another
// element's, is read by name).
bool bLoneName(const CInstrList* target) noexcept {
  return target && target->nCount() == 1 && bImplicitNameKind(target->Entry(0).nKind);
}

// Whether the target holds a plain value, which takes "<-" and "<=" as "="
// (a global by the type its code declared: this code, or another element's
// this compilation sees).
bool bPlainValueTarget(CCodeGenerator& generator, const CInstrList* target) noexcept {
  if (!target || target->nCount() == 0) return false;
  if (bLoneName(target)) {
    const std::u16string& name = target->Entry(0).pszName;
    if (const CVariableRecord* global = pCodeGlobal(generator, name)) return bPlainValueCode(global->type.code);
    const SDeclaredGlobal* seen = pSeenGlobal(generator, name);
    return seen && bPlainValueCode(seen->typeCode);
  }
  return bPlainValueCode(nTargetType(generator, *target));
}

// Whether the target is a lone name whose type this compilation does not
// know (a global of an element it does not see): given a plain value,
// which has nothing to share and nothing to copy from, "<-" and "<=" store
// it as "=".
bool bUntypedName(CCodeGenerator& generator, const CInstrList* target) noexcept {
  return bLoneName(target) && !pCodeGlobal(generator, target->Entry(0).pszName) &&
         !pSeenGlobal(generator, target->Entry(0).pszName);
}

// Whether the value is plain: of a plain type, or a text or character
// constant. A text only when texts count: "<=" of a text may name the data
// source that a target of code 20 copies.
bool bPlainValue(const ExpressionType& type, bool textsToo) noexcept {
  const auto code = uint16_t(type.type);
  const bool text = (code >= kTypeString && code <= kTypeAnsiString) || code == kTypeOwnWideText || code == kTypeWideChar;
  return text ? textsToo : bPlainValueCode(code);
}

// The value typed for "=": the names in the value given to a target of
// type 145 are resolved under their own hint; no hint of a call is left
// over either side.
void TypeValueForTarget(CCodeGenerator& generator, const CInstrList& target, const CNod* value,
                        ExpressionType* type) noexcept {
  CArgumentHint& hint = generator.ArgumentHint();
  hint.Clear();
  if ((nTargetType(generator, target) & 0xFEFF) == kTypeHintedTarget) hint.kind = kHintAssignedValue;
  TypeExpression(generator, value, type);
  hint.Clear();
}

// "=" of a value already typed.
CInstrList* CompileTypedAssignmentTo(CCodeGenerator& generator, CInstrList* target, const CNod* value,
                                     const ExpressionType& type, bool storeNow, uint32_t storeFlags) noexcept {
  const uint16_t targetType = nTargetType(generator, *target);
  CheckValueGivesValue(generator, value, type, targetType);
  CompileExpression(generator, value, nValueFlags(targetType));
  if (!storeNow) return target;
  EmitReferenceForm(generator, target, storeFlags);
  target->Release();
  return nullptr;
}

// "=" of a value given by "<-" or "<=": a target left for a later store is
// marked to take it plainly.
CInstrList* CompilePlainStoreTo(CCodeGenerator& generator, CInstrList* target, const CNod* value,
                                const ExpressionType& type, bool storeNow) noexcept {
  if (!storeNow) target->SetFlags(target->nFlags() | kListPlainStore);
  return CompileTypedAssignmentTo(generator, target, value, type, storeNow, 0);
}

// Writes the target's list with the store of the mode.
void StoreInto(CCodeGenerator& generator, CInstrList* target, StoreMode mode, const CLeaf* position) noexcept {
  if (bPlainValueTarget(generator, target) || (target && (target->nFlags() & kListPlainStore)))
    mode = StoreMode::kPlain;
  switch (mode) {
    case StoreMode::kPlain:
      EmitReferenceForm(generator, target, 0);
      return;
    case StoreMode::kShare:
      EmitExtendedForm(generator, target, kExtendedShareStore, kErrShareStoreRefused, position);
      return;
    case StoreMode::kCopy:
      EmitExtendedForm(generator, target, kExtendedCopyStore, kErrCopyStoreRefused, position);
      return;
  }
}

// "=": the target, then the value with the flags the target's type asks
// for. With storeNow the store is written and null answered; otherwise the
// value is left on the stack and the target's list answered (null when it
// did not resolve). So for the two routines below.
CInstrList* CompileAssignment(CCodeGenerator& generator, const CNod* targetNode, const CNod* value, bool storeNow,
                              uint32_t storeFlags) noexcept {
  CInstrList* target = pCompileExpressionList(generator, targetNode, targetNode, true);
  if (!target) return nullptr;
  return CompileAssignmentTo(generator, target, value, storeNow, storeFlags);
}

// "<-": the value's reference (the value typed), then the target.
void CompileSharedValue(CCodeGenerator& generator, const CNod* value, const ExpressionType& type) noexcept {
  CheckValueGivesValue(generator, value, type, 0);
  CompileExpression(generator, value, kExprReference);
}

// "<="'s value into the target: its reference, unless the target is the
// access form.
void CompileCopiedValue(CCodeGenerator& generator, const CInstrList& target, const CNod* value) noexcept {
  const bool accessForm = nCurrentKind(target) == IK_ACCESS_FORM_68;
  CompileExpression(generator, value, accessForm ? 0u : uint32_t(kExprReference));
}

// "<-": the value's reference shared by the target; a plain target, or a
// plain value given to a name of unknown type, is stored as with "=".
CInstrList* CompileArrowAssignment(CCodeGenerator& generator, const CNod* targetNode, const CNod* value,
                                   bool storeNow, const CLeaf* position) noexcept {
  CInstrList* target = pCompileExpressionList(generator, targetNode, targetNode, true);
  if (bPlainValueTarget(generator, target)) return CompileAssignmentTo(generator, target, value, storeNow, 0);
  ExpressionType type;
  TypeExpression(generator, value, &type);
  if (bUntypedName(generator, target) && bPlainValue(type, true))
    return CompilePlainStoreTo(generator, target, value, type, storeNow);
  CompileSharedValue(generator, value, type);
  if (!storeNow) return target;
  StoreInto(generator, target, StoreMode::kShare, position);
  if (target) target->Release();
  return nullptr;
}

// "<=": the target, then the value (its reference, unless the target is
// the access form); a plain target, or a plain value other than a text
// given to a name of unknown type, is stored as with "=".
CInstrList* CompileLessEqualAssignment(CCodeGenerator& generator, const CNod* targetNode, const CNod* value,
                                       bool storeNow, const CLeaf* position) noexcept {
  CInstrList* target = pCompileExpressionList(generator, targetNode, targetNode, true);
  if (bPlainValueTarget(generator, target)) return CompileAssignmentTo(generator, target, value, storeNow, 0);
  ExpressionType type;
  TypeExpression(generator, value, &type);
  if (bUntypedName(generator, target) && bPlainValue(type, false))
    return CompilePlainStoreTo(generator, target, value, type, storeNow);
  CheckValueGivesValue(generator, value, type, 0);
  if (!target) return nullptr;
  CompileCopiedValue(generator, *target, value);
  if (!storeNow) return target;
  StoreInto(generator, target, StoreMode::kCopy, position);
  target->Release();
  return nullptr;
}

// The assignment routine of the mode.
CInstrList* pCompileStore(CCodeGenerator& generator, const CNod* targetNode, const CNod* value, StoreMode mode,
                          bool storeNow, const CLeaf* position) noexcept {
  switch (mode) {
    case StoreMode::kShare: return CompileArrowAssignment(generator, targetNode, value, storeNow, position);
    case StoreMode::kCopy: return CompileLessEqualAssignment(generator, targetNode, value, storeNow, position);
    default: return CompileAssignment(generator, targetNode, value, storeNow, 0);
  }
}

// The elements of a list: a target list keeps its empty places, a list
// of values ends at its first empty cell.
std::vector<const CNod*> Elements(const CNod* first, int32_t mode) {
  std::vector<const CNod*> elements(nCountCells(first, mode, 1));
  pCopyCellElements(elements.data(), first, uint32_t(elements.size()));
  return elements;
}

void StoreAll(CCodeGenerator& generator, std::vector<CInstrList*>& targets, StoreMode mode,
              const CLeaf* position) noexcept {
  for (CInstrList* target : targets) {
    if (!target) continue;
    StoreInto(generator, target, mode, position);
    target->Release();
  }
  targets.clear();
}

// One value per target, all pushed before the stores: 86 and the number of
// targets less one when there are several, each value pushed for its
// target (87 and the pair's rank from the second on) or, without a target,
// pushed and dropped. The targets' lists go into targets; the first value
// whose target does not resolve ends the pairs.
template <typename HasTarget, typename PushPair>
void CompilePairedValues(CCodeGenerator& generator, const std::vector<const CNod*>& values, HasTarget hasTarget,
                         PushPair pushPair, std::vector<CInstrList*>& targets) {
  size_t present = 0;
  for (size_t i = 0; i < values.size(); ++i) present += hasTarget(i) ? 1 : 0;
  CGrowBuffer& code = generator.CodeBuffer();
  if (present > 1) {
    code.AppendByte(kOpValuesOpen);
    code.AppendByte(uint8_t(present - 1));
  }
  uint8_t rank = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!hasTarget(i)) {
      TypeAndCompileExpression(generator, values[i], 0);
      code.AppendByte(kOpPop);
      continue;
    }
    CInstrList* target = pushPair(i);
    if (!target) break;
    targets.push_back(target);
    if (++rank > 1) {
      code.AppendByte(kOpValueRank);
      code.AppendByte(rank);
    }
  }
}

// "(a, b) = ...": one value that gives several results, or one value per
// target.
void CompileMultipleAssignment(CCodeGenerator& generator, const CNod* statement, StoreMode mode) noexcept {
  try {
    const CLeaf* position = statement->child[0]->leaf;
    const std::vector<const CNod*> targetNodes = Elements(statement->child[1], kCountEveryCell);
    const CNod* valueNode = statement->child[2];
    const std::vector<const CNod*> values =
        valueNode && valueNode->nKind() == KIND_VALUE_LIST ? Elements(valueNode, kCountUpToEmptyCell)
                                                          : std::vector<const CNod*>{valueNode};
    std::vector<CInstrList*> targets;
    if (values.size() == 1) {
      for (const CNod* node : targetNodes) {
        CInstrList* target = node ? pCompileExpressionList(generator, node, node, true) : nullptr;
        if (node && !target) break;
        targets.push_back(target);
      }
      TypeAndCompileExpression(generator, values[0], 0);
      CGrowBuffer& code = generator.CodeBuffer();
      for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i]) continue;
        code.AppendByte(kOpResultAt);
        code.AppendByte(uint8_t(i));
        StoreInto(generator, targets[i], mode, position);
        targets[i]->Release();
        targets[i] = nullptr;
      }
      code.AppendByte(kOpPop);
      return;
    }
    if (targetNodes.size() > values.size())
      generator.ReportMessage(kErrMoreTargetsThanValues, pPositionLeaf(statement->child[1]), {});
    CompilePairedValues(
        generator, values, [&](size_t i) { return i < targetNodes.size() && targetNodes[i]; },
        [&](size_t i) { return pCompileStore(generator, targetNodes[i], values[i], mode, false, position); }, targets);
    StoreAll(generator, targets, mode, position);
  } catch (const std::bad_alloc&) {
    // Nothing more is written for the statement.
  }
}

void CompileCompoundAssignment(CCodeGenerator& generator, const CNod* statement, bool add) noexcept {
  CInstrList* target = pCompileTarget(generator, statement);
  uint32_t flags = 0;
  if (target) {
    const uint16_t type = nTargetType(generator, *target);
    if (type == 61 || type == 141 || type == 317 || type == 397) flags = 0x400000;
  }
  const CNod* third = add ? statement->child[3] : nullptr;
  if (third) TypeAndCompileExpression(generator, third, 0);
  TypeAndCompileExpression(generator, statement->child[2], flags);
  if (!target) return;
  if (!add)
    EmitOperationForm(generator, target, kOpSubtractInPlace, 0);
  else if (third)
    EmitOperationForm(generator, target, kOpPrefixed, kPrefixedAddWithThird);
  else
    EmitOperationForm(generator, target, kOpAddInPlace, 0);
  target->Release();
}

// Types "++" and "--" take: numbers, 128 and 24, and what only the run
// time types.
bool bSteppable(uint16_t type) noexcept {
  const uint8_t low = uint8_t(type & 0xff);
  return (low >= 2 && low <= 15) || type == 128 || type == 24 || low == 31 || low == 50 || low == 73 ||
         low == 111 || low == 138;
}

void CompileIncrement(CCodeGenerator& generator, const CNod* statement, bool increment) noexcept {
  CInstrList* target = pCompileTarget(generator, statement);
  if (!target) return;
  if (bSteppable(nTargetType(generator, *target)))
    EmitOperationForm(generator, target, increment ? kOpIncrement : kOpDecrement, 0);
  else
    generator.ReportMessage(increment ? kErrIncrementRefused : kErrDecrementRefused, statement->child[0]->leaf, {});
  target->Release();
}

// "x += [value]": the value appended to the target in place.
void CompileBracketedAssignment(CCodeGenerator& generator, const CNod* statement) noexcept {
  TypeAndCompileExpression(generator, statement->child[2], 0);
  CInstrList* target = pCompileTarget(generator, statement);
  EmitOperationForm(generator, target, kOpPrefixed, kPrefixedAppend);
  if (target) target->Release();
}

// "a <=> b": the two references, then the exchange.
void CompileExchange(CCodeGenerator& generator, const CNod* statement) noexcept {
  CInstrList* first = pCompileTarget(generator, statement);
  CInstrList* second = pCompileExpressionList(generator, statement->child[2], statement, true);
  if (first && second) {
    EmitValueForm(generator, first, kFormReferenceWanted);
    EmitValueForm(generator, second, kFormReferenceWanted);
    generator.CodeBuffer().AppendByte(kOpExchange);
  }
  if (first) first->Release();
  if (second) second->Release();
}

// Types of what FREE takes: objects, and what only the run time types.
bool bFreeable(uint16_t type) noexcept {
  switch (type) {
    case 37: case 50: case 72: case 111: case 137: case 4128: case 4130: case 4132: case 4133: case 4168:
    case 4207: case 4233: case 16419: case 16421:
      return true;
    default:
      return false;
  }
}

void CompileFree(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* expression = statement->child[1];
  // A designator, alone or in parentheses.
  bool parenthesised = false;
  const CNod* reference = nKindOf(expression) == KIND_EXPRESSION ? pDesignatorBody(expression, &parenthesised) : nullptr;
  const CLeaf* position = expression ? pPositionLeaf(expression) : statement->child[0]->leaf;
  if (!reference) {
    generator.ReportMessage(kErrOnlyObjectsFreed, position, {});
    return;
  }
  const CInstrList* list = pCompileDesignatorList(generator, reference);
  const uint16_t type = list ? nTargetType(generator, *list) : uint16_t(kTypeUnknown);
  if (!bFreeable(type)) {
    generator.ReportMessage(kErrOnlyObjectsFreed, position, {});
    return;
  }
  if (list) EmitValueForm(generator, list, kFormReferenceWanted);
  generator.CodeBuffer().AppendByte(kOpFree);
}

}  // namespace

CInstrList* CompileAssignmentTo(CCodeGenerator& generator, CInstrList* target, const CNod* value, bool storeNow,
                                uint32_t storeFlags) noexcept {
  ExpressionType type;
  TypeValueForTarget(generator, *target, value, &type);
  if (storeNow && type.detail == IK_LOCAL_VARIABLE && bEmitLocalCopy(generator, *target, pCachedDesignatorList(value))) {
    target->Release();
    return nullptr;
  }
  return CompileTypedAssignmentTo(generator, target, value, type, storeNow, storeFlags);
}

namespace {

StoreMode StoreModeOf(int32_t form) noexcept {
  switch (form) {
    case kInitialShare: return StoreMode::kShare;
    case kInitialCopy: return StoreMode::kCopy;
    default: return StoreMode::kPlain;
  }
}

// The value pushed for the target by the form; answers the target.
CInstrList* pValueFor(CCodeGenerator& generator, CInstrList* target, const CNod* value, int32_t form) noexcept {
  switch (form) {
    case kInitialShare: {
      ExpressionType type;
      TypeExpression(generator, value, &type);
      CompileSharedValue(generator, value, type);
      return target;
    }
    case kInitialCopy: {
      ExpressionType type;
      TypeExpression(generator, value, &type);
      CheckValueGivesValue(generator, value, type, 0);
      CompileCopiedValue(generator, *target, value);
      return target;
    }
    default:
      return CompileAssignmentTo(generator, target, value, false, 0);
  }
}

}  // namespace

void CompileStoreInto(CCodeGenerator& generator, CInstrList* target, const CNod* value, int32_t form,
                      const CLeaf* position) noexcept {
  if (form == kInitialPlain) {
    CompileAssignmentTo(generator, target, value, true, kStoreInitialValue);
    return;
  }
  StoreInto(generator, pValueFor(generator, target, value, form), StoreModeOf(form), position);
  target->Release();
}

void CompileStoresInto(CCodeGenerator& generator, std::vector<CInstrList*>& targets,
                       const std::vector<const CNod*>& values, int32_t form, const CLeaf* position) noexcept {
  try {
    std::vector<CInstrList*> made;
    CompilePairedValues(
        generator, values, [&](size_t i) { return i < targets.size() && targets[i]; },
        [&](size_t i) {
          CInstrList* target = targets[i];
          targets[i] = nullptr;
          return pValueFor(generator, target, values[i], form);
        },
        made);
    StoreAll(generator, made, StoreModeOf(form), position);
  } catch (const std::bad_alloc&) {
    // Nothing more is written for the statement.
  }
  for (CInstrList* left : targets)
    if (left) left->Release();
  targets.clear();
}

void CompileAssignmentStatement(CCodeGenerator& generator, const CNod* statement, int32_t kind) noexcept {
  switch (kind) {
    case KIND_ASSIGNMENT:
      pCompileStore(generator, statement->child[1], statement->child[2], StoreMode::kPlain, true, pKind(statement));
      return;
    case TK_ARROW:
      pCompileStore(generator, statement->child[1], statement->child[2], StoreMode::kShare, true, pKind(statement));
      return;
    case TK_LESS_EQUAL:
      pCompileStore(generator, statement->child[1], statement->child[2], StoreMode::kCopy, true, pKind(statement));
      return;
    case KIND_MULTIPLE_ASSIGN: CompileMultipleAssignment(generator, statement, StoreMode::kPlain); return;
    case KIND_MULTIPLE_COPY: CompileMultipleAssignment(generator, statement, StoreMode::kCopy); return;
    case KIND_MULTIPLE_SHARE: CompileMultipleAssignment(generator, statement, StoreMode::kShare); return;
    case TK_PLUS_ASSIGN: CompileCompoundAssignment(generator, statement, true); return;
    case TK_MINUS_ASSIGN: CompileCompoundAssignment(generator, statement, false); return;
    case TK_INCREMENT: CompileIncrement(generator, statement, true); return;
    case TK_DECREMENT: CompileIncrement(generator, statement, false); return;
    case TK_LBRACKET: CompileBracketedAssignment(generator, statement); return;
    case TK_SPACESHIP: CompileExchange(generator, statement); return;
    case KW_DELETE: CompileFree(generator, statement); return;
    default: return;
  }
}
