/*
 * Works out where the pointer was from the message recorded in the window's current event, not
 * from where it is now. The two public functions differ only in the axis they ask
 * nPointerCoordinate for. Without a window, a matching field or a valid mode the result is -1,
 * which a real coordinate can also be, so only a bad mode is told apart, through badMode.
 */
#include "controls/windows/functions/PointerPosition.h"

#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kContextMenuMessage = 0x007B;

// The field the event record names: a field of the window, else the window.
CField* pEventField(CWindow& window) noexcept {
  const std::u16string& name = window.CurrentEvent.fieldName;
  if (name.empty()) return nullptr;
  if (CField* field = window.pFindField(name.c_str())) return field;
  return name == window.pszGetName() ? &window : nullptr;
}

int32_t nPointerCoordinate(CWindow* window, bool vertical, int32_t mode, bool* badMode) noexcept {
  *badMode = mode < kPointerInWindow || mode > kPointerAsAllowed;
  if (*badMode || !window) return -1;
  CField* field = pEventField(*window);
  if (!field) return -1;
  const CurrentEventRecord& event = window->CurrentEvent;
  // Each half is read as a signed 16-bit number: 0xFFFB gives -5, a point left of or above the
  // origin.
  ui::Point point{int16_t(uint32_t(event.lParam) & 0xFFFF), int16_t(uint32_t(event.lParam) >> 16)};
  const ui::Hwnd own = field->hWnd();
  // A context menu's message carries the point on the screen.
  if (event.message == kContextMenuMessage && own) ui::ScreenToClient(own, &point);
  // By now the point is relative to the field, and at most one of these conversions applies. The
  // other modes keep it as it is, as does a field without a window handle.
  if (own && mode == kPointerOnScreen) ui::ClientToScreen(own, &point);
  if (own && mode == kPointerInWindow && window->hWnd()) ui::MapPoints(own, window->hWnd(), &point, 1);
  return vertical ? point.y : point.x;
}

}  // namespace

int32_t nGetPointerX(CWindow* window, int32_t mode, bool* badMode) noexcept {
  return nPointerCoordinate(window, false, mode, badMode);
}

int32_t nGetPointerY(CWindow* window, int32_t mode, bool* badMode) noexcept {
  return nPointerCoordinate(window, true, mode, badMode);
}
