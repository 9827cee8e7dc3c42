// Instances of component-provided classes: members reached by index with
// the report of an index this machine does not know, and value-holding
// classes read, written and stepped through their value conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/KVUnknown.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceMemberIndex.h"

using namespace testclasses;

namespace {

// It lives by value inside the fake below, so its reference count has to be back at 1 once a test
// has dropped what it took.
struct CCollection : CKVUnknown {};

// The class machinery of one component class: a member table of accessor
// numbers (0 = no entry) and, when it holds a value, an integer per instance.
class CFakeComponentClass : public IComponentClass {
 public:
  int32_t nTotalMemberCount() noexcept override { return total; }
  bool bComplete(CXError*) noexcept override {
    ++completions;
    return completes;
  }
  int32_t nMemberTableCount() noexcept override { return int32_t(table.size()); }
  // The address of the table slot serves as the accessor, so a test can tell by pointer which
  // entry was asked for. A slot of 0 gives null. The index is used without a range check: callers
  // must first keep it between 0 and nMemberTableCount() - 1.
  const void* pMemberAccessor(int32_t index) noexcept override {
    return table[size_t(index)] ? &table[size_t(index)] : nullptr;
  }
  // The caller receives a reference of its own and must release it. When givesCollections is off
  // the answer is null and the error is left unfilled, though the accessor has been recorded by
  // then.
  CKVUnknown* pGetMemberCollection(CInstance*, const void* accessor, CExecContext*, CXError*) noexcept override {
    lastAccessor = accessor;
    if (!givesCollections) return nullptr;
    collection.AddRef();
    return &collection;
  }
  bool bHoldsValue() noexcept override { return holdsValue; }
  bool bReadValue(CInstance*, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    CTypedValue typed;
    typed.SetInt32(value);
    return out->bFromTypedValue(typed);
  }
  // The entry is converted to a typed value and then read as an integer. A result above 99 from
  // nGetInt32 counts as failure, lower ones as success. The writes counter moves only after both
  // conversions, so it counts completed writes.
  bool bWriteValue(CInstance*, const CStackEntry& source, CExecContext* context, CXError* error) noexcept override {
    CTypedValue typed;
    if (!const_cast<CStackEntry&>(source).bToTypedValue(&typed, 0, context, error)) return false;
    if (typed.nGetInt32(&value) > 99) return false;
    ++writes;
    return true;
  }

  // Independent of the table's size: the table bounds the lookup, while this total is the last
  // number in the report of an unknown accessor.
  int32_t total = 12;
  std::vector<int> table = std::vector<int>(12, 1);
  bool givesCollections = true;
  bool holdsValue = false;
  CCollection collection;
  const void* lastAccessor = nullptr;
  int completions = 0, writes = 0;
  bool completes = true;
  int32_t value = 0;
};

// Each test starts with one instance of a class served by the fake machinery. The description
// points at the fixture's own machinery member, and the instance is released before its
// description is freed.
class ComponentClass : public ::testing::Test {
 protected:
  void SetUp() override {
    description = NewClass(u"Enregistrement");
    Finish(description);
    description->m_nOwnerComponent = 7;
    description->m_nTypeIndex = 7;
    description->m_pComponentClass = &machinery;
    instance = CInstance::pNew(description);
  }
  void TearDown() override {
    CInstance::Release(instance, 0, nullptr, nullptr);
    Free({description});
  }
  static bool bHasText(const CXError& error, const std::u16string& text) {
    // An error without debug text counts as not holding the text, so a missing report fails the
    // check instead of reading through null.
    return error.pszDebug && std::u16string(error.pszDebug).find(text) != std::u16string::npos;
  }

  CFakeComponentClass machinery;
  CClassDescription* description = nullptr;
  CInstance* instance = nullptr;
};

TEST_F(ComponentClass, MemberByIndexGivesTheCollectionOrReportsAnUnknownAccessor) {
  machinery.table[5] = 0;
  // Shrinking to 11 keeps slots 0 to 10 while total stays 12. Index 11 is then below the total but
  // past the table, and must be refused like 12 and -1; index 5 is refused for its zeroed slot.
  machinery.table.resize(11);
  struct {
    int32_t index;
    bool found;
  } cases[] = {{0, true}, {10, true}, {12, false}, {-1, false}, {5, false}, {11, false}};
  for (const auto& c : cases) {
    CXError error;
    CKVUnknown* collection = pInstanceMemberCollection(instance, c.index, nullptr, &error);
    EXPECT_EQ(collection != nullptr, c.found) << c.index;
    if (collection) {
      EXPECT_EQ(machinery.lastAccessor, &machinery.table[size_t(c.index)]);
      collection->Release();
      continue;
    }
    EXPECT_EQ(error.nCode, 1050) << c.index;
    EXPECT_TRUE(bHasText(error, u"Nouvel accesseur"));
    EXPECT_TRUE(bHasText(error, u"UEL = 153"));
    // Widening character by character works because the number holds only ASCII digits and a minus
    // sign. Index -1 gives "A - 7 - 7 - -1 - 12".
    const std::string index = std::to_string(c.index);
    EXPECT_TRUE(bHasText(error, u"A - 7 - 7 - " + std::u16string(index.begin(), index.end()) + u" - 12")) << c.index;
  }
  // The two found cases each took one reference and gave it back; the refused ones took none.
  EXPECT_EQ(machinery.collection.nRefCount(), 1);
}

TEST_F(ComponentClass, CreationCompletesTheClassFirst) {
  CXError error;
  CInstance* made = CInstance::pCreate(description, nullptr, u"r", &error);
  ASSERT_NE(made, nullptr);
  // SetUp's pNew did not complete the class; only pCreate did, and once.
  EXPECT_EQ(machinery.completions, 1);
  CInstance::Release(made, 0, nullptr, nullptr);
  // When completion fails, pCreate must give null and leave no half-made instance in the live
  // count.
  machinery.completes = false;
  EXPECT_EQ(CInstance::pCreate(description, nullptr, u"r", &error), nullptr);
  EXPECT_EQ(description->m_nLiveInstances.load(), 1) << "only the fixture's instance lives";
}

TEST_F(ComponentClass, MemberReferenceHoldsTheInstanceAndTheCollection) {
  CXError error;
  CInstanceMemberRef* ref = pInstanceMemberReference(instance, 3, nullptr, &error);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->nGetKind(), 19);
  EXPECT_EQ(ref->pInstance(), instance);
  EXPECT_EQ(ref->nElementIndex(), -1);
  EXPECT_EQ(ref->pCollection(), &machinery.collection);
  EXPECT_EQ(instance->nObjectCount(), 2);
  // The fake added one reference when it handed the collection out, so a count of 2 means the
  // member reference took that one over without adding another.
  EXPECT_EQ(machinery.collection.nRefCount(), 2);
  ref->Release();
  EXPECT_EQ(instance->nObjectCount(), 1);
  EXPECT_EQ(machinery.collection.nRefCount(), 1);
  CInstanceMemberRef* again = pInstanceMemberReference(instance, 3, nullptr, &error);
  // Here ref is only compared as an address; its object was released above and must not be read
  // through it.
  EXPECT_EQ(again, ref) << "the released reference's block is reused from the free list";
  ASSERT_NE(again, nullptr);
  again->Release();

  // With a valid accessor but no collection, no member reference is made, and the instance's count
  // must fall back to 1.
  machinery.givesCollections = false;
  EXPECT_EQ(pInstanceMemberReference(instance, 3, nullptr, &error), nullptr);
  EXPECT_EQ(instance->nObjectCount(), 1);

  CXError unknown;
  EXPECT_EQ(pInstanceMemberReference(instance, 12, nullptr, &unknown), nullptr);
  // The same unknown index is reported with 51 here and with 153 by pInstanceMemberCollection, so
  // the number tells the two paths apart.
  EXPECT_TRUE(bHasText(unknown, u"UEL = 51"));
  EXPECT_TRUE(bHasText(unknown, u"A - 7 - 7 - 12 - 12"));
}

TEST_F(ComponentClass, ValueHoldingInstanceIsReadWrittenAndSteppedThroughItsConversion) {
  machinery.holdsValue = true;
  machinery.value = 41;
  ASSERT_TRUE(instance->bIncrement(nullptr, nullptr));
  EXPECT_EQ(machinery.value, 42);
  ASSERT_TRUE(instance->bDecrement(nullptr, nullptr));
  ASSERT_TRUE(instance->bDecrement(nullptr, nullptr));
  EXPECT_EQ(machinery.value, 40);
  // Each step reads the value, changes it and writes it back once: 41 to 42, then 41, then 40,
  // makes three writes.
  EXPECT_EQ(machinery.writes, 3);

  CTypedValue typed;
  typed.SetInt32(7);
  ASSERT_TRUE(instance->bSetTypedValue(typed, nullptr, nullptr));
  EXPECT_EQ(machinery.value, 7);
  CTypedValue read;
  ASSERT_TRUE(instance->bGetTypedValue(&read, 0, nullptr, nullptr));
  int32_t seven = 0;
  ASSERT_EQ(read.nGetInt32(&seven), 0);
  EXPECT_EQ(seven, 7);
}

TEST_F(ComponentClass, OnlyTheRecordItemClassReadsAsItsValueAndAnswersAsItsClass) {
  machinery.holdsValue = true;
  machinery.value = 9;
  for (int32_t typeIndex : {7, 8}) {
    description->m_nTypeIndex = typeIndex;
    const bool recordItem = typeIndex == 8;
    CStackEntry entry;
    ASSERT_TRUE(instance->bGetPropriete(&entry, nullptr, nullptr, 0));
    // With type index 7 the entry holds the instance itself; with 8 it holds the converted value,
    // so no match is found.
    EXPECT_EQ(pEntryInstance(entry) == instance, !recordItem) << typeIndex;
    // The entry must let go of what it holds before the final count of 1 is checked.
    entry.Clear(nullptr);

    CInstance* asked = instance->pAsClass(description);
    EXPECT_EQ(asked, recordItem ? instance : nullptr);
    // A successful pAsClass adds a reference that the caller has to release.
    if (asked) CInstance::Release(asked, 0, nullptr, nullptr);
    EXPECT_EQ(instance->pAsClass(nullptr), nullptr);
  }
  EXPECT_EQ(instance->nObjectCount(), 1);
}

}  // namespace
