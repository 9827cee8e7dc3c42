#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/HostText.h"

namespace platform {

namespace {

std::mutex gHookLock;
MessageBoxHook gHook;

// Writes what a person would have seen, for the log of a run without one.
void LogMessageBox(std::u16string_view text, std::u16string_view caption) {
  std::string line = "[message box] " + ToHostText(caption) + ": " + ToHostText(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

int32_t DefaultMessageBoxAnswer(uint32_t flags) noexcept {
  static constexpr int32_t kButtonSets[][3] = {
      {kMessageBoxResultOk, 0, 0},
      {kMessageBoxResultOk, kMessageBoxResultCancel, 0},
      {kMessageBoxResultAbort, kMessageBoxResultRetry, kMessageBoxResultIgnore},
      {kMessageBoxResultYes, kMessageBoxResultNo, kMessageBoxResultCancel},
      {kMessageBoxResultYes, kMessageBoxResultNo, 0},
      {kMessageBoxResultRetry, kMessageBoxResultCancel, 0},
  };
  uint32_t set = flags & 0xF;
  // An unknown set shows OK; a default past the set's buttons is its first.
  const int32_t* buttons = kButtonSets[set < 6 ? set : 0];
  uint32_t defaultButton = (flags >> 8) & 3;
  return defaultButton < 3 && buttons[defaultButton] != 0 ? buttons[defaultButton] : buttons[0];
}

int32_t ShowMessageBox(uint32_t owner, std::u16string_view text, std::u16string_view caption,
                       uint32_t flags) noexcept {
  MessageBoxHook hook;
  {
    std::lock_guard lock(gHookLock);
    hook = gHook;
  }
  if (hook.show) return hook.show(hook.context, owner, text, caption, flags);
  try {
    LogMessageBox(text, caption);
  } catch (...) {
    // The answer does not depend on the log.
  }
  return DefaultMessageBoxAnswer(flags);
}

bool bMessageBoxesAnswered() noexcept {
  std::lock_guard lock(gHookLock);
  return gHook.show != nullptr;
}

void CloseMessageBoxes() noexcept {
  MessageBoxHook hook;
  {
    std::lock_guard lock(gHookLock);
    hook = gHook;
  }
  if (hook.close) hook.close(hook.context);
}

MessageBoxHook InstallMessageBoxHook(MessageBoxHook hook) noexcept {
  std::lock_guard lock(gHookLock);
  MessageBoxHook previous = gHook;
  gHook = hook;
  return previous;
}

}  // namespace platform
