/*
 * Checks the trace switched on by a registry value that names its file, the prompt shown when that
 * file cannot be opened, the assertion flags read from shared memory and the handling of an absent
 * shell library. Each test gets an empty temporary directory as device root, so settings and trace
 * files do not carry over. Prompt callbacks report through static variables, because they are
 * lambdas without captures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/diagnostics/Diagnostics.h"
#include "common/diagnostics/ShellBinding.h"
#include "common/worker/SharedMemory.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace {

// A fresh device root per test, holding the registry and the trace file.
class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, hence the removal before it is created again.
    root = std::filesystem::temp_directory_path() / ("kp-diag-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    platform::SetDeviceRoot(root.string());
    prompts = 0;
    lastText.clear();
  }
  void TearDown() override {
    // The prompt is global and does not belong to the device root, so it would otherwise stay
    // installed for the next test.
    SetOpenFailurePrompt(nullptr);
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root);
  }

  // The ASSERT macros return from this function only; the calling test goes on after a failure
  // here.
  static void SetSpy(const std::u16string& path) {
    platform::RegistryKey key = 0;
    ASSERT_EQ(platform::CreateRegistryKey(platform::kRegistryCurrentUser, u"SOFTWARE\\Morvane", &key, nullptr), 0u);
    // The registry takes the size in bytes, terminating zero included: two for each UTF-16 unit.
    ASSERT_EQ(platform::SetRegistryValue(key, u"SPY", platform::kRegistryString, path.c_str(),
                                         static_cast<uint32_t>((path.size() + 1) * 2)),
              0u);
    platform::CloseRegistryKey(key);
  }

  // Binary mode keeps the CR LF pairs for the comparison. A file that does not exist reads as an
  // empty text.
  std::string HostFile(const std::string& name) {
    std::ifstream in(root / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::filesystem::path root;
  static inline int prompts = 0;
  static inline std::u16string lastText;
};

TEST_F(Diagnostics, WithoutTheSpyValueNothingIsWrittenAndNobodyIsAsked) {
  SetOpenFailurePrompt([](const std::u16string&, const std::u16string&) {
    ++prompts;
    return OpenFailureChoice::kIgnore;
  });
  EXPECT_FALSE(bReadSpyPath(nullptr));
  EXPECT_FALSE(bSpyTrace(u"hello"));
  SetSpy(u"");
  EXPECT_FALSE(bReadSpyPath(nullptr));
  EXPECT_FALSE(bSpyTrace(u"hello"));
  EXPECT_EQ(prompts, 0);
}

TEST_F(Diagnostics, TraceLinesAreAppendedToTheSpyFile) {
  SetSpy(u"\\trace.txt");
  std::u16string path;
  ASSERT_TRUE(bReadSpyPath(&path));
  EXPECT_EQ(path, u"\\trace.txt");
  EXPECT_TRUE(bSpyTrace(u"##(CXError)-Erreur é##"));
  EXPECT_TRUE(bSpyTrace(u"second"));
  // Each entry is a slash, the text, CR LF, then a backslash and CR LF. The é is stored as the two
  // UTF-8 bytes C3 A9, and the second call appends.
  EXPECT_EQ(HostFile("trace.txt"), "/##(CXError)-Erreur \xC3\xA9##\r\n\\\r\n/second\r\n\\\r\n");
}

TEST_F(Diagnostics, MissingFolderAsksAgainForEachRetryUntilIgnored) {
  SetSpy(u"\\missing\\trace.txt");
  SetOpenFailurePrompt([](const std::u16string& title, const std::u16string& text) {
    EXPECT_EQ(title, u"Probleme detecte");
    lastText = text;
    // Two retries and then ignore: a single trace call prompts three times before it gives up.
    return ++prompts < 3 ? OpenFailureChoice::kRetry : OpenFailureChoice::kIgnore;
  });
  EXPECT_FALSE(bSpyTrace(u"lost"));
  EXPECT_EQ(prompts, 3);
  // Searching backwards from position 0 makes this a prefix test, leaving the error number at the
  // end open.
  EXPECT_EQ(lastText.rfind(u"KVVM - XAssert: Impossible d'ouvrir \\missing\\trace.txt, erreur ", 0), 0u);
}

TEST_F(Diagnostics, TheDefaultPromptIsAMessageBoxThatMayOnlyBeIgnored) {
  SetSpy(u"\\missing\\trace.txt");
  static uint32_t shownFlags;
  static std::u16string shownCaption;
  platform::MessageBoxHook previous = platform::InstallMessageBoxHook(
      {[](void*, uint32_t, std::u16string_view, std::u16string_view caption, uint32_t flags) {
         ++prompts;
         shownFlags = flags;
         shownCaption = caption;
         return platform::DefaultMessageBoxAnswer(flags);
       },
       nullptr});
  EXPECT_FALSE(bSpyTrace(u"lost"));
  platform::InstallMessageBoxHook(previous);
  EXPECT_EQ(prompts, 1);  // the default button ignores: the process goes on
  EXPECT_EQ(shownCaption, u"Probleme detecte");
  // The low four bits of the flags select the set of buttons; icon and default button lie above
  // them.
  EXPECT_EQ(shownFlags & 0xF, platform::kMessageBoxAbortRetryIgnore);
}

TEST_F(Diagnostics, AssertionSettingsComeFromTheNearestPublishedBlock) {
  const std::string pid = std::to_string(getpid());
  // The digits of the process id are ASCII, so they can be widened one by one.
  const std::u16string own = u"xassert_" + std::u16string(pid.begin(), pid.end());
  EXPECT_EQ(nGetXAssertFlags(), 0u);

  CSharedMemory global;
  ASSERT_TRUE(global.bCreate(u"xassert_global", 8));
  // The flags sit at byte 4 of the eight-byte block. 0x17 has bits 0, 1, 2 and 4 set, and the low
  // three make 7.
  global.view()[4] = 0x17;
  EXPECT_EQ(nGetXAssertFlags(), 7u);  // bits 4-6 do not count in this run

  CSharedMemory processOwn;
  ASSERT_TRUE(processOwn.bCreate(own, 8));
  // 0x24 is bits 2 and 5: normally 4, and 6 once the mode word brings in bit 5.
  processOwn.view()[4] = 0x24;
  EXPECT_EQ(nGetXAssertFlags(), 4u);  // the process's own block wins
  SetXAssertModeWord(1);
  EXPECT_EQ(nGetXAssertFlags(), 6u);  // bit 5 stands for bit 1
  SetXAssertModeWord(0);

  processOwn.Close();
  EXPECT_EQ(processOwn.view(), nullptr);
  EXPECT_EQ(nGetXAssertFlags(), 7u);  // the creator closed it: the name is gone
  global.Close();
  EXPECT_EQ(nGetXAssertFlags(), 0u);
}

TEST_F(Diagnostics, DeviceWithoutTheShellLibraryIsHandled) {
  EXPECT_FALSE(bBindAygShell());
  EXPECT_FALSE(bBindAygShell());  // tried again, still absent
  // The entries stay null after a failed binding, so callers have to test them before a call.
  EXPECT_EQ(AygShell().fullScreen, nullptr);
  EXPECT_EQ(AygShell().setAppKeyWndAssoc, nullptr);
  EXPECT_FALSE(bIsWindowsVersionAtLeast(0));
}

}  // namespace
