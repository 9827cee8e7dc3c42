// FOR EACH over the sub-elements of a language object: the list its loop
// description names, the kinds of lists walked, both directions, the
// refusals, and every reference given back.
#include <gtest/gtest.h>

#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/loops/ElementLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// The tests push a holder object on the context's stack, describe a loop with a
// SIterationDescriptor and ask pNewElementIterator for the walk. The holder gives its list through
// pGetProperty, the list gives items through pGetSubElement, and an item's value is its number, so
// a walk reads back as plain integers. Both calls add a reference for the caller. TearDown
// therefore expects the items and the holder back at one reference, the fixture's own, after
// whatever the test did.
constexpr int32_t kListProperty = 5;

// An element whose value is its number.
class CItem final : public CVariableObject {
 public:
  explicit CItem(int32_t n) : m_n(n) {}
  int32_t nGetKind() noexcept override { return 99; }
  // The object frees itself, so it has to come from new, as the fixture creates it.
  void DeleteThis(bool) noexcept override { delete this; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    pOut->SetInt32(m_n);
    return true;
  }

 private:
  int32_t m_n;
};

// A list of a kind with 1-based items; it owns none of them.
class CList final : public CVariableObject {
 public:
  explicit CList(int32_t nKind) : m_nKind(nKind) {}
  int32_t nGetKind() noexcept override { return m_nKind; }
  void DeleteThis(bool) noexcept override { delete this; }
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext*, CXError* pError) noexcept override {
    // An index that is not an int32 becomes 0, which the range check below turns away.
    const int32_t n = index.nCode() == kTypeInt32 ? index.Get<int32_t>() : 0;
    // The n < 1 test comes first, so a negative index never reaches the cast to size_t. With two
    // items, 1 and 2 pass, and 0 or 3 goes to the base class along with pError.
    if (n < 1 || size_t(n) > items.size()) return CVariableObject::pGetSubElement(index, nullptr, pError);
    items[n - 1]->AddRef();
    return items[n - 1];
  }
  // Plain pointers without a counted reference: the fixture's items vector holds the one that
  // keeps them alive.
  std::vector<CItem*> items;

 private:
  int32_t m_nKind;
};

// An object that gives its list as one property; others it does not have.
class CHolder final : public CVariableObject {
 public:
  ~CHolder() {
    if (pList) pList->Release();
  }
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  IVariable* pGetProperty(int32_t nProperty, CXError*) noexcept override {
    // A miss returns null and leaves the error untouched; the refusal test expects the loop start
    // to set the code.
    if (nProperty != kListProperty || !pList) return nullptr;
    pList->AddRef();
    return pList;
  }
  // Owns one reference, released by the destructor or when PushHolderOfList replaces the list.
  CList* pList = nullptr;
};

class ElementLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override {
    EXPECT_EQ(context.nStackDepth(), 0u);
    for (CItem* pItem : items) {
      EXPECT_EQ(pItem->nRefCount(), 1) << "references not given back";
      pItem->Release();
    }
    EXPECT_EQ(holder->nRefCount(), 1);
    holder->Release();
  }
  // The holder of a list of the kind with the items 1 to n, pushed as a
  // language object (a reference of its own).
  void PushHolderOfList(int32_t nKind, int32_t nItems) {
    CList* pList = new CList(nKind);
    for (int32_t i = 1; i <= nItems; ++i) {
      // Items pile up over all the cases of a test, so TearDown checks those of earlier lists too.
      items.push_back(new CItem(i));
      pList->items.push_back(items.back());
    }
    if (holder->pList) holder->pList->Release();
    holder->pList = pList;
    PushObject(holder);
  }
  void PushObject(IVariable* pObject) {
    // This reference belongs to the stack slot; popping the slot gives it back.
    pObject->AddRef();
    (context.m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  }
  // The values the loop walks through.
  std::vector<int32_t> Walk(IIterator* pLoop) {
    std::vector<int32_t> values;
    // Any step result other than kStepElement ends the walk.
    for (int32_t n = pLoop->nFirst(&context); n == kStepElement; n = pLoop->nNext(&context)) {
      CStackEntry value{};
      // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void.
      EXPECT_TRUE(pLoop->bGetValue(&value, &context));
      values.push_back(value.Get<int32_t>());
    }
    return values;
  }
  SIterationDescriptor Description(uint32_t nOptions, int32_t nProperty = kListProperty) {
    SIterationDescriptor d;
    d.anWords[1] = nOptions;
    d.anWords[kElementListWord] = uint32_t(nProperty);
    return d;
  }

  CExecContext context;
  CHolder* holder = new CHolder;
  std::vector<CItem*> items;
};

TEST_F(ElementLoopsTest, TheListIsWalkedInTheDirectionTheLoopAsks) {
  struct SCase {
    const char* pszWhat;
    int32_t nItems;
    uint32_t nOptions;
    std::vector<int32_t> expected;
  } const cases[] = {
      {"forward", 3, 0, {1, 2, 3}},
      {"from the end", 3, kElementLoopFromTheEnd, {3, 2, 1}},
      {"the other options leave the direction", 3, 0x70, {1, 2, 3}},
      {"one element from the end", 1, kElementLoopFromTheEnd, {1}},
      {"empty", 0, 0, {}},
      {"empty from the end", 0, kElementLoopFromTheEnd, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    PushHolderOfList(7, c.nItems);
    const SIterationDescriptor d = Description(c.nOptions);
    IIterator* pLoop = pNewElementIterator(&context, &d);
    ASSERT_NE(pLoop, nullptr) << context.m_clError.nCode;
    EXPECT_EQ(context.nStackDepth(), 0u) << "the object is popped";
    EXPECT_EQ(Walk(pLoop), c.expected);
    EXPECT_EQ(pLoop->nNext(&context), kStepOver) << "the end stays the end";
    EXPECT_EQ(Walk(pLoop), c.expected) << "a new first element starts the walk again";
    pLoop->Delete();
  }
}

TEST_F(ElementLoopsTest, OnlyListsOfTheWalkedKindsAreAccepted) {
  struct SCase {
    int32_t nKind;
    bool bWalked;
  } const cases[] = {
      {6, false}, {7, true},  {8, false},  {9, true},   {10, false},  {26, false}, {27, true},
      {28, false}, {30, true}, {31, false}, {35, true}, {36, false}, {101, false}, {102, true}, {103, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    // Without the reset, a code left by an earlier refused kind could satisfy the check for this
    // one.
    context.m_clError.Reset();
    // Refused neighbours such as 6 and 8 around 7 show that single kinds are accepted, not a
    // range.
    PushHolderOfList(c.nKind, 2);
    const SIterationDescriptor d = Description(0);
    IIterator* pLoop = pNewElementIterator(&context, &d);
    EXPECT_EQ(pLoop != nullptr, c.bWalked);
    EXPECT_EQ(context.nStackDepth(), 0u);
    if (pLoop) {
      EXPECT_EQ(Walk(pLoop), (std::vector<int32_t>{1, 2}));
      pLoop->Delete();
    } else {
      EXPECT_EQ(context.m_clError.nCode, int32_t(kErrListNotWalked));
    }
  }
}

TEST_F(ElementLoopsTest, AnythingButALanguageObjectWithTheListIsRefused) {
  struct SCase {
    const char* pszWhat;
    int nTop;  // 0 nothing, 1 an integer, 2 the holder
    int32_t nProperty;
    int32_t nError;
  } const cases[] = {
      {"an empty stack", 0, kListProperty, int32_t(kErrNoLanguageObject)},
      {"an integer", 1, kListProperty, int32_t(kErrNoLanguageObject)},
      {"a property the object does not have", 2, kListProperty + 1, int32_t(kErrListNotWalked)},
  };
  PushHolderOfList(7, 2);
  // The holder keeps its list but the stack is empty again, as the first case needs.
  context.Pop();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    context.m_clError.Reset();
    if (c.nTop == 1) (context.m_pStackTop++)->SetInt32(4);
    if (c.nTop == 2) PushObject(holder);
    const SIterationDescriptor d = Description(0, c.nProperty);
    // In the last case the holder does have a list, but property 6 is asked for and it answers
    // only to 5, so the walk is refused.
    EXPECT_EQ(pNewElementIterator(&context, &d), nullptr);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(context.nStackDepth(), 0u) << "the top slot is popped in every case";
  }
}

}  // namespace
