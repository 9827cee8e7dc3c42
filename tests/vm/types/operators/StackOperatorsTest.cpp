/*
 * Exercises the stack operators directly on entries built by hand: equality, order, logic,
 * arithmetic and the reporting of refused operands. Each call returns 1 when it gave an answer and
 * 0 when it refused, while the answer and the error travel through separate pointers. Operands
 * that are references are first resolved through a registered object kind, and the types named in
 * an error are those found after that step. Results that own their data, such as joined texts,
 * have to be cleared by the caller.
 */
#include "vm/types/operators/StackOperators.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/StructRef.h"

namespace {

CStackEntry Int(int32_t n, uint16_t code = 8) {
  CStackEntry e{};
  e.SetInt32(n);
  // The code is set after the value so that the default of SetInt32 does not stand. The four bytes
  // stay as they are; with code 1 or the Null bit 0x100 they are simply read under another type.
  e.m_type.SetCode(code);
  return e;
}

CStackEntry Pointer(uint16_t code, const void* p) {
  CStackEntry e{};
  e.SetRaw(code, &p, sizeof p, 0);
  return e;
}

CStackEntry Text(const char16_t* text) {
  CRefString s;
  s.nAssignWideZ(text);
  CStackEntry e{};
  e.SetString(s);
  return e;
}

// A string cannot be built from a null pointer, so an error without debug text gives an empty one.
std::u16string DebugText(const CXError& e) { return e.pszDebug ? e.pszDebug : u""; }

TEST(StackOperators, NullOperands) {
  CExecContext ctx;
  CXError err;
  CStackEntry null = Int(0, 8 | 0x100), five = Int(5);
  int32_t result = -1;
  bool bNull = false;
  // A Null operand is not a failure: the call returns 1 and raises bNull, and the result is then
  // not looked at.
  ASSERT_EQ(bStackEntriesEqual(&ctx, null, five, &result, u"=", &bNull, &err), 1);
  EXPECT_TRUE(bNull);
  bNull = false;
  ASSERT_EQ(bStackEntryGreater(&ctx, null, five, &result, u"<=", &bNull, &err), 1);
  EXPECT_TRUE(bNull);
  // Raised beforehand to show that a comparison of two present values lowers the flag itself.
  bNull = true;
  CStackEntry six = Int(6);
  ASSERT_EQ(bStackEntryLess(&ctx, five, six, &result, u"<", &bNull, &err), 1);
  EXPECT_FALSE(bNull);
  EXPECT_EQ(result, 1);

  // A Null operand leaves the answer to the other one, for "and" as well as "or": Null with 0
  // gives 0, and 1 with Null gives 1. Two Nulls give 1.
  struct Case {
    bool bAnd;
    CStackEntry a, b;
    int32_t expected;
  } cases[] = {
      {true, null, null, 1},        {true, null, Int(0, 1), 0}, {true, Int(1, 1), null, 1},
      {false, null, null, 1},       {false, null, Int(0, 1), 0}, {true, Int(1, 1), Int(0, 1), 0},
      {false, Int(1, 1), Int(0, 1), 1},
  };
  for (Case& c : cases) {
    result = -1;
    const int r = c.bAnd ? bStackEntriesAnd(&ctx, c.a, c.b, &result, &err) : bStackEntriesOr(&ctx, c.a, c.b, &result, &err);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(result, c.expected) << (c.bAnd ? "and" : "or");
  }
  EXPECT_FALSE(err.bIsError());
}

TEST(StackOperators, ObjectAndStructureIdentity) {
  CExecContext ctx;
  CXError err;
  int object = 0, structure = 0;
  int32_t result = -1;
  bool bNull = false;
  // Objects and structures have an identity but no order: "<", ">" and the
  // three-way comparison refuse them with the operator error.
  constexpr int32_t kNoOrder = 2;
  // The last column is the sign expected of the three-way comparison, or kNoOrder where the pair
  // has equality only. An absent enumeration value against 0 is the one row with an order.
  struct Case {
    CStackEntry a, b;
    int32_t expected;
    int32_t order;
  } cases[] = {
      {Pointer(111, nullptr), Pointer(111, nullptr), 1, kNoOrder},
      {Pointer(111, nullptr), Pointer(111, &object), 0, kNoOrder},
      {Pointer(37, &object), Pointer(37, &object), 1, kNoOrder},
      {Pointer(37, &object), Pointer(37, &structure), 0, kNoOrder},
      {Pointer(37, nullptr), Int(0, 8 | 0x100), 1, kNoOrder},
      {Pointer(36, &structure), Pointer(36, &structure), 1, kNoOrder},
      {Pointer(135, nullptr), Int(0), 1, 0},  // an absent enumeration value orders as 0
      {Int(0), Pointer(136, nullptr), 1, kNoOrder},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a.nCode()) + " against " + std::to_string(c.b.nCode()));
    ASSERT_EQ(bStackEntriesEqual(&ctx, c.a, c.b, &result, u"=", &bNull, &err), 1);
    EXPECT_EQ(result, c.expected);
    // Every operator gets an error object of its own, so a refusal by one cannot be mistaken for a
    // refusal by the next.
    CXError less, greater, compare;
    int32_t order = -9;
    const bool ordered = c.order != kNoOrder;
    // -9 is neither a truth value nor an expected order, so an answer that was not written would
    // be noticed.
    int32_t lessThan = -9, greaterThan = -9;
    EXPECT_EQ(bStackEntryLess(&ctx, c.a, c.b, &lessThan, u"<", &bNull, &less), ordered ? 1 : 0);
    EXPECT_EQ(bStackEntryGreater(&ctx, c.a, c.b, &greaterThan, u">", &bNull, &greater), ordered ? 1 : 0);
    EXPECT_EQ(bStackEntriesCompare(&ctx, c.a, c.b, &order, &bNull, 0, &compare), ordered ? 1 : 0);
    if (ordered) {
      // The three calls must agree: for order 0 both "<" and ">" answer 0.
      EXPECT_EQ(lessThan, c.order < 0);
      EXPECT_EQ(greaterThan, c.order > 0);
      EXPECT_EQ(order, c.order);
    }
    for (const CXError* e : {&less, &greater, &compare}) EXPECT_EQ(e->nCode, ordered ? 0 : 1036);
  }
  // A structure against itself through a structure reference (4132).
  CStructRef* pReference = CStructRef::pFind(reinterpret_cast<uint8_t*>(&structure), nullptr);
  ASSERT_NE(pReference, nullptr);
  CStackEntry direct = Pointer(36, &structure), held{};
  pReference->StoreInStackEntry(&held);
  // The entry is still used after this release, so it has to keep the reference alive on its own
  // until it is cleared below.
  pReference->Release(&ctx);
  ASSERT_EQ(bStackEntriesEqual(&ctx, direct, held, &result, u"=", &bNull, &err), 1);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(err.bIsError());
  held.Clear(&ctx);
}

// A variable reference (code 138) whose variable holds a code-65 value,
// which no comparison accepts.
int gnDereferences = 0;
// Replaces the entry in place with the value the variable holds. The counter lets the test see how
// many times a reference is followed.
int DerefToFont(CStackEntry* e, uint32_t, CExecContext*, CXError*) noexcept {
  ++gnDereferences;
  *e = Pointer(65, nullptr);
  return 2;
}
const SStackObjectKind kVariableRef = {nullptr, nullptr, DerefToFont};

TEST(StackOperators, ResolutionThenOperatorError) {
  // Registration is global and lasts beyond the test, so the code is unregistered again at the
  // end.
  RegisterStackObjectKind(138, &kVariableRef);
  CExecContext ctx;
  CXError err;
  CStackEntry ref = Pointer(138, nullptr), eight = Int(8);
  int32_t result = -1;
  bool bNull = false;
  EXPECT_EQ(bStackEntriesEqual(&ctx, ref, eight, &result, u"<>", &bNull, &err), 0);
  // The reference is followed once, not once more while the error is being put together. The text
  // names type 65, the value found, instead of 138, the reference.
  EXPECT_EQ(gnDereferences, 1);
  EXPECT_EQ(err.nCode, 1036);
  EXPECT_NE(DebugText(err).find(u"Type operande 1 = 65"), std::u16string::npos);
  EXPECT_NE(DebugText(err).find(u"Type operande 2 = 8"), std::u16string::npos);
  RegisterStackObjectKind(138, nullptr);
}

TEST(StackOperators, ArithmeticResults) {
  CExecContext ctx;
  CXError err;
  CStackEntry two = Int(2), three = Int(3), out{};
  ASSERT_EQ(bStackEntriesAdd(&ctx, two, three, &out, &err), 1);
  EXPECT_EQ(out.nKind(), 8);
  EXPECT_EQ(out.Get<int32_t>(), 5);
  // A number lies within the entry itself, so there is nothing to own and out can be reused for
  // the next result without clearing it.
  EXPECT_EQ(out.m_nOwns, 0);
  ASSERT_EQ(bStackEntriesMultiply(&ctx, two, three, &out, &err), 1);
  EXPECT_EQ(out.Get<int32_t>(), 6);
  ASSERT_EQ(bStackEntryNegate(&ctx, three, &out, &err), 1);
  EXPECT_EQ(out.Get<int32_t>(), -3);

  CStackEntry a = Text(u"ab"), b = Text(u"cd");
  ASSERT_EQ(bStackEntriesAdd(&ctx, a, b, &out, &err), 1);
  EXPECT_EQ(out.nKind(), 16);
  // The joined text is a new string held by the result. It is cleared separately from a and b,
  // which own theirs.
  EXPECT_EQ(out.m_nOwns, 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const CRefString*>(out.pValue())->pszGet()), u"abcd");
  out.Clear(&ctx);
  a.Clear(&ctx);
  b.Clear(&ctx);

  CStackEntry font = Pointer(65, nullptr);
  EXPECT_EQ(bStackEntriesSubtract(&ctx, font, two, &out, &err), 0);
  EXPECT_EQ(err.nCode, 1036);
  // A refusal must come with some text, in the message or in the debug part, and not with a bare
  // number.
  EXPECT_FALSE(err.pszMessage == nullptr && err.pszDebug == nullptr);
}

TEST(StackOperators, RefusedUnaryOperatorIsAnError) {
  CExecContext ctx;
  CStackEntry font = Pointer(65, nullptr), out{};
  // 7 is not a truth value, so the 1 expected at the end must have been written by the call that
  // succeeds.
  int32_t result = 7;
  CXError err;
  EXPECT_EQ(bStackEntryNot(&ctx, font, &result, &err), 0);
  EXPECT_TRUE(err.bIsError());
  CXError err2;
  EXPECT_EQ(bStackEntryNegate(&ctx, font, &out, &err2), 0);
  EXPECT_TRUE(err2.bIsError());
  CStackEntry zero = Int(0, 1);
  CXError err3;
  ASSERT_EQ(bStackEntryNot(&ctx, zero, &result, &err3), 1);
  EXPECT_EQ(result, 1);
}

TEST(OperatorErrors, ReportByResultCode) {
  // In these rows codes below 100 let the operation go on (answer 1) and codes from 100 up stop it
  // (answer 0). The two results are independent: code 1 goes on and still sets error 1026. The
  // operator text matters too: code 104 gives 1036 with "+" but 1021 without a text.
  struct Case {
    int code;
    const char16_t* op;
    bool reportWarnings;
    int answer;
    int32_t error;  // 0: none
  } cases[] = {
      {1, u"+", false, 1, 1026},   {2, u"+", false, 1, 1172},   {3, u"+", false, 1, 0},
      {5, u"+", false, 1, 0},
      {5, u"+", true, 1, 0},  // the warning goes to the context's reporter, never into the caller's error
      {100, u"+", false, 0, 1063},
      {101, u"/", false, 0, 1085}, {104, nullptr, false, 0, 1021}, {104, u"+", false, 0, 1036},
      {110, u"+", false, 0, 1104},
      {111, u"+", false, 0, 1103}, {115, u"+", false, 0, 1105}, {105, u"+", false, 0, 1036},
      {106, u"=", false, 0, 1036}, {106, nullptr, false, 0, 1035},
  };
  for (const Case& c : cases) {
    // A new context and error for each row keep the warning setting and any earlier error from
    // reaching the next one.
    CExecContext ctx;
    ctx.m_bReportWarnings = c.reportWarnings;
    CXError err;
    const CValueType first(8, 0);
    // The second type carries the Null bit, which makes its full code 272. The error text below
    // must still name it as 16, so the bit has to be masked off before printing.
    const CValueType second(16 | 0x100, 0);
    EXPECT_EQ(ReportOperatorResult(&ctx, &err, c.op, c.code, &first, nullptr, &second, nullptr), c.answer)
        << c.code;
    EXPECT_EQ(err.bIsError() ? err.nCode : 0, c.error) << c.code;
    if (c.code == 101 || c.code == 105) {
      EXPECT_NE(DebugText(err).find(u"Type operande 2 = 16"), std::u16string::npos) << c.code;
    }
  }
}

}  // namespace
