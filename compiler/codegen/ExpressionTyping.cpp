/*
 * Typing walks an expression tree from the operands up, gives each construct a type, reports
 * operands that do not fit, and works out constant results where it can. CTyper::Type is the hub
 * of the recursion: it handles lists and bare literals itself and hands constructs to
 * TypeConstruct, whose handlers call Type again for their operands. Results live on in the tree
 * and the generator rather than in the typer: operator leaves are rewritten in place to typed
 * kinds, and folded constants are attached to their nodes. Code is therefore written after typing,
 * on the same node, as TypeAndCompileExpression does. An unknown type is taken by most checks, so
 * one refused operand seldom causes a second message higher up.
 */
#include "compiler/codegen/ExpressionTyping.h"

#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/types/AllocationOperands.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeRequest.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/LineTexts.h"
#include "compiler/codegen/OperatorKinds.h"
#include "compiler/codegen/OperatorRules.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "vm/types/values/ValueExports.h"

namespace {

// The result-type rules take flag 16 when texts are 8-bit.
constexpr uint32_t kAnsiTextRules = 16;
// Statuses of the value operations below this are successes.
constexpr int32_t kFirstFailureStatus = 100;

// The low byte is the base type; higher bits may carry more. Places that compare a type as a
// whole, such as the tests for kTypeBoolean in TypeLogical, match only when the higher bits are
// clear as well.
uint8_t nLow(int32_t type) noexcept { return uint8_t(type & 0xff); }
bool bIsText(int32_t type) noexcept {
  const uint8_t t = nLow(type);
  return t == kTypeString || t == kTypeOwnAnsiText || t == kTypeAnsiString || t == kTypeOwnWideText;
}
// The comparison operator's kind for its two operands' types: two 4-byte
// integers, two 8-byte reals or two strings have kinds of their own.
void SpecialiseOperatorKind(CLeaf* leaf, int32_t first, int32_t second, int32_t integerKind, int32_t realKind,
                            int32_t textKind) noexcept {
  // A mixed pair, such as an integer with a real, matches no branch and keeps the general kind.
  // The leaf must not be null when a pair matches.
  if (nLow(first) == kTypeInt32 && nLow(second) == kTypeInt32) leaf->kind = integerKind;
  else if (nLow(first) == kTypeReal64 && nLow(second) == kTypeReal64) leaf->kind = realKind;
  else if (bIsText(first) && bIsText(second)) leaf->kind = textKind;
}
// Types every operator takes without a word: the variant, the counted
// object (and the failed typing), the late-bound kinds.
bool bAcceptsAnything(int32_t type) noexcept {
  const uint8_t t = nLow(type);
  return t == kTypeVariant || t == kTypeUnknown || t == 73 || t == 111 || t == 138;
}
// One code wider than bNumeric at each end: 1 and 15 can serve as a condition but cannot take a
// sign.
bool bBooleanLike(int32_t type) noexcept {
  const uint8_t t = nLow(type);
  return (t >= 1 && t <= 15) || bAcceptsAnything(type);
}
bool bNumeric(int32_t type) noexcept {
  const uint8_t t = nLow(type);
  return (t >= 2 && t <= 14) || bAcceptsAnything(type);
}
// Values whose whole data lies in the typed value, so that the value
// operations read and write them in place.
bool bFoldable(const CAny* constant) noexcept {
  // A value that is Null is refused here, so the constant that TypeDesignatorList makes for Null
  // never reaches the value operations.
  if (!constant || constant->value.bIsNull()) return false;
  const uint8_t t = constant->value.nLowType();
  return (t >= kTypeBoolean && t <= kTypeReal64 && t != kTypeNumeric) || t == kTypeInt32Wide ||
         t == kTypeInt32Alias;
}
// Tests also fold owned wide texts: their result is a boolean.
bool bTestFoldable(const CAny* constant) noexcept {
  return bFoldable(constant) || (constant && !constant->value.bIsNull() &&
                                 constant->value.nLowType() == kTypeOwnWideText);
}

bool bInSet(uint8_t t, std::initializer_list<uint8_t> set) noexcept {
  for (uint8_t member : set)
    if (member == t) return true;
  return false;
}

// The handlers share one contract: out receives the type, and the returned pointer is the constant
// result or null. A null return means "not constant", not failure; a refused construct shows as
// kTypeUnknown plus a reported message. The void handlers have no constant for their caller.
class CTyper {
 public:
  explicit CTyper(CCodeGenerator& generator) noexcept : g(generator) {}

  // The result pointer may be null when the caller wants only the effects on the tree: messages,
  // typed operator kinds and attached constants.
  const CAny* Type(const CNod* node, ExpressionType* result) noexcept;

 private:
  const CAny* TypeConstruct(const CNod* node, int32_t kind, ExpressionType& out) noexcept;
  const CAny* TypeArithmetic(const CNod* node, const ArithmeticOperator& op, ExpressionType& out) noexcept;
  const CAny* TypeComparison(const CNod* node, const ComparisonOperator& op, ExpressionType& out) noexcept;
  const CAny* TypeTextPredicate(const CNod* node, const TextPredicate& op, ExpressionType& out) noexcept;
  const CAny* TypeLogical(const CNod* node, const LogicalOperator& op, ExpressionType& out) noexcept;
  const CAny* TypeNot(const CNod* node, ExpressionType& out) noexcept;
  const CAny* TypeSign(const CNod* node, bool minus, ExpressionType& out) noexcept;
  const CAny* TypeDesignator(const CNod* operand, ExpressionType& out) noexcept;
  const CAny* TypeDesignatorList(const CNod* operand, ExpressionType& out) noexcept;
  void TypeAddressOf(const CNod* operand, ExpressionType& out) noexcept;
  const CAny* TypeLineTexts(const CNod* operand, ExpressionType& out) noexcept;
  void TypeTypeTest(const CNod* node, ExpressionType& out) noexcept;
  void TypeMembership(const CNod* node, int32_t kind, ExpressionType& out) noexcept;
  void TypeConditional(const CNod* node, ExpressionType& out) noexcept;
  void TypeSwitchExpression(const CNod* node, ExpressionType& out) noexcept;
  void TypeDoubleComparison(const CNod* construct, const CNod* operators, const CNod* operands,
                            ExpressionType& out) noexcept;
  // The list is a chain of cells: child[0] is the element, child[1] the next cell. A cell without
  // an element ends the walk just as a null cell does. The types are dropped, but operators inside
  // the elements are still checked and specialised.
  void TypeEachElement(const CNod* cell) noexcept {
    for (; cell && cell->child[0]; cell = cell->child[1]) Type(cell->child[0], nullptr);
  }
  // The negated flag lets an operator reuse the fold of its opposite.
  const CAny* FoldTest(TestFold fold, const CAny* left, const CAny* right, bool negated) noexcept;
  // Changes the operator leaf itself, so a later typing of the same node dispatches on the typed
  // kind. A typedKind of 0 means the operator has no such form and leaves the leaf alone.
  void Specialise(const CNod* node, int32_t typedKind) noexcept {
    if (typedKind && node->child[0] && node->child[0]->leaf) node->child[0]->leaf->kind = typedKind;
  }
  // Null when any link to the operator leaf is missing; used mostly as the position of a message.
  const CLeaf* Operator(const CNod* node) const noexcept {
    return node && node->child[0] && node->child[0]->leaf ? node->child[0]->leaf : nullptr;
  }
  const CLeaf* Position(const CNod* node) const noexcept;
  void Report(int32_t number, const CLeaf* at) noexcept { g.ReportMessage(number, at, {}); }

  CCodeGenerator& g;
};

const CLeaf* CTyper::Position(const CNod* node) const noexcept { return pPositionLeaf(node); }

const CAny* CTyper::Type(const CNod* node, ExpressionType* result) noexcept {
  ExpressionType out;
  const CAny* constant = nullptr;
  // A refused nesting depth stops the recursion here. The unknown type lets the enclosing
  // operators accept the operand without a further message.
  if (!g.bNestingAccepted(node)) {
    out.type = kTypeUnknown;
    if (result) *result = out;
    return nullptr;
  }
  if (node && node->nKind() == KIND_VALUE_LIST) {
    TypeEachElement(node);
    out.type = kTypeExpressionList;
  } else if (node && node->leaf && node->leaf->value && !node->child[0]) {
    // A bare literal: the leaf already owns its constant, and the type is the constant's full
    // code, not just its low byte.
    constant = node->leaf->value;
    out.type = int16_t(constant->value.nType());
  } else if (node && node->child[0]) {
    constant = TypeConstruct(node, node->child[0]->nKind(), out);
  }
  // Attaches the constant to constructs, but not to a bare literal whose leaf already holds that
  // very constant. Since this runs at each level, the constant of a parenthesised operand is
  // recorded on the enclosing expression node too.
  if (constant && node && (node->child[0] || !node->leaf || node->leaf->value != constant))
    g.SetFoldedConstant(node, const_cast<CAny*>(constant));
  if (result) *result = out;
  return constant;
}

// The operator tables are asked first, and the switch sees only kinds that none of them knows. A
// kind unknown to both leaves out as Type initialised it.
const CAny* CTyper::TypeConstruct(const CNod* node, int32_t kind, ExpressionType& out) noexcept {
  if (const ArithmeticOperator* op = pArithmeticOperator(kind)) return TypeArithmetic(node, *op, out);
  if (const ComparisonOperator* op = pComparisonOperator(kind)) return TypeComparison(node, *op, out);
  if (const TextPredicate* op = pTextPredicate(kind)) return TypeTextPredicate(node, *op, out);
  if (const LogicalOperator* op = pLogicalOperator(kind)) return TypeLogical(node, *op, out);
  switch (kind) {
    case KW_NOT:
    case kTypedNotBool:
      return TypeNot(node, out);
    case KIND_UNARY_PLUS:
      return TypeSign(node, false, out);
    case kKindUnaryMinus:
      return TypeSign(node, true, out);
    // The operands are typed for their effects alone: their types are not checked here, and the
    // result is a variant whatever they are.
    case TK_AMPERSAND:
    case TK_BAR:
    case TK_DOUBLE_BAR:
    case KW_BIT_LEFT_SHIFT:
    case KW_BIT_RIGHT_SHIFT:
      Type(node->child[1], nullptr);
      Type(node->child[2], nullptr);
      out.type = kTypeVariant;
      return nullptr;
    case TK_TILDE:
      Type(node->child[1], nullptr);
      out.type = kTypeVariant;
      return nullptr;
    // The result is a real even for two integer operands, and it is not folded.
    case TK_CARET:
      Type(node->child[1], nullptr);
      Type(node->child[2], nullptr);
      out.type = kTypeReal64;
      return nullptr;
    // The third operand is optional. A value list in any position gives one message, yet the
    // result stays a text so that the enclosing expression is typed as usual.
    case kKindBracketConcatenation:
    case kKindBracketAppend: {
      ExpressionType a, b, c;
      Type(node->child[1], &a);
      Type(node->child[2], &b);
      if (node->child[3]) Type(node->child[3], &c);
      if (a.type == kTypeValueList || b.type == kTypeValueList || c.type == kTypeValueList)
        Report(kErrListInConcatenation, Operator(node));
      out.type = g.bAnsiTexts() ? kTypeAnsiString : kTypeString;
      return nullptr;
    }
    case kKindDoubleComparison:
      TypeDoubleComparison(node, node->child[1], node->child[2], out);
      return nullptr;
    // The separating operator must be an equal sign, found either as child[1] itself or as its
    // first child. After a message the inner double comparison is still typed, and a folded result
    // is attached to that inner node, not to this one.
    case kKindSeparatedComparison: {
      const CNod* inner = node->child[2];
      if (node->child[1] && node->child[1]->nKind() != TK_EQUAL && !(node->child[1]->child[0] &&
                                                                      node->child[1]->child[0]->nKind() == TK_EQUAL))
        Report(kErrSeparatedComparisonWithoutEqual, Position(node->child[1]));
      if (inner) TypeDoubleComparison(inner, inner->child[1], inner->child[2], out);
      return nullptr;
    }
    case KIND_EXPRESSION:
      return TypeDesignator(node->child[1], out);
    case KW_IN:
    case KW_SHORT_IN:
    case kTypedInList:
    case kTypedShortInList:
      TypeMembership(node, kind, out);
      return nullptr;
    // Typed forms met when an expression is typed again: their operands
    // keep their types, and so does the result.
    case kTypedLeftNullEqual:
    case kTypedRightNullEqual:
    case kTypedLeftNullDiffer:
    case kTypedRightNullDiffer:
      Type(node->child[1], nullptr);
      Type(node->child[2], nullptr);
      out.type = kTypeBoolean;
      return nullptr;
    case TK_QUESTION:
    case kTypedConditional:
      TypeConditional(node, out);
      return nullptr;
    case KW_SWITCH:
      TypeSwitchExpression(node, out);
      return nullptr;
    // Only the type code is used here; the compiled type and the classification are outputs the
    // call requires.
    case KW_NEW: {
      CCompiledType allocated;
      uint16_t code = 0;
      int32_t classification = 0;
      CompileAllocationOperandType(g, node->child[1], &allocated, &code, &classification);
      out.type = int16_t(code);
      return nullptr;
    }
    case KW_IS:
      TypeTypeTest(node, out);
      return nullptr;
    default:
      return nullptr;
  }
}

// The type side is compiled as a designator instead of being typed as a value. The result is set
// to boolean before the early return, so a designator that gives no list still leaves a boolean,
// with no message from here.
void CTyper::TypeTypeTest(const CNod* node, ExpressionType& out) noexcept {
  Type(node->child[1], nullptr);
  out.type = kTypeBoolean;
  const CInstrList* list = pCompileDesignatorList(g, node->child[2]);
  if (!list) return;
  const int32_t kind = nCurrentKind(*list);
  if (kind != IK_LOCAL_NAME && kind != IK_ELEMENT_PROCEDURE) Report(kErrNotAType, Position(node->child[2]));
}

// The expression's type is a string, while the constant is an owned wide text. FoldTest accepts
// that constant, so two such texts can be compared now; bFoldable refuses it, so a concatenation
// of them stays in the code.
const CAny* CTyper::TypeLineTexts(const CNod* operand, ExpressionType& out) noexcept {
  out.type = kTypeString;
  std::u16string text;
  JoinLineTexts(g, operand, text);
  // Held as the literals' own wide text.
  CAny* constant = g.pNewConstant(kTypeOwnWideText);
  if (constant && constant->value.nSetTextWZ(text.c_str()) != kResultOk) return nullptr;
  return constant;
}

// The address is an integer only when its designator compiles; otherwise the type stays unknown
// and the enclosing operator takes it without complaint.
void CTyper::TypeAddressOf(const CNod* operand, ExpressionType& out) noexcept {
  out.type = kTypeUnknown;
  if (pCompileDesignatorList(g, operand->child[1])) out.type = kTypeInt32;
}

void CTyper::TypeMembership(const CNod* node, int32_t kind, ExpressionType& out) noexcept {
  ExpressionType value;
  Type(node->child[1], &value);
  // The typed kind counts too: after an earlier Null element or an earlier typing the leaf no
  // longer carries KW_SHORT_IN.
  const bool shortCircuit = kind == KW_SHORT_IN || kind == kTypedShortInList;
  for (const CNod* cell = node->child[2]; cell && cell->child[0]; cell = cell->child[1]) {
    ExpressionType element;
    Type(cell->child[0], &element);
    // Elements are compared as for equality, not ordering. Each unsuitable element gets its own
    // message at its own position and the loop goes on. A variant on the left skips the check.
    if (nLow(value.type) != kTypeVariant && !bTypesComparable(uint16_t(value.type), uint16_t(element.type), false))
      Report(kErrOperandTypeRefused, Position(cell->child[0]));
    // One Null constant among the elements is enough to switch the whole operator to its list
    // form.
    if (element.detail == IK_NULL_CONSTANT) Specialise(node, shortCircuit ? kTypedShortInList : kTypedInList);
  }
  out.type = kTypeBoolean;
}

// A condition of another type is not refused; it merely keeps the general kind. The two branches
// may differ in type, as a number and a text, and they are not reconciled, hence the unknown
// result.
void CTyper::TypeConditional(const CNod* node, ExpressionType& out) noexcept {
  ExpressionType condition;
  Type(node->child[1], &condition);
  if (condition.type == kTypeBoolean || condition.type == kTypeInt32) Specialise(node, kTypedConditional);
  Type(node->child[2], nullptr);
  Type(node->child[3], nullptr);
  out.type = kTypeUnknown;
}

// The last child is optional, and as the branches are not compared with one another the result
// type is unknown.
void CTyper::TypeSwitchExpression(const CNod* node, ExpressionType& out) noexcept {
  Type(node->child[1], nullptr);
  TypeEachElement(node->child[2]);
  if (node->child[3]) Type(node->child[3], nullptr);
  out.type = kTypeUnknown;
}

const CAny* CTyper::TypeArithmetic(const CNod* node, const ArithmeticOperator& op, ExpressionType& out) noexcept {
  ExpressionType left, right;
  const CAny* a = Type(node->child[1], &left);
  const CAny* b = Type(node->child[2], &right);
  // Tested before the general rule: a value list on the left of a plus gives a text when the right
  // side is a text, a buffer or a type that accepts anything. A list on the right does not take
  // this path.
  if (op.token == TK_PLUS && left.type == kTypeValueList &&
      (bIsText(right.type) || right.type == kTypeBuffer || bAcceptsAnything(right.type))) {
    Specialise(node, kTypedListConcatenation);
    out.type = g.bAnsiTexts() ? kTypeAnsiString : kTypeString;
    return nullptr;
  }
  if (left.type == kTypeCombination && right.type == kTypeCombination) {
    out.type = kTypeCombination;
    return nullptr;
  }
  const uint16_t resultType =
      op.rule(uint16_t(left.type), uint16_t(right.type), g.bAnsiTexts() ? kAnsiTextRules : 0);
  // Must come before the test of resultType: an operand of unknown type may make the rule yield 0,
  // and that must not be reported.
  if (bAcceptsAnything(left.type) || bAcceptsAnything(right.type)) {
    out.type = kTypeUnknown;
    return nullptr;
  }
  // The rule answers 0 for a pair of types the operator does not take.
  if (!resultType) {
    Report(kErrOperandTypeRefused, Operator(node));
    out.type = kTypeUnknown;
    return nullptr;
  }
  out.type = int16_t(resultType);
  if (nLow(left.type) == kTypeInt32 && nLow(right.type) == kTypeInt32) Specialise(node, op.integerForm);
  else if (nLow(left.type) == kTypeReal64 && nLow(right.type) == kTypeReal64) Specialise(node, op.realForm);
  else if (bIsText(left.type) && bIsText(right.type)) Specialise(node, op.textForm);
  // Folding needs both operands constant and held in place, so texts are not folded here. For 2 +
  // 3 as 4-byte integers, the leaf first takes integerForm, then op.fold writes 5 into data and
  // the node gets a constant 5.
  if (!bFoldable(a) || !bFoldable(b)) return nullptr;
  // Raw storage for a result whose type is known only after the call; it is aligned for 8-byte
  // values.
  alignas(8) uint8_t data[24] = {};
  uint16_t foldedType = 0;
  uint32_t report = 0;
  const int32_t status = op.fold(a->value.pData(), a->value.nType(), b->value.pData(), b->value.nType(), data,
                                 &foldedType, 0, &report);
  // An operation that fails now is not reported: the operator simply stays unfolded with the type
  // the rule gave it.
  if (status >= kFirstFailureStatus) return nullptr;
  const uint8_t folded = uint8_t(foldedType & 0xff);
  // The result must also lie wholly within the typed value, since its bytes are copied raw below.
  if (!((folded >= kTypeBoolean && folded <= kTypeReal64 && folded != kTypeNumeric) || folded == kTypeInt32Wide))
    return nullptr;
  CAny* constant = g.pNewConstant(foldedType);
  if (!constant) return nullptr;
  constant->value.SetType(foldedType);
  constant->value.nSetRaw(data);
  // The folded value's own type replaces the one from the rule, so the type and the constant
  // agree.
  out.type = int16_t(folded);
  return constant;
}

const CAny* CTyper::FoldTest(TestFold fold, const CAny* left, const CAny* right, bool negated) noexcept {
  // Both sides must be constant: a logical operator with one deciding constant operand is not
  // shortened.
  if (!bTestFoldable(left) || !bTestFoldable(right)) return nullptr;
  int32_t truth = 0;
  uint32_t report = 0;
  const int32_t status =
      fold(left->value.pData(), left->value.nType(), right->value.pData(), right->value.nType(), &truth, 0, &report);
  if (status >= kFirstFailureStatus) return nullptr;
  CAny* constant = g.pNewConstant(kTypeBoolean);
  if (!constant) return nullptr;
  // The comparison of two booleans flips the truth when negated is set. For 2 against 3 with an
  // equality fold, truth is 0: plain gives 0, negated gives 1.
  constant->value.SetBoolean((truth != 0) != negated ? 1 : 0);
  return constant;
}

const CAny* CTyper::TypeComparison(const CNod* node, const ComparisonOperator& op, ExpressionType& out) noexcept {
  ExpressionType left, right;
  const CAny* a = Type(node->child[1], &left);
  const CAny* b = Type(node->child[2], &right);
  // Null is recognised by the detail, because its type is kTypeUnknown like that of many other
  // operands. Parentheses pass the detail on, so a parenthesised Null counts as well.
  const bool leftNull = left.detail == IK_NULL_CONSTANT;
  const bool rightNull = right.detail == IK_NULL_CONSTANT;
  out.type = kTypeBoolean;
  if (!op.ordering && (leftNull || rightNull)) {
    const bool equality = op.token == TK_EQUAL;
    // Null against Null is decided here: equal gives true, differ gives false. Neither reaches
    // FoldTest, which refuses Null constants.
    if (leftNull && rightNull) {
      CAny* constant = g.pNewConstant(kTypeBoolean);
      if (constant) constant->value.SetBoolean(equality ? 1 : 0);
      return constant;
    }
    // The typed kind records which side is the Null, so the two sides are not interchangeable:
    // Null = x takes kTypedLeftNullEqual, x = Null takes kTypedRightNullEqual.
    Specialise(node, leftNull ? (equality ? kTypedLeftNullEqual : kTypedLeftNullDiffer)
                              : (equality ? kTypedRightNullEqual : kTypedRightNullDiffer));
    return nullptr;
  }
  if (op.ordering && (leftNull || rightNull)) {
    // When both sides are Null the message points to the left one.
    Report(kErrNullInOrdering, Position(node->child[leftNull ? 1 : 2]));
    out.type = kTypeUnknown;
    return nullptr;
  }
  // Only a variant on the left skips the check; a variant on the right is left for
  // bTypesComparable to judge.
  if (nLow(left.type) != kTypeVariant && !bTypesComparable(uint16_t(left.type), uint16_t(right.type), op.ordering)) {
    Report(kErrOperandTypeRefused, Operator(node));
    out.type = kTypeUnknown;
    return nullptr;
  }
  if (nLow(left.type) == kTypeInt32 && nLow(right.type) == kTypeInt32) Specialise(node, op.integerForm);
  else if (nLow(left.type) == kTypeReal64 && nLow(right.type) == kTypeReal64) Specialise(node, op.realForm);
  else if (bIsText(left.type) && bIsText(right.type)) Specialise(node, op.textForm);
  return FoldTest(op.fold, a, b, op.negated);
}

const CAny* CTyper::TypeTextPredicate(const CNod* node, const TextPredicate& op, ExpressionType& out) noexcept {
  ExpressionType left, right;
  const CAny* a = Type(node->child[1], &left);
  const CAny* b = Type(node->child[2], &right);
  // The loose operators take more codes than the strict ones, and also a buffer, which is matched
  // by its whole code rather than by its low byte.
  auto accepted = [&](int32_t type, bool rightSide) {
    const uint8_t t = nLow(type);
    if (op.loose)
      return (t >= 16 && t <= 25) || bInSet(t, {31, 50, 73, 81, 110, 111, 128, 129, 134, 138}) ||
             uint16_t(type) == kTypeBuffer;
    return (t >= 16 && t <= 23) || bInSet(t, {31, 50, 73, 81, 110, 111, 134, 138}) || (rightSide && t == 134);
  };
  // With a buffer on the left, a loose operator takes any type on the right.
  const bool anyRight = op.loose && uint16_t(left.type) == kTypeBuffer;
  if (!accepted(left.type, false) || (!anyRight && !accepted(right.type, true))) {
    // Points to the left operand if that one is refused, otherwise to the right one.
    Report(kErrOperandTypeRefused, Position(node->child[accepted(left.type, false) ? 2 : 1]));
    out.type = kTypeUnknown;
    return nullptr;
  }
  if (bIsText(left.type) && bIsText(right.type)) Specialise(node, op.textForm);
  out.type = kTypeBoolean;
  return FoldTest(op.fold, a, b, false);
}

const CAny* CTyper::TypeLogical(const CNod* node, const LogicalOperator& op, ExpressionType& out) noexcept {
  ExpressionType left, right;
  const CAny* a = Type(node->child[1], &left);
  const CAny* b = Type(node->child[2], &right);
  // The operands are checked from left to right, and the first refused one ends the typing, so at
  // most one message comes from here.
  for (const auto& [operand, type] : {std::pair{node->child[1], left.type}, std::pair{node->child[2], right.type}}) {
    if (!bBooleanLike(type)) {
      Report(kErrLogicalOperandRefused, Position(operand));
      out.type = kTypeUnknown;
      return nullptr;
    }
  }
  // The typed form needs two plain booleans; integer conditions keep the general kind. The token
  // test leaves a leaf alone once it has been rewritten by an earlier typing.
  if (left.type == kTypeBoolean && right.type == kTypeBoolean && op.token == Operator(node)->kind)
    Specialise(node, op.typedForm);
  out.type = kTypeBoolean;
  return FoldTest(op.fold, a, b, false);
}

const CAny* CTyper::TypeNot(const CNod* node, ExpressionType& out) noexcept {
  ExpressionType operand;
  const CAny* a = Type(node->child[1], &operand);
  if (!bBooleanLike(operand.type)) {
    Report(kErrLogicalOperandRefused, Position(node->child[1]));
    out.type = kTypeUnknown;
    return nullptr;
  }
  if (operand.type == kTypeBoolean) Specialise(node, kTypedNotBool);
  out.type = kTypeBoolean;
  if (!bFoldable(a)) return nullptr;
  int32_t truth = 0;
  uint32_t report = 0;
  // The operation already returns the negated truth, so it is stored as it is, without the flip
  // that FoldTest makes.
  if (nNONLogiqueEx(a->value.pData(), a->value.nType(), &truth, 0, &report) >= kFirstFailureStatus) return nullptr;
  CAny* constant = g.pNewConstant(kTypeBoolean);
  if (constant) constant->value.SetBoolean(truth ? 1 : 0);
  return constant;
}

const CAny* CTyper::TypeSign(const CNod* node, bool minus, ExpressionType& out) noexcept {
  ExpressionType operand;
  const CAny* a = Type(node->child[1], &operand);
  if (!bNumeric(operand.type)) {
    Report(kErrOperandTypeRefused, Operator(node));
    out.type = kTypeUnknown;
    return nullptr;
  }
  out.type = operand.type;
  if (!bFoldable(a)) return nullptr;
  // A plus sign yields the operand's own constant, not a copy; Type then records the same object
  // on this node.
  if (!minus) return a;
  alignas(8) uint8_t data[24] = {};
  uint16_t foldedType = 0;
  uint32_t report = 0;
  // For 5 the operation writes -5 into data. The type comes from the operation and may differ from
  // the operand's, so out.type is set again below.
  if (nNegationEx(a->value.pData(), a->value.nType(), data, &foldedType, 0, &report) >= kFirstFailureStatus)
    return nullptr;
  CAny* constant = g.pNewConstant(foldedType);
  if (!constant) return nullptr;
  constant->value.SetType(foldedType);
  constant->value.nSetRaw(data);
  out.type = int16_t(foldedType & 0xff);
  return constant;
}

const CAny* CTyper::TypeDesignator(const CNod* operand, ExpressionType& out) noexcept {
  if (!operand || !operand->child[0]) return nullptr;
  switch (operand->child[0]->nKind()) {
    // Parentheses are transparent: type, detail and constant all pass through.
    case TK_LPAREN:
      return Type(operand->child[1], &out);
    case kKindParenthesisedList:
      TypeEachElement(operand->child[1]);
      out.type = kTypeValueList;
      return nullptr;
    case KIND_VALUE:
      return LiteralValueType(g, operand, &out.type);
    case KIND_REFERENCE:
      return TypeDesignatorList(operand, out);
    case TK_MULTILINE_LINE:
      return TypeLineTexts(operand, out);
    case TK_AMPERSAND:
      TypeAddressOf(operand, out);
      return nullptr;
    // The construct's kind alone decides the type here. When no type is known for it, out stays as
    // it was.
    case TK_MARKER: {
      uint16_t code = 0;
      uint32_t detail = 0;
      if (operand->child[1] && GetConstructType(g, operand->child[1]->nKind(), &code, &detail)) {
        out.type = int16_t(code);
        out.detail = int32_t(detail);
      }
      return nullptr;
    }
    // The operand itself plays the part of the operator node, so it is the operand's leaf that
    // gets specialised. As Type is not called on it, a folded constant is attached to the
    // enclosing expression node.
    case KW_MODULO:
    case KW_BIT_LEFT_SHIFT:
    case KW_BIT_RIGHT_SHIFT:
    case kTypedModuloInt:
      return TypeConstruct(operand, operand->child[0]->nKind(), out);
    default:
      out.type = kTypeUnknown;
      return nullptr;
  }
}

const CAny* CTyper::TypeDesignatorList(const CNod* operand, ExpressionType& out) noexcept {
  const CInstrList* list = pCompileDesignatorList(g, operand->child[1]);
  // Without a list the detail is IK_NONE, which is why the test for IK_CONSTANT below may go on to
  // use the list.
  out.detail = list ? nCurrentKind(*list) : IK_NONE;
  out.type = int16_t(list ? nResultTypeCode(*list, list->nCurrent(), g.bEightBitTexts()) : kInstrUntyped);
  if (out.detail == IK_CONSTANT && list->pCurrentEntry()->pCounted) return list->pCurrentEntry()->pCounted;
  if (out.detail == IK_NULL_CONSTANT) {
    // The Null constant: the machine's Null value, of a type every
    // operator takes.
    CAny* constant = g.pNewConstant(kTypeInt32);
    if (constant) {
      constant->value.SetType(kTypeInt32);
      constant->value.SetMarkerBits(kTypeNullBit);
    }
    // The type is unknown although the constant is stored as an integer: the null bit marks the
    // value, and the comparisons rely on the detail set above.
    out.type = kTypeUnknown;
    return constant;
  }
  // An implicit name is found when the code runs: its type is unknown.
  return nullptr;
}

// Types low op x op high, where operators holds the two operator nodes and operands the three
// values. The construct gives the message position and receives the folded constant, since nothing
// is returned.
void CTyper::TypeDoubleComparison(const CNod* construct, const CNod* operators, const CNod* operands,
                                  ExpressionType& out) noexcept {
  out.type = kTypeUnknown;
  if (!operators || !operands) return;
  ExpressionType low, x, high;
  const CAny* a = Type(operands->child[0], &low);
  const CAny* b = Type(operands->child[1], &x);
  const CAny* c = Type(operands->child[2], &high);
  // Both pairs are checked before giving up, so a bad low bound and a bad high bound are both
  // reported.
  bool failed = false;
  if (!bTypesComparable(uint16_t(low.type), uint16_t(x.type), true)) {
    Report(kErrOperandTypeRefused, Position(operands->child[0]));
    failed = true;
  }
  if (!bTypesComparable(uint16_t(x.type), uint16_t(high.type), true)) {
    Report(kErrOperandTypeRefused, Position(operands->child[2]));
    failed = true;
  }
  if (failed) return;
  out.type = kTypeBoolean;
  CLeaf* first = operators->child[0] ? operators->child[0]->leaf : nullptr;
  CLeaf* second = operators->child[1] ? operators->child[1]->leaf : nullptr;
  // The numbers are the integer, real and text forms that specialise writes below. They must be
  // recognised here, or an expression typed a second time would be refused.
  auto strict = [](const CLeaf* leaf) {
    return leaf && (leaf->kind == TK_LESS || leaf->kind == 4115 || leaf->kind == 4125 || leaf->kind == 4132);
  };
  auto inclusive = [](const CLeaf* leaf) {
    return leaf && (leaf->kind == TK_LESS_EQUAL || leaf->kind == 4116 || leaf->kind == 4126 || leaf->kind == 4133);
  };
  // Each operator must be a less or a less-or-equal; the two may differ from each other.
  if (!(strict(first) || inclusive(first)) || !(strict(second) || inclusive(second))) {
    Report(kErrDoubleComparisonPair, Position(construct));
    return;
  }
  auto specialise = [](CLeaf* leaf, int32_t left, int32_t right, bool lessThan) {
    if (lessThan) SpecialiseOperatorKind(leaf, left, right, 4115, 4125, 4132);
    else SpecialiseOperatorKind(leaf, left, right, 4116, 4126, 4133);
  };
  const bool firstStrict = strict(first), secondStrict = strict(second);
  // Each operator is specialised for its own pair. In 1 < x <= 2.5 with x a 4-byte integer, the
  // first becomes 4115, while the second sees an integer and a real and stays general.
  specialise(first, low.type, x.type, firstStrict);
  specialise(second, x.type, high.type, secondStrict);
  if (!bFoldable(a) || !bFoldable(b) || !bFoldable(c)) return;
  // The return value says whether the operations succeeded; the outcome goes to truth. Equality is
  // asked only for the inclusive operator: 3 against 3 gives less 0 and equal 1, so it holds for
  // less-or-equal but not for less.
  auto holds = [](const CAny* l, const CAny* r, bool strictly, bool* truth) {
    int32_t less = 0, equal = 0;
    uint32_t report = 0;
    if (nInferieurEx(l->value.pData(), l->value.nType(), r->value.pData(), r->value.nType(), &less, 0, &report) >=
        kFirstFailureStatus)
      return false;
    if (!strictly && nEgaliteEx(l->value.pData(), l->value.nType(), r->value.pData(), r->value.nType(), &equal, 0,
                                &report) >= kFirstFailureStatus)
      return false;
    *truth = less || (!strictly && equal);
    return true;
  };
  bool lowHolds = false, highHolds = false;
  if (!holds(a, b, firstStrict, &lowHolds) || !holds(b, c, secondStrict, &highHolds)) return;
  // Both halves must hold. For 1 <= 1 < 5 the first holds by equality and the second by less, so
  // the constant is 1; for 1 < 1 < 5 it is 0.
  if (CAny* constant = g.pNewConstant(kTypeBoolean)) {
    constant->value.SetBoolean(lowHolds && highHolds ? 1 : 0);
    g.SetFoldedConstant(construct, constant);
  }
}

}  // namespace

const CAny* TypeExpression(CCodeGenerator& generator, const CNod* node, ExpressionType* result) noexcept {
  return CTyper(generator).Type(node, result);
}

// The order matters: typing rewrites the operator kinds and attaches the constants on the tree
// that CompileExpression then reads.
int32_t TypeAndCompileExpression(CCodeGenerator& generator, const CNod* node, uint32_t flags) noexcept {
  TypeExpression(generator, node, nullptr);
  return CompileExpression(generator, node, flags);
}

// Only the reported type follows the 8-bit text setting; the constant keeps its wide type. The
// type is left untouched when the literal has no constant, and its pointer may be null.
const CAny* LiteralValueType(const CCodeGenerator& generator, const CNod* literal, int16_t* type) noexcept {
  const CNod* value = literal ? literal->child[1] : nullptr;
  const CAny* constant = value && value->leaf ? value->leaf->value : nullptr;
  if (!constant) return nullptr;
  uint8_t code = uint8_t(constant->value.nType() & 0xff);
  if (generator.bAnsiTexts() && code == kTypeString) code = kTypeAnsiString;
  if (generator.bAnsiTexts() && code == kTypeOwnWideText) code = kTypeOwnAnsiText;
  if (type) *type = int16_t(code);
  return constant;
}

bool bTypesComparable(uint32_t first, uint32_t second, bool ordering) noexcept {
  const uint8_t a = uint8_t(first & 0xff), b = uint8_t(second & 0xff);
  // The test is not symmetric: code 31 is accepted outright on the right side only. A match here
  // wins over the rule below, so 36 against 73 is comparable even for an ordering.
  if (bInSet(a, {50, 73, 111, 138}) || bInSet(b, {31, 50, 73, 111, 138})) return true;
  // These codes compare for equality only, and only with the identical full code: 36 with 36
  // passes, 36 with 37 fails, and an ordering of 36 with 36 fails.
  if (bInSet(uint8_t(first), {36, 37, 72, 137}) && first < 256) return !ordering && first == second;
  return bCanCompareEx(first, second, 0) != 0;
}
