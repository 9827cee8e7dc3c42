// The address of a string variable's text replaces the reference to it; a
// variable of another type is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"

namespace {

class TextAddressTest : public CRaisedErrorsTest {};

TEST_F(TextAddressTest, AStringVariableGivesTheAddressOfItsText) {
  struct SCase {
    const char* pszWhat;
    const char* pszText;
  } const cases[] = {{"a text", "abc"}, {"an empty text", ""}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    h.AddLocal(16);
    h.Load(std::string("OP_PUSH_TEXT t:\"") + c.pszText +
               "\" d:0\nOP_STORE_LOCAL 0\nOP_REF_LOCAL 0\nOP_ADDRESS_OF_VARIABLE\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(h.result.nKind(), 14);
    const auto* pText = static_cast<const char16_t*>(h.result.pPointer());
    ASSERT_NE(pText, nullptr);
    const std::string expected = c.pszText;
    EXPECT_EQ(std::u16string(pText), std::u16string(expected.begin(), expected.end()));
  }
}

TEST_F(TextAddressTest, OtherValuesAreRefused) {
  for (const char* pszCode : {"OP_REF_LOCAL 0\nOP_ADDRESS_OF_VARIABLE", "OP_PUSH_TEXT t:\"x\" d:0\nOP_ADDRESS_OF_VARIABLE"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(8);
    h.Load(std::string(pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_NE(h.result.Get<int32_t>(), 9);
  }
}

}  // namespace
