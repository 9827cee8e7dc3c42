#pragma once
// Tests over one instance of the class "Point", whose only member is the
// integer x: the instance is made before each test and must have every
// reference given back after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"

class CPointInstanceTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    point = testclasses::NewClass(u"Point");
    testclasses::AddVariable(point, u"x", 0);
    testclasses::Finish(point);
    pInstance = CInstance::pNew(point);
  }
  void TearDown() override {
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "every reference was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    testclasses::Free({point});
    CRaisedErrorsTest::TearDown();
  }
  int32_t nX() const {
    int32_t n;
    std::memcpy(&n, pInstance->pDataBase() + point->nDataDisplacement(), sizeof n);
    return n;
  }
  void SetX(int32_t n) { std::memcpy(pInstance->pDataBase() + point->nDataDisplacement(), &n, sizeof n); }

  CClassDescription* point = nullptr;
  CInstance* pInstance = nullptr;
};
