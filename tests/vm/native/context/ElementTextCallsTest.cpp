// Texts fetched from language elements: string results copied, other
// results ignored, the result slot popped, a failed call reported.
#include "vm/native/context/ElementTextCalls.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterHooks.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kErrElementFailed = 1129;
// The elements the stand-in element call knows, by number.
enum : uint32_t { kGivesTitle = 1, kGivesEmptyText, kGivesNumber, kFails };

uint32_t gnSyntaxSeen = 0;

// Stands in for the component layer's element call: the result goes into
// the slot on top (no argument is pushed).
bool bStandInElement(CExecContext* pContext, uint32_t, uint32_t nElement, uint32_t nSyntax,
                     SElementArgs* pArgs) noexcept {
  gnSyntaxSeen = nSyntax;
  CStackEntry& result = pContext->m_pStackTop[-1 - int32_t(pArgs->nCount)];
  CRefString text;
  switch (nElement) {
    case kGivesTitle:
      text.nAssignWideZ(u"Orders");
      result.SetString(text);
      return true;
    case kGivesEmptyText:
      result.SetString(text);
      return true;
    case kGivesNumber:
      result.SetInt32(12);
      return true;
    default:
      SetVmError(&pContext->m_clError, kErrElementFailed, 1024);
      return false;
  }
}

class ElementTextCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    saved = InterpreterHooks().bCallElement;
    InterpreterHooks().bCallElement = bStandInElement;
  }
  void TearDown() override {
    InterpreterHooks().bCallElement = saved;
    HStrFree(&pszText);
  }

  CExecContext context;
  decltype(SInterpreterHooks::bCallElement) saved = nullptr;
  char16_t* pszText = nullptr;
};

TEST_F(ElementTextCalls, StringResultsBecomeTheText) {
  struct SCase {
    uint32_t nElement;
    const char16_t* pszBefore;
    std::u16string expected;
  } cases[] = {
      {kGivesTitle, nullptr, u"Orders"},
      {kGivesEmptyText, u"old", u""},
      {kGivesNumber, u"old", u"old"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nElement);
    HStrAssign(&pszText, c.pszBefore);
    CXError error;
    EXPECT_TRUE(bCallElementForText(&context, &pszText, 7, c.nElement, 33, &error));
    EXPECT_EQ(std::u16string(pszText ? pszText : u""), c.expected);
    EXPECT_EQ(gnSyntaxSeen, 33u);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_FALSE(error.bIsError());
  }
}

TEST_F(ElementTextCalls, AFailedCallGivesTheContextsError) {
  HStrAssign(&pszText, u"old");
  CXError error;
  EXPECT_FALSE(bCallElementForText(&context, &pszText, 7, kFails, 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrElementFailed));
  EXPECT_EQ(std::u16string(pszText), u"old");
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_FALSE(bCallElementForText(&context, &pszText, 7, kFails, 0, nullptr));
}

}  // namespace
