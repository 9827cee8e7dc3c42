/*
 * Writes the machine code of expression trees into the generator's buffer, operands before the
 * operator that uses them. CompileExpression makes a writer whose nCompile deals with constants
 * and value lists and hands other constructs to nCompileConstruct, which looks in the operator
 * tables first and then in a switch; the methods it calls recurse through nCompile. The state,
 * buffer and pending call word included, belongs to the generator, so nested writers continue the
 * same code. A forward jump is written as a zero word by EmitPlaceholder, right after its opcode,
 * and gets its distance from PatchPlaceholders once the target is the next byte to be written.
 */
#include "compiler/codegen/ExpressionCode.h"

#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/classes/ClassInstanceCode.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/LineTexts.h"
#include "compiler/codegen/OperatorKinds.h"
#include "compiler/declarations/ArrayAllocations.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/AllocationOperands.h"
#include "compiler/types/TypeRequest.h"

namespace {

// Opcodes the expression compiler writes around its operands.
enum : uint8_t {
  kOpPrefixService = 7,
  kOpJump = 20,
  kOpJumpIfFalse = 21,
  // Written through Service, so it stands behind the prefix: the bytes are 7, 61 and then the
  // count as a 32-bit word.
  kOpPushCount = 61,
  kOpNegate = 44,
  kOpPop = 70,
  kOpDuplicateAt = 246,
  kOpInList = 247,
  kOpEqual = 52,
  // The test form of "not equal", with its jump built in. The jump is taken when the test fails,
  // that is when the two values are equal; CompileShortMembership relies on this to leave at a
  // match.
  kOpNotEqualJump = 204,
  kOpJumpIfTrue = 66,
  kOpOrBool = 165,
  kOpJumpIfZero = 156,
  kOpBitOperation = 83,
  kOpChainedCompare = 241,
  kOpValueList = 114,
  kOpTestFlag = 98,
  kOpNotValue = 57,
  // Like the fused comparisons this byte carries its own jump, taken when the negated value is
  // false, so when the operand is true. A jump word must follow it.
  kOpNotTest = 178,
  kOpNotBoolValue = 166,
  kOpNotBoolTest = 181,
  kOpJumpIfNonzero = 161,
  kOpTypeTest = 108,  // followed by the word of the test's kind
};
// The Automation prefix and its operation that makes an object of the
// class named by the value on the stack.
constexpr uint8_t kOpAutomation = 27;
constexpr uint8_t kAutomationCreate = 2;
// The type test's kind: against a project element named by NAMES.
constexpr uint16_t kTypeTestOfElement = 37;
// Second bytes of the service prefix.
enum : uint8_t {
  kServiceListOfValues = 4,
  kServiceChoice = 50,
  kServiceAppend = 21,
  kServiceConcatenate = 22,
  kServiceConcatenateRest = 23,
  kServiceReturnValue = 64,
  kServiceNullTest = 86,
  kServiceNullElement = 93,
};
// Lists longer than this announce their count first.
constexpr uint32_t kLongListCount = 40;

// The code of a two-operand operator: the value form, the test form and
// whether the test form ends with a fused jump.
struct BinaryForm {
  int32_t kind;
  uint8_t value;
  uint8_t test;
  bool fused;
};
// In the rows whose two bytes are equal the operator has no jump of its own, and the caller adds
// one. In the fused rows the bytes differ: "a < b" ends with 50 as a value, but with 205 in test
// form, and the jump word must come directly after the 205.
constexpr BinaryForm kBinaryForms[] = {
    {TK_PLUS, 45, 45, false}, {TK_MINUS, 46, 46, false}, {TK_STAR, 47, 47, false}, {TK_SLASH, 48, 48, false},
    {KW_MODULO, 55, 55, false}, {TK_EQUAL, 52, 207, true}, {TK_NOT_EQUAL, 49, 204, true},
    {TK_LESS, 50, 205, true}, {TK_LESS_EQUAL, 51, 206, true}, {TK_GREATER, 54, 209, true},
    {TK_GREATER_EQUAL, 53, 208, true}, {TK_TILDE_ASSIGN, 56, 210, true}, {TK_DOUBLE_TILDE, 133, 211, true},
    {TK_LBRACKET_EQUAL, 127, 212, true}, {KW_AND, 42, 176, true}, {KW_OR, 43, 177, true},
    {TK_CARET, 155, 155, false},
    {4108, 134, 134, false}, {4109, 135, 135, false}, {4110, 136, 136, false}, {4111, 137, 137, false},
    {4119, 138, 138, false}, {4120, 139, 139, false}, {4121, 140, 140, false}, {4122, 141, 141, false},
    {4129, 173, 173, false}, {4112, 73, 73, false},
    {4113, 145, 193, true}, {4114, 142, 190, true}, {4115, 143, 191, true}, {4116, 144, 192, true},
    {4117, 147, 195, true}, {4118, 146, 194, true},
    {4123, 151, 199, true}, {4124, 148, 196, true}, {4125, 149, 197, true}, {4126, 150, 198, true},
    {4127, 153, 201, true}, {4128, 152, 200, true},
    {4130, 170, 185, true}, {4131, 167, 182, true}, {4132, 168, 183, true}, {4133, 169, 184, true},
    {4134, 172, 187, true}, {4135, 171, 186, true},
    {4136, 174, 188, true}, {4137, 175, 189, true}, {4138, 202, 203, true},
    {kTypedAndBool, 164, 179, true}, {kTypedOrBool, 165, 180, true},
};

// Text operators (prefix 233) and bit operators (prefix 83): two bytes.
struct PrefixedForm {
  int32_t kind;
  uint8_t prefix;
  uint8_t value;
  uint8_t test;
  bool fused;
};
// The prefix is written first and one of the two second bytes after it. With TK_LBRACKET_TILDE the
// value form is 233, 5 and the test form 233, 7, which waits for a jump word like the fused
// one-byte forms.
constexpr PrefixedForm kPrefixedForms[] = {
    {TK_LBRACKET_TILDE, 233, 5, 7, true}, {TK_LBRACKET_DOUBLE_TILDE, 233, 10, 12, true},
    {TK_LBRACKET_EQUAL_RBRACKET, 233, 55, 57, true}, {TK_LBRACKET_TILDE_RBRACKET, 233, 60, 62, true},
    {TK_LBRACKET_DOUBLE_TILDE_RBRACKET, 233, 65, 67, true}, {TK_EQUAL_RBRACKET, 233, 70, 72, true},
    {TK_TILDE_RBRACKET, 233, 75, 77, true}, {TK_DOUBLE_TILDE_RBRACKET, 233, 80, 82, true},
    {4139, 233, 6, 8, true}, {4140, 233, 11, 13, true},
    {4148, 233, 56, 58, true}, {4149, 233, 61, 63, true}, {4150, 233, 66, 68, true},
    {4151, 233, 71, 73, true}, {4152, 233, 76, 78, true}, {4153, 233, 81, 83, true},
    {TK_AMPERSAND, 83, 2, 2, false}, {TK_BAR, 83, 0, 0, false}, {TK_DOUBLE_BAR, 83, 1, 1, false},
    {KW_BIT_LEFT_SHIFT, 83, 4, 4, false}, {KW_BIT_RIGHT_SHIFT, 83, 5, 5, false},
};

// The Null tests: the tested operand and whether the test is negated. The
// operand is given as a reference, so that a variable or a data item
// answers for its own null state (and an object reference that designates
// no instance can be tested at all); the machine's Null test (service 86)
// pushes a boolean.
struct NullTestForm {
  int32_t kind;
  int operand;
  bool notNull;
};
constexpr NullTestForm kNullTests[] = {
    {kTypedLeftNullEqual, 2, false},
    {kTypedRightNullEqual, 1, false},
    {kTypedLeftNullDiffer, 2, true},
    {kTypedRightNullDiffer, 1, true},
};

// Null means that the kind has no row in this table; nCompileConstruct then tries the next table
// and at last its switch.
template <class Form, size_t N>
const Form* pFind(const Form (&forms)[N], int32_t kind) noexcept {
  for (const Form& form : forms)
    if (form.kind == kind) return &form;
  return nullptr;
}

// A construct keeps the leaf of its kind in child 0, which gives messages a position; a node
// without such a child answers with its own leaf, which may be null.
const CLeaf* pKindLeaf(const CNod* node) noexcept {
  if (node && node->child[0] && node->child[0]->leaf) return node->child[0]->leaf;
  return node ? node->leaf : nullptr;
}

// The cells of a list: element in child 0, next cell in child 1; the list
// ends at a null link or a cell without element.
template <class Visit>
uint32_t nEachElement(const CNod* cell, Visit visit) noexcept {
  // Elements are visited in source order, so a visitor may write code. The count is known only
  // after the last visit; callers that need it earlier run once with an empty visitor or patch the
  // count in later. A null list gives 0.
  uint32_t count = 0;
  for (; cell && cell->child[0]; cell = cell->child[1], ++count) visit(cell->child[0]);
  return count;
}

// The value of a literal node, or null.
const CTypedValue* pLiteralValue(const CNod* node) noexcept {
  // The pointer reaches into the node's own value record, so it is borrowed and must not outlive
  // the tree.
  if (!node || !node->leaf || !node->leaf->value) return nullptr;
  return &node->leaf->value->value;
}
bool bNullLiteral(const CCodeGenerator& generator, const CNod* node) noexcept {
  // A folded result takes precedence over the literal, so an expression that folds to Null counts
  // as a Null element too. The membership methods need this because such an element is written as
  // a Null test and not as a comparison.
  const CAny* folded = generator.pFoldedConstant(node);
  const CTypedValue* value = folded ? &folded->value : pLiteralValue(node);
  return value && value->bIsNull();
}

// Holds two references and no state of its own, so it costs nothing to make one for each call of
// CompileExpression, even from inside another writer's work.
class CExpressionWriter {
 public:
  explicit CExpressionWriter(CCodeGenerator& generator) noexcept
      : g(generator), code(generator.CodeBuffer()) {}

  // Writes the node's code. In test form, 1 says that the last operator holds its own jump and the
  // caller must write the jump word next; 0 says that a plain value was left and the caller must
  // write a jump opcode first.
  int32_t nCompile(const CNod* node, uint32_t flags) noexcept;

 private:
  int32_t nCompileConstruct(const CNod* node, int32_t kind, uint32_t flags) noexcept;
  void CompileConstant(const CTypedValue& value, const CLeaf* position, uint32_t flags) noexcept;
  void CompileValueList(const CNod* node) noexcept;
  void CompilePrimary(const CNod* node, uint32_t flags) noexcept;
  void CompileParenthesisedList(const CNod* list, uint32_t flags) noexcept;
  void CompileShortCircuit(const CNod* node, int32_t kind, uint32_t flags) noexcept;
  void CompileConditional(const CNod* node, int32_t kind, uint32_t flags) noexcept;
  void CompileMembership(const CNod* node) noexcept;
  void CompileTypedMembership(const CNod* node) noexcept;
  void CompileShortMembership(const CNod* node) noexcept;
  void CompileChoice(const CNod* node) noexcept;
  void CompileDoubleComparison(const CNod* operators, const CNod* operands) noexcept;
  void CompileAllocation(const CNod* node) noexcept;
  // Pushes whether the top is Null (or, negated, is not).
  void NullTest(bool notNull) noexcept {
    Service(kServiceNullTest);
    code.AppendByte(notNull ? 1 : 0);
  }
  void Service(uint8_t second) noexcept {
    code.AppendByte(kOpPrefixService);
    code.AppendByte(second);
  }

  CCodeGenerator& g;
  // This is the generator's own buffer. Bytes appended here and bytes written by functions that
  // take the generator therefore end up in one sequence, in the order of the calls.
  CGrowBuffer& code;
};

int32_t CExpressionWriter::nCompile(const CNod* node, uint32_t flags) noexcept {
  if (!node) return 0;
  // Asked before any descent, so a node refused for its nesting writes nothing and its children
  // are not entered.
  if (!g.bNestingAccepted(node)) return 0;
  const int32_t kind = nKindOf(node);
  // This must come before the constant checks: where a value list is wanted, a single constant has
  // to reach CompileValueList and be reported there, not be written as a plain value.
  if (flags & kExprValueListWanted) {
    CompileValueList(node);
    return 0;
  }
  if (node->nKind() == KIND_VALUE_LIST) {
    g.ReportMessage(kErrValueListNotExpected, node->leaf, {});
    return 0;
  }
  // The folded constant replaces the whole subtree, so no code is written for its operands. It is
  // tested ahead of the literal and of the construct for that reason.
  if (const CAny* folded = g.pFoldedConstant(node)) {
    CompileConstant(folded->value, pKindLeaf(node), flags);
    return 0;
  }
  const CTypedValue* literal = pLiteralValue(node);
  // A literal of type Empty is not written as a constant here; it goes on to be handled by its
  // kind.
  if (literal && LowType(literal->nType()) != kTypeEmpty) {
    CompileConstant(*literal, node->leaf, flags);
    return 0;
  }
  if (!kind) return 0;
  return nCompileConstruct(node, kind, flags);
}

// A constant False compared with the result of the call just written
// (IF f() = False) tells the machine that the code handles the call's
// failure itself.
void CExpressionWriter::CompileConstant(const CTypedValue& value, const CLeaf* position, uint32_t flags) noexcept {
  PendingCallWord& pending = g.PendingCall();
  // Starts at 1, so a value that cannot be read as an integer is not taken for False.
  int32_t truth = 1;
  if ((flags & kExprCallArgument) && value.nType() == kTypeBoolean && pending.state == 2 &&
      value.nGetInt32(&truth) == kResultOk && truth == 0) {
    pending.value |= kCallWordNoRetry;
    // The call is already in the buffer, so its word is changed in place at the offset remembered
    // when it was written. This works only while the constant is compiled directly after the call.
    g.PatchWord(pending.offset, pending.value);
  }
  EmitConstant(g, &value, position);
}

void CExpressionWriter::CompileValueList(const CNod* node) noexcept {
  if (node->nKind() == KIND_VALUE_LIST) {
    const uint32_t count = nEachElement(node, [&](const CNod* e) { nCompile(e, kExprValueListElement); });
    // The elements are on the stack before the opcode, and the count byte behind it tells how many
    // belong to the list: three elements end with 114, 3.
    code.AppendByte(kOpValueList);
    code.AppendByte(uint8_t(count));
    return;
  }
  if (nKindOf(node) == KIND_EXPRESSION && nKindOf(node->child[1]) == TK_LPAREN) {
    // A parenthesised expression is accepted where a list is wanted, but its inner expression is
    // compiled alone, without the list opcode and count.
    nCompile(node->child[1]->child[1], kExprValueListElement);
    return;
  }
  g.ReportMessage(kErrValueListExpected, node->leaf ? node->leaf : pKindLeaf(node), {});
}

int32_t CExpressionWriter::nCompileConstruct(const CNod* node, int32_t kind, uint32_t flags) noexcept {
  const bool test = (flags & kExprTestForm) != 0;
  if (const BinaryForm* form = pFind(kBinaryForms, kind)) {
    nCompile(node->child[1], 0);
    // Only the right side of "=" in a negated test gets the argument flag. The left side has been
    // written by then, so a call there has left its pending word for CompileConstant to change.
    const bool rightArgument = kind == TK_EQUAL && test && (flags & kExprTestNegation);
    nCompile(node->child[2], rightArgument ? uint32_t(kExprCallArgument) : 0u);
    code.AppendByte(test ? form->test : form->value);
    return test && form->fused ? 1 : 0;
  }
  if (const PrefixedForm* form = pFind(kPrefixedForms, kind)) {
    nCompile(node->child[1], 0);
    nCompile(node->child[2], 0);
    code.AppendByte(form->prefix);
    code.AppendByte(test ? form->test : form->value);
    return test && form->fused ? 1 : 0;
  }
  // Only the operand that is not the Null literal is compiled. For kTypedLeftNullEqual that is
  // child 2, written as a reference and followed by 7, 86, 0; the "differ" kinds end with 1
  // instead of 0.
  if (const NullTestForm* form = pFind(kNullTests, kind)) {
    nCompile(node->child[form->operand], kExprReference);
    NullTest(form->notNull);
    return 0;
  }
  switch (kind) {
    case KIND_UNARY_PLUS:
      nCompile(node->child[1], 0);
      return 0;
    case kKindUnaryMinus:
      nCompile(node->child[1], 0);
      code.AppendByte(kOpNegate);
      return 0;
    case TK_TILDE:
      nCompile(node->child[1], 0);
      code.AppendByte(kOpBitOperation);
      code.AppendByte(3);
      return 0;
    case KW_NOT:
    case kTypedNotBool: {
      nCompile(node->child[1], (flags & kExprTestNegation) ? uint32_t(kExprNotOperand) : 0u);
      const bool typed = kind == kTypedNotBool;
      // The test bytes include the jump and the value bytes leave a result on the stack, the same
      // division as in the operator tables.
      code.AppendByte(test ? (typed ? kOpNotBoolTest : kOpNotTest) : (typed ? kOpNotBoolValue : kOpNotValue));
      return 1;
    }
    case kKindBracketConcatenation:
      nCompile(node->child[1], 0);
      nCompile(node->child[2], 0);
      nCompile(node->child[3], 0);
      Service(kServiceConcatenate);
      return 0;
    case kKindBracketAppend:
      nCompile(node->child[1], 0);
      // If the right side is a parenthesised list, the flag makes CompileParenthesisedList write
      // its first element alone, without the list service that would wrap it.
      nCompile(node->child[2], kExprFirstOfList);
      Service(kServiceConcatenateRest);
      return 0;
    case kTypedListConcatenation:
      nCompile(node->child[1], kExprFirstOfList);
      nCompile(node->child[2], 0);
      Service(kServiceAppend);
      return 0;
    case TK_COLON:
      g.ReportMessage(kErrColonAsOperand, pKindLeaf(node), {});
      return 0;
    case KW_NEW:
      CompileAllocation(node);
      return 0;
    case KW_IS:
      CompileTypeTest(g, node);
      return 0;
    case kKindDoubleComparison:
      CompileDoubleComparison(node->child[1], node->child[2]);
      return 0;
    // Here the operators and the operands lie one level deeper, under child 2; without that node
    // both are null and CompileDoubleComparison writes nothing.
    case kKindSeparatedComparison:
      CompileDoubleComparison(node->child[2] ? node->child[2]->child[1] : nullptr,
                              node->child[2] ? node->child[2]->child[2] : nullptr);
      return 0;
    case KW_SWITCH:
      CompileChoice(node);
      return 0;
    case KIND_EXPRESSION:
      CompilePrimary(node->child[1], flags);
      return 0;
    case KW_IN:
      CompileMembership(node);
      return 0;
    case kTypedInList:
      CompileTypedMembership(node);
      return 0;
    case KW_SHORT_IN:
    case kTypedShortInList:
      CompileShortMembership(node);
      return 0;
    case KW_SHORT_AND:
    case KW_SHORT_OR:
    case kTypedShortAndBool:
    case kTypedShortOrBool:
      CompileShortCircuit(node, kind, flags);
      return 0;
    case TK_QUESTION:
    case kTypedConditional:
      CompileConditional(node, kind, flags);
      return 0;
    default:
      return 0;
  }
}

// The flags matter to references and parenthesised lists; the other forms drop them.
// nCompileConstruct returns 0 after this call, so whatever is written here must not end with a
// fused jump.
void CExpressionWriter::CompilePrimary(const CNod* operand, uint32_t flags) noexcept {
  if (!operand) return;
  switch (nKindOf(operand)) {
    case TK_LPAREN:
      // Compiled without flags, hence in value form. In "(a = b) ? x : y" the comparison is
      // written as 52, not 207, and CompileConditional adds the jump opcode 21 itself.
      nCompile(operand->child[1], 0);
      return;
    case kKindParenthesisedList:
      CompileParenthesisedList(operand->child[1], flags);
      return;
    case TK_LBRACE:
      Service(kServiceNullElement);
      return;
    case TK_STAR:
      code.AppendByte(kOpPushEmpty);
      return;
    case KW_RETURN:
      Service(kServiceReturnValue);
      return;
    case KW_MODULO:
    case KW_BIT_LEFT_SHIFT:
    case KW_BIT_RIGHT_SHIFT:
    case kTypedModuloInt:
      // The function forms: the operand node is itself the operation.
      nCompileConstruct(operand, nKindOf(operand), 0);
      return;
    case KIND_REFERENCE:
      EmitDesignatorValue(g, operand, flags);
      return;
    case KIND_VALUE: {
      const CNod* value = operand->child[1];
      // A node without a value passes null, for which EmitConstant writes the Null constant, so
      // the operand still leaves something on the stack.
      EmitConstant(g, pLiteralValue(value), value ? value->leaf : nullptr);
      return;
    }
    case TK_AMPERSAND:
      EmitDesignatorAddress(g, operand);
      return;
    case TK_MULTILINE_LINE: {
      // Typing folds the text into a constant; untyped, it is joined here.
      std::u16string text;
      JoinLineTexts(g, operand, text);
      EmitStringConstant(g, text.c_str(), pKindLeaf(operand));
      return;
    }
    default:
      return;
  }
}

void CExpressionWriter::CompileAllocation(const CNod* node) noexcept {
  const CNod* target = node->child[1];
  // The kind leaf of the target selects the form. A missing target or child gives 0, which falls
  // to the refusal at the end.
  const int32_t form = target && target->child[0] ? target->child[0]->nKind() : 0;
  switch (form) {
    case KW_DYNAMIC:
      // The list comes with a reference that is released here, after its value form has been
      // written. A null answer means the name is not handled as a value, and the allocation by a
      // fixed name follows.
      if (CInstrList* name = pAllocatedClassNameList(g, target)) {
        EmitValueForm(g, name, 0);
        name->Release();
        EmitAllocationOfNamedClass(g, target->child[2]);
        return;
      }
      g.CompileNamedAllocation(target->child[1], target->child[2], pKindLeaf(node));
      return;
    case KIND_NAMED_ALLOCATION: {
      const CNod* name = target->child[1] ? target->child[1]->child[1] : nullptr;
      EmitAllocationByText(g, name && name->leaf ? name->leaf->text : nullptr, target->child[2], pKindLeaf(node));
      return;
    }
    case TK_LPAREN:
      // The class-name expression's value names the class.
      nCompile(target->child[1], 0);
      EmitAllocationOfNamedClass(g, target->child[2]);
      return;
    case KW_ARRAY:
      CompileArrayAllocation(g, target);
      return;
    case KW_AUTOMATION:
      // The class name is checked before this form writes anything, so a refusal leaves no
      // half-written allocation in the buffer.
      if (!bClassNameText(g, target->child[1])) {
        g.ReportMessage(kErrClassNameNotText, pPositionLeaf(target->child[1]), {});
        return;
      }
      // The class name's value, then the machine makes the object.
      nCompile(target->child[1], 0);
      code.AppendByte(kOpAutomation);
      code.AppendByte(kAutomationCreate);
      return;
    default:
      // Allocations of objects of other component models ("A::B") name
      // types this compiler does not resolve.
      g.ReportMessage(kErrConstructRefused, pKindLeaf(node), {});
      return;
  }
}

void CExpressionWriter::CompileParenthesisedList(const CNod* list, uint32_t flags) noexcept {
  if (flags & kExprFirstOfList) {
    // The remaining elements are not written. An empty list gives the null operand, so the service
    // that follows still finds its operand on the stack.
    if (list && list->child[0]) nCompile(list->child[0], 0);
    else EmitStringConstant(g, nullptr, nullptr);
    return;
  }
  // Counted in a pass of its own, because the announcement must stand before the elements. A list
  // of 40 elements goes without it; one of 41 begins with 7, 61 and the count 41. The count behind
  // the list service is written in both cases.
  const uint32_t count = nEachElement(list, [](const CNod*) {});
  if (count > kLongListCount) {
    Service(kOpPushCount);
    code.AppendInt32(count);
  }
  nEachElement(list, [&](const CNod* e) { nCompile(e, 0); });
  Service(kServiceListOfValues);
  code.AppendInt32(count);
}

// The jump leads to the second operand and is taken when the first one does not settle the result.
// For the "and" kinds a false first operand falls through, pushes False and jumps to the end; for
// the "or" kinds a true one falls through and pushes True. Despite its name, decided holds the
// jump to the code of the second operand.
void CExpressionWriter::CompileShortCircuit(const CNod* node, int32_t kind, uint32_t flags) noexcept {
  const bool isAnd = kind == KW_SHORT_AND || kind == kTypedShortAndBool;
  const uint8_t jump = kind == KW_SHORT_AND ? kOpNotTest : kind == kTypedShortAndBool ? kOpJumpIfNonzero
                                                                                       : kOpJumpIfFalse;
  JumpList decided, end;
  nCompile(node->child[1], 0);
  code.AppendByte(jump);
  EmitPlaceholder(g, decided);
  EmitBooleanConstant(g, !isAnd);
  code.AppendByte(kOpJump);
  EmitPlaceholder(g, end);
  PatchPlaceholders(g, decided);
  nCompile(node->child[2], 0);
  // This stands before the end is patched, so it applies to the second operand alone: the path
  // that pushed the boolean constant jumps past it.
  if ((kind == KW_SHORT_AND || kind == KW_SHORT_OR) && (flags & kExprTestForm)) {
    code.AppendByte(kOpTestFlag);
    code.AppendInt16(1);
  }
  PatchPlaceholders(g, end);
}

void CExpressionWriter::CompileConditional(const CNod* node, int32_t kind, uint32_t flags) noexcept {
  JumpList otherwise, end;
  // A condition that ends with a fused operator needs no opcode here, because its own jump leaves
  // when the condition is false. Otherwise the opcode is chosen by whether the conditional is
  // typed. In both cases the next four bytes are the jump word.
  if (!nCompile(node->child[1], kExprTestForm))
    code.AppendByte(kind == TK_QUESTION ? kOpJumpIfFalse : kOpJumpIfZero);
  EmitPlaceholder(g, otherwise);
  nCompile(node->child[2], flags);
  code.AppendByte(kOpJump);
  EmitPlaceholder(g, end);
  PatchPlaceholders(g, otherwise);
  nCompile(node->child[3], flags);
  PatchPlaceholders(g, end);
}

void CExpressionWriter::CompileMembership(const CNod* node) noexcept {
  Service(kOpPushCount);
  const uint32_t countAt = code.nLength();
  // The count must precede the operands but is known only once they are written, so its place is
  // held by zero. For a list of three elements the word is patched to 3, and 3 is written again
  // behind the membership opcode.
  code.AppendInt32(0);
  nCompile(node->child[1], 0);
  const uint32_t count = nEachElement(node->child[2], [&](const CNod* e) { nCompile(e, 0); });
  g.PatchWord(countAt, count);
  code.AppendByte(kOpInList);
  code.AppendInt32(count);
}

// Keeps the tested value on the stack with a running boolean above it and compares with every
// element, without leaving early. For 5 in (3, 5) the boolean goes False, False, True; then the 5
// is popped and True pushed. An empty list gives False.
void CExpressionWriter::CompileTypedMembership(const CNod* node) noexcept {
  JumpList found, end;
  nCompile(node->child[1], 0);
  EmitBooleanConstant(g, false);
  nEachElement(node->child[2], [&](const CNod* e) {
    code.AppendByte(kOpDuplicateAt);
    // Index 1 is the tested value, since the running boolean lies on top at index 0.
    code.AppendByte(1);
    if (bNullLiteral(g, e)) {
      NullTest(false);
    } else {
      nCompile(e, 0);
      code.AppendByte(kOpEqual);
    }
    code.AppendByte(kOpOrBool);
  });
  // Taken when no element matched, so the jumps kept in found lead to the part that pushes False.
  // Both parts pop the tested value first, so that one result remains whichever way is taken.
  code.AppendByte(kOpJumpIfZero);
  EmitPlaceholder(g, found);
  code.AppendByte(kOpPop);
  EmitBooleanConstant(g, true);
  code.AppendByte(kOpJump);
  EmitPlaceholder(g, end);
  PatchPlaceholders(g, found);
  code.AppendByte(kOpPop);
  EmitBooleanConstant(g, false);
  PatchPlaceholders(g, end);
}

// Unlike the typed form this one leaves at the first match, and the code of later elements does
// not run. The stack holds just the tested value between elements, so index 0 duplicates it, and
// both exits pop it before they push the result.
void CExpressionWriter::CompileShortMembership(const CNod* node) noexcept {
  JumpList matched, end;
  nCompile(node->child[1], 0);
  nEachElement(node->child[2], [&](const CNod* e) {
    code.AppendByte(kOpDuplicateAt);
    code.AppendByte(0);
    if (bNullLiteral(g, e)) {
      NullTest(false);
      code.AppendByte(kOpJumpIfTrue);
    } else {
      nCompile(e, 0);
      code.AppendByte(kOpNotEqualJump);
    }
    EmitPlaceholder(g, matched);
  });
  code.AppendByte(kOpPop);
  EmitBooleanConstant(g, false);
  code.AppendByte(kOpJump);
  EmitPlaceholder(g, end);
  PatchPlaceholders(g, matched);
  code.AppendByte(kOpPop);
  EmitBooleanConstant(g, true);
  PatchPlaceholders(g, end);
}

void CExpressionWriter::CompileChoice(const CNod* node) noexcept {
  nCompile(node->child[1], 0);
  const uint32_t cases = nEachElement(node->child[2], [](const CNod*) {});
  Service(kServiceChoice);
  code.AppendInt32(cases);
  // The table has one word for each case and a last one for the default. Its entries count from
  // the start of the table, not from the end of the word as jumps do: with two cases the table
  // takes 12 bytes, so the first entry is 12.
  const uint32_t table = code.nLength();
  for (uint32_t i = 0; i <= cases; ++i) code.AppendInt32(0);
  JumpList end;
  uint32_t entry = 0;
  nEachElement(node->child[2], [&](const CNod* e) {
    // Patched before the branch is compiled, while the buffer's length is still the start of that
    // branch.
    g.PatchWord(table + 4 * entry++, code.nLength() - table);
    nCompile(e, 0);
    code.AppendByte(kOpJump);
    EmitPlaceholder(g, end);
  });
  // Without a default the last entry stays 0. The default branch needs no jump, because the end
  // follows directly.
  if (node->child[3]) {
    g.PatchWord(table + 4 * cases, code.nLength() - table);
    nCompile(node->child[3], 0);
  }
  PatchPlaceholders(g, end);
}

// The size byte of one operator of a double comparison.
uint8_t nChainByte(int32_t kind) noexcept {
  switch (kind) {
    case TK_LESS_EQUAL: return 51;
    case TK_LESS: return 50;
    case 4115: return 143;
    case 4116: return 144;
    case 4125: return 149;
    case 4126: return 150;
    case 4132: return 168;
    case 4133: return 169;
    default: return 8;
  }
}

// The middle operand is written once and serves both comparisons, so a call in it runs once. "1 <
// x <= 9" pushes 1, x and 9 and ends with 241, 50, 51 when its operators are untyped.
void CExpressionWriter::CompileDoubleComparison(const CNod* operators, const CNod* operands) noexcept {
  if (!operators || !operands) return;
  nCompile(operands->child[0], 0);
  nCompile(operands->child[1], 0);
  nCompile(operands->child[2], 0);
  code.AppendByte(kOpChainedCompare);
  code.AppendByte(nChainByte(operators->child[0] ? operators->child[0]->nKind() : 0));
  code.AppendByte(nChainByte(operators->child[1] ? operators->child[1]->nKind() : 0));
}

}  // namespace

int32_t CompileExpression(CCodeGenerator& generator, const CNod* node, uint32_t flags) noexcept {
  return CExpressionWriter(generator).nCompile(node, flags);
}

void CompileTypeTest(CCodeGenerator& generator, const CNod* node) noexcept {
  CompileExpression(generator, node->child[1], 0);
  // The right side is not resolved here: its reading must already be in the node's cache, where
  // pCompileDesignatorList puts it. The list is borrowed, so it is not released.
  const CInstrList* type = pCachedList(node->child[2]);
  if (!type || nCurrentKind(*type) != IK_LOCAL_NAME) return;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpTypeTest);
  code.AppendInt16(kTypeTestOfElement);
  EmitNames(generator, type->pCurrentEntry()->pszName);
}

void EmitPlaceholder(CCodeGenerator& generator, JumpList& list) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  const uint32_t at = code.nLength();
  code.AppendInt32(0);
  if (code.nLength() != at + 4) return;  // the buffer could not take it
  try {
    list.push_back(at);
  } catch (...) {
    // An unpatched jump stays 0: the code goes on at the next instruction.
  }
}

void PatchPlaceholders(CCodeGenerator& generator, const JumpList& list) noexcept {
  const uint32_t end = generator.CodeBuffer().nLength();
  // The distance counts from the byte after the jump word. A word at 100 with the target at 130
  // gets 130 - 104 = 26, and a jump whose word ends right at the target gets 0.
  for (uint32_t at : list) generator.PatchWord(at, end - (at + 4));
}
