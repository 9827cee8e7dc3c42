/*
 * Exercises counted procedure-call objects from creation in an owner's list through binding,
 * copying and lookup by name to their last release. InitProcedureCall hands over one reference,
 * and the release of the last reference unlinks the call from its list if it has one. Binding is
 * judged by what the call still holds once the source slots have been cleared or their texts
 * freed, and by reference counters on objects local to the test. A bind that fails must leave both
 * the call and those counters as they were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/pendingcalls/ProcedureCalls.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/types/classes/Instance.h"

namespace {

// Counts the notifications separately from the list's own count, so a test can tell a call that
// was merely unlinked from one that also told its owner.
struct CTellingList : CProcedureCallList {
  void OnCallDestroyed(CProcedureCall&) noexcept override { ++nTold; }
  int nTold = 0;
};

TEST(ProcedureCallsTest, ObjectsLiveInTheirOwnersListUntilTheirLastReference) {
  CTellingList owner;
  CProcedureCall* pPlain = InitProcedureCall(&owner, 0);
  CProcedureCall* pMarked = InitProcedureCall(&owner, kCallOptionMarkCopy);
  // Bit 0 is set whatever the options are, so options 0 give 1, and kCallOptionMarkCopy adds bit 2
  // to it, giving 1 + 4 = 5.
  EXPECT_EQ(pPlain->nFlags(), 1u);
  EXPECT_EQ(pMarked->nFlags(), 5u);
  ASSERT_EQ(owner.nCount(), 2u);
  // The count goes 1, 2, 1, 0 over the next lines, so the first Release must leave the call linked
  // and the second must unlink it.
  pMarked->AddRef();
  // SetFlags replaces the whole word, so the present flags are ORed in to keep the bits set at
  // creation. The bit has to be in place before the last Release, because that is when the owner
  // is told.
  pMarked->SetFlags(pMarked->nFlags() | kCallTellContext);
  pMarked->Release();
  EXPECT_EQ(owner.nCount(), 2u) << "one reference left";
  pMarked->Release();
  EXPECT_EQ(owner.nCount(), 1u);
  EXPECT_EQ(owner.nTold, 1);
  pPlain->Release();
  EXPECT_EQ(owner.nCount(), 0u);
  EXPECT_EQ(owner.nTold, 1) << "told only when asked";
  // A call may have no owner at all; its last release then has no list to unlink from.
  InitProcedureCall(nullptr, 0)->Release();
}

TEST(ProcedureCallsTest, BindingCopiesTheArgumentsAndACopyCarriesNone) {
  CProcedureCallList owner;
  CClassDescription* pShape = testclasses::NewClass(u"Shape");
  testclasses::Finish(pShape);
  CInstance* pInstance = CInstance::pNew(pShape);
  CProcedureCall* pCall = InitProcedureCall(&owner, 0);
  pCall->SetInstance(SObjectHolder{kHolderClassInstance, pInstance, nullptr, nullptr});
  // One reference is the test's own from pNew and the other was taken by SetInstance, which makes
  // 2.
  EXPECT_EQ(pInstance->nObjectCount(), 2);
  pCall->words[2] = 9;
  pCall->SetFlags(pCall->nFlags() | kCallInherited);
  CRefString text;
  text.nAssignWideZ(u"argument");
  CStackEntry arguments[2] = {};
  arguments[0].SetInt32(4);
  arguments[1].SetString(text);
  // The address is that of an integer slot and no CCodeEntry lives there, so neither the bind nor
  // the copy may read through it.
  auto* pProcedure = reinterpret_cast<CCodeEntry*>(&arguments[0]);  // only compared
  ASSERT_TRUE(bBindProcedureCall(*pCall, pProcedure, 3, 2, arguments, 17, nullptr));
  // The source slot is emptied before the call is read, so a call that only pointed at the
  // caller's slots would have no text to show below.
  arguments[1].Clear(nullptr);
  ASSERT_EQ(pCall->Arguments().size(), 2u);
  EXPECT_EQ(pCall->Arguments()[0].Get<int32_t>(), 4);
  CRefString kept;
  ASSERT_EQ(pCall->Arguments()[1].nToRefString(&kept, 0), 0);
  EXPECT_EQ(std::u16string(kept.pszGet()), u"argument") << "the copy holds its own reference";
  EXPECT_EQ(pCall->nStackPosition(), 17u);
  EXPECT_EQ(pCall->nValue(), 3);

  // The copy takes over the procedure, the instance, the words and the inherited flag, but starts
  // with no arguments. It also gains kCallCopy, and its own reference raises the instance's count
  // from 2 to 3.
  CProcedureCall* pCopy = CopyProcedureCall(&owner, *pCall);
  EXPECT_TRUE(pCopy->Arguments().empty());
  EXPECT_EQ(pCopy->pProcedure(), pProcedure);
  EXPECT_EQ(pCopy->Callback().pProcedure, pProcedure);
  EXPECT_EQ(pCopy->Instance().pObject, pInstance);
  EXPECT_EQ(pCopy->words[2], 9u);
  EXPECT_EQ(pCopy->nFlags(), kCallAlwaysSet | kCallCopy | kCallInherited);
  EXPECT_EQ(pInstance->nObjectCount(), 3);
  pCopy->Release();
  pCall->Release();
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  // Both calls have given their references back, so this is the instance's last one. It has to go
  // before the class description that the instance was made from is freed.
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  testclasses::Free({pShape});
}

// A method named on the running call's object keeps that object, counted,
// as the instance it is called on; a plain procedure has none.
TEST(ProcedureCallsTest, AMethodNamedOnTheCurrentObjectKeepsTheObject) {
  // These ids tie the source project to the class: kShape is both the spec's object id and the
  // class's code id, and kTriple is both the procedure's code id and the id the method is added
  // under.
  constexpr uint32_t kShape = 40, kTriple = 7;
  sourcetest::CProcedureProject project;
  sourcetest::SProcedureSpec triple;
  triple.name = u"Triple";
  triple.owner = u"Shape";
  triple.nObjectLow = kShape;
  triple.nCodeId = kTriple;
  triple.text = "OP_RETURN\n";
  project.Add(triple);
  // Starting from the method's spec reuses its body; name, owner and both ids are then replaced,
  // so the two procedures do not collide.
  sourcetest::SProcedureSpec solo = triple;
  solo.name = u"Solo";
  solo.owner = u"";
  solo.nObjectLow = 12;
  solo.nCodeId = 0x00010001;
  project.Add(solo);
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  CClassDescription* pShape = testclasses::NewClass(u"Shape");
  pShape->m_nCodeId = kShape;
  testclasses::AddMethod(pShape, u"Triple", kTriple);
  testclasses::Finish(pShape);
  CInstance* pObject = CInstance::pNew(pShape);
  // The holder is filled in without taking a reference, so the object's count stays 1 here and the
  // 2 seen below comes from the call alone.
  h.context.m_SelfValue = SObjectHolder{kHolderClassInstance, pObject, nullptr, nullptr};

  CXError error;
  // The leading colon asks for a method of the running object, which is why m_SelfValue has to be
  // set before the lookup.
  CProcedureCall* pMethod = pProcedureCallByName(&h.context, u":Triple", &error);
  ASSERT_NE(pMethod, nullptr) << error.nCode;
  EXPECT_EQ(pMethod->pProcedure()->nCodeId, kTriple);
  EXPECT_EQ(pMethod->Callback().pending.pObject, pObject);
  EXPECT_EQ(pObject->nObjectCount(), 2);
  CProcedureCall* pPlain = pProcedureCallByName(&h.context, u"Solo", &error);
  ASSERT_NE(pPlain, nullptr) << error.nCode;
  EXPECT_EQ(pPlain->Instance().nKind, 0);
  pPlain->Release();
  pMethod->Release();
  EXPECT_EQ(pObject->nObjectCount(), 1);

  // A name that is not found gives null and fills only the caller's error.
  EXPECT_EQ(pProcedureCallByName(&h.context, u"Nowhere", &error), nullptr);
  EXPECT_EQ(error.nCode, 1027);
  EXPECT_FALSE(h.context.m_clError.bIsError()) << "the context's own error is left clear";
  // The context's holder has no reference of its own, so it is emptied before the object goes;
  // otherwise the context would keep a pointer to a freed instance.
  h.context.m_SelfValue = SObjectHolder{};
  CInstance::Release(pObject, 0, nullptr, nullptr);
  testclasses::Free({pShape});
}

// A bound call outlives the frame its arguments came from: a borrowed text
// (a slot that does not own it) is copied and a borrowed counted object
// referenced, so that the call holds its own.
TEST(ProcedureCallsTest, BorrowedArgumentsBecomeTheCallsOwn) {
  // Lives on the test's stack, so Release only counts and must not delete. The counter starts at 1
  // for the test's own reference.
  struct CCounted final : IValueInterface {
    int32_t AddRef() noexcept override { return ++nRefs; }
    int32_t Release() noexcept override { return --nRefs; }
    int32_t nRefs = 1;
  } counted;
  auto* pWide = new char16_t[5]{u'a', u'b', u'c', u'd', 0};
  auto* pAnsi = new char[4]{'x', 'y', 'z', 0};
  IValueInterface* pCounted = &counted;
  CStackEntry arguments[3] = {};
  // The last argument 0 marks the slot as not owning what it points at. That is why the test frees
  // both arrays itself, and why the bind has to make copies.
  arguments[0].SetRaw(kTypeOwnWideText, &pWide, sizeof pWide, 0);
  arguments[1].SetRaw(kTypeOwnAnsiText, &pAnsi, sizeof pAnsi, 0);
  arguments[2].SetRaw(136, &pCounted, sizeof pCounted, 0);
  CProcedureCall* pCall = InitProcedureCall(nullptr, 0);
  ASSERT_TRUE(bBindProcedureCall(*pCall, nullptr, 0, 3, arguments, 0, nullptr));
  EXPECT_EQ(counted.nRefs, 2) << "the call holds the object";
  // The caller's frame ends: its texts go, its slots own nothing.
  delete[] pWide;
  delete[] pAnsi;
  const std::vector<CStackEntry>& bound = pCall->Arguments();
  ASSERT_EQ(bound.size(), 3u);
  // Both arrays are gone by now, so a bind that had kept the caller's pointers would be reading
  // freed memory here.
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bound[0].pPointer())), u"abcd");
  EXPECT_STREQ(static_cast<const char*>(bound[1].pPointer()), "xyz");
  // Unlike the texts, the object is not duplicated: the call holds the same pointer plus one
  // reference.
  EXPECT_EQ(bound[2].pPointer(), pCounted);
  pCall->Release();
  EXPECT_EQ(counted.nRefs, 1) << "the call gave its reference back";
}

// An object that belongs to its one slot cannot be shared with the call:
// the bind fails and the call keeps what it had.
TEST(ProcedureCallsTest, AKindThatCannotBeSharedFailsTheBind) {
  struct CBlock final : INamedArgumentBlock {
    void Release(int32_t) noexcept override { ++nReleases; }
    int nReleases = 0;
  } block;
  INamedArgumentBlock* pBlock = &block;
  CStackEntry arguments[2] = {};
  arguments[0].SetInt32(7);
  CProcedureCall* pCall = InitProcedureCall(nullptr, 0);
  // This bind succeeds and gives the call a known state: value 5, one argument holding 7, position
  // 3. The failing bind below passes 6, two arguments and 4, so any part of it that got through
  // would show.
  ASSERT_TRUE(bBindProcedureCall(*pCall, nullptr, 5, 1, arguments, 3, nullptr));
  // The final 1 makes this slot the block's owner, and the block is of a kind that has no second
  // owner.
  arguments[1].SetRaw(144, &pBlock, sizeof pBlock, 1);
  EXPECT_FALSE(bBindProcedureCall(*pCall, nullptr, 6, 2, arguments, 4, nullptr));
  ASSERT_EQ(pCall->Arguments().size(), 1u);
  EXPECT_EQ(pCall->Arguments()[0].Get<int32_t>(), 7);
  EXPECT_EQ(pCall->nValue(), 5);
  EXPECT_EQ(pCall->nStackPosition(), 3u);
  // The slot releases the block once here. The counter is read only after the call has gone too,
  // so a second release by the call would show as 2.
  arguments[1].Clear(nullptr);
  pCall->Release();
  EXPECT_EQ(block.nReleases, 1) << "released by its own slot alone";
}

// A bind that fails gives back every copy it made: those of the arguments
// before the one it cannot share, and those beside it in a list of slots.
TEST(ProcedureCallsTest, AFailedBindGivesBackTheCopiesItMade) {
  struct CCounted final : IValueInterface {
    int32_t AddRef() noexcept override { return ++nRefs; }
    int32_t Release() noexcept override { return --nRefs; }
    int32_t nRefs = 1;
  } counted;
  struct CBlock final : INamedArgumentBlock {
    void Release(int32_t) noexcept override {}
  } block;
  IValueInterface* pCounted = &counted;
  INamedArgumentBlock* pBlock = &block;
  auto* pWide = new char16_t[3]{u'o', u'k', 0};
  CStackEntry object{}, text{}, unshareable{};
  // This slot owns the reference the counter starts with, so object.Clear at the end is what gives
  // it back.
  object.SetRaw(136, &pCounted, sizeof pCounted, 1);
  text.SetRaw(kTypeOwnWideText, &pWide, sizeof pWide, 0);
  unshareable.SetRaw(144, &pBlock, sizeof pBlock, 1);
  // A list of slots holding the object (its own reference) and the block.
  auto* pSlots = static_cast<CStackEntry*>(std::calloc(2, sizeof(CStackEntry)));
  // Duplicate takes a reference for the list's slot, raising the counter from 1 to 2, the figure
  // each case must return to. Assign takes none, which is why filling the argument vectors below
  // does not move the counter.
  pSlots[0].Duplicate(object);
  pSlots[1].Assign(unshareable);
  const struct {
    CStackEntry* p;
    uint32_t n;
  } slots = {pSlots, 2};
  CStackEntry list{};
  // Marked as owned, so the array and what its two slots hold are left to list.Clear at the end.
  list.SetRaw(kSlotList, &slots, sizeof slots, 1);
  const struct {
    const char* what;
    std::vector<const CStackEntry*> arguments;
  } cases[] = {
      {"the block after an object and a borrowed text", {&object, &text, &unshareable}},
      {"the block in a list beside an object", {&text, &list}},
  };
  for (const auto& c : cases) {
    std::vector<CStackEntry> arguments(c.arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i)
      arguments[i].Assign(*c.arguments[i]);
    CProcedureCall* pCall = InitProcedureCall(nullptr, 0);
    EXPECT_FALSE(bBindProcedureCall(*pCall, nullptr, 0, uint32_t(arguments.size()), arguments.data(), 0, nullptr))
        << c.what;
    // In the first case the object's copy takes the counter from 2 to 3 before the block is
    // refused, and undoing it returns to 2. In the second case the same happens inside the list,
    // after the text has already been copied.
    EXPECT_EQ(counted.nRefs, 2) << c.what << ": the copies' references were given back";
    EXPECT_TRUE(pCall->Arguments().empty()) << c.what;
    pCall->Release();
  }
  list.Clear(nullptr);
  object.Clear(nullptr);
  delete[] pWide;
}

// What the two operation tables answer: the primary one of the object and
// the callable face, whose references are the object's.
TEST(ProcedureCallsTest, TheOperationTablesAnswerAsTheObjectStands) {
  CInterpreterHarness h;
  CCodeEntry procedure(nullptr);
  CProcedureCall* pCall = InitProcedureCall(nullptr, 0);
  EXPECT_EQ(pCall->nKindAnswer(), 3);
  EXPECT_EQ(pCall->nMarkAnswer(), -1) << "flag bit 0 is always set at creation";
  EXPECT_EQ(pCall->nProcedureFlag(), 0u) << "no procedure";
  EXPECT_EQ(pCall->nCodeAnswer(), 50);
  EXPECT_EQ(pCall->nLastAnswer(), 1);
  struct Case {
    uint32_t nProcedureFlags;
    uint32_t nExpected;
  } cases[] = {{0, 0}, {1, 1}, {0xFFFFFFFE, 0}, {0x80000001, 1}};
  // Only bit 0 of the procedure's flags is answered: 0xFFFFFFFE has every other bit and gives 0,
  // while 0x80000001 gives 1. The same call is bound again each time, so a bind must replace the
  // earlier procedure.
  for (const Case& c : cases) {
    procedure.nFlags = c.nProcedureFlags;
    ASSERT_TRUE(bBindProcedureCall(*pCall, &procedure, 0, 0, nullptr, 0, &h.context));
    EXPECT_EQ(pCall->nProcedureFlag(), c.nExpected) << c.nProcedureFlags;
  }
  EXPECT_EQ(pCall->pContext(), &h.context);
  // Replacing the whole word drops bit 0, and the answer changes from -1 to 0.
  pCall->SetFlags(kCallCopy);
  EXPECT_EQ(pCall->nMarkAnswer(), 0);

  IProcedureCallable* pCallable = pCall->pAddRefCallable();
  ASSERT_NE(pCallable, nullptr);
  EXPECT_EQ(pCallable->pAddRefCallable(), pCallable);
  EXPECT_EQ(pCallable->nCallableAnswer(), 1);
  // Neither of these two answers adds a reference; the count of releases at the end of the test
  // depends on that.
  EXPECT_EQ(pCallable->pSelf(), pCallable);
  EXPECT_EQ(pCallable->pSelfSecond(), pCallable);
  EXPECT_EQ(pCallable->nCallableCode(), 19);
  EXPECT_EQ(pCallable->nOtherOperation(7), 0);
  pCallable->AddRef();
  CProcedureCallList owner;
  CProcedureCall* pLinked = InitProcedureCall(&owner, 0);
  IProcedureCallable* pLinkedCallable = pLinked->pAddRefCallable();
  // The linked call holds two references, one from creation and one that came with the callable
  // face. Both are dropped through the face, so the object's own Release must not be called as
  // well.
  pLinkedCallable->Release();
  EXPECT_EQ(owner.nCount(), 1u) << "one reference left";
  pLinkedCallable->Release();
  EXPECT_EQ(owner.nCount(), 0u) << "the callable face's release is the object's";
  // The first object holds four references: its own, two given with the
  // callable face, one added through it.
  for (int i = 0; i < 3; ++i)
    pCallable->Release();
  pCall->Release();
}

TEST(ProcedureCallsTest, ObjectsReleasedOnOtherThreadsUnlinkThemselves) {
  CProcedureCallList owner;
  std::vector<CProcedureCall*> calls;
  for (int i = 0; i < 400; ++i)
    calls.push_back(InitProcedureCall(&owner, 0));
  std::vector<std::thread> threads;
  // Thread t releases calls t, t + 4, t + 8 and so on, 100 each, so no call is released twice.
  // Calls created one after another go to different threads, which makes the threads unlink from
  // the shared list at the same time.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t i = size_t(t); i < calls.size(); i += 4)
        calls[i]->Release();
    });
  // All threads must have finished before the count is read and before the list they unlink from
  // goes out of scope.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(owner.nCount(), 0u);
}

}  // namespace
