#pragma once
// CStatusBarHook: the object that subclasses a window's status window. It
// keeps the last text given and passes a text on only when it changed,
// paints the status window through a buffer, and draws its owner-drawn
// parts in the window's text style (caption markup by the caption renderer).
#include <string>

#include "controls/objectmodel/text/TextStyle.h"
#include "controls/objectmodel/windows/WindowObject.h"

class CWindow;

class CStatusBarHook final : public CWindowObject {
 public:
  explicit CStatusBarHook(CWindow* owner) noexcept : pOwner(owner) {}

  // The handlers of the hook: WM_PAINT, SB_SETTEXTW and the draw-item
  // request the window relays; every other message goes to the status
  // window's own processing.
  WindowHandler pMessageHandler(uint32_t message) noexcept;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override { return pMessageHandler(message); }
  int32_t OnSetText(uint32_t part, const char16_t* text) noexcept;
  // Into `dc` when given, else into the window's paint context.
  int32_t OnPaint(platform::ui::Hdc dc) noexcept;
  int32_t OnDrawItem(const platform::ui::DrawItemStruct* item) noexcept;

  const std::u16string& CachedText() const noexcept { return pszCachedText; }

 private:
  std::u16string pszCachedText;
  CWindow* pOwner;
  CTextStyle Style;
};
