// Procedure values over the interpreter's own procedure services: names
// resolved in the project, calls run through the call path with copies of
// the arguments, the overload choice as the argument check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

// The length comes from the traits, so the terminator is not part of the text. The filled slot is
// the caller's to clear.
void SetText(CStackEntry& slot, const char16_t* psz) {
  CRefString text;
  text.nAssignWide(psz, int32_t(std::char_traits<char16_t>::length(psz)));
  slot.SetString(text);
}

// Takes an integer of either width, so a test need not know which one an addition gives. A slot of
// another kind reads as -1, which matches none of the sums expected here.
int64_t nIntegerOf(const CStackEntry& slot) {
  return slot.nKind() == kTypeInt32 ? slot.Get<int32_t>() : slot.nKind() == kTypeInt64 ? slot.Get<int64_t>() : -1;
}

// Each test starts with two global procedures in the project, Sum (object 1) and Seven (object 2),
// and with an empty list of which the fixture holds the one reference.
class ProcedureValueCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // Sum adds its locals 0 and 1, which are its two arguments: 30 and 12 give 42. The last
    // number, 2, is the count of arguments it declares, which the argument check goes by.
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Procedure(u"Seven", u"", 2, "OP_PUSH_INT32 7\nOP_RETURN_VALUE"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    pList = CProcedureList::pCreate();
  }
  void TearDown() override {
    // A result of 0 shows that the fixture's reference was the last one, so a test that leaves one
    // behind fails here. The list is null when SetUp stopped at a failed build, as TearDown runs
    // even then.
    if (pList) EXPECT_EQ(pList->Release(), 0);
    CRaisedErrorsTest::TearDown();
  }
  // Adds the procedure of a name to the list the way a text value adds it.
  bool bAddName(const char16_t* pszName) {
    // The text is only needed while the list looks the name up, so its slot is cleared whether or
    // not the add succeeded. A failed search leaves its number in the fixture's error, not in the
    // context's.
    CStackEntry text{};
    SetText(text, pszName);
    const bool bOk = pList->bAdd(text, &h.context, &error);
    text.Clear(&h.context);
    return bOk;
  }
  // The call points into the vector's own storage: the vector must outlive the call and must not
  // grow meanwhile. A null pResult asks for no result.
  SProcedureCall Call(std::vector<CStackEntry>& arguments, CStackEntry* pResult) {
    return {arguments.data(), uint32_t(arguments.size()), pResult, 0, &h.context};
  }
  static std::vector<CStackEntry> Integers(std::initializer_list<int32_t> values) {
    std::vector<CStackEntry> slots(values.size());
    size_t i = 0;
    for (int32_t n : values) slots[i++].SetInt32(n);
    return slots;
  }

  CInterpreterHarness h;
  CProcedureProject project;
  CProcedureList* pList = nullptr;
  CXError error;
};

TEST_F(ProcedureValueCallsTest, AValueMadeFromANameCallsTheProcedureWithTheArguments) {
  ASSERT_TRUE(bAddName(u"Sum")) << error.nCode;
  ASSERT_EQ(pList->Procedures().size(), 1u);
  // One record per procedure: the same name, in another case, names it again.
  ASSERT_TRUE(bAddName(u"SUM"));
  EXPECT_EQ(pList->Procedures().size(), 1u);
  std::vector<CStackEntry> arguments = Integers({30, 12});
  CStackEntry result{};
  const uint32_t nDepth = h.context.nStackDepth();
  ASSERT_EQ(pList->nCallAll(Call(arguments, &result)), 0) << h.context.m_clError.nCode;
  EXPECT_EQ(nIntegerOf(result), 42);
  // The arguments were copied, not taken; the stack and the list's count are
  // as before.
  EXPECT_EQ(arguments[0].Get<int32_t>(), 30);
  EXPECT_EQ(h.context.nStackDepth(), nDepth);
  EXPECT_EQ(pList->nRefCount(), 1);
  result.Clear(&h.context);
}

TEST_F(ProcedureValueCallsTest, AFailingProcedureEndsTheCallAndACallWithoutResultSlotWorks) {
  ASSERT_TRUE(bAddName(u"Sum") && bAddName(u"Seven"));
  std::vector<CStackEntry> none;
  CStackEntry result{};
  // Sum without its arguments fails the call; Seven alone gives its result.
  EXPECT_NE(pList->nCallAll(Call(none, &result)), 0);
  // The failed call left its error in the context; it is reset so that the next call starts
  // without one.
  h.context.m_clError.Reset();
  // Sum has to leave the list, or it would fail the second call as well.
  pList->Clear();
  ASSERT_TRUE(bAddName(u"Seven"));
  ASSERT_EQ(pList->nCallAll(Call(none, &result)), 0);
  EXPECT_EQ(nIntegerOf(result), 7);
  EXPECT_EQ(pList->nCallAll(Call(none, nullptr)), 0);
  result.Clear(&h.context);
}

TEST_F(ProcedureValueCallsTest, AValueWhoseCodeWasTakenOutFailsWithTheSearchError) {
  ASSERT_TRUE(bAddName(u"Seven"));
  CCodeEntry* pSeven = project.pEntry(2);
  ASSERT_NE(pSeven, nullptr);
  // The list has already recorded the procedure when its entry leaves the store, so the call can't
  // rely on what was found at the time of the add.
  project.store.RemoveEntry(pSeven);
  std::vector<CStackEntry> none;
  CStackEntry result{};
  EXPECT_NE(pList->nCallAll(Call(none, &result)), 0);
  EXPECT_EQ(h.context.m_clError.nCode, kErrProcedureNotFound);
  h.context.m_clError.Reset();
  EXPECT_FALSE(pList->bCheckAll(Call(none, nullptr)));
  result.Clear(&h.context);
}

TEST_F(ProcedureValueCallsTest, AnUnknownNameIsReportedWithTheSearchError) {
  EXPECT_FALSE(bAddName(u"Missing"));
  EXPECT_EQ(error.nCode, kErrProcedureNotFound);
  EXPECT_TRUE(pList->bIsEmptyList());
}

TEST_F(ProcedureValueCallsTest, TheArgumentCheckTakesTheDeclaredCount) {
  ASSERT_TRUE(bAddName(u"Sum"));
  const uint32_t nDepth = h.context.nStackDepth();
  struct SCase {
    std::vector<CStackEntry> arguments;
    bool bAccepted;
  };
  // Sum declares two arguments, so one is too few and three are too many.
  SCase cases[] = {{Integers({1}), false}, {Integers({1, 2}), true}, {Integers({1, 2, 3}), false}};
  for (SCase& test : cases) {
    h.context.m_clError.Reset();
    EXPECT_EQ(pList->bCheckAll(Call(test.arguments, nullptr)), test.bAccepted) << test.arguments.size();
    // The check gives back whatever it puts on the stack, both when it accepts the arguments and
    // when it refuses them.
    EXPECT_EQ(h.context.nStackDepth(), nDepth);
  }
}

TEST_F(ProcedureValueCallsTest, AMultipleValueStandsForItsProcedureValue) {
  CExecContext& c = h.context;
  ASSERT_TRUE(bAddName(u"Seven"));
  ASSERT_TRUE(c.bPushEmpty(nullptr));
  // The empty slot just pushed becomes a multiple value of two elements, which are then filled in
  // place.
  CStackEntry* pSlot = c.pMakeListSlot140(0, 2);
  ASSERT_NE(pSlot, nullptr);
  auto* pElements = pSlot->Get<CStackEntry*>();
  pElements[0].SetInt32(5);
  // The procedure value is the second element, behind an integer, so the conversion has to look
  // past the first. Setting it takes a second reference to the list.
  SetProcedureValue(&pElements[1], pList);
  EXPECT_EQ(pList->nRefCount(), 2);
  ASSERT_TRUE(pProcedureCalls()->bToProcedureValue(pSlot, &c, &error));
  EXPECT_EQ(pSlot->nKind(), kCodeProcedureValue);
  EXPECT_EQ(pProcedureListOf(*pSlot), pList);
  // The converted slot holds the second reference, and popping it brings the count back to 1. A
  // reference left over from the replaced elements would show here.
  c.Pop();
  EXPECT_EQ(pList->nRefCount(), 1);
}

TEST_F(ProcedureValueCallsTest, AMultipleValueWithoutOneGivesTheProcedureItsFirstValueNames) {
  CExecContext& c = h.context;
  struct SCase {
    const char16_t* pszFirst;  // null: an integer
    bool bMade;
  };
  // Neither element is a procedure value, so the first one decides: "Seven" is found, "Missing" is
  // not, and the integer 5 names nothing.
  for (const SCase& test : {SCase{u"Seven", true}, SCase{u"Missing", false}, SCase{nullptr, false}}) {
    ASSERT_TRUE(c.bPushEmpty(nullptr));
    CStackEntry* pSlot = c.pMakeListSlot140(0, 2);
    ASSERT_NE(pSlot, nullptr);
    auto* pElements = pSlot->Get<CStackEntry*>();
    if (test.pszFirst)
      SetText(pElements[0], test.pszFirst);
    else
      pElements[0].SetInt32(5);
    pElements[1].SetInt32(6);
    // Adding the multiple value to a list goes through the same conversion.
    error.Reset();
    EXPECT_EQ(pList->bAdd(*pSlot, &c, &error), test.bMade);
    EXPECT_EQ(pList->Procedures().size(), test.bMade ? 1u : 0u);
    // Emptied for the next row, which expects a size of 0 after its failed add.
    pList->Clear();
    // Reset again so that the error checked below comes from the conversion and not from the add
    // before it.
    error.Reset();
    EXPECT_EQ(pProcedureCalls()->bToProcedureValue(pSlot, &c, &error), test.bMade);
    if (test.bMade) {
      // The slot now holds a list with just the named procedure.
      ASSERT_NE(pProcedureListOf(*pSlot), nullptr);
      EXPECT_EQ(pProcedureListOf(*pSlot)->Procedures().size(), 1u);
    } else {
      EXPECT_NE(error.nCode, 0);
    }
    c.Pop();
  }
}

}  // namespace
