// The table operation that puts one or two texts to the database engine's
// element: the texts go in, the element's answer comes back and the stack
// is left as it was.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

using namespace elementcalls;

constexpr int32_t kDatabaseEngine = 7;
constexpr uint32_t kQuestionElement = 66;

std::u16string TextArgument(void** ppArguments, uint32_t i) {
  const auto* pText = static_cast<const CRefString*>(ppArguments[i]);
  return pText->pszGet() ? std::u16string(pText->pszGet()) : std::u16string();
}

class ContextElementService : public CRaisedErrorsTest {
 protected:
  ContextElementService() : e(kDatabaseEngine) {
    const SSyntax none = {{0}, 0};
    while (e.component.Add({none}, [](CElementCallRecord*, CComponentBase*, void**) {}) + 1 < kQuestionElement) {
    }
    // The question answers 1 when its first text is "yes"; the second text,
    // when given, is kept.
    const SSyntax oneText = {{0, kTypeString}, 1};
    const SSyntax twoTexts = {{0, kTypeString, kTypeString}, 2};
    e.component.Add({oneText, twoTexts}, [this](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      second = pCall->nArgCount > 1 ? TextArgument(ppArguments, 1) : u"-";
      ResultSlot(pCall).SetInt32(TextArgument(ppArguments, 0) == u"yes" ? 1 : 0);
    });
  }

  SElementCallHarness e;
  CExecContext& context = e.h.context;
  std::u16string second;
};

TEST_F(ContextElementService, TheTextsGoToTheQuestionAndItsAnswerComesBack) {
  struct SCase {
    const char16_t* pszText;
    const char16_t* pszSecond;
    bool bAnswer;
    std::u16string second;
  } const cases[] = {
      {u"yes", nullptr, true, u"-"},
      {u"no", nullptr, false, u"-"},
      {u"yes", u"data", true, u"data"},
      {nullptr, nullptr, false, u"-"},
  };
  ASSERT_TRUE(context.bPushInt32(5, nullptr));  // a slot of the caller's
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.bAnswer);
    second.clear();
    EXPECT_EQ(static_cast<IExecContext&>(context).pCallElementService(c.pszText, c.pszSecond), c.bAnswer);
    EXPECT_EQ(second, c.second);
    ASSERT_EQ(context.nStackDepth(), 1u);
    EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 5);
    EXPECT_FALSE(context.m_clError.bIsError());
  }
  context.PopN(1);
}

}  // namespace
