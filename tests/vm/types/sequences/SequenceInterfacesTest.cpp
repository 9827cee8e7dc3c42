// Binders of the built-in container functions, information queries, value
// arrays appended and the debugger dump of stacks, queues and lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/sequences/DebugDumper.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/sequences/SequenceBinder.h"

namespace {

using sequencefixtures::DeclaredType;
using sequencefixtures::Sequence;
const CValueType kInt32(8, 0);
const CValueType kText(16, 0);

std::vector<CTypedValue> Ints(std::initializer_list<int32_t> values) {
  std::vector<CTypedValue> out(values.size());
  size_t i = 0;
  for (int32_t n : values) out[i++].SetInt32(n);
  return out;
}

TEST(SequenceBinder, EachPurposeBindsTheInterfaceOfEachKind) {
  using I = ESequenceInterface;
  using B = CSequenceBinder;
  // Stacks and queues answer alike in every row. A list offers its clear interface under
  // kBindSequence and nothing under kBindClear, so the purpose alone does not tell which interface
  // is bound.
  struct {
    B::EPurpose ePurpose;
    I eQueue, eStack, eList;  // kNone: binds nothing
  } cases[] = {
      {B::kBindValueArray, I::kValueArray, I::kValueArray, I::kValueArray},
      {B::kBindSequence, I::kPushPop, I::kPushPop, I::kClear},
      {B::kBindClear, I::kClear, I::kClear, I::kNone},
      {B::kBindListEdit, I::kNone, I::kNone, I::kListEdit},
  };
  Sequence queue(kSequenceQueue, kInt32), stack(kSequenceStack, kInt32), list(kSequenceList, kInt32);
  for (const auto& c : cases) {
    const std::pair<CSequenceContainer*, I> expected[] = {{queue.p, c.eQueue}, {stack.p, c.eStack}, {list.p, c.eList}};
    for (const auto& [pContainer, eInterface] : expected) {
      // Taken before the binder exists, so the checks compare differences and do not depend on
      // earlier references.
      const int32_t nRefs = pContainer->nRefCount();
      {
        // The binder lives in an inner block so that its destructor has run before the count is
        // read again.
        CSequenceBinder binder(c.ePurpose);
        EXPECT_EQ(eInterface != I::kNone, pContainer->bAcceptBinder(binder)) << c.ePurpose;
        EXPECT_EQ(eInterface, binder.eInterface()) << c.ePurpose << " kind " << pContainer->nKind();
        EXPECT_EQ(eInterface == I::kNone ? nullptr : pContainer, binder.pContainer());
        // The comparison counts as 1 or 0: a bound container gains one reference, a refused one
        // none.
        EXPECT_EQ(nRefs + (eInterface != I::kNone), pContainer->nRefCount());
      }
      // The binder's reference goes with it.
      EXPECT_EQ(nRefs, pContainer->nRefCount());
    }
  }
}

TEST(SequenceBinder, BindingAgainReleasesTheContainerKeptBefore) {
  Sequence first(kSequenceQueue, kInt32), second(kSequenceStack, kInt32);
  CSequenceBinder binder(CSequenceBinder::kBindValueArray);
  ASSERT_TRUE(first->bAcceptBinder(binder));
  ASSERT_TRUE(second->bAcceptBinder(binder));
  // The first container is back to the fixture's own reference; the second has that one and the
  // binder's.
  EXPECT_EQ(1, first->nRefCount());
  EXPECT_EQ(2, second->nRefCount());
  EXPECT_EQ(second.p, binder.pContainer());
}

TEST(SequenceBinder, SplicingNeedsAListOfTheDeclaredType) {
  CValueType listOfInts = DeclaredType(kSequenceList, kInt32);
  CValueType listOfTexts = DeclaredType(kSequenceList, kText);
  CValueType queueOfInts = DeclaredType(kSequenceQueue, kInt32);
  Sequence ints(kSequenceList, kInt32);
  CSequenceContainer* pPlain = CSequenceContainer::pCreate(kSequenceList, kInt32);  // made without a description
  // A list binds when kind and element type match the declared type, even if it was made without a
  // description. A different element type, a declared queue, or no declared type at all binds
  // nothing.
  struct {
    const CValueType* pDeclared;
    CSequenceContainer* pList;
    bool bBinds;
  } cases[] = {
      {&listOfInts, ints.p, true},   {&listOfInts, pPlain, true},  {&listOfTexts, ints.p, false},
      {&queueOfInts, ints.p, false}, {nullptr, ints.p, false},
  };
  for (const auto& c : cases) {
    // The binder is given a pointer to the declared type, so the types are released after the last
    // binder is gone.
    CSequenceBinder binder(CSequenceBinder::kBindListSplice, c.pDeclared);
    EXPECT_EQ(c.bBinds, c.pList->bAcceptBinder(binder));
    EXPECT_EQ(c.bBinds ? ESequenceInterface::kListSplice : ESequenceInterface::kNone, binder.eInterface());
  }
  pPlain->Release();
  listOfInts.Release();
  listOfTexts.Release();
  queueOfInts.Release();
}

TEST(SequenceInfo, CountAndElementTypeAnswerOtherQueriesLeaveTheValue) {
  Sequence queue(kSequenceQueue, kText);
  const std::vector<CTypedValue> values = Ints({4, 5});
  // Integers are appended to a queue of texts, so the element type reported below must be the
  // queue's 16 and not the 8 of the values.
  ASSERT_EQ(kSequenceOk, queue->nAppendValueArray(values.data(), 2, nullptr, nullptr));
  struct {
    uint32_t nQuery;
    int32_t nExpected;
  } cases[] = {{7, 2}, {3, 16}, {1, -1}, {99, -1}};
  for (const auto& c : cases) {
    CTypedValue out;
    // The preset -1 shows whether a query wrote anything: 7 gives the count and 3 the element
    // code, while 1 and 99 leave it in place.
    out.SetInt32(-1);
    queue->GetInfo(c.nQuery, &out, nullptr);
    int32_t n = 0;
    std::memcpy(&n, out.pData(), sizeof n);
    EXPECT_EQ(c.nExpected, n) << c.nQuery;
  }
}

// With the declared codes installed at library start, query 3 follows the
// context's string mode: wide texts are declared 8-bit in mode 2 only.
TEST(SequenceInfo, ElementTypeIsTheDeclaredCodeOfTheStringMode) {
  // The text element changes from 16 to 19 with the mode. Code 14 is reported as 8, the same code
  // as a plain integer, whose own answer stays 8 in mode 2.
  struct {
    CValueType element;
    uint32_t nStringMode;
    int32_t nExpected;
  } cases[] = {{kText, 0, 16}, {kText, 2, 19}, {CValueType(14, 0), 2, 8}, {kInt32, 2, 8}};
  for (const auto& c : cases) {
    Sequence stack(kSequenceStack, c.element);
    CExecContext context;
    // The string mode is read from this slot of the context.
    context.m_CallCompare[0] = c.nStringMode;
    CTypedValue out;
    stack->GetInfo(3, &out, &context);
    int32_t n = 0;
    std::memcpy(&n, out.pData(), sizeof n);
    EXPECT_EQ(c.nExpected, n) << c.element.nCode() << " in mode " << c.nStringMode;
  }
}

TEST(SequenceValueArray, AppendsAfterTheExistingElements) {
  Sequence list(kSequenceList, kInt32);
  const std::vector<CTypedValue> first = Ints({1, 2}), second = Ints({3});
  ASSERT_EQ(kSequenceOk, list->nAppendValueArray(first.data(), 2, nullptr, nullptr));
  ASSERT_EQ(kSequenceOk, list->nAppendValueArray(second.data(), 1, nullptr, nullptr));
  // Had the second call replaced the content, the count would be 1.
  EXPECT_EQ(3u, list->nCount());
}

// Records what the container hands to the dumper.
class RecordingDumper final : public IDebugDumper {
 public:
  // The returned address is just a token for the group; AddChild checks that the container hands
  // it back. Null refuses the group.
  void* pBeginGroup(const void* pObject, int32_t nKind, uint32_t nByteSize, const char16_t* pszName) noexcept override {
    if (bRefuseGroup) return nullptr;
    pGroupObject = pObject;
    nGroupKind = nKind;
    nGroupBytes = nByteSize;
    groupName = pszName;
    return &nGroupKind;
  }
  // Returns a pointer into the vector, which stays valid only while the vector does not grow
  // beyond its capacity. Reserve room for all elements before a dump. The name is copied, so it
  // need not outlive the call.
  void* pDumpValue(const void* pStorage, const CValueType& type, const char16_t* pszName) noexcept override {
    int32_t n = 0;
    std::memcpy(&n, pStorage, sizeof n);
    children.push_back(std::u16string(pszName));
    values.push_back(n);
    EXPECT_EQ(8, type.nCode());
    return &values.back();
  }
  void AddChild(void* pGroup, void*) noexcept override {
    EXPECT_EQ(&nGroupKind, pGroup);
    ++nAdded;
  }

  bool bRefuseGroup = false;
  const void* pGroupObject = nullptr;
  int32_t nGroupKind = 0;
  uint32_t nGroupBytes = 0;
  std::u16string groupName;
  std::vector<std::u16string> children;
  std::vector<int32_t> values;
  int nAdded = 0;
};

TEST(SequenceDump, OneChildPerElementNumberedFromOne) {
  for (int32_t nKind : {kSequenceStack, kSequenceQueue, kSequenceList}) {
    Sequence container(nKind, kInt32);
    const std::vector<CTypedValue> values = Ints({10, 20, 30});
    ASSERT_TRUE(container->bAddItems(values.data(), 3, false, nullptr, nullptr));
    RecordingDumper dumper;
    // Keeps the pointers returned for earlier children valid while later ones are added.
    dumper.values.reserve(3);
    EXPECT_NE(nullptr, container->pDebugDump(dumper, u"q"));
    EXPECT_EQ(container.p, dumper.pGroupObject);
    EXPECT_EQ(kDumpGroupContainer, dumper.nGroupKind);
    // Three elements of four bytes each.
    EXPECT_EQ(12u, dumper.nGroupBytes);
    EXPECT_EQ(u"q", dumper.groupName);
    // Numbers follow the order of the dump, not of insertion: in the stack q[1] is 30, the element
    // added last.
    EXPECT_EQ((std::vector<std::u16string>{u"q[1]", u"q[2]", u"q[3]"}), dumper.children);
    // The stack shows its top first.
    const std::vector<int32_t> expected = nKind == kSequenceStack ? std::vector<int32_t>{30, 20, 10}
                                                                  : std::vector<int32_t>{10, 20, 30};
    EXPECT_EQ(expected, dumper.values) << nKind;
    EXPECT_EQ(3, dumper.nAdded);
  }
}

TEST(SequenceDump, NoGroupNoChildren) {
  Sequence queue(kSequenceQueue, kInt32);
  const std::vector<CTypedValue> values = Ints({1});
  ASSERT_TRUE(queue->bAddItems(values.data(), 1, false, nullptr, nullptr));
  RecordingDumper dumper;
  dumper.bRefuseGroup = true;
  // A refused group ends the dump before any element is handed over, and the null is passed on to
  // the caller.
  EXPECT_EQ(nullptr, queue->pDebugDump(dumper, u"q"));
  EXPECT_TRUE(dumper.children.empty());
}

}  // namespace
