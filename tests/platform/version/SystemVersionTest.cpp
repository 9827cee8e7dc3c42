/*
 * Checks the system version with and without the KP_SYSTEM_VERSION setting, which is an
 * environment variable read by GetVersionExW.
 */
#include "platform/SystemVersion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the version setting for one test and takes it off afterwards.
class SystemVersionSetting {
 public:
  explicit SystemVersionSetting(const char* text) { setenv("KP_SYSTEM_VERSION", text, 1); }
  ~SystemVersionSetting() { unsetenv("KP_SYSTEM_VERSION"); }
};

TEST(SystemVersion, TheHostGivesAVersion) {
  // A setting inherited from the environment would otherwise be read in place of the host's
  // version.
  unsetenv("KP_SYSTEM_VERSION");
  platform::SystemVersionInfo version;
  ASSERT_TRUE(platform::GetVersionExW(&version));
  EXPECT_GE(version.major, 1u);
}

TEST(SystemVersion, TheSettingStandsForAnotherDevice) {
  struct Row {
    const char* text;
    bool read;
    uint32_t major, minor, build;
  };
  // Reading stops at the first part that is no number, and missing parts count as 0: 6.1-rc2 gives
  // 6, 1, 0. Without a leading number nothing is read.
  const Row rows[] = {
      {"3.0.0", true, 3, 0, 0},   {"4.21.1088", true, 4, 21, 1088}, {"5", true, 5, 0, 0},
      {"6.1-rc2", true, 6, 1, 0}, {"7.", true, 7, 0, 0},            {"v4.2", false, 0, 0, 0},
      {".4", false, 0, 0, 0},     {"x", false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SystemVersionSetting setting(row.text);
    // The nines show whether a failed call wrote anything: for v4.2 they must all remain.
    platform::SystemVersionInfo version{9, 9, 9};
    EXPECT_EQ(platform::GetVersionExW(&version), row.read) << row.text;
    const uint32_t expected[3] = {row.read ? row.major : 9, row.read ? row.minor : 9, row.read ? row.build : 9};
    EXPECT_EQ(version.major, expected[0]) << row.text;
    EXPECT_EQ(version.minor, expected[1]) << row.text;
    EXPECT_EQ(version.build, expected[2]) << row.text;
  }
}

}  // namespace
