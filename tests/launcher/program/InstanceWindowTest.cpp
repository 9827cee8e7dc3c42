#include "launcher/program/InstanceWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ui::TopLevelWindowInfo;

TEST(InstanceWindow, TakesTheFirstVisibleApplicationWindowStandingForItsOwner) {
  const std::u16string longName = u"KV7Wnd" + std::u16string(256, u'x');  // 262 characters
  const struct {
    const char* name;
    std::vector<TopLevelWindowInfo> windows;  // top first
    uint32_t found;
  } table[] = {
      {"none", {}, 0},
      {"the application window", {{7, 0, true, u"KV7Wnd"}}, 7},
      {"invisible skipped", {{7, 0, false, u"KV7Wnd"}, {8, 0, true, u"KV7Wnd"}}, 8},
      {"other class skipped", {{7, 0, true, u"Dialog"}, {8, 0, true, u"KV7Wnd"}}, 8},
      {"class in other case", {{7, 0, true, u"kv7wnd"}}, 7},
      {"owner taken", {{5, 9, true, u"Dialog"}, {9, 0, true, u"KV7Wnd"}}, 9},
      {"owner taken though the owned one is invisible", {{5, 9, false, u"Dialog"}, {9, 0, true, u"KV7Wnd"}}, 9},
      {"an invisible owner is not taken", {{5, 9, true, u"KV7Wnd"}, {9, 0, false, u"KV7Wnd"}}, 0},
      {"an owner of another class is not taken", {{5, 9, true, u"KV7Wnd"}, {9, 0, true, u"Dialog"}}, 0},
      {"an owner not listed", {{5, 9, true, u"KV7Wnd"}}, 0},
      {"the first accepted wins", {{7, 0, true, u"KV7WND"}, {8, 0, true, u"KV7Wnd"}}, 7},
      {"a longer name", {{7, 0, true, u"KV7Wnd2"}}, 0},
      {"a 262-character name", {{7, 0, true, longName}}, 0},
      {"a shorter name", {{7, 0, true, u"KV7Wn"}}, 0},
  };
  for (const auto& row : table) EXPECT_EQ(launcher::FindInstanceWindow(row.windows), row.found) << row.name;
}

}  // namespace
