#include "controls/windows/statusbar/StatusBarHook.h"

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/appearance/utilities/Offscreen.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

CStatusBarHook* pHookOf(CWindowObject* object) noexcept { return static_cast<CStatusBarHook*>(object); }

int32_t OnSetTextMessage(CWindowObject* object, uint32_t part, int32_t text) {
  return pHookOf(object)->OnSetText(part, reinterpret_cast<const char16_t*>(uintptr_t(uint32_t(text))));
}

int32_t OnPaintMessage(CWindowObject* object, uint32_t dc, int32_t) { return pHookOf(object)->OnPaint(dc); }

int32_t OnDrawItemMessage(CWindowObject* object, uint32_t, int32_t item) {
  return pHookOf(object)->OnDrawItem(reinterpret_cast<const ui::DrawItemStruct*>(uintptr_t(uint32_t(item))));
}

}  // namespace

WindowHandler CStatusBarHook::pMessageHandler(uint32_t message) noexcept {
  switch (message) {
    case ui::WM_PAINT: return &OnPaintMessage;
    case ui::SB_SETTEXTW: return &OnSetTextMessage;
    case kMsgRelayDrawItem: return &OnDrawItemMessage;
    default: return nullptr;
  }
}

int32_t CStatusBarHook::OnSetText(uint32_t part, const char16_t* text) noexcept {
  const std::u16string_view given = text ? text : u"";
  if (given == pszCachedText) return 0;
  try {
    pszCachedText = given;
  } catch (...) {
    return 0;
  }
  nDefaultProcessing(hWnd(), ui::SB_SETTEXTW, part, int32_t(reinterpret_cast<uintptr_t>(pszCachedText.c_str())));
  return 0;
}

// The status window paints into a buffer of its client area, which is then
// copied to the target at once.
int32_t CStatusBarHook::OnPaint(ui::Hdc dc) noexcept {
  ui::PaintStruct paint{};
  const ui::Hdc painted = ui::BeginPaint(hWnd(), &paint);
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  CDoubleBuffer buffer;
  buffer.hTarget = dc ? dc : painted;
  buffer.left = client.left, buffer.top = client.top, buffer.right = client.right, buffer.bottom = client.bottom;
  const bool buffered = buffer.hTarget && buffer.bCreate();
  if (buffered) buffer.CaptureTarget();
  nDefaultProcessing(hWnd(), ui::WM_PAINT, buffered ? buffer.hDc : buffer.hTarget, 0);
  buffer.CopyToTarget();
  ui::EndPaint(hWnd(), &paint);
  buffer.Release();
  return 0;
}

// An owner-drawn part's data is its text.
int32_t CStatusBarHook::OnDrawItem(const ui::DrawItemStruct* item) noexcept {
  if (!item) return 1;
  const auto* text = reinterpret_cast<const char16_t*>(uintptr_t(item->itemData));
  Style.rcArea = item->rect;
  try {
    CTextPainter(Style).DrawMarkupText({item->dc, 0, 0}, text ? text : u"", pOwner ? pOwner->nGetWindowDpi() : 0,
                                       item->rect, false, pOwner);
  } catch (...) {
  }
  return 1;
}
