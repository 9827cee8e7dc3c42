#include <gtest/gtest.h>

#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/variables/arrays/ArrayNativeAccess.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"

namespace {

using arraytest::CHeldArray;

// Three classes: Derived has Base as its base, Other is unrelated.
class ArrayInstanceElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (DescriptionHolder* p : {&base, &derived, &other}) {
      p->p->m_nInstanceSize = 4;
      ASSERT_TRUE(p->p->MemberTable().Build(p->p, 0, 0, nullptr));
    }
    derived->AddBase(base.p, 4, 0);
  }
  // Element i of a whole-typed-value array takes a value (the array owns it).
  void Put(CHeldArray& array, uint32_t i, const CTypedValue& value) {
    new (array->pElementAtLinear(i)) CTypedValue(value);
  }
  void PutInstance(CHeldArray& array, uint32_t i, CInstance* pInstance) {
    CTypedValue value;
    ASSERT_TRUE(bStoreInstanceInValue(pInstance, &value));
    Put(array, i, value);
  }
  CTestReaderContext context;
  DescriptionHolder base{&context, 1}, derived{&context, 2}, other{&context, 3};
};

TEST_F(ArrayInstanceElementsTest, ClassCheckAcceptsTheClassAndItsDerivedClasses) {
  CInstance* pDerived = CInstance::pNew(derived.p);
  CInstance* pOther = CInstance::pNew(other.p);
  {
    CHeldArray array(CValueType(kTypeVariant, 0), {2}, kArrayTypedValues);
    PutInstance(array, 0, pDerived);
    PutInstance(array, 1, pDerived);
    IArrayNativeAccess* pAccess = static_cast<IArrayNativeAccess*>(array->pQuery39());
    CXError error;
    EXPECT_EQ(pAccess->nCheckClass(base.p, &error), 2);
    EXPECT_EQ(pAccess->nCheckClass(derived.p, &error), 2);
    EXPECT_FALSE(error.bIsError());
    EXPECT_EQ(pAccess->pInstanceAt(1, &error), pDerived);
    EXPECT_EQ(pAccess->pInstanceAt(2, &error), nullptr);
    EXPECT_TRUE(error.bIsError()) << "index out of range";

    CXError wrongClass;
    EXPECT_EQ(pAccess->nCheckClass(other.p, &wrongClass), -1);
    EXPECT_TRUE(wrongClass.bIsError());
    pAccess->Release();
  }
  {
    CHeldArray array(CValueType(kTypeVariant, 0), {2}, kArrayTypedValues);
    PutInstance(array, 0, pOther);
    CTypedValue number;
    number.SetInt32(5);
    Put(array, 1, number);
    IArrayNativeAccess* pAccess = static_cast<IArrayNativeAccess*>(array->pQuery39());
    CXError error;
    EXPECT_EQ(pAccess->nCheckClass(other.p, &error), -1) << "an element that holds no instance";
    EXPECT_TRUE(error.bIsError());
    EXPECT_EQ(pAccess->pInstanceAt(1, nullptr), nullptr);
    pAccess->Release();
  }
  {
    CHeldArray numbers(kTypeInt32, {3});
    IArrayNativeAccess* pAccess = static_cast<IArrayNativeAccess*>(numbers->pQuery39());
    CXError error;
    EXPECT_EQ(pAccess->nCheckClass(base.p, &error), -1) << "elements that cannot hold instances";
    EXPECT_EQ(pAccess->pInstanceAt(0, nullptr), nullptr);
    pAccess->Release();
  }
  CInstance::Release(pOther, 0, nullptr, nullptr);
  CInstance::Release(pDerived, 0, nullptr, nullptr);
}

}  // namespace
