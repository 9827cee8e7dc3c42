/*
 * Checks the procedure lists attached to a field's events: how a list is found or made, changed
 * through a variable, copied to another field and cut loose when its field ends. An event number
 * goes to the field double, which accepts it, routes it to a message or refuses it. The field's
 * owner object keeps the lists by event number and is made on first use. Changes made through a
 * list variable come back to the field as notices, which the double logs.
 */
#include "vm/variables/procedures/EventProcedureList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/vm/variables/procedures/ProcedureCallsDouble.h"

namespace {

// A field with events 1 and 2 (code for event 2), that routes messages
// 7 and 515 and logs its change notices.
struct SFieldDouble : IEventField {
  // Handed over through RegisterEventOwner and deleted with the field, so a test that deletes it
  // early must null this pointer.
  CEventOwner* pOwner = nullptr;
  SProcedureRef* pCode = nullptr;
  std::set<int32_t> events{1, 2};
  std::vector<int32_t> routed, changed;
  ~SFieldDouble() { delete pOwner; }
  CEventOwner* pGetEventOwner() noexcept override { return pOwner; }
  void RegisterEventOwner(CEventOwner* p) noexcept override { pOwner = p; }
  int32_t nMapEvent(int32_t nEvent) noexcept override { return nEvent; }
  bool bHasEvent(int32_t nEvent) noexcept override { return events.count(nEvent) != 0; }
  bool bRouteMessage(int32_t nMessage) noexcept override {
    // Logged before the answer, so a message that is refused still shows up in the log.
    routed.push_back(nMessage);
    return nMessage == 7 || nMessage == 515;
  }
  SProcedureRef* pEventCode(int32_t nEvent) noexcept override { return nEvent == 2 ? pCode : nullptr; }
  void EventListChanged(int32_t nEvent) noexcept override { changed.push_back(nEvent); }
};

// The entry holds the text, and the caller clears it once the call that uses it is done.
CStackEntry NameEntry(const char16_t* pszName) {
  CRefString text;
  text.nAssignWideZ(pszName);
  CStackEntry entry{};
  entry.SetString(text);
  return entry;
}

// Members are destroyed in reverse order, so the field and its lists go before the calls double
// that stores the procedure records they point to. Keep calls declared ahead of field.
class EventListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.pCode = calls.pAdd(u"Field.Event2");
    p = calls.pAdd(u"P");
  }
  // Takes the same path as an indexed access with one index. The caller releases the variable, and
  // a null answer leaves its reason in error.
  IVariable* pEventVariable(int32_t nEvent) {
    CStackEntry index{};
    index.SetInt32(nEvent);
    return pGetEventList(&field, &index, 1, nullptr, &error);
  }
  CProcedureCallsDouble calls;
  SFieldDouble field;
  SProcedureRef* p;
  CXError error;
};

// The first lookup creates the owner and the list, and a repeated lookup returns the same list.
// Event 2 starts with its code already inside, while event 1 has no code and starts empty.
TEST_F(EventListTest, ListStartsWithTheEventsCodeAndIsMadeOnce) {
  CEventProcedureList* pList = pFindEventList(&field, 2);
  ASSERT_NE(pList, nullptr);
  ASSERT_NE(field.pOwner, nullptr);
  EXPECT_EQ(pList->pSingleProcedure(), field.pCode);
  EXPECT_EQ(pFindEventList(&field, 2), pList);
  CEventProcedureList* pOther = pFindEventList(&field, 1);
  EXPECT_TRUE(pOther->bIsEmptyList());
  EXPECT_EQ(field.pOwner->Lists().size(), 2u);
}

TEST_F(EventListTest, VariableAddsRemovesAndNotifies) {
  IVariable* pVariable = pEventVariable(2);
  ASSERT_NE(pVariable, nullptr);
  EXPECT_EQ(pVariable->nGetKind(), kVariableKindEventList);
  EXPECT_EQ(pVariable->nGetTypeCode(nullptr), kCodeProcedureValue);
  CStackEntry name = NameEntry(u"P");
  ASSERT_TRUE(pVariable->bAddAssign(name, nullptr, &error));
  // The event's own code stays first and the added procedure follows it.
  EXPECT_EQ(field.pOwner->pFindList(2)->Procedures(), (std::vector<SProcedureRef*>{field.pCode, p}));
  ASSERT_TRUE(pVariable->bSubtractAssign(name, nullptr, &error));
  // One notice for the addition and one for the removal.
  EXPECT_EQ(field.changed, (std::vector<int32_t>{2, 2}));

  // A read gives a copy, or the list itself when a reference is asked for.
  CStackEntry out{};
  ASSERT_TRUE(pVariable->bGetPropriete(&out, nullptr, &error, 0));
  EXPECT_NE(pProcedureListOf(out), field.pOwner->pFindList(2));
  EXPECT_EQ(pProcedureListOf(out)->Procedures(), field.pOwner->pFindList(2)->Procedures());
  out.Clear(nullptr);
  ASSERT_TRUE(pVariable->bGetPropriete(&out, nullptr, &error, CEventListVariable::kReadReference));
  EXPECT_EQ(pProcedureListOf(out), field.pOwner->pFindList(2));

  // Assigning the list to itself keeps it; assigning a name replaces it.
  ASSERT_TRUE(pVariable->bSetPropriete(out, nullptr, &error, 0));
  EXPECT_EQ(field.pOwner->pFindList(2)->pSingleProcedure(), field.pCode);
  ASSERT_TRUE(pVariable->bSetPropriete(name, nullptr, &error, 0));
  EXPECT_EQ(field.pOwner->pFindList(2)->pSingleProcedure(), p);
  out.Clear(nullptr);
  name.Clear(nullptr);
  pVariable->Release();
}

// Properties 36 and 37 give access to the lists run before and after the event's own procedures.
// Another number, such as 12, is refused with one error for reading and a different one for
// writing.
TEST_F(EventListTest, BeforeAndAfterPropertiesAndRefusedProperties) {
  CEventProcedureList* pList = pFindEventList(&field, 1);
  struct Case {
    int32_t nProperty;
    bool bOk;
  };
  for (const Case& c : {Case{36, true}, Case{37, true}, Case{12, false}}) {
    CEventListVariable* pVariable = CEventListVariable::pCreate(pList, c.nProperty);
    CStackEntry out{};
    // Cleared ahead of each access, so that a code left by an earlier one cannot satisfy the
    // check.
    error.Reset();
    EXPECT_EQ(pVariable->bGetPropriete(&out, nullptr, &error, CEventListVariable::kReadReference), c.bOk);
    if (!c.bOk) {
      EXPECT_EQ(error.nCode, int32_t(kErrReadRefused));
    }
    out.Clear(nullptr);
    CStackEntry name = NameEntry(u"P");
    error.Reset();
    EXPECT_EQ(pVariable->bSetPropriete(name, nullptr, &error, 0), c.bOk);
    if (!c.bOk) {
      EXPECT_EQ(error.nCode, int32_t(kErrReadOnly));
    }
    name.Clear(nullptr);
    pVariable->Release();
  }
  EXPECT_EQ(pList->pBefore()->pSingleProcedure(), p);
  EXPECT_EQ(pList->pAfter()->pSingleProcedure(), p);
  // Both writes went to the sub-lists, so the event's own list is still empty.
  EXPECT_TRUE(pList->Procedures().empty());
}

TEST_F(EventListTest, EventNumbersRedirectedToMessagesOrRefused) {
  struct Case {
    int32_t nEvent;
    bool bFound;
    int32_t nRouted;  // message asked of the hook, 0 for none
  };
  // Event 1 is known to the field, so no message is asked for. Event 11 is turned into message 7
  // and 31 into 515, and numbers from 65536 up carry the message directly, as 65536 + 515 does.
  // Event 12 asks for message 8, which the field refuses, and 99 has no message at all.
  const Case cases[] = {{1, true, 0}, {11, true, 7}, {31, true, 515}, {65536 + 515, true, 515}, {12, false, 8},
                        {99, false, 0}};
  for (const Case& c : cases) {
    field.routed.clear();
    error.Reset();
    IVariable* pVariable = pEventVariable(c.nEvent);
    EXPECT_EQ(pVariable != nullptr, c.bFound) << c.nEvent;
    if (!c.bFound) {
      EXPECT_EQ(error.nCode, int32_t(kErrUnknownEvent));
    }
    EXPECT_EQ(field.routed, c.nRouted ? std::vector<int32_t>{c.nRouted} : std::vector<int32_t>{}) << c.nEvent;
    if (pVariable) pVariable->Release();
  }
  // 66051 is 65536 + 515, so the list for message 515 is stored under the offset number.
  EXPECT_NE(field.pOwner->pFindList(66051), nullptr);

  // Both indexes name a valid event, so it is their number that gets the access refused.
  CStackEntry two[2] = {};
  two[0].SetInt32(1);
  two[1].SetInt32(1);
  EXPECT_EQ(pGetEventList(&field, two, 2, nullptr, &error), nullptr);
}

TEST_F(EventListTest, CopyToAnotherOwnerAndOwnerEndLeavesHeldListsUsable) {
  CEventProcedureList* pList = pFindEventList(&field, 2);
  ASSERT_TRUE(pList->pMakeAfter()->bAddProcedure(p));
  SFieldDouble copyField;
  CEventOwner* pTarget = CEventOwner::pCreate(&copyField);
  // The copy makes new list objects, sub-lists included, that refer to the same procedures.
  ASSERT_TRUE(CopyEventLists(pTarget, *field.pOwner));
  CEventProcedureList* pCopy = pTarget->pFindList(2);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pList);
  EXPECT_EQ(pCopy->Procedures(), pList->Procedures());
  EXPECT_EQ(pCopy->pAfter()->pSingleProcedure(), p);

  pCopy->AddRef();  // a value still holds the list when the field goes
  delete copyField.pOwner;
  // Without this the destructor of copyField would delete the owner a second time.
  copyField.pOwner = nullptr;
  // The ending owner clears the back pointer of a list that others still hold.
  EXPECT_EQ(pCopy->pOwner(), nullptr);
  CStackEntry name = NameEntry(u"P");
  EXPECT_TRUE(pCopy->bAdd(name, nullptr, &error));  // no notice to a field that is gone
  name.Clear(nullptr);
  EXPECT_TRUE(copyField.changed.empty());
  pCopy->Release();
}

}  // namespace
