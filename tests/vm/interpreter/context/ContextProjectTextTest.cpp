// The project's texts asked through the context's table: the text stays in
// the context's buffer, a text the project has none for is empty, and a
// refusal or a missing project answers null.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

CExecContext* gpAsking = nullptr;

// Text 1 is "Bonjour", text 2 is empty, any other number is refused.
bool bTwoTexts(CExecContext* pContext, std::u16string& text, uint32_t nNumber, CXError* pError) {
  gpAsking = pContext;
  if (nNumber > 2) {
    SetVmError(pError, 2504);
    return false;
  }
  text = nNumber == 1 ? u"Bonjour" : u"";
  return true;
}

class ContextProjectText : public ::testing::Test {
 protected:
  void SetUp() override { pfnInstalled_ = SetProjectTextLookup(bTwoTexts); }
  void TearDown() override { SetProjectTextLookup(pfnInstalled_); }
  CInterpreterHarness h_;
  ProjectTextLookup pfnInstalled_ = nullptr;
};

TEST_F(ContextProjectText, TheTextIsKeptInTheContextUntilItsNextText) {
  IExecContext& table = h_.context;
  const char16_t* pszText = table.pszProjectText(1);
  EXPECT_EQ(gpAsking, &h_.context);
  ASSERT_NE(pszText, nullptr);
  EXPECT_EQ(std::u16string(pszText), u"Bonjour");
  EXPECT_EQ(pszText, h_.context.m_sHostText.c_str());
  const char16_t* pszEmpty = table.pszProjectText(2);
  ASSERT_NE(pszEmpty, nullptr);
  EXPECT_EQ(*pszEmpty, u'\0');
  // A refusal answers null and leaves the kept text and the context's error alone.
  h_.context.m_sHostText = u"kept";
  EXPECT_EQ(table.pszProjectText(3), nullptr);
  EXPECT_EQ(h_.context.m_sHostText, u"kept");
  EXPECT_FALSE(h_.context.m_clError.bIsError());
}

TEST_F(ContextProjectText, WithoutAProjectEveryTextIsRefused) {
  SetProjectTextLookup(nullptr);
  IExecContext& table = h_.context;
  EXPECT_EQ(table.pszProjectText(1), nullptr);
}

}  // namespace
