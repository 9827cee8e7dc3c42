/*
 * Covers how a message box gets its answer when nobody can click. With no hook installed,
 * ShowMessageBox logs caption and text to stderr and returns the default button that
 * DefaultMessageBoxAnswer works out from the flags. With a hook, here AnswerNo, the hook decides.
 * The hook is shared state, so the second test puts the previous one back before its context goes
 * out of scope.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(MessageBoxTest, HeadlessRunAnswersTheDefaultButton) {
  struct {
    uint32_t flags;
    int32_t answer;
  } const kCases[] = {
      {kMessageBoxOk, kMessageBoxResultOk},
      {kMessageBoxOk | kMessageBoxDefaultButton2, kMessageBoxResultOk},  // past the set: first button
      {kMessageBoxOkCancel, kMessageBoxResultOk},
      {kMessageBoxOkCancel | kMessageBoxDefaultButton2, kMessageBoxResultCancel},
      {kMessageBoxAbortRetryIgnore, kMessageBoxResultAbort},
      {kMessageBoxAbortRetryIgnore | kMessageBoxDefaultButton2, kMessageBoxResultRetry},
      {kMessageBoxAbortRetryIgnore | kMessageBoxDefaultButton3, kMessageBoxResultIgnore},
      {kMessageBoxYesNoCancel | kMessageBoxDefaultButton3, kMessageBoxResultCancel},
      {kMessageBoxYesNo, kMessageBoxResultYes},
      {kMessageBoxYesNo | kMessageBoxDefaultButton2, kMessageBoxResultNo},
      {kMessageBoxYesNo | kMessageBoxDefaultButton3, kMessageBoxResultYes},
      {kMessageBoxYesNo | 0x300, kMessageBoxResultYes},  // a fourth button never exists here
      {kMessageBoxRetryCancel | kMessageBoxDefaultButton2, kMessageBoxResultCancel},
      {kMessageBoxYesNo | 0x20 | kMessageBoxDefaultButton2, kMessageBoxResultNo},  // icon bits ignored
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.flags);
    EXPECT_EQ(DefaultMessageBoxAnswer(test.flags), test.answer);
  }
  testing::internal::CaptureStderr();
  // No default flag is given, so the first button of the pair, Retry, is the answer.
  EXPECT_EQ(ShowMessageBox(0, u"Fichier « absent »", u"Erreur", kMessageBoxRetryCancel), kMessageBoxResultRetry);
  std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Erreur"), std::string::npos);
  EXPECT_NE(logged.find("Fichier « absent »"), std::string::npos);
}

struct Seen {
  uint32_t owner = 0;
  std::u16string text;
  std::u16string caption;
  uint32_t flags = 0;
};

// Records the call in the Seen behind context. The two views are copied into strings, since they
// need not outlive the call.
int32_t AnswerNo(void* context, uint32_t owner, std::u16string_view text, std::u16string_view caption,
                 uint32_t flags) {
  auto* seen = static_cast<Seen*>(context);
  *seen = Seen{owner, std::u16string(text), std::u16string(caption), flags};
  return kMessageBoxResultNo;
}

TEST(MessageBoxTest, InstalledHookAnswersUntilRestored) {
  Seen seen;
  MessageBoxHook previous = InstallMessageBoxHook({AnswerNo, &seen});
  EXPECT_EQ(ShowMessageBox(12, u"Quitter ?", u"Appli", kMessageBoxYesNo), kMessageBoxResultNo);
  EXPECT_EQ(seen.owner, 12u);
  EXPECT_EQ(seen.text, u"Quitter ?");
  EXPECT_EQ(seen.caption, u"Appli");
  EXPECT_EQ(seen.flags, kMessageBoxYesNo);
  // Installing hands back the hook that was in place, so the context shows it was this test's own.
  MessageBoxHook mine = InstallMessageBoxHook(previous);
  EXPECT_EQ(mine.context, &seen);
  testing::internal::CaptureStderr();
  // The same question now gets Yes, the first button, instead of the hook's No. Capturing keeps
  // the logged text out of the test output.
  EXPECT_EQ(ShowMessageBox(0, u"Quitter ?", u"Appli", kMessageBoxYesNo), kMessageBoxResultYes);
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace platform
