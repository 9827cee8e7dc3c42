// The iterator factory for a value: the value a value-wrapping instance
// wraps is walked in its place, a collection member reference walks its
// own member, a member the loop names is walked in place of the class's
// choice, and a walk that leaves requested features unhonoured is refused
// with 1164.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/instances/InstanceEntry.h"

using namespace collectiontest;

namespace {

class ValueLoop : public ListMember {
 protected:
  void SetUp() override {
    ListMember::SetUp();
    ASSERT_TRUE(context.bReserveStack());
    Fill({1, 2, 3});
    descriptor.anWords[0] = 1;  // forward
  }
  // The number of elements the iterator walks, the first element's V in *pnFirst.
  int32_t Walk(IIterator* pIterator, int32_t* pnFirst = nullptr) {
    int32_t n = 0;
    for (int32_t a = pIterator->nFirst(&context); a == kStepElement; a = pIterator->nNext(&context)) {
      CStackEntry value;
      value.SetEmpty();
      if (n++ == 0 && pnFirst && pIterator->bGetValue(&value, &context))
        if (CInstance* p = pEntryInstance(value)) *pnFirst = CTestHost::Value(p);
      value.Clear(&context);
    }
    pIterator->Finish(&context);
    pIterator->Delete();
    return n;
  }
  CStackEntry Entry(IVariable* p) {
    CStackEntry e;
    e.SetEmpty();
    EXPECT_TRUE(p->bGetPropriete(&e, &context, nullptr, 0));
    return e;
  }

  CExecContext context;
  SIterationDescriptor descriptor;
};

TEST_F(ValueLoop, AValueWrappingInstanceWalksTheValueItWraps) {
  CWrappingClass wrapping;
  wrapping.wrapped = instance;
  CInstance* wrapper = CInstance::pNew(wrapping.cls);
  CStackEntry value = Entry(wrapper);
  IIterator* pIterator = pNewIteratorForValue(&context, value, descriptor, 0);
  ASSERT_NE(pIterator, nullptr) << context.m_clError.nCode;
  int32_t first = 0;
  EXPECT_EQ(Walk(pIterator, &first), 3) << "the wrapped instance's member is walked";
  EXPECT_EQ(first, 1);

  // An array, as a node holding one reads.
  CArray* array = pNewArray(kArrayTypedValues, CValueType(31, 0));
  const int32_t nThree = 3;
  ASSERT_TRUE(array->bInitDimensions(1, &nThree, kArrayTypedValues, nullptr, &context, nullptr));
  wrapping.wrapped = nullptr;
  wrapping.array = array;
  pIterator = pNewIteratorForValue(&context, value, descriptor, 0);
  ASSERT_NE(pIterator, nullptr) << context.m_clError.nCode;
  EXPECT_EQ(Walk(pIterator), 3);
  array->Release(&context);

  wrapping.array = nullptr;  // it wraps nothing that can be walked
  EXPECT_EQ(pNewIteratorForValue(&context, value, descriptor, 0), nullptr);
  EXPECT_NE(context.m_clError.nCode, 0u);
  value.Clear(&context);
  wrapper->Release();
}

TEST_F(ValueLoop, UnhonouredFeaturesRefuseTheLoop) {
  CStackEntry value = Entry(instance);
  IIterator* pIterator = pNewIteratorForValue(&context, value, descriptor, 0);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(Walk(pIterator), 3);

  EXPECT_EQ(pNewIteratorForValue(&context, value, descriptor, 0x4), nullptr);
  EXPECT_EQ(context.m_clError.nCode, kErrLoopFeaturesRefused);
  EXPECT_EQ(list.refs, 1) << "the refused iterator is destroyed";
  value.Clear(&context);
}

TEST_F(ValueLoop, AMemberReferenceWalksItsOwnMember) {
  CVectorList other;
  for (int32_t v : {7, 8}) {
    CInstance* p = CInstance::pNew(item);
    CTestHost::Value(p) = v;
    other.nAddInstance(p, nullptr, nullptr, nullptr);
    p->Release();
  }
  CCollectionMember second = member;
  second.m_name = u"Others";
  second.m_pAccessorData = &other;
  table.m_members.push_back(&second);
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, second, &context, nullptr);
  ASSERT_NE(ref, nullptr);
  CStackEntry value = Entry(ref);
  IIterator* pIterator = pNewIteratorForValue(&context, value, descriptor, 0);
  ASSERT_NE(pIterator, nullptr) << context.m_clError.nCode;
  int32_t first = 0;
  EXPECT_EQ(Walk(pIterator, &first), 2) << "not the instance's first member";
  EXPECT_EQ(first, 7);
  // The slot's own release treats its object as a plain variable; the
  // reference it holds is given back directly.
  value.SetEmpty();
  ref->Release();
  ref->Release();
  other.nDeleteAll(nullptr, nullptr);
  EXPECT_EQ(other.refs, 1);
}

TEST_F(ValueLoop, AMemberTheLoopNamesIsWalkedInPlaceOfTheFirst) {
  CVectorList other;
  for (int32_t v : {7, 8}) {
    CInstance* p = CInstance::pNew(item);
    CTestHost::Value(p) = v;
    other.nAddInstance(p, nullptr, nullptr, nullptr);
    p->Release();
  }
  CCollectionMember second = member;
  second.m_name = u"Others";
  second.m_pAccessorData = &other;
  CCollectionMember hidden = second;
  hidden.m_name = u"Hidden";
  hidden.m_nNameFlags = kCollectionMemberNoName;
  table.m_members.push_back(&second);
  table.m_members.push_back(&hidden);
  CStackEntry value = Entry(instance);
  struct Row {
    const char16_t* name;
    uint32_t forward;
    int32_t count, first;
  };
  const Row rows[] = {{u"Others", 1, 2, 7}, {u"OTHERS", 0, 2, 8}, {u"Items", 1, 3, 1}, {u"Items", 0, 3, 3}};
  for (const Row& row : rows) {
    descriptor.anWords[0] = row.forward;
    IIterator* pIterator = pNewIteratorForValue(&context, value, descriptor, 0, row.name);
    ASSERT_NE(pIterator, nullptr) << context.m_clError.nCode;
    int32_t first = 0;
    EXPECT_EQ(Walk(pIterator, &first), row.count);
    EXPECT_EQ(first, row.first);
  }
  // A name no member bears, or one that cannot be reached by name.
  for (const char16_t* name : {u"Missing", u"Hidden", u"Other"}) {
    context.m_clError.Reset();
    EXPECT_EQ(pNewIteratorForValue(&context, value, descriptor, 0, name), nullptr);
    EXPECT_EQ(context.m_clError.nCode, kErrLoopNoMember);
  }
  // A value that holds no instance has no member to walk.
  CStackEntry number;
  number.SetInt32(4);
  context.m_clError.Reset();
  EXPECT_EQ(pNewIteratorForValue(&context, number, descriptor, 0, u"Others"), nullptr);
  EXPECT_NE(context.m_clError.nCode, 0u);
  value.Clear(&context);
  other.nDeleteAll(nullptr, nullptr);
  EXPECT_EQ(other.refs, 1);
}

}  // namespace
