// The assertion window: its text is the assertion and the call stack, its
// buttons debug, stop the program or go on; a box closed without a command
// goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/errors/ErrorWindows.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {

// What the hooked message box was asked to show, and the answer it is to give. An nAnswer of 0
// leaves the answer to the platform's default for the given flags.
struct SBox {
  int32_t nAnswer = 0;
  std::u16string text, title;
  uint32_t nFlags = 0;
  int nShown = 0;
};
// The hook's first argument is the fixture's SBox, registered in SetUp. Text and title arrive as
// views and are copied, so that they can be checked after the call.
int32_t nAnswerBox(void* pBox, uint32_t, std::u16string_view text, std::u16string_view title, uint32_t nFlags) {
  auto* p = static_cast<SBox*>(pBox);
  p->text = text;
  p->title = title;
  p->nFlags = nFlags;
  ++p->nShown;
  return p->nAnswer ? p->nAnswer : platform::DefaultMessageBoxAnswer(nFlags);
}
std::vector<uint32_t> gEnds;
// Takes the place of ending the program: the exit value is recorded and the test process goes on.
void KeepEnd(uint32_t nExitValue) noexcept { gEnds.push_back(nExitValue); }

class AssertWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    m_saved = InterpreterHooks();
    InterpreterHooks().EndProgram = KeepEnd;
    gEnds.clear();
    m_savedBox = platform::InstallMessageBoxHook({nAnswerBox, &box});
  }
  // Both hooks outlive the fixture, and the box hook points to its member box, so they must be put
  // back before the fixture is destroyed.
  void TearDown() override {
    platform::InstallMessageBoxHook(m_savedBox);
    InterpreterHooks() = m_saved;
  }
  SBox box;
  CInterpreterHarness h;

 private:
  SInterpreterHooks m_saved{};
  platform::MessageBoxHook m_savedBox{};
};

TEST_F(AssertWindowTest, EachAnswerDoesWhatItsCommandSays) {
  struct {
    int32_t nAnswer;  // 0: the box's default answer
    int32_t nResult;
    bool bEnds;
  } rows[] = {
      {platform::kMessageBoxResultAbort, kAssertWindowStop, true},
      {platform::kMessageBoxResultRetry, kAssertWindowDebug, false},
      {platform::kMessageBoxResultIgnore, kAssertWindowGoOn, false},
      {0, kAssertWindowGoOn, false},
      {platform::kMessageBoxResultOk, kAssertWindowGoOn, false},  // an answer that sends no command
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nAnswer);
    box.nAnswer = row.nAnswer;
    CAssertWindow window(u"x > 0", u"Main");
    // This is the one parameter that bShow is told about; the depth of 0 at the end shows it was
    // removed.
    ASSERT_TRUE(h.context.bPushInt32(1, nullptr));
    EXPECT_TRUE(window.bShow(&h.context, 1));
    EXPECT_EQ(window.m_nResult, row.nResult);
    // bShow has already used the box, so both records are cleared here and what follows belongs to
    // ShowAssertion alone.
    gEnds.clear();
    box.nShown = 0;
    ShowAssertion(&h.context, u"x > 0");
    EXPECT_EQ(box.nShown, 1);
    // Stopping ends the program exactly once, with exit value 0.
    EXPECT_EQ(gEnds, row.bEnds ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the window takes its parameters off the stack";
  }
}

TEST_F(AssertWindowTest, TheBoxShowsTheAssertionAndTheStack) {
  ShowAssertion(&h.context, u"count is 3");
  EXPECT_EQ(box.title, u"KN_DisplayAssert");
  // Searching backwards from position 0 tests only the beginning of the text; the stack listed
  // after it is not compared.
  EXPECT_EQ(box.text.rfind(u"Informations :\r\ncount is 3\r\n\r\nPile :\r\n", 0), 0u) << std::string(box.text.begin(), box.text.end());
  // The low four bits of the flags select the buttons, so an icon or other option does not disturb
  // the comparison.
  EXPECT_EQ(box.nFlags & 0xf, uint32_t(platform::kMessageBoxAbortRetryIgnore));

  CAssertWindow window(u"", u"Main\tline 4");
  window.OnCommand(u"Creation");
  std::u16string value;
  ASSERT_TRUE(window.GetControl(u"MessageUnique", u"SingleMessage", &value));
  EXPECT_EQ(value, u"Pile :\r\nMain\tline 4\r\n") << "an empty assertion text is left out";
  ASSERT_TRUE(window.GetControl(u"Pile", u"Stack", &value));
  EXPECT_EQ(value, u"Main\tline 4");
  // The new title becomes the first line of the summary, followed by an empty line and the
  // unchanged message.
  window.SetControl(u"Titre", u"Title", u"Assertion");
  EXPECT_EQ(window.Summary(true), u"Assertion\r\n\r\nPile :\r\nMain\tline 4\r\n");
  // Two command words lead to the same result, and either one closes the window.
  for (const char16_t* pszCommand : {u"Stop", u"Arreter"}) {
    CAssertWindow stop(u"a", u"b");
    stop.OnCommand(pszCommand);
    EXPECT_EQ(stop.m_nResult, kAssertWindowStop);
    EXPECT_TRUE(stop.m_bClosed);
  }
}

}  // namespace
