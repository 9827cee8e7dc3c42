/*
 * Turns the branching statements of the syntax tree into bytes in the generator's code buffer. A
 * forward jump is written as a placeholder, collected in a JumpList and patched once its
 * destination is reached, so the order of emitting and patching decides where control lands. The
 * enclosing constructs share two stacks in the statement state: constructEnds for jumps past a
 * whole IF or SWITCH, caseExits for leaving a CASE. A SWITCH is compiled in two passes: its values
 * and branches are first collected into vectors, then all comparisons are emitted ahead of all
 * branch bodies. Conditions and values are typed before they are compiled, because the type
 * selects messages and opcodes.
 */
#include "compiler/statements/Conditionals.h"

#include <new>
#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/designators/InstrList.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/TreeQueries.h"
#include "vm/types/values/ValueExports.h"

namespace {

// Bytes appended to the code buffer. Where one of them jumps, it has to be the last byte before
// the placeholder, since the placeholder is the operand that gets patched.
enum : uint8_t {
  kOpJumpIfFalse = 21,
  kOpJumpIfZero = 156,
  kOpPushEmpty = 11,
  kOpSpecialCase = 66,
  kOpPop = 70,
  kOpPopUnmatched = 132,
  kOpJumpIfTrue = 161,
  kOpLooseEqual = 56,
  kOpVeryLooseEqual = 133,
  kOpStartsWith = 127,
  kOpExtended = 233,
  kOpBoundedCompare = 241,
  kOpLess = 50,
  kOpLessEqual = 51,
  kOpCopyAt = 246,
  kOpConfiguration = 254,
};

// Flags of the compiled condition of an IF.
inline constexpr uint32_t kIfTest = kExprTestForm | kExprTestNegation;

// Comparison kinds of a case value.
enum : int32_t {
  // Not a comparison: EmitSwitchDispatch writes an unconditional jump for it.
  kCaseOther = 0,
  // Tested ahead of the other values by CompileSwitch, so the dispatch loop passes over it.
  kCaseNull = 1,
  kCaseEqual = 2,
  kCaseLowerOnly = 5,
  kCaseUpperOnly = 7,
  // The kinds 8 to 11 are computed, not listed: 8, plus 1 for an inclusive lower bound, plus 2 for
  // an inclusive upper bound. CompileBranchValue takes the two bits apart again, so the numbers
  // can't be rearranged.
  kCaseBetweenStrict = 8,
  kCaseBetweenInclusive = 11,
};

// THEN records.
enum : int32_t {
  // This form takes its end line from child 3 and looks for no ELSE, unlike KW_THEN and
  // kThenInline.
  kThenBlockWithoutElse = 404,
  kThenInline = 405,
  kSwitchBranchOther = KW_OTHER,
  kSwitchBranchCase = KW_CASE,
};

// Prefers the leaf of the first child, where the statement's keyword record sits, and falls back
// to the node's own leaf; null when neither exists.
const CLeaf* pKindLeaf(const CNod* node) noexcept {
  if (node && node->child[0] && node->child[0]->leaf) return node->child[0]->leaf;
  return node ? node->leaf : nullptr;
}

// The code after the copy of the selector, by comparison kind.
struct CaseComparison {
  int32_t kind;
  uint8_t code[3];
  // How many bytes of code are appended; the unused ones stay zero and must not reach the buffer.
  uint8_t length;
};
// Each sequence ends with the instruction that takes the jump, because EmitSwitchDispatch appends
// the placeholder directly after it. Some codes need kOpJumpIfTrue for that, others stand alone.
// Kinds 8 to 11 have no entry, as CompileBranchValue writes them itself.
constexpr CaseComparison kCaseComparisons[] = {
    {2, {204}, 1}, {3, {207}, 1}, {4, {206}, 1}, {5, {205}, 1}, {6, {208}, 1}, {7, {209}, 1},
    {12, {kOpLooseEqual, kOpJumpIfTrue}, 2}, {13, {kOpVeryLooseEqual, kOpJumpIfTrue}, 2},
    {14, {kOpStartsWith, kOpJumpIfTrue}, 2}, {15, {kOpExtended, 9}, 2}, {16, {kOpExtended, 14}, 2},
    {17, {kOpExtended, 55, kOpJumpIfTrue}, 3}, {18, {kOpExtended, 64}, 2}, {19, {kOpExtended, 69}, 2},
    {20, {kOpExtended, 70, kOpJumpIfTrue}, 3}, {21, {kOpExtended, 79}, 2}, {22, {kOpExtended, 84}, 2},
};

// The comparison kind of the operator of a comparison case.
int32_t nComparisonOfOperator(int32_t token) noexcept {
  // The answers are keys into kCaseComparisons, so a new operator needs a line here and an entry
  // in that table. Token 286, for example, gives kind 3, which is written as the single byte 207.
  switch (token) {
    case 282: return 12;
    case 283: return 13;
    case 284: return 14;
    case 286: return 3;
    case 287: return 7;
    case 288: return 5;
    case 289: return 6;
    case 290: return 4;
    case 512: return 15;
    case 514: return 16;
    case 584: return 17;
    case 585: return 18;
    case 586: return 19;
    case 587: return 20;
    case 588: return 21;
    case 589: return 22;
    // Also reached with token 0, which CollectCaseValues passes when the operator node is absent.
    default: return kCaseEqual;
  }
}

// Types a case value; message 524 when it has none.
const CAny* TypeCaseValue(CCodeGenerator& generator, const CNod* value, ExpressionType* type) noexcept {
  // The constant is handed on so that CheckRepeatedConstant can compare it; a value without one is
  // left out of that check.
  const CAny* constant = TypeExpression(generator, value, type);
  // The Null constant has no type of its own: it is the special case.
  if (nMaskedType(*type) == 0 && type->detail != IK_NULL_CONSTANT)
    generator.ReportMessage(kErrSwitchValueWithoutType, pPositionLeaf(value));
  return constant;
}

// Whether the value is a bounded comparison written with "*" for the
// selector (lower < * <= upper).
bool bBoundedComparison(const CNod* value) noexcept {
  // The operands hang in child 2 as lower, middle and upper. Only a lone star in the middle stands
  // for the selector; another middle operand makes it an ordinary case value.
  if (nKindOf(value) != TK_SCAN_THREE) return false;
  const CNod* operands = value->child[2];
  const CNod* middle = operands ? operands->child[1] : nullptr;
  return bIsLoneStar(middle);
}

// Encodes the two operators into a kind from 8 to 11. With "<" and "<=" the result is 8 + 0 + 2 =
// 10, strict below and inclusive above. An operator other than these two answers -1, which the
// caller must replace before storing the kind.
int32_t nBoundedKind(int32_t first, int32_t second) noexcept {
  const bool firstInclusive = first == TK_LESS_EQUAL, secondInclusive = second == TK_LESS_EQUAL;
  const bool firstKnown = firstInclusive || first == TK_LESS, secondKnown = secondInclusive || second == TK_LESS;
  if (!firstKnown || !secondKnown) return -1;
  return 8 + (firstInclusive ? 1 : 0) + (secondInclusive ? 2 : 0);
}

// Whether two constants are equal by the machine's equality of values.
bool bSameConstant(const CAny* first, const CAny* second) noexcept {
  // A type word with bit 0x0100 set on either side is never treated as equal, so the comparison is
  // not even tried.
  if ((first->value.nType() | second->value.nType()) & 0x0100) return false;
  int32_t equal = 0;
  uint32_t report = 0;
  const int32_t result = nEgaliteEx(first->value.pData(), first->value.nType(), second->value.pData(),
                                    second->value.nType(), &equal, 0, &report);
  // A result of 100 or more is a failed comparison and counts as different, so no repetition is
  // reported for values that can't be compared.
  return result < 100 && equal != 0;
}

// Message 558 when a constant case value equals one of another branch.
void CheckRepeatedConstant(CCodeGenerator& generator, const CaseValues& values, int32_t index) noexcept {
  // Called right after the value was appended, so only the entries before index have to be
  // searched.
  const CCaseValue* added = values[std::size_t(index)];
  if (!added->constant) return;
  for (int32_t i = 0; i < index; ++i) {
    const CCaseValue* earlier = values[std::size_t(i)];
    // A repetition within one branch is accepted, since both values lead to the same statements.
    if (!earlier->constant || earlier->branch == added->branch) continue;
    if (!bSameConstant(earlier->constant, added->constant)) continue;
    const CLeaf* earlierLeaf = pPositionLeaf(earlier->value);
    const std::u16string line = earlierLeaf ? [&] {
      std::u16string text;
      // The stored line counts from 0 while the message counts from 1: a firstLine of 11 is shown
      // as 12. The digits are ASCII, so widening them one by one is enough.
      for (char c : std::to_string(earlierLeaf->span.firstLine + 1)) text += char16_t(c);
      return text;
    }() : std::u16string();
    // A name is added in parentheses only if the earlier value is a node of kind 400 with a name
    // and no third child; otherwise the text stays empty.
    const CNod* reference = nKindOf(earlier->value) == 400 ? earlier->value->child[1] : nullptr;
    const CLeaf* name = reference && reference->child[1] ? reference->child[1]->leaf : nullptr;
    const std::u16string named = name && name->text && !reference->child[2] ? u" (" + std::u16string(name->text) + u")"
                                                                            : std::u16string();
    generator.ReportErrorText(kErrCaseValueRepeated, named.c_str(), kPositionLineColumn, pPositionLeaf(added->value),
                              {line.c_str(), named.c_str()});
    // One report per added value is enough, even if several earlier branches hold the same
    // constant.
    return;
  }
}

// Emits one comparison against the selector, which lies on the stack and must stay there for the
// next value; therefore a copy of it is compared. The caller appends the placeholder of the jump.
// m_caseValues is set only while the operands are compiled here.
void CompileBranchValue(CCodeGenerator& generator, const CCaseValue& value) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  generator.m_caseValues = true;
  if (value.comparison >= kCaseBetweenStrict && value.comparison <= kCaseBetweenInclusive) {
    CompileExpression(generator, value.value, 0);
    // The lower bound now lies on top of the selector, so the selector is copied from depth 1. The
    // stack then reads selector, lower, selector copy, upper, which puts the copy between its
    // bounds.
    code.AppendByte(kOpCopyAt);
    code.AppendByte(1);
    CompileExpression(generator, value.second, 0);
    code.AppendByte(kOpBoundedCompare);
    // The lower comparison comes first, then the upper. Kind 10 leaves 2 after subtracting 8: bit
    // 1 is clear, giving kOpLess, and bit 2 is set, giving kOpLessEqual.
    code.AppendByte((value.comparison - 8) & 1 ? kOpLessEqual : kOpLess);
    code.AppendByte((value.comparison - 8) & 2 ? kOpLessEqual : kOpLess);
    code.AppendByte(kOpJumpIfTrue);
  } else {
    code.AppendByte(kOpCopyAt);
    // Nothing has been pushed above the selector yet, so the depth is 0 here.
    code.AppendByte(0);
    CompileExpression(generator, value.value, 0);
    for (const CaseComparison& comparison : kCaseComparisons)
      if (comparison.kind == value.comparison) code.Append(comparison.code, comparison.length);
  }
  generator.m_caseValues = false;
}

}  // namespace

// Reduces the type word to its low byte, dropping the flag 0x0100: 0x0108 becomes 8. The result 0
// means that the expression has no type.
int32_t nMaskedType(const ExpressionType& type) noexcept { return (uint16_t(type.type) & 0xFEFF) & 0xFF; }

// Works on the masked code, so flags in the upper byte don't matter. Code 0, an expression without
// type, is refused.
bool bAcceptedCondition(const ExpressionType& type) noexcept {
  const int32_t code = nMaskedType(type);
  return (code >= 1 && code <= 15) || code == 31 || code == 50 || code == 73;
}

// Must run before EmitConditionalJump, which picks its opcode by the type filled in here. A
// refused type is only reported; compilation goes on, so later errors are found too.
void TypeCondition(CCodeGenerator& generator, const CNod* condition, ExpressionType* type) noexcept {
  TypeExpression(generator, condition, type);
  if (!bAcceptedCondition(*type)) generator.ReportMessage(kErrLogicalOperandRefused, pPositionLeaf(condition));
}

// Bit 0 of CompileExpression's answer says that the condition's code already ends with its own
// jump, so only the placeholder is due. Otherwise the value is on the stack and a test opcode is
// added, a different one for type codes 1 and 8. Either way the jump joins whenFalse, which the
// caller has to patch.
void EmitConditionalJump(CCodeGenerator& generator, const CNod* condition, const ExpressionType& type,
                         uint32_t flags, JumpList& whenFalse) noexcept {
  if (!(CompileExpression(generator, condition, flags) & 1)) {
    const int32_t code = nMaskedType(type);
    generator.CodeBuffer().AppendByte(code == 1 || code == 8 ? kOpJumpIfZero : kOpJumpIfFalse);
  }
  EmitPlaceholder(generator, whenFalse);
}

// The line is returned as stored, counting from 0. Callers use negative fallbacks, which can't be
// mistaken for a line.
int32_t nFirstLine(const CNod* node, int32_t fallback) noexcept {
  return node && node->leaf ? int32_t(node->leaf->span.firstLine) : fallback;
}

// Also compiles ELSE IF, whose node has the same layout, by way of CompileElsePart. Each level
// then has its own end list, and the lists of a chain are patched at the same place, because
// nothing is emitted between the returns.
void CompileIf(CCodeGenerator& generator, const CNod* statement, const CNod** cell, int32_t line) noexcept {
  StatementState& state = generator.Statements();
  auto* end = new (std::nothrow) JumpList;
  if (!end) return;
  // Has to be on the stack before the THEN part is compiled: the jump over ELSE takes its list
  // from the top of constructEnds.
  state.constructEnds.push_back(end);
  ExpressionType type;
  TypeCondition(generator, statement->child[1], &type);
  JumpList whenFalse;
  EmitConditionalJump(generator, statement->child[1], type, kIfTest, whenFalse);
  int32_t endLine = -1;
  CompileThenPart(generator, statement->child[2], cell, whenFalse, line, &endLine);
  // Popped before patching, so that the enclosing construct's list is on top again when this IF is
  // finished.
  state.constructEnds.pop_back();
  PatchPlaceholders(generator, *end);
  delete end;
}

// Compiles the statements after THEN and decides where whenFalse leads: to the start of an ELSE if
// there is one, otherwise directly behind the THEN statements.
void CompileThenPart(CCodeGenerator& generator, const CNod* then, const CNod** cell, JumpList& whenFalse,
                     int32_t line, int32_t* endLine) noexcept {
  if (!then) return;
  StatementState& state = generator.Statements();
  const int32_t kind = nKindOf(then);
  CPlainBlock block(BK_THEN);
  if (kind == KW_THEN || kind == kThenInline) {
    const CNod* otherwise = then->child[2];
    const bool hasElse = otherwise && otherwise->child[0];
    const int32_t end = hasElse ? (otherwise->child[0]->leaf ? nFirstLine(otherwise->child[0], 0) - 1 : -2)
                                : state.blockEndLine;
    CompileStatementList(generator, then->child[1], block, end);
    if (hasElse) {
      // The jump past ELSE is bookkeeping without a source line of its own.
      generator.RecordNoLine();
      generator.CodeBuffer().AppendByte(20);
      bEmitPlaceholder(generator, state.constructEnds.empty() ? nullptr : state.constructEnds.back());
      // Patched after the jump above was written, so a false condition lands on the first code of
      // ELSE. Patching earlier would make it run into that jump and skip ELSE.
      PatchPlaceholders(generator, whenFalse);
      CompileElsePart(generator, otherwise, cell, line, endLine);
      return;
    }
    const CNod* next = cell && *cell ? (*cell)->child[1] : nullptr;
    const int32_t nextKind = next ? nKindOf(next->child[0]) : 0;
    // An ELSE written as the next statement belongs to this IF.
    if (nextKind == KW_ELSE || nextKind == KIND_ELSE_IF) {
      generator.RecordNoLine();
      generator.CodeBuffer().AppendByte(20);
      bEmitPlaceholder(generator, state.constructEnds.empty() ? nullptr : state.constructEnds.back());
      PatchPlaceholders(generator, whenFalse);
      CompileElsePart(generator, next->child[0], cell, line, endLine);
      *cell = next;
      return;
    }
    PatchPlaceholders(generator, whenFalse);
    return;
  }
  if (kind == kThenBlockWithoutElse) {
    // The end line comes from the closing node in child 3, or is -1 without a leaf.
    CompileStatementList(generator, then->child[1], block, nFirstLine(then->child[3], -1));
    PatchPlaceholders(generator, whenFalse);
  }
}

void CompileElsePart(CCodeGenerator& generator, const CNod* otherwise, const CNod** cell, int32_t /*line*/,
                     int32_t* /*endLine*/) noexcept {
  const int32_t kind = nKindOf(otherwise);
  if (kind == KW_ELSE) {
    // The closing node gives the end line if it has a leaf; otherwise the line of the ELSE itself
    // serves.
    const CNod* end = otherwise->child[2] && otherwise->child[2]->leaf ? otherwise->child[2] : otherwise->child[0];
    CPlainBlock block(BK_ELSE);
    CompileStatementList(generator, otherwise->child[1], block, nFirstLine(end, -1));
  } else if (kind == KIND_ELSE_IF) {
    // Records the line of the ELSE IF first, so that the code of its condition is attributed to
    // that line and not to the THEN part before it.
    generator.RecordLine(pKindLeaf(otherwise));
    CompileIf(generator, otherwise, cell, -1);
  }
}

// Collects the values, tests for Null, compiles the selector and lets EmitSwitchDispatch write the
// rest. The vectors hold plain pointers that belong to this method and are deleted at its end.
void CompileSwitch(CCodeGenerator& generator, const CNod* statement) noexcept {
  StatementState& state = generator.Statements();
  const CNod* selector = statement->child[1];
  ExpressionType type;
  const CAny* constant = TypeExpression(generator, selector, &type);
  int32_t selectorType = nMaskedType(type);
  if (selectorType == 0) {
    generator.ReportMessage(kErrSwitchValueWithoutType, pPositionLeaf(selector));
    selectorType = kTypeUnknown;
  }
  CaseValues values;
  CaseBranches branches;
  int32_t special = -1;
  try {
    values.reserve(20);
    branches.reserve(20);
  } catch (const std::bad_alloc&) {
    // Nothing has been collected at this point, so there is nothing to delete.
    return;
  }
  CollectCaseBranches(generator, selectorType, constant, statement->child[2], values, branches, &special);
  auto* caseExits = new (std::nothrow) JumpList;
  auto* end = new (std::nothrow) JumpList;
  if (caseExits && end) {
    state.caseExits.push_back(caseExits);
    state.constructEnds.push_back(end);
    CGrowBuffer& code = generator.CodeBuffer();
    // The Null test precedes the other comparisons wherever that CASE stands in the source. It
    // needs the selector as a reference, while the comparisons need its value, so the selector is
    // compiled a second time below.
    if (special != -1) {
      code.AppendByte(kOpPushEmpty);
      CompileExpression(generator, selector, kExprReference);
      code.AppendByte(kOpSpecialCase);
      // The jump goes to the same list as the branch's other values, and therefore arrives at the
      // same kOpPop.
      EmitPlaceholder(generator, values[std::size_t(special)]->branch->selectionJumps);
    }
    CompileExpression(generator, selector, 0);
    EmitSwitchDispatch(generator, values, branches, nFirstLine(statement->child[3], -1));
    // Both lists are patched with no code in between, so leaving a CASE and reaching the end of a
    // branch continue at the same place.
    state.caseExits.pop_back();
    PatchPlaceholders(generator, *caseExits);
    state.constructEnds.pop_back();
    PatchPlaceholders(generator, *end);
  }
  delete caseExits;
  delete end;
  for (CCaseValue* value : values) delete value;
  for (CCaseBranch* branch : branches) delete branch;
}

// Walks the cells in source order and stops at OTHER CASE. Branches behind it are reported and not
// collected, which keeps the unconditional jump of OTHER CASE last in the dispatch.
bool CollectCaseBranches(CCodeGenerator& generator, int32_t selectorType, const CAny* selectorConstant,
                         const CNod* cell, CaseValues& values, CaseBranches& branches, int32_t* special) noexcept {
  for (; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* branch = cell->child[0];
    const CSourceSpan span = branch->leaf ? branch->leaf->span : CSourceSpan{};
    switch (nKindOf(branch)) {
      case kSwitchBranchCase:
        CollectCaseValues(generator, selectorType, selectorConstant, branch->child[1], branch->child[2], values,
                          branches, special, span);
        break;
      case kSwitchBranchOther:
        nAddCaseValue(generator, nullptr, nullptr, nullptr, branch->child[1], kCaseOther, values, branches, span);
        if (cell->child[1] && cell->child[1]->child[0])
          generator.ReportMessage(kErrOtherCaseNotLast, pKindLeaf(branch));
        return true;
      default:
        return false;
    }
  }
  return false;
}

// Turns each entry of a CASE list into a stored value. An entry is either an operator with a
// value, a range with TO, or a plain value, which includes the bounded comparison and Null.
void CollectCaseValues(CCodeGenerator& generator, int32_t selectorType, const CAny* /*selectorConstant*/,
                       const CNod* cell, const CNod* statements, CaseValues& values, CaseBranches& branches,
                       int32_t* special, const CSourceSpan& span) noexcept {
  // The first value opens the branch; the others join it.
  for (; cell && cell->child[0]; cell = cell->child[1], statements = nullptr) {
    const CNod* q = cell->child[0];
    ExpressionType type;
    switch (nKindOf(q)) {
      case KW_IF: {
        TypeCaseValue(generator, q->child[2], &type);
        // Child 1 holds the operator and child 2 the value. No constant is passed on, so these
        // cases take no part in the check for repetitions.
        const int32_t comparison = nComparisonOfOperator(q->child[1] ? q->child[1]->nKind() : 0);
        nAddCaseValue(generator, nullptr, q->child[2], nullptr, statements, comparison, values, branches, span);
        break;
      }
      case KW_TO: {
        // Either bound may be left out. "1 TO 5" becomes kind 11, "1 TO" becomes kind 5 and "TO 5"
        // becomes kind 7; the last two share their codes with the operators of tokens 288 and 287.
        if (q->child[1]) TypeCaseValue(generator, q->child[1], &type);
        if (q->child[2]) TypeCaseValue(generator, q->child[2], &type);
        if (q->child[1])
          nAddCaseValue(generator, nullptr, q->child[1], q->child[2], statements,
                        q->child[2] ? kCaseBetweenInclusive : kCaseLowerOnly, values, branches, span);
        else
          nAddCaseValue(generator, nullptr, q->child[2], nullptr, statements, kCaseUpperOnly, values, branches,
                        span);
        break;
      }
      case KW_CASE: {
        const CNod* value = q->child[1];
        // Comes before the typing below, because the star is a placeholder for the selector and
        // only the two bounds are typed.
        if (bBoundedComparison(value)) {
          const CNod* operands = value->child[2];
          const CNod* operators = value->child[1];
          TypeCaseValue(generator, operands->child[0], &type);
          TypeCaseValue(generator, operands->child[2], &type);
          int32_t comparison = nBoundedKind(operators->child[0] ? operators->child[0]->nKind() : 0,
                                            operators->child[1] ? operators->child[1]->nKind() : 0);
          // After the report an ordinary kind replaces -1, so that the value can be stored and the
          // remaining cases are still checked.
          if (comparison < 0) {
            generator.ReportMessage(kErrDoubleComparisonPair, pPositionLeaf(operators->child[0]));
            comparison = kCaseEqual;
          }
          nAddCaseValue(generator, nullptr, operands->child[0], operands->child[2], statements, comparison, values,
                        branches, span);
          break;
        }
        const CAny* constant = TypeCaseValue(generator, value, &type);
        // Null is told by the detail, not by the type code, which is 0 for it. Only the first one
        // is stored, and its index tells CompileSwitch that the Null test is needed.
        if (type.detail == IK_NULL_CONSTANT) {
          if (*special == -1)
            *special = nAddCaseValue(generator, nullptr, value, nullptr, statements, kCaseNull, values, branches,
                                     span);
          else
            generator.ReportMessage(kErrSecondNullCase, pPositionLeaf(value));
          break;
        }
        // A variant selector accepts values of every type here. For other selectors the two types
        // must be comparable.
        if (selectorType != kTypeVariant && !bTypesComparable(uint32_t(selectorType), uint32_t(nMaskedType(type)), false))
          generator.ReportMessage(kErrOperandTypeRefused, pPositionLeaf(value));
        const int32_t index =
            nAddCaseValue(generator, constant, value, nullptr, statements, kCaseEqual, values, branches, span);
        // An index of -1 means that the value was not stored, and it must not be used to index the
        // vector.
        if (index >= 0) CheckRepeatedConstant(generator, values, index);
        break;
      }
      default:
        break;
    }
  }
}

// A statement list opens a new branch; null joins the value to the branch opened last. For "CASE
// 1, 2" the first call passes the statements and the second passes null, so both values point to
// one branch.
int32_t nAddCaseValue(CCodeGenerator& /*generator*/, const CAny* constant, const CNod* value, const CNod* second,
                      const CNod* statements, int32_t comparison, CaseValues& values, CaseBranches& branches,
                      const CSourceSpan& span) noexcept {
  try {
    // The very first value opens a branch even without statements, since branches.back() needs an
    // element.
    if (statements || branches.empty()) {
      auto* branch = new CCaseBranch;
      branch->statements = statements;
      branch->span = span;
      branches.push_back(branch);
    }
    auto* added = new CCaseValue{value, second, comparison, branches.back(), constant};
    values.push_back(added);
    return int32_t(values.size() - 1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Writes all tests first and the bodies after them. With "CASE 1, 2" and an OTHER CASE there are
// two comparisons whose jumps share the first branch's list, then one plain jump to the second
// branch, then the two bodies. Needs constructEnds to have this SWITCH on top.
void EmitSwitchDispatch(CCodeGenerator& generator, CaseValues& values, CaseBranches& branches,
                        int32_t lastEndLine) noexcept {
  StatementState& state = generator.Statements();
  CGrowBuffer& code = generator.CodeBuffer();
  JumpList* end = state.constructEnds.empty() ? nullptr : state.constructEnds.back();
  bool hasOther = false;
  for (CCaseValue* value : values) {
    if (value->comparison == kCaseOther) {
      EmitJump(generator, value->branch->selectionJumps);
      hasOther = true;
    } else if (value->comparison != kCaseNull) {
      CompileBranchValue(generator, *value);
      EmitPlaceholder(generator, value->branch->selectionJumps);
    }
  }
  // Without OTHER CASE, control can fall through all comparisons with the selector still on the
  // stack. It is removed here, and the bodies that follow are jumped over.
  if (!hasOther) {
    code.AppendByte(kOpPopUnmatched);
    code.AppendByte(20);
    bEmitPlaceholder(generator, end);
  }
  for (std::size_t i = 0; i < branches.size(); ++i) {
    CCaseBranch* branch = branches[i];
    // Patched before kOpPop is written, so the comparison jumps arrive at the instruction that
    // removes the selector and the statements start without it.
    PatchPlaceholders(generator, branch->selectionJumps);
    CLeaf at{branch->span, nullptr, 0, nullptr};
    generator.RecordLine(&at);
    code.AppendByte(kOpPop);
    CPlainBlock block(BK_CASE);
    // A branch ends where the next one begins; the last one takes the end line given by the
    // SWITCH.
    const int32_t endLine = i + 1 < branches.size() ? int32_t(branches[i + 1]->span.firstLine) : lastEndLine;
    CompileStatementList(generator, branch->statements, block, endLine);
    // There is no falling through into the next branch: each body ends with a jump to the end of
    // the SWITCH.
    generator.RecordNoLine();
    code.AppendByte(20);
    bEmitPlaceholder(generator, end);
  }
}

// Searches from the innermost block outwards, so the statement may stand inside an IF within the
// CASE. Without an enclosing CASE block an error is reported and no code is written.
void CompileLeaveCase(CCodeGenerator& generator, const CNod* statement) noexcept {
  StatementState& state = generator.Statements();
  for (auto block = state.blocks.rbegin(); block != state.blocks.rend(); ++block) {
    if ((*block)->GetKind() != BK_CASE) continue;
    generator.CodeBuffer().AppendByte(20);
    bEmitPlaceholder(generator, state.caseExits.empty() ? nullptr : state.caseExits.back());
    return;
  }
  generator.ReportMessage(kErrLeaveCaseOutsideCase, pKindLeaf(statement));
}

// Follows the branches through child 3 and guards each body with its own configuration test. The
// jump of that test leads behind the body, to the test of the next branch.
void CompileConditionalCompilation(CCodeGenerator& generator, const CNod* statement) noexcept {
  CCompileEnvironment& environment = generator.Environment();
  for (const CNod* branch = statement; branch; branch = branch->child[3]) {
    const CNod* constantNode = branch->child[1] ? branch->child[1]->child[1] : nullptr;
    // Stays -1 when there is no constant or its conversion to an integer fails; such a branch is
    // still compiled, guarded by -1.
    int32_t configuration = -1;
    if (constantNode && constantNode->leaf && constantNode->leaf->value) {
      const CTypedValue& value = constantNode->leaf->value->value;
      if (nConversion(value.pData(), value.nType(), &configuration, kTypeInt32) >= 100) configuration = -1;
    }
    const CNod* body = branch->child[2];
    const int32_t endLine = branch->child[3] ? nFirstLine(branch->child[3]->child[0], -1)
                                             : nFirstLine(body ? body->child[0] : nullptr, -1);
    // Configuration 0 produces no code, and the statements of that branch are not compiled at all.
    if (configuration == 0) continue;
    CGrowBuffer& code = generator.CodeBuffer();
    code.AppendByte(kOpConfiguration);
    // The configuration is the four-byte operand of the opcode, and the placeholder has to follow
    // it directly.
    code.AppendInt32(uint32_t(configuration));
    JumpList skip;
    EmitPlaceholder(generator, skip);
    // The diagnostics setting is cleared for the body and put back afterwards, so the branch
    // doesn't change it for the code that follows. The configuration word is set for the same
    // stretch and returns to 0.
    const int32_t savedDiagnostics = environment.diagnosticsWord;
    environment.configurationWord = configuration;
    environment.diagnosticsWord = 0;
    CPlainBlock block(BK_COMPILE_IF);
    CompileStatementList(generator, body ? body->child[1] : nullptr, block, endLine);
    environment.diagnosticsWord = savedDiagnostics;
    environment.configurationWord = 0;
    PatchPlaceholders(generator, skip);
  }
}

// Emits no jumps of its own; the block only gives its statements a scope and an end line, taken
// from the closing node in child 2.
void CompilePlainBlock(CCodeGenerator& generator, const CNod* statement) noexcept {
  CPlainBlock block(BK_PLAIN);
  const CNod* end = statement->child[2];
  CompileStatementList(generator, statement->child[1], block, nFirstLine(end ? end->child[0] : nullptr, -1));
}
