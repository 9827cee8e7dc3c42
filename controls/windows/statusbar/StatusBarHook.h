#pragma once
// CStatusBarHook: the object that subclasses a window's status window. It
// keeps the last text given and passes a text on only when it changed.
#include <string>

#include "controls/objectmodel/windows/WindowObject.h"

class CStatusBarHook final : public CWindowObject {
 public:
  // The handlers of the hook: SB_SETTEXTW only; every other message goes
  // to the status window's own processing.
  WindowHandler pMessageHandler(uint32_t message) noexcept;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override { return pMessageHandler(message); }
  int32_t OnSetText(uint32_t part, const char16_t* text) noexcept;

  const std::u16string& CachedText() const noexcept { return pszCachedText; }

 private:
  std::u16string pszCachedText;
};
