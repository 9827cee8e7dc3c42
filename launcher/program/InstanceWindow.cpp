#include "launcher/program/InstanceWindow.h"

#include <algorithm>

#include "common/text/WideText.h"

namespace launcher {

namespace {

constexpr char16_t kApplicationWindowClass[] = u"KV7Wnd";
constexpr int32_t kShowRestore = 13;

const platform::ui::TopLevelWindowInfo* Find(const std::vector<platform::ui::TopLevelWindowInfo>& windows,
                                             uint32_t window) {
  auto found = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.window == window; });
  return found == windows.end() ? nullptr : &*found;
}

// A class name is compared whole: one cut to a bounded read could only
// match if it were the class name itself.
bool bApplicationWindow(const platform::ui::TopLevelWindowInfo& window) {
  return window.visible && nWideCompareNoCase(window.className.c_str(), kApplicationWindowClass) == 0;
}

}  // namespace

uint32_t FindInstanceWindow(const std::vector<platform::ui::TopLevelWindowInfo>& windows) {
  for (const platform::ui::TopLevelWindowInfo& window : windows) {
    const platform::ui::TopLevelWindowInfo* candidate = window.owner != 0 ? Find(windows, window.owner) : &window;
    if (candidate && bApplicationWindow(*candidate)) return candidate->window;
  }
  return 0;
}

bool bBringInstanceForward(uint32_t processId) {
  std::vector<platform::ui::TopLevelWindowInfo> windows;
  if (platform::ui::ListProcessWindows(processId, &windows) != platform::ui::WindowServiceAnswer::kDone) return false;
  const uint32_t window = FindInstanceWindow(windows);
  if (window == 0) return false;
  platform::ui::BringProcessWindowForward(processId, window, kShowRestore);
  return true;
}

}  // namespace launcher
