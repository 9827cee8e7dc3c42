// The address of a string variable's text replaces the reference to it; a
// variable of another type is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/Source/InterpreterHarness.h"

namespace {

std::vector<uint32_t> gFatalCodes;
void RecordFatal(CXError* pError, bool) noexcept { gFatalCodes.push_back(pError->nCode); }

class TextAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = InterpreterHooks();
    gFatalCodes.clear();
    InterpreterHooks().NotifyFatalError = RecordFatal;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

 private:
  SInterpreterHooks m_saved{};
};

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
    EXPECT_TRUE(gFatalCodes.empty());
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
    gFatalCodes.clear();
    CInterpreterHarness h;
    h.AddLocal(8);
    h.Load(std::string(pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gFatalCodes.size(), 1u);
    EXPECT_NE(h.result.Get<int32_t>(), 9);
  }
}

}  // namespace
