// The typed local forms (the pushes of 32-bit integers, 8-byte reals,
// currency and texts, the increments and decrements of the three numbers,
// a counted loop's counter and the count of a fused text loop) act on the
// storage of a local of their own code only: a local of another code is
// read or stepped through the variable itself, a missing one raises, and
// no object pointer, shorter storage or value whose property the local
// stands for is ever taken as the form's value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kObjectReference = 111;
// The bytes past a 16-bit local's own two, which no form may write.
constexpr uint16_t kGuard = 0x7777;

// The locals a form meets.
enum ELocal { kOwnCode, kInstance, kText, kShortInteger, kBoundToProperty, kMissing };

// The property a bound local stands for: the variable's mark (a boolean
// no code may change).
constexpr int32_t kMarkProperty = 25;

const char* pszLocalName(ELocal n) {
  static const char* const names[] = {"of the form's code",  "an instance", "a text", "a 16-bit integer",
                                      "bound to a property", "missing"};
  return names[n];
}

std::u16string Text(const CStackEntry& slot) {
  CRefString text;
  if (slot.nToRefString(&text, 0) != 0 || !text.pszGet()) return u"?";
  return text.pszGet();
}

// A row: the local met and what the run gives: the error raised (0 for
// none) or the value returned (its code and its text).
struct SRow {
  ELocal nLocal;
  int32_t nError;
  uint16_t nCode;
  const char16_t* pszText;
};

class TypedLocalFormsTest : public CPointInstanceTest {
 protected:
  // Local 0 of the kind (a value local holds 5, stored through the
  // variable; a bound local holds 0 and stands for its mark), then local
  // 1, an integer. A missing local is index 3.
  void AddLocals(CInterpreterHarness& h, ELocal nLocal, uint16_t nOwnCode) {
    switch (nLocal) {
      case kOwnCode: case kMissing: h.AddLocal(nOwnCode); break;
      case kInstance: h.AddObjectLocal(kObjectReference, pInstance); break;
      case kText: h.AddLocal(kTypeString); break;
      case kShortInteger: h.AddLocal(kTypeInt16); break;
      case kBoundToProperty: h.AddLocal(nOwnCode)->m_nProperty = kMarkProperty; break;
    }
    h.AddLocal(kTypeInt32);
  }
  // Whether the run may store into local 0 before the form.
  static bool bStoresLocal(ELocal nLocal) { return nLocal != kInstance && nLocal != kBoundToProperty; }
  static std::string Prelude(ELocal nLocal) {
    return bStoresLocal(nLocal) ? "OP_PUSH_INT32 5\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 0\nOP_STORE_LOCAL 1\n" : "";
  }
  static std::string Index(ELocal nLocal) { return nLocal == kMissing ? "3" : "0"; }
  // Guards the bytes after a 16-bit local's storage.
  static void Guard(CInterpreterHarness& h, ELocal nLocal) {
    if (nLocal == kShortInteger) std::memcpy(const_cast<uint8_t*>(h.pLocalStorage(0)) + 2, &kGuard, 2);
  }
  void ExpectLocalKept(const CInterpreterHarness& h, ELocal nLocal) {
    if (nLocal == kShortInteger) {
      uint16_t nAfter;
      std::memcpy(&nAfter, h.pLocalStorage(0) + 2, 2);
      EXPECT_EQ(nAfter, kGuard) << "the bytes past the 16-bit local";
    }
    if (nLocal == kInstance) {
      CInstance* pHeld;
      std::memcpy(&pHeld, h.pLocalStorage(0), sizeof pHeld);
      EXPECT_EQ(pHeld, pInstance) << "the local still holds its instance";
      EXPECT_EQ(pInstance->nObjectCount(), 1);
    }
    if (nLocal == kBoundToProperty) {
      const uint8_t kZero[10] = {};
      EXPECT_EQ(std::memcmp(h.pLocalStorage(0), kZero, sizeof kZero), 0) << "the bound local's own value";
    }
  }
  // Runs the loaded code on the row's local: the row's error or value (no
  // text: the instance itself), then the local kept.
  void ExpectAnswer(CInterpreterHarness& h, const SRow& row) {
    Guard(h, row.nLocal);
    const bool bRan = h.bRun();
    EXPECT_EQ(gRaised.nCode, row.nError);
    if (!row.nError) {
      EXPECT_TRUE(bRan);
      EXPECT_EQ(h.result.nKind(), row.nCode);
      if (row.pszText) {
        EXPECT_EQ(Text(h.result), row.pszText);
      } else {
        EXPECT_EQ(h.result.pPointer(), pInstance);
      }
    }
    h.result.Clear(&h.context);
    ExpectLocalKept(h, row.nLocal);
  }
};

// Each push returns what it read.
TEST_F(TypedLocalFormsTest, APushReadsALocalOfAnotherCodeThroughTheVariable) {
  const struct {
    const char* pszForm;
    uint16_t nOwnCode;
  } forms[] = {
      {"OP_PUSH_LOCAL_INT32", kTypeInt32},
      {"OP_PUSH_LOCAL_REAL8", kTypeReal64},
      {"OP_PUSH_LOCAL_CURRENCY", kTypeCurrency},
      {"OP_PUSH_LOCAL_STRING", kTypeString},
      {"OP_PUSH_LOCAL_ANSI", kTypeAnsiString},
  };
  for (const auto& form : forms) {
    const SRow rows[] = {
        {kOwnCode, 0, form.nOwnCode, u"5"},
        {kInstance, 0, kObjectReference, nullptr},
        {kText, 0, kTypeString, u"5"},
        {kShortInteger, 0, kTypeInt16, u"5"},
        {kBoundToProperty, 0, kTypeBoolean, u"0"},
        {kMissing, int32_t(kErrInvalidInstruction), 0, nullptr},
    };
    for (const SRow& row : rows) {
      SCOPED_TRACE(std::string(form.pszForm) + " on a local " + pszLocalName(row.nLocal));
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        AddLocals(h, row.nLocal, form.nOwnCode);
        h.Load(Prelude(row.nLocal) + form.pszForm + " " + Index(row.nLocal) + "\nOP_RETURN_VALUE", 600);
        ExpectAnswer(h, row);
      }
    }
  }
}

// Each step leaves the local with its value stepped as the variable's own
// increment or decrement does it.
TEST_F(TypedLocalFormsTest, AStepTakesTheLocalsOwnIncrementOnALocalOfAnotherCode) {
  const struct {
    const char* pszForm;
    uint16_t nOwnCode;
    bool bUp;
  } forms[] = {
      {"OP_INC_LOCAL_INT32", kTypeInt32, true},     {"OP_DEC_LOCAL_INT32", kTypeInt32, false},
      {"OP_INC_LOCAL_REAL8", kTypeReal64, true},    {"OP_DEC_LOCAL_REAL8", kTypeReal64, false},
      {"OP_INC_LOCAL_CURRENCY", kTypeCurrency, true}, {"OP_DEC_LOCAL_CURRENCY", kTypeCurrency, false},
  };
  for (const auto& form : forms) {
    const char16_t* pszStepped = form.bUp ? u"6" : u"4";
    // A text, or a mark no code may change, refuses the step.
    const int32_t nRefusal = form.bUp ? kErrCompoundAdd : kErrCompoundSubtract;
    const SRow rows[] = {
        {kOwnCode, 0, form.nOwnCode, pszStepped},
        {kInstance, kErrNotAssignableType, 0, nullptr},
        {kText, nRefusal, 0, nullptr},
        {kShortInteger, 0, kTypeInt16, pszStepped},
        {kBoundToProperty, nRefusal, 0, nullptr},
        {kMissing, int32_t(kErrInvalidInstruction), 0, nullptr},
    };
    for (const SRow& row : rows) {
      SCOPED_TRACE(std::string(form.pszForm) + " on a local " + pszLocalName(row.nLocal));
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        AddLocals(h, row.nLocal, form.nOwnCode);
        h.Load(Prelude(row.nLocal) + form.pszForm + " " + Index(row.nLocal) + "\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE",
               600);
        ExpectAnswer(h, row);
      }
    }
  }
}

// A counted loop's counter local, and a local as its limit or step, are
// taken only of the loop's code and standing for their own value: any
// other is refused at the start as a missing counter is (the steps read
// and write them as the loop's number).
TEST_F(TypedLocalFormsTest, ACountedLoopTakesOnlyALocalOfItsCodeAsCounterOrLimit) {
  // Start 1, limit 3, step 1 (on top).
  const std::string kOperands = "OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_PUSH_INT32 1\n";
  const struct {
    const char* pszName;
    std::string start;  // "#" stands for local 0's index
    const char* pszStep;
    uint16_t nOwnCode;
    const char* pszPlace;  // of the refusal
    int32_t nPasses;       // with local 0 as it should be
  } forms[] = {
      {"the integer start's counter", kOperands + "OP_FOR_START_INT w:# j:@done", "OP_FOR_STEP_INT", kTypeInt32, "26",
       3},
      {"the full start's counter", kOperands + "OP_FOR_START b:3 b:1 b:1 w:# j:@done", "OP_FOR_STEP_INT", kTypeInt32,
       "26", 3},
      {"the full start's limit", "OP_REF_LOCAL #\nOP_FOR_START b:1 b:3 b:1 j:@done", "OP_FOR_STEP_INT", kTypeInt32,
       "28", 3},
      // Start 1, limit 3, local 0 (3) as the step: one pass.
      {"the integer start's step",
       "OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_REF_LOCAL #\nOP_FOR_START_INT w:0xfffe d:0 d:0 j:@done", "OP_FOR_STEP_INT",
       kTypeInt32, "29", 1},
      {"the real start's counter", kOperands + "OP_FOR_START_REAL w:# j:@done", "OP_FOR_STEP_REAL", kTypeReal64, "26",
       3},
      // Local 2 is the counter of the two real loops below.
      {"the real start's limit", "OP_PUSH_INT32 1\nOP_REF_LOCAL #\nOP_PUSH_INT32 1\nOP_FOR_START_REAL w:2 j:@done",
       "OP_FOR_STEP_REAL", kTypeReal64, "30", 3},
      {"the real start's step", "OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_REF_LOCAL #\nOP_FOR_START_REAL w:2 j:@done",
       "OP_FOR_STEP_REAL", kTypeReal64, "31", 1},
  };
  for (const auto& form : forms) {
    const SRow rows[] = {
        {kOwnCode, 0, 0, nullptr},
        {kInstance, int32_t(kErrCodeNewer), 0, nullptr},
        {kText, int32_t(kErrCodeNewer), 0, nullptr},
        {kShortInteger, int32_t(kErrCodeNewer), 0, nullptr},
        {kBoundToProperty, int32_t(kErrCodeNewer), 0, nullptr},
        {kMissing, int32_t(kErrCodeNewer), 0, nullptr},
    };
    for (const SRow& row : rows) {
      // A missing local cannot be referenced for the limit or the step.
      if (row.nLocal == kMissing && std::string(form.pszPlace) != "26") continue;
      SCOPED_TRACE(std::string(form.pszName) + " on a local " + pszLocalName(row.nLocal));
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        AddLocals(h, row.nLocal, form.nOwnCode);
        h.AddLocal(kTypeReal64);
        std::string start = form.start;
        start.replace(start.find('#'), 1, Index(row.nLocal));
        // Local 0 holds 3 (as the limit or the step), local 1 counts the
        // passes.
        const std::string prelude = bStoresLocal(row.nLocal) ? "OP_PUSH_INT32 3\nOP_STORE_LOCAL 0\n" : "";
        h.Load(prelude + "OP_PUSH_INT32 0\nOP_STORE_LOCAL 1\n" + start + "\npass:\nOP_INC_LOCAL_INT32 1\n" +
                   form.pszStep + " @pass\ndone:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE",
               509);  // the integer start's table
        Guard(h, row.nLocal);
        const bool bRan = h.bRun();
        EXPECT_EQ(gRaised.nCode, row.nError);
        if (row.nError) {
          EXPECT_NE(gRaised.details.find(u"UEL = " + std::u16string(form.pszPlace, form.pszPlace + 2)),
                    std::u16string::npos);
          EXPECT_EQ(h.context.nStackDepth(), 0u);
        } else {
          EXPECT_TRUE(bRan);
          EXPECT_EQ(h.result.Get<int32_t>(), form.nPasses) << "passes";
        }
        h.result.Clear(&h.context);
        ExpectLocalKept(h, row.nLocal);
      }
    }
  }
}

// The count of a text loop whose body the walk runs on its own: a count
// local of another code leaves the loop to the instructions, each step
// through the variable.
TEST_F(TypedLocalFormsTest, AFusedTextLoopCountsOnlyALocalOfItsCodeItself) {
  const SRow rows[] = {
      {kOwnCode, 0, kTypeInt32, u"8"},
      {kInstance, kErrNotAssignableType, 0, nullptr},
      {kText, kErrCompoundAdd, 0, nullptr},
      {kShortInteger, 0, kTypeInt16, u"8"},
      {kBoundToProperty, kErrCompoundAdd, 0, nullptr},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string("a count local ") + pszLocalName(row.nLocal));
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      AddLocals(h, row.nLocal, kTypeInt32);
      h.Load(Prelude(row.nLocal) + R"(
    OP_PUSH_TEXT t:"a,b,c" d:0
    OP_PUSH_TEXT t:"," d:0
    OP_PUSH_INT32 0
    OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@done
  pass:
    OP_LOOP_ELEMENT 0
    OP_POP
    OP_INC_LOCAL_INT32 0
    OP_FOREACH_NEXT 1 @pass
  done:
    OP_PUSH_LOCAL 0
    OP_RETURN_VALUE)",
             600);
      ExpectAnswer(h, row);
    }
  }
}

}  // namespace
