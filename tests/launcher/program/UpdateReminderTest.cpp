/*
 * Checks the start-up update reminder on two levels. The first tests call its helpers directly
 * with fixed values: the day count, the due decision, the text and the update command. The fixture
 * tests then run the whole decision on registry values set under a temporary device root, with a
 * message-box hook that answers no and records the question. The hook writes into a vector owned
 * by the fixture, so it has to be replaced before the fixture is destroyed.
 */
#include "launcher/program/UpdateReminder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "launcher/program/Launcher.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace {

TEST(UpdateReminder, CountsDaysFromValidDatesOnly) {
  // An invalid date gives the same 0 as today or a future date, so the count alone cannot reveal a
  // missing last update. The 1032 is 730 days from 20240229 to 20260228 plus 302 days to 20261227.
  struct Case {
    const char16_t* last;
    uint32_t days;
  } cases[] = {
      {u"20261227", 0},   // today
      {u"20261226", 1},
      {u"20261127", 30},
      {u"20261126", 31},
      {u"20251231", 361},  // the 31st of December is valid
      {u"20261232", 0},    // a 32nd day
      {u"20261327", 0},    // a 13th month
      {u"20250229", 0},    // the 29th of February of a non-leap year
      {u"20240229", 1032},
      {u"20271227", 0},    // the future counts 0
      {u"2026122", 0},     // one character short
      {u"202612270", 0},   // one character long
      {u"2026-1-2", 0},
      {u"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(launcher::DaysSinceUpdate(c.last, 2026, 12, 27), c.days)
        << std::string(c.last, c.last + std::char_traits<char16_t>::length(c.last));
}

TEST(UpdateReminder, IsDueWithoutIntervalBeyondItOrWithoutALastUpdate) {
  // The arguments are the interval, the days elapsed and whether the last update is missing. An
  // interval of 0 is due whatever the count.
  EXPECT_TRUE(launcher::bReminderDue(0, 0, false));
  EXPECT_FALSE(launcher::bReminderDue(30, 30, false)) << "the exact interval is not beyond it";
  EXPECT_TRUE(launcher::bReminderDue(30, 31, false));
  EXPECT_FALSE(launcher::bReminderDue(30, 0, false)) << "a future date counts 0 days";
  EXPECT_TRUE(launcher::bReminderDue(30, 0, true));
}

TEST(UpdateReminder, ShowsRegistryTextsAsTextFillingOnlyTheFirstMarkers) {
  // The question follows the line directly, so the space between them comes from the end of the
  // line's own text.
  EXPECT_EQ(launcher::ReminderText(u"\"%s\" %d jours. ", u"Q?", u"table", 30, 31), u"\"table\" 31 jours. Q?");
  // Any other marker, and a second %s or %d, stay as they are.
  EXPECT_EQ(launcher::ReminderText(u"%n%x%s%s%d%d%%", u"", u"t", 1, 2), u"%n%xt%s2%d%%");
  EXPECT_EQ(launcher::ReminderText(u"line %s", u"Q?", u"t", 0, 31), u"Q?") << "no interval: the question alone";
  EXPECT_EQ(launcher::ReminderText(u"line %s", u"Q?", u"t", 30, 0), u"Q?");
}

TEST(UpdateReminder, BuildsTheUpdateCommandAsAnArgumentArray) {
  // The parameters stay one element with their quotes, spaces and semicolon unchanged; nothing
  // splits them into words.
  const std::vector<std::string> expected = {"/UPDATE=Table", "/CMD=\\app\\table", "-x \"a b\"; rm -rf /"};
  EXPECT_EQ(launcher::UpdateCommand(u"Table", u"\\app\\table", u"-x \"a b\"; rm -rf /"), expected);
  // Empty parameters add no third element.
  EXPECT_EQ(launcher::UpdateCommand(u"T", u"\\p", u"").size(), 2u);
  EXPECT_EQ(launcher::ApplicationBaseName(u"\\Apps\\Table.exe"), u"Table");
  // A name of 261 characters gives an empty result, not a shortened one.
  EXPECT_EQ(launcher::ApplicationBaseName(std::u16string(261, u'a')), u"");
}

// Records the box's text in the vector passed as context, so a test can count the questions as
// well as read them.
int32_t AnswerNo(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t) {
  static_cast<std::vector<std::u16string>*>(context)->emplace_back(text);
  return platform::kMessageBoxResultNo;
}

class UpdateReminderStart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-launcher-update-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    previous_ = platform::InstallMessageBoxHook({AnswerNo, &asked_});
    // The last key component is the application name without its extension, Table for Table.exe,
    // and has to match the record set below.
    ASSERT_EQ(platform::CreateRegistryKey(platform::kRegistryLocalMachine,
                                          u"SOFTWARE\\Morvane\\Kelvara Mobile\\20.0\\APPLI\\Table", &key_, nullptr),
              0u);
    launcher_.record.applicationName = u"Table.exe";
    launcher_.modulePath = u"\\app\\table";
  }
  void TearDown() override {
    platform::CloseRegistryKey(key_);
    platform::InstallMessageBoxHook(previous_);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  // The size is in bytes and includes the terminator: "1" takes (1 + 1) * 2 = 4. The local copy
  // guarantees that terminator, which a view need not have.
  void Set(std::u16string_view name, std::u16string_view value) {
    const std::u16string text(value);
    platform::SetRegistryValue(key_, name, platform::kRegistryString, text.c_str(), uint32_t((text.size() + 1) * 2));
  }
  std::filesystem::path root_;
  platform::RegistryKey key_ = 0;
  launcher::LauncherObject launcher_;
  std::vector<std::u16string> asked_;
  platform::MessageBoxHook previous_;
};

TEST_F(UpdateReminderStart, ARestartAfterAnUpdateSkipsTheReminderOnce) {
  Set(u"UPDATE_HTTP", u"1");
  Set(u"UPDATE_RESTART", u"1");
  EXPECT_FALSE(launcher::bUpdateReminder(launcher_));
  EXPECT_TRUE(asked_.empty());
  uint32_t size = 0;
  EXPECT_NE(platform::QueryRegistryValue(key_, u"UPDATE_RESTART", nullptr, nullptr, &size), 0u) << "consumed";
  // The result is false here too, because the hook answers no; only the recorded question tells
  // this start from the skipped one.
  EXPECT_FALSE(launcher::bUpdateReminder(launcher_));
  ASSERT_EQ(asked_.size(), 1u) << "the next start reminds again";
}

TEST_F(UpdateReminderStart, AsksTheQuestionAloneWithoutIntervalOrLastUpdate) {
  EXPECT_FALSE(launcher::bUpdateReminder(launcher_));
  EXPECT_TRUE(asked_.empty()) << "off unless UPDATE_HTTP is 1";
  Set(u"UPDATE_HTTP", u"1");
  // With no interval stored, the question is shown alone and its own markers are not filled.
  Set(u"UPDATE_CONF", u"100% %s %d?");
  EXPECT_FALSE(launcher::bUpdateReminder(launcher_)) << "answered no";
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], u"100% %s %d?");
}

}  // namespace
