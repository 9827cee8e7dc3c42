// An array parameter of a component's function (code 112, or 100 for an
// array the function only reads): the handler gets the face of the array
// the call gives, through which it counts the elements and reads each as
// the object it holds or as an integer; a list of values becomes such an
// array, and an argument that is no array is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kObjectOfFirstType = 111 + (1u << 16);

std::string CallCode(const std::string& arguments, uint32_t nElement) {
  return "OP_PUSH_EMPTY\n" + arguments + "\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 " + std::to_string(nElement) +
         " 0 1 0\nOP_RETURN_VALUE";
}

// Run for each array code.
class ArrayArgumentsTest : public CRaisedErrorsTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  SElementCallHarness e;
  CInterpreterHarness& h = e.h;
};

TEST_P(ArrayArgumentsTest, TheHandlerReadsTheArrayThroughItsFace) {
  int32_t nCount = -1, nSecond = 0, nPastValue = 1;
  bool bFirst = false, bPast = true, bPastValue = true;
  void* pObject = &nCount;
  CXError pastError, pastValueError;
  const uint32_t nElement = e.component.Add({{{0, GetParam()}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                                         void** ppArguments) {
    auto* pArray = static_cast<IArrayArgument*>(ppArguments[0]);
    nCount = pArray->nElementCount();
    CXError error;
    bFirst = pArray->bElementObject(0, kObjectOfFirstType, &pObject, &error);
    bPast = pArray->bElementObject(nCount, kObjectOfFirstType, &pObject, &pastError);
    pArray->bElementInteger(1, &nSecond, &error);
    bPastValue = pArray->bElementInteger(nCount, &nPastValue, &pastValueError);
    ResultSlot(pCall).SetInt32(1);
  });
  h.Load(CallCode("OP_PUSH_INT32 4\nOP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_SERVICE b:4 d:3", nElement), 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(nCount, 3) << "a list of values arrives as an array";
  EXPECT_TRUE(bFirst) << "an element that holds no object is fetched";
  EXPECT_EQ(pObject, nullptr) << "as no object";
  EXPECT_FALSE(bPast) << "a position past the last element cannot be fetched";
  EXPECT_EQ(pastError.nCode, int32_t(kErrArrayIndexRange));
  EXPECT_EQ(nSecond, 5) << "the second element as an integer";
  EXPECT_FALSE(bPastValue);
  EXPECT_EQ(nPastValue, 0) << "nothing read past the last element";
  EXPECT_EQ(pastValueError.nCode, int32_t(kErrArrayIndexRange));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_P(ArrayArgumentsTest, AnArgumentThatIsNoArrayIsRefused) {
  int nCalls = 0;
  const uint32_t nElement =
      e.component.Add({{{0, GetParam()}, 1}}, [&](CElementCallRecord*, CComponentBase*, void**) { ++nCalls; });
  h.Load(CallCode("OP_PUSH_INT32 4", nElement), 600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(nCalls, 0);
  EXPECT_NE(gRaised.nCode, 0);
}

TEST_P(ArrayArgumentsTest, AnArrayFitsTheParameterWhenTheSyntaxIsChosenAtRunTime) {
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  const int32_t nSize = 2;
  ASSERT_TRUE(pArray->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, &h.context, nullptr));
  CStackEntry array{};
  array.SetRaw(kVtDynamicArray, &pArray, sizeof pArray, 0);
  CStackEntry number{};
  number.SetInt32(4);
  EXPECT_EQ(h.context.nMatchBuiltinParameter(GetParam(), 9, array), int(kMatchExact));
  EXPECT_EQ(h.context.nMatchBuiltinParameter(GetParam(), 9, number), int(kMatchRefused));
  pArray->Release(nullptr);
}

// 112: an array the function fills; 100: one it only reads.
INSTANTIATE_TEST_SUITE_P(ArrayCodes, ArrayArgumentsTest, ::testing::Values(112u, 100u));

}  // namespace
