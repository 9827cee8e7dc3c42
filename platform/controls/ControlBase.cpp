/*
 * Gives the controls their common plumbing: style and client area lookups, notices to the parent,
 * fonts, colours and bounded text copies, mostly by asking the window or its parent and falling
 * back to a default.
 */
#include "platform/controls/ControlBase.h"

#include <algorithm>
#include <cstring>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

uint32_t StyleOf(Hwnd window) { return WindowWord(window, GWL_STYLE); }

Rect ClientAreaOf(Hwnd window) {
  Rect r;
  ClientRect(window, &r);
  return r;
}

void NotifyParent(Hwnd control, uint32_t code) {
  Hwnd parent = ParentOf(control);
  if (!parent) return;
  uint32_t id = WindowWord(control, GWL_ID);
  // Id 1001 with code 7 packs to 0x000703E9.
  SendMessage(parent, WM_COMMAND, (id & 0xFFFF) | code << 16, static_cast<int32_t>(control));
}

Hgdi DefaultControlFont() {
  static Hgdi font = [] {
    gdi::LogFont logFont{};
    // A negative height asks for character height: 96 dpi gives -12, 192 dpi gives -24.
    logFont.height = -12 * display::CurrentDeviceProfile().dpi / 96;
    logFont.weight = gdi::FW_NORMAL;
    std::memcpy(logFont.faceName, u"Tahoma", sizeof(u"Tahoma"));
    return gdi::CreateFont(logFont);
  }();
  return font;
}

Hgdi ControlFont(Hwnd control) {
  Hgdi font = static_cast<Hgdi>(SendMessage(control, WM_GETFONT, 0, 0));
  return font ? font : DefaultControlFont();
}

Hgdi SelectControlFont(Hwnd control, Hdc dc) { return gdi::SelectObject(dc, ControlFont(control)); }

Hgdi ControlBrush(Hwnd control, Hdc dc, uint32_t message) {
  Hwnd parent = ParentOf(control);
  Hgdi brush = parent ? static_cast<Hgdi>(SendMessage(parent, message, dc, static_cast<int32_t>(control))) : 0;
  if (brush) return brush;
  // Reached without a parent, or when the parent answers no brush.
  return static_cast<Hgdi>(DefaultWindowProc(control, message, dc, static_cast<int32_t>(control)));
}

int32_t CopyOut(const std::u16string& text, char16_t* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  // One place is kept for the terminator: "hello" into size 4 copies "hel" and answers 3.
  size_t count = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<int32_t>(count);
}

}  // namespace platform::ui
