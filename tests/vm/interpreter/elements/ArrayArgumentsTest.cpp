// An array parameter of a component's function (code 112): the handler
// gets the face of the array the call gives, through which it counts the
// elements and reads each as the object it holds; a list of values becomes
// such an array, and an argument that is no array is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kArray = 112;
constexpr uint32_t kObjectOfFirstType = 111 + (1u << 16);

std::string CallCode(const std::string& arguments, uint32_t nElement) {
  return "OP_PUSH_EMPTY\n" + arguments + "\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 " + std::to_string(nElement) +
         " 0 1 0\nOP_RETURN_VALUE";
}

class ArrayArgumentsTest : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
  CInterpreterHarness& h = e.h;
};

TEST_F(ArrayArgumentsTest, TheHandlerReadsTheArrayThroughItsFace) {
  int32_t nCount = -1;
  bool bFirst = false, bPast = true;
  void* pObject = &nCount;
  CXError pastError;
  const uint32_t nElement = e.component.Add({{{0, kArray}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                                     void** ppArguments) {
    auto* pArray = static_cast<IArrayArgument*>(ppArguments[0]);
    nCount = pArray->nElementCount();
    CXError error;
    bFirst = pArray->bElementObject(0, kObjectOfFirstType, &pObject, &error);
    bPast = pArray->bElementObject(nCount, kObjectOfFirstType, &pObject, &pastError);
    ResultSlot(pCall).SetInt32(1);
  });
  h.Load(CallCode("OP_PUSH_INT32 4\nOP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_SERVICE b:4 d:3", nElement), 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(nCount, 3) << "a list of values arrives as an array";
  EXPECT_TRUE(bFirst) << "an element that holds no object is fetched";
  EXPECT_EQ(pObject, nullptr) << "as no object";
  EXPECT_FALSE(bPast) << "a position past the last element cannot be fetched";
  EXPECT_EQ(pastError.nCode, int32_t(kErrArrayIndexRange));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ArrayArgumentsTest, AnArgumentThatIsNoArrayIsRefused) {
  int nCalls = 0;
  const uint32_t nElement =
      e.component.Add({{{0, kArray}, 1}}, [&](CElementCallRecord*, CComponentBase*, void**) { ++nCalls; });
  h.Load(CallCode("OP_PUSH_INT32 4", nElement), 600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(nCalls, 0);
  EXPECT_NE(gRaised.nCode, 0);
}

}  // namespace
