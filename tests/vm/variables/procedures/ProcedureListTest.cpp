/*
 * Checks a list of procedures that is called as one: its before list, its own entries, then its
 * after list. Entries arrive by name, resolved through the calls double, or by merging in another
 * list held in a value. The double's log gives the order of the calls, and the lists store bare
 * record pointers, so equal pointers mean the same procedure.
 */
#include "vm/variables/procedures/ProcedureList.h"

#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "tests/vm/variables/procedures/ProcedureCallsDouble.h"

namespace {

struct SListDeleter {
  void operator()(CProcedureList* p) const { p->Release(); }
};
using ListPtr = std::unique_ptr<CProcedureList, SListDeleter>;

CStackEntry NameEntry(const char16_t* pszName) {
  CRefString text;
  text.nAssignWideZ(pszName);
  CStackEntry entry{};
  entry.SetString(text);
  return entry;
}

// Narrow text stored under code 19, so that a name also has to be found when it is not in wide
// characters.
CStackEntry AnsiNameEntry(const char* pszName) {
  CRefString text;
  text.nAssignAnsi(pszName, -1);
  CStackEntry entry{};
  entry.SetString(text, 19);
  return entry;
}

class ProcedureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = calls.pAdd(u"P");
    q = calls.pAdd(u"Q");
    r = calls.pAdd(u"R");
  }
  // The entry is cleared on failure as well, which keeps the helper usable for names that are
  // refused.
  bool bAddName(CProcedureList& list, const char16_t* pszName) {
    CStackEntry entry = NameEntry(pszName);
    const bool bOk = list.bAdd(entry, nullptr, &error);
    entry.Clear(nullptr);
    return bOk;
  }
  int nCallAll(CProcedureList& list, CStackEntry* pResult = nullptr) {
    SProcedureCall call;
    // Two is just a recognisable count that has to reach each procedure unchanged.
    call.nArguments = 2;
    call.pResult = pResult;
    return list.nCallAll(call);
  }

  CProcedureCallsDouble calls;
  SProcedureRef *p, *q, *r;
  CXError error;
};

// Adding P twice keeps one entry, and Q is found through narrow text. Removing P leaves Q as the
// single procedure. An unknown name reports the resolver's error and leaves the list as it was.
TEST_F(ProcedureListTest, AddByNameOnceAndRemoveByName) {
  ListPtr list(CProcedureList::pCreate());
  EXPECT_TRUE(bAddName(*list, u"P"));
  EXPECT_TRUE(bAddName(*list, u"P"));
  CStackEntry ansi = AnsiNameEntry("Q");
  EXPECT_TRUE(list->bAdd(ansi, nullptr, &error));
  ansi.Clear(nullptr);
  EXPECT_EQ(list->Procedures(), (std::vector<SProcedureRef*>{p, q}));

  CStackEntry name = NameEntry(u"P");
  EXPECT_TRUE(list->bRemove(name, nullptr, &error));
  name.Clear(nullptr);
  EXPECT_EQ(list->pSingleProcedure(), q);

  EXPECT_FALSE(bAddName(*list, u"Missing"));
  EXPECT_EQ(error.nCode, int32_t(CProcedureCallsDouble::kUnknownProcedure));
  EXPECT_EQ(list->Procedures().size(), 1u);
}

TEST_F(ProcedureListTest, NullIntegerAndWrongTypes) {
  ListPtr list(CProcedureList::pCreate());
  CStackEntry value{};
  value.SetInt32(0);
  EXPECT_FALSE(list->bAdd(value, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrVariableConversion));
  error.Reset();
  EXPECT_FALSE(list->bRemove(value, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrVariableConversion));

  // With 0x0100 added to its type code the same entry counts as null: adding or removing it
  // succeeds and changes nothing, where the plain integer 0 was a conversion error.
  value.m_type.SetCode(8 | 0x0100);
  EXPECT_TRUE(list->bAdd(value, nullptr, &error));
  EXPECT_TRUE(list->bRemove(value, nullptr, &error));
  EXPECT_TRUE(list->bIsEmptyList());
}

// P stands in both the before and the after list, so it runs twice: an entry is unique only within
// its own list.
TEST_F(ProcedureListTest, CallOrderBeforeOwnAfterAndFirstFailureStops) {
  ListPtr list(CProcedureList::pCreate());
  ASSERT_TRUE(bAddName(*list->pMakeBefore(), u"P"));
  ASSERT_TRUE(bAddName(*list, u"Q"));
  ASSERT_TRUE(bAddName(*list, u"R"));
  ASSERT_TRUE(bAddName(*list->pMakeAfter(), u"P"));
  q->nReturns = 5;
  r->nReturns = 9;

  CStackEntry result{};
  result.SetInt32(77);
  EXPECT_EQ(nCallAll(*list, &result), 0);
  EXPECT_EQ(calls.calls, (std::vector<std::u16string>{u"P", u"Q", u"R", u"P"}));
  EXPECT_EQ(calls.arguments, (std::vector<uint32_t>{2, 2, 2, 2}));
  // The result is emptied before each call and holds the last call's value.
  EXPECT_EQ(calls.resultBeforeCall, (std::vector<uint16_t>{0, 0, 0, 0}));
  // P runs last and returns 0, so neither the 9 from R nor the initial 77 may remain.
  EXPECT_EQ(result.Get<int32_t>(), p->nReturns);

  calls.calls.clear();
  // P now fails in the before list, so its 3 becomes the answer of the whole call and Q is not
  // reached.
  p->nResult = 3;
  EXPECT_EQ(nCallAll(*list, &result), 3);
  EXPECT_EQ(calls.calls, (std::vector<std::u16string>{u"P"}));

  calls.calls.clear();
  // The check walks in the same order and ignores nResult: P is accepted, Q refuses, and R is not
  // asked.
  q->bAccepts = false;
  SProcedureCall check;
  EXPECT_FALSE(list->bCheckAll(check));
  EXPECT_EQ(calls.calls, (std::vector<std::u16string>{u"check P", u"check Q"}));
}

TEST_F(ProcedureListTest, MergingAndRemovingProcedureValues) {
  ListPtr source(CProcedureList::pCreate());
  ASSERT_TRUE(bAddName(*source, u"Q"));
  ASSERT_TRUE(bAddName(*source->pMakeAfter(), u"R"));
  source->pMakeBefore();  // empty: not made in the target

  ListPtr target(CProcedureList::pCreate());
  ASSERT_TRUE(bAddName(*target, u"P"));
  ASSERT_TRUE(bAddName(*target, u"Q"));
  CStackEntry value{};
  SetProcedureValue(&value, source.get());
  EXPECT_EQ(source->nRefCount(), 2);
  ASSERT_TRUE(target->bAdd(value, nullptr, &error));
  // Q was in both lists and stays single, and R arrives in an after list made for it.
  EXPECT_EQ(target->Procedures(), (std::vector<SProcedureRef*>{p, q}));
  EXPECT_EQ(target->pBefore(), nullptr);
  ASSERT_NE(target->pAfter(), nullptr);
  EXPECT_EQ(target->pAfter()->Procedures(), (std::vector<SProcedureRef*>{r}));
  // Two own entries and one in the after list, so there is no single procedure to answer with.
  EXPECT_EQ(target->pSingleProcedure(), nullptr);

  // Removal goes through the sub-lists too: Q leaves the own entries and R the after list. That
  // list remains but is empty, and does not stop P from counting as the single procedure.
  ASSERT_TRUE(target->bRemove(value, nullptr, &error));
  EXPECT_EQ(target->Procedures(), (std::vector<SProcedureRef*>{p}));
  EXPECT_TRUE(target->pAfter()->bIsEmptyList());
  EXPECT_EQ(target->pSingleProcedure(), p);
  value.Clear(nullptr);
  EXPECT_EQ(source->nRefCount(), 1);

  // A value added to or removed from itself.
  SetProcedureValue(&value, target.get());
  EXPECT_TRUE(target->bAdd(value, nullptr, &error));
  EXPECT_EQ(target->Procedures().size(), 1u);
  // The list being read is also the one being shortened, so the removal must not skip entries as
  // it goes.
  EXPECT_TRUE(target->bRemove(value, nullptr, &error));
  EXPECT_TRUE(target->bIsEmptyList());
  value.Clear(nullptr);
}

// Clearing the copy drops its sub-lists altogether and must leave the source untouched, which
// holds only if the sub-lists were duplicated.
TEST_F(ProcedureListTest, CopySharesProceduresButNotSubLists) {
  ListPtr source(CProcedureList::pCreate());
  ASSERT_TRUE(bAddName(*source, u"P"));
  ASSERT_TRUE(bAddName(*source->pMakeBefore(), u"Q"));
  ListPtr copy(CProcedureList::pCreateCopy(*source));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Procedures(), source->Procedures());
  ASSERT_NE(copy->pBefore(), nullptr);
  EXPECT_NE(copy->pBefore(), source->pBefore());
  EXPECT_EQ(copy->pBefore()->Procedures(), (std::vector<SProcedureRef*>{q}));
  copy->Clear();
  EXPECT_TRUE(copy->bIsEmptyList());
  EXPECT_EQ(copy->pBefore(), nullptr);
  EXPECT_FALSE(source->bIsEmptyList());
}

// A procedure that drops the last reference to the list that calls it.
class CDroppingCalls : public CProcedureCallsDouble {
 public:
  CProcedureList* pHeld = nullptr;
  int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    // The exchange nulls the pointer first, so that only the first call gives the reference back.
    if (pHeld) std::exchange(pHeld, nullptr)->Release();
    return CProcedureCallsDouble::nCall(pProcedure, call);
  }
};

TEST(ProcedureListCalls, AProcedureMayDropItsOwnList) {
  CDroppingCalls calls;
  calls.pAdd(u"P");
  calls.pAdd(u"Q");
  CProcedureList* pList = CProcedureList::pCreate();
  CXError error;
  for (const char16_t* pszName : {u"P", u"Q"}) {
    CStackEntry entry = NameEntry(pszName);
    ASSERT_TRUE(pList->bAdd(entry, nullptr, &error));
    entry.Clear(nullptr);
  }
  // An empty after list makes the walk go back to the list object once P and Q have run, when the
  // caller's reference is long gone.
  ASSERT_TRUE(pList->pMakeAfter());
  // The test's only reference is handed over here, so pList must not be used or released after the
  // call.
  calls.pHeld = pList;
  SProcedureCall call;
  EXPECT_EQ(pList->nCallAll(call), 0);  // the list stays alive until the walk ends
  EXPECT_EQ(calls.calls, (std::vector<std::u16string>{u"P", u"Q"}));
}

}  // namespace
