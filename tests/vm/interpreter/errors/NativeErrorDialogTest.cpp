/*
 * Runs the error dialog with a message box hook in the user's place and checks how an answer
 * becomes the dialog's end code, the restart flag and the stored registry value. Each test gets a
 * fresh device root, so nothing stored by one reaches the next. The hook plays a list of answers
 * and notes the flags of each box, while bStoredValue reads the registry past the dialog's own
 * functions. The last tests reach the same dialog through CExceptionWindow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "vm/interpreter/errors/NativeErrorDialog.h"

namespace {

// Answers the boxes in turn from a list (past its end: the default button).
struct SAnswers {
  std::vector<int32_t> answers;
  size_t nNext = 0;
  std::vector<uint32_t> flags;
};
// When the list is used up, the answer is derived from the box's flags. This lets a test see which
// button the dialog made the default, and so whether a stored answer was taken up.
int32_t nAnswer(void* pContext, uint32_t, std::u16string_view, std::u16string_view, uint32_t nFlags) {
  auto* p = static_cast<SAnswers*>(pContext);
  p->flags.push_back(nFlags);
  return p->nNext < p->answers.size() ? p->answers[p->nNext++] : platform::DefaultMessageBoxAnswer(nFlags);
}

// A fresh device root per test: its registry starts without the key.
class NativeErrorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart. Tests of one process share the
    // path, so it is emptied before use as well as after.
    m_root = std::filesystem::temp_directory_path() / ("kp-dialog-" + std::to_string(getpid()));
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
    platform::SetDeviceRoot(m_root.string());
    error.nLevel = 3;
    error.AppendMessage(u"failure");
  }
  void TearDown() override {
    platform::InstallMessageBoxHook({});
    // The device root is let go before its directory is removed, so that the platform never points
    // at a deleted one.
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(m_root);
  }
  int32_t nShow(SAnswers& answers, bool bDebugger, bool bRestartAllowed, bool* pbRestart) {
    platform::InstallMessageBoxHook({nAnswer, &answers});
    CNativeErrorDialog dialog;
    const int32_t nEnd = dialog.nShow(0, &error, bDebugger, bRestartAllowed, pbRestart);
    // The hook holds the address of the caller's answers, so it is taken out before that object
    // can go away.
    platform::InstallMessageBoxHook({});
    return nEnd;
  }
  // Answers false both when the key is missing and when the key lacks the value, so false means
  // that nothing was stored.
  static bool bStoredValue(uint32_t* pnValue) {
    platform::RegistryKey key = 0;
    if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, u"SOFTWARE\\Morvane", &key) != 0) return false;
    uint32_t nSize = sizeof *pnValue;
    const bool bRead = platform::QueryRegistryValue(key, u"AutoRestart", nullptr, pnValue, &nSize) == 0;
    platform::CloseRegistryKey(key);
    return bRead;
  }

  CXError error;

 private:
  std::filesystem::path m_root;
};

TEST_F(NativeErrorDialogTest, MissingKeyNeverRestartsARunNobodyAnswers) {
  EXPECT_FALSE(bReadRestartDefault());
  // The first run starts without a key and the second finds what the first one stored; neither may
  // restart.
  for (int nRun = 0; nRun < 2; ++nRun) {
    SAnswers answers;  // every box answers its default button
    // Starts as true, so that a false afterwards shows the dialog wrote the flag.
    bool bRestart = true;
    EXPECT_EQ(nShow(answers, false, true, &bRestart), kDialogEndedOk);
    EXPECT_FALSE(bRestart);
    ASSERT_EQ(answers.flags.size(), 1u);
    // The low four bits of the flags tell the set of buttons; the mask drops the rest, such as the
    // default button.
    EXPECT_EQ(answers.flags[0] & 0xf, platform::kMessageBoxYesNo);
  }
  // Starts at a value the dialog would not store, so the 0 checked below must have come from the
  // registry.
  uint32_t nValue = 7;
  ASSERT_TRUE(bStoredValue(&nValue));
  EXPECT_EQ(nValue, 0u);
}

TEST_F(NativeErrorDialogTest, TickedAnswerIsStoredAndBecomesTheDefault) {
  SAnswers answers{{platform::kMessageBoxResultYes}, 0, {}};
  bool bRestart = false;
  EXPECT_EQ(nShow(answers, false, true, &bRestart), kDialogEndedOk);
  EXPECT_TRUE(bRestart);
  EXPECT_TRUE(bReadRestartDefault());
  SAnswers defaults;
  EXPECT_EQ(nShow(defaults, false, true, &bRestart), kDialogEndedOk);
  EXPECT_TRUE(bRestart) << "the default button is the stored answer";
}

// A run nobody answers takes the box's default once: a stored "restart"
// would start the failing application again and again. The stored answer
// is left for a person.
TEST_F(NativeErrorDialogTest, ARunNobodyAnswersNeverRestartsAndKeepsTheStoredAnswer) {
  ASSERT_TRUE(bWriteRestartDefault(true));
  CNativeErrorDialog dialog;
  bool bRestart = true;
  // No hook is installed here, unlike in the tests with an empty answer list, where a hook does
  // answer with the default button.
  EXPECT_EQ(dialog.nShow(0, &error, false, true, &bRestart), kDialogEndedOk);
  EXPECT_FALSE(bRestart);
  EXPECT_TRUE(bReadRestartDefault());
}

TEST_F(NativeErrorDialogTest, DebuggerHidesTheRestartAndWritesNothing) {
  SAnswers answers{{platform::kMessageBoxResultCancel}, 0, {}};
  bool bRestart = true;
  // Under a debugger, Cancel ends with kDialogEndedDebug. The restart flag is cleared although a
  // restart was allowed, and no value is written.
  EXPECT_EQ(nShow(answers, true, true, &bRestart), kDialogEndedDebug);
  EXPECT_FALSE(bRestart);
  uint32_t nValue = 0;
  EXPECT_FALSE(bStoredValue(&nValue));
}

TEST_F(NativeErrorDialogTest, DetailsButtonSwitchesFirstThenEndsWithTheDebugger) {
  CXError details;
  details.nLevel = 3;
  details.AppendMessage(u"details");
  CNativeErrorDialog dialog;
  dialog.m_pError = &error;
  dialog.m_pDetails = &details;
  // The test works on the dialog's fields without nShow, so it has to have the text built itself.
  dialog.FillText();
  // While details are waiting, the button swaps them in, clears m_pDetails and answers 0, which
  // keeps the dialog open. With none left, the same button ends it.
  EXPECT_EQ(dialog.nOnCommand(kDialogDebug), 0);
  EXPECT_EQ(dialog.m_pError, &details);
  EXPECT_EQ(dialog.m_pDetails, nullptr);
  EXPECT_NE(dialog.m_text.find(u"details"), std::u16string::npos);
  EXPECT_EQ(dialog.nOnCommand(kDialogDebug), kDialogEndedDebug);
}

TEST_F(NativeErrorDialogTest, EnterClosesWithoutTouchingTheRegistry) {
  CNativeErrorDialog dialog;
  bool bRestart = true;
  dialog.m_pError = &error;
  dialog.m_bRestartAllowed = true;
  dialog.m_bRestartTicked = true;
  dialog.m_pbRestart = &bRestart;
  // Enter ends like the OK button but leaves the ticked restart aside: neither the caller's flag
  // nor the registry changes.
  EXPECT_EQ(dialog.nOnCommand(kDialogEnter), kDialogEndedOk);
  EXPECT_EQ(dialog.nOnCommand(kDialogOk | 0x10000), 0) << "a command with a high word is ignored";
  uint32_t nValue = 0;
  EXPECT_FALSE(bStoredValue(&nValue));
  EXPECT_TRUE(bRestart);
}

}  // namespace

#include "vm/interpreter/errors/ErrorWindows.h"

namespace {

// Keeps the texts of the boxes shown.
std::vector<std::u16string> gTexts;
// Needs no context pointer, as the texts go to gTexts. They are copied because the view belongs to
// the caller.
int32_t nRecordText(void*, uint32_t, std::u16string_view text, std::u16string_view, uint32_t nFlags) {
  gTexts.emplace_back(text);
  return platform::DefaultMessageBoxAnswer(nFlags);
}

TEST_F(NativeErrorDialogTest, ExceptionWindowAnswersThroughTheDialog) {
  struct SCase {
    int32_t nAnswer;
    bool bDebugger;
    int32_t nResult;
  };
  // Yes and No are the answers without a debugger, Cancel and OK those with one. Show answers 1 in
  // all four cases, so the choice has to be read from m_nResult.
  const SCase cases[] = {
      {platform::kMessageBoxResultYes, false, kExceptionWindowRestart},
      {platform::kMessageBoxResultNo, false, kExceptionWindowNone},
      {platform::kMessageBoxResultCancel, true, kExceptionWindowDebug},
      {platform::kMessageBoxResultOk, true, kExceptionWindowNone},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAnswer);
    SAnswers answers{{c.nAnswer}, 0, {}};
    platform::InstallMessageBoxHook({nAnswer, &answers});
    CExceptionWindow window;
    window.m_pError = &error;
    EXPECT_EQ(window.Show(nullptr, 0, c.bDebugger, true), 1);
    platform::InstallMessageBoxHook({});
    EXPECT_EQ(window.m_nResult, c.nResult);
  }
}

TEST_F(NativeErrorDialogTest, ProjectMessageIsShownWithTheRealErrorBehindIt) {
  // The list is global and would still hold the texts of an earlier use.
  gTexts.clear();
  platform::InstallMessageBoxHook({nRecordText, nullptr});
  CExceptionWindow window;
  window.m_pError = &error;
  window.m_message = u"Please restart";
  window.Show(nullptr, 0, false, false);
  platform::InstallMessageBoxHook({});
  ASSERT_EQ(gTexts.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so the project's message must
  // come first, with the real error somewhere behind it.
  EXPECT_EQ(gTexts[0].rfind(u"Please restart", 0), 0u);
  EXPECT_NE(gTexts[0].find(u"failure"), std::u16string::npos);
  // This command makes the window's controls readable. Each is asked for by two names, and the
  // message and the details come from separate controls.
  window.OnCommand(u"Creation");
  std::u16string shown;
  ASSERT_TRUE(window.GetControl(u"MessageErreur", u"ErrorMessage", &shown));
  EXPECT_EQ(shown, u"Please restart");
  ASSERT_TRUE(window.GetControl(u"AfficheDetail", u"DisplayDetails", &shown));
  EXPECT_NE(shown.find(u"failure"), std::u16string::npos);
  window.OnCommand(u"Unknown");
  EXPECT_EQ(window.m_nResult, kExceptionWindowNone);
}

}  // namespace
