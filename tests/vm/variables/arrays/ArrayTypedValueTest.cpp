// Arrays handed over as typed values: shared when held once, copied when
// shared, null for no array; and values of one container kind are never
// read back as another.
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "ArrayTestSupport.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

using arraytest::CHeldArray;

TEST(ArrayTypedValue, SharedWhenHeldOnceCopiedOtherwise) {
  CHeldArray array(8, {3});
  array.SetInts({1, 2, 3});
  {
    CTypedValue value;
    ASSERT_TRUE(CArray::bStoreInTypedValue(array.get(), &value, &array.context, &array.error));
    EXPECT_EQ(value.nType(), kTypeElementRef);
    EXPECT_EQ(CArray::pFromTypedValue(value), array.get());
    EXPECT_EQ(array->nRefCount(), 2);
  }
  EXPECT_EQ(array->nRefCount(), 1);

  array->AddRef();  // held twice now: the value gets its own copy
  CTypedValue value;
  ASSERT_TRUE(CArray::bStoreInTypedValue(array.get(), &value, &array.context, &array.error));
  CArray* pCopy = CArray::pFromTypedValue(value);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, array.get());
  CStackEntry nine;
  nine.SetInt32(9);
  ASSERT_TRUE(array->bSetElementValue(0, nine, &array.context, &array.error));
  CStackEntry read;
  ASSERT_TRUE(pCopy->bGetElementValue(0, &read, &array.context, &array.error));
  EXPECT_EQ(read.Get<int32_t>(), 1);
  array->Release(&array.context);
}

TEST(ArrayTypedValue, NullArrayAndElementListsOfDynamicValues) {
  CTypedValue value;
  ASSERT_TRUE(CArray::bStoreInTypedValue(nullptr, &value, nullptr, nullptr));
  EXPECT_TRUE(value.bIsNull());
  EXPECT_EQ(CArray::pFromTypedValue(value), nullptr);

  CHeldArray list(31, {0}, kArrayTypedValues);
  ASSERT_TRUE(CArray::bStoreInTypedValue(list.get(), &value, &list.context, &list.error));
  EXPECT_EQ(value.nType(), kTypeInterface142);
  EXPECT_EQ(CArray::pFromTypedValue(value), list.get());

  // Shared, the list is copied, and the copy is an element list too.
  CTypedValue copied;
  ASSERT_TRUE(CArray::bStoreInTypedValue(list.get(), &copied, &list.context, &list.error));
  EXPECT_EQ(copied.nType(), kTypeInterface142);
  CArray* pCopy = CArray::pFromTypedValue(copied);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, list.get());
  EXPECT_EQ(pCopy->nKind(), kArrayTypedValues);
}

TEST(ArrayTypedValue, ContainersOfAnotherKindAreNotTakenForArrays) {
  BindOwnValueOperations();
  auto* pDescription = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeInt32, 0, 0);
  pDescription->AddRef();
  CAssociativeArray* pAssoc = pDescription->pClone(-1);
  pDescription->Release();
  ASSERT_TRUE(pAssoc->bInitialise(nullptr));
  CExecContext context;
  CTypedValue assocValue;
  ASSERT_TRUE(pAssoc->bStoreInValue(&assocValue, &context, nullptr));
  EXPECT_EQ(CAssociativeArray::pFromValue(assocValue), pAssoc);
  EXPECT_EQ(CArray::pFromTypedValue(assocValue), nullptr);

  CHeldArray array(8, {1});
  CTypedValue arrayValue;
  ASSERT_TRUE(CArray::bStoreInTypedValue(array.get(), &arrayValue, &array.context, &array.error));
  EXPECT_EQ(CAssociativeArray::pFromValue(arrayValue), nullptr);
  pAssoc->Release();
}

}  // namespace
