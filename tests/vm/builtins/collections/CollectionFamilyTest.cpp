#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/builtins/collections/CollectionFunctions.h"

namespace {

using namespace builtincalls;
using arraytest::CHeldArray;

constexpr uint16_t kArrayLocalCode = 4130;

class CollectionFamilyTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    list.SetInts({5, 6, 7});
    h.AddObjectLocal(kArrayLocalCode, list.get());
  }
  // Calls the element on the array local with the further argument code.
  bool bCall(uint32_t nElement, const std::string& further, int nFurther, int nSyntax) {
    return bRunReturning(CallCode("OP_REF_LOCAL 0\n" + further, 1 + nFurther, nElement, nSyntax));
  }

  CHeldArray list{8, {3}};
};

TEST_F(CollectionFamilyTest, TheFunctionsReachTheArrayOfTheVariable) {
  struct Case {
    const char* what;
    uint32_t nElement;
    std::string further;
    int nFurther;
    int32_t nResult;
    std::vector<int32_t> after;
  } cases[] = {
      {"147 counts", 147, "", 0, 3, {5, 6, 7}},
      {"102 appends a value", 102, "OP_PUSH_INT32 9", 1, 4, {5, 6, 7, 9}},
      {"191 appends an empty element", 191, "", 0, 5, {5, 6, 7, 9, 0}},
      {"106 deletes at a position", 106, "OP_PUSH_INT32 1", 1, 1, {6, 7, 9, 0}},
      {"197 as well", 197, "OP_PUSH_INT32 4", 1, 1, {6, 7, 9}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(bCall(c.nElement, c.further, c.nFurther, 0)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult) << c.what;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }
  ASSERT_TRUE(bCall(180, "", 0, 0));
  EXPECT_EQ(ResultText(), u"6\r\n7\r\n9");
  ASSERT_TRUE(bCall(180, "OP_PUSH_TEXT t:\";\" d:0\nOP_PUSH_TEXT t:\"|\" d:0", 2, 2));
  EXPECT_EQ(ResultText(), u"6|7|9");
  ASSERT_TRUE(bCall(322, "", 0, 0));
  EXPECT_EQ(list->nCount(), 3u);
  ASSERT_TRUE(bCall(107, "", 0, 0));
  EXPECT_EQ(list->nCount(), 0u);
}

TEST_F(CollectionFamilyTest, AFixedArrayKeepsTheRefusalOfItsInterface) {
  CHeldArray fixed(8, {2}, kArrayFixedSize);
  h.AddObjectLocal(kArrayLocalCode, fixed.get());
  bRunReturning(CallCode("OP_REF_LOCAL 1", 1, 107, 0));
  EXPECT_EQ(gRaised.nCode, 2344);
}

}  // namespace
