// One-position members at their edges: the array type they are described
// as, empty or not, and a search whose criteria are not a text.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/collections/TypeDescriber.h"

using namespace collectiontest;

namespace {

using MemberEdgeCases = ListMember;

TEST_F(MemberEdgeCases, DescriptionIsOneDimensionOfTheCountEvenWhenEmpty) {
  // A simple element type: the fixtures' class type names no real class object.
  member.m_elementType = CValueType(8, 0);
  for (const int32_t count : {0, 3}) {
    list.nDeleteAll(nullptr, nullptr);
    for (int32_t i = 0; i < count; ++i) Fill({i});
    ITypeDescriber* d = pQueryTypeDescriber(instance, &member, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    STypeTarget target;
    EXPECT_EQ(d->nDescribeType(&target, nullptr, nullptr), 0) << count;
    d->Release();
    EXPECT_EQ(target.nFlags & 1, 1u) << count;
    ASSERT_EQ(target.type.nCode(), kArrayTypeCode) << count;
    auto* description = static_cast<CArrayDescription*>(target.type.pDescription());
    EXPECT_EQ(description->nDimensions(), 1u) << count;
    EXPECT_EQ(description->nSize(0), count);
    EXPECT_EQ(description->ElementType().nCode(), 8) << count;
    target.type.Release();
  }
}

TEST_F(MemberEdgeCases, CriteriaThatAreNotATextFailTheSearch) {
  Fill({10, 20});
  CTestHost host(item);
  CListAdapter* adapter = CListAdapter::pNew(
      member, static_cast<IListSource*>(GiveList(instance, member, nullptr, nullptr)), nullptr, nullptr);
  ASSERT_NE(adapter, nullptr);
  // No value, a structure, an associative array, an object, an array: none
  // of them has a text form.
  const uint8_t none[4] = {};
  for (const uint16_t code : {0, 36, 62, 111, 4130}) {
    CStackEntry args[3];
    args[0].SetInt32(2);
    args[1].SetRaw(code, none, sizeof none, 0);
    args[2].SetInt32(10);
    CStackEntry result;
    CXError error;
    EXPECT_EQ(adapter->nSeek(args, 3, &result, nullptr, &error), kCollectionFailed) << code;
    EXPECT_EQ(error.nCode, uint32_t(kErrCriteriaNotText)) << code;
  }
  adapter->Release();
}

}  // namespace
