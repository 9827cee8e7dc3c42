#include "controls/windows/boxes/BoxState.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct BoxWindows {
  std::mutex lock;
  std::map<platform::ui::Hwnd, const char16_t*> names;
};

BoxWindows& Windows() noexcept {
  static BoxWindows windows;
  return windows;
}

}  // namespace

BoxState& TheBoxState() noexcept {
  static BoxState state;
  return state;
}

BoxInProgress::BoxInProgress(platform::ui::Hwnd owner) noexcept : previousParent_(TheBoxState().boxParent) {
  if (owner) TheBoxState().boxParent = owner;
  TheBoxState().boxInProgress = true;
}

BoxInProgress::~BoxInProgress() {
  TheBoxState().boxParent = previousParent_;
  TheBoxState().boxInProgress = false;
}

int32_t nTakeBoxDelay() noexcept {
  const int32_t delay = TheBoxState().delay;
  TheBoxState().delay = 0;
  return delay / 10;
}

int32_t nSetBoxDelay(int32_t hundredths) noexcept {
  const int32_t previous = TheBoxState().delay;
  const int64_t delay = int64_t(hundredths) * 10;
  TheBoxState().delay = int32_t(std::clamp<int64_t>(delay, INT32_MIN, INT32_MAX));
  return previous / 10;
}

void RegisterBoxWindow(platform::ui::Hwnd window, const char16_t* name) noexcept {
  BoxWindows& windows = Windows();
  std::lock_guard<std::mutex> guard(windows.lock);
  try {
    windows.names[window] = name;
  } catch (...) {
    // Unlisted, the window is only not pressed by a countdown.
  }
}

void UnregisterBoxWindow(platform::ui::Hwnd window) noexcept {
  BoxWindows& windows = Windows();
  std::lock_guard<std::mutex> guard(windows.lock);
  windows.names.erase(window);
}

const char16_t* pszBoxWindowName(platform::ui::Hwnd window) noexcept {
  BoxWindows& windows = Windows();
  std::lock_guard<std::mutex> guard(windows.lock);
  auto found = windows.names.find(window);
  return found == windows.names.end() ? nullptr : found->second;
}
