/*
 * Writes numbered PNG screenshots of the calling thread's visible top-level windows when they are
 * first noticed and again when they close, if KP_SCREENSHOT_DIR names a folder. The set of handles
 * already captured and the running number are shared by all threads under one lock, which Save
 * takes itself and so must not be held by its callers.
 */
#include "platform/ui/Screenshots.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "platform/Threads.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr size_t kLongestName = 40;

struct ShotState {
  std::mutex lock;
  std::set<Hwnd> seen;
  int32_t count = 0;
};

ShotState& State() {
  static auto* state = new ShotState;
  return *state;
}

const char* Folder() {
  const char* folder = std::getenv("KP_SCREENSHOT_DIR");
  return folder && *folder ? folder : nullptr;
}

bool bShownTopLevel(Hwnd window) {
  const uint32_t style = WindowWord(window, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_CHILD);
}

void Save(Hwnd window, const char* folder, const char* moment) {
  int32_t number;
  {
    std::lock_guard lock(State().lock);
    // The number is drawn under the lock, so no two files share one; the slow write happens
    // outside it.
    number = ++State().count;
  }
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", number);
  display::WriteScreenshot(std::string(folder) + "/" + prefix + ScreenshotName(WindowTextOf(window)) + "-" + moment +
                           ".png");
}

}  // namespace

std::string ScreenshotName(const std::u16string& title) {
  std::string name;
  // The title "Save as: 1" becomes "Save_as__1". A character stored as a surrogate pair gives two
  // underscores.
  for (char16_t c : title) {
    if (name.size() == kLongestName) break;
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    name += plain ? static_cast<char>(c) : '_';
  }
  return name.empty() ? "window" : name;
}

void CaptureShownWindows() noexcept {
  const char* folder = Folder();
  if (!folder) return;
  std::vector<Hwnd> fresh;
  const uint32_t thread = CurrentThreadId();
  for (Hwnd w = RelatedWindow(DesktopWindow(), GW_CHILD); w; w = RelatedWindow(w, GW_HWNDNEXT)) {
    if (!bShownTopLevel(w) || WindowThread(w) != thread) continue;
    std::lock_guard lock(State().lock);
    // insert reports true only for a handle not yet in the set, so each window is captured once
    // until CaptureClosingWindow removes it.
    if (State().seen.insert(w).second) fresh.push_back(w);
  }
  for (Hwnd w : fresh) Save(w, folder, "opened");
}

void CaptureClosingWindow(Hwnd window) noexcept {
  const char* folder = Folder();
  if (!folder || !bShownTopLevel(window)) return;
  // Pending paints are carried out first, children included, so that the picture shows current
  // contents.
  RedrawWindow(window, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Save(window, folder, "closing");
  std::lock_guard lock(State().lock);
  State().seen.erase(window);
}

}  // namespace platform::ui
