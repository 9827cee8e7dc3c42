// Invalidation of fields: the field's own window, then along its overlap
// lists so that a change repaints every field that shows through or over
// it, with the flags that ask the next paint to go through the buffer.
#include <algorithm>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// Whether the screen's frame buffer has twice the screen's pixel width.
// A project that turns the test off, Pocket PC and Smartphone devices
// never double; elsewhere the frame buffer is asked, and a screen that
// does not answer counts as doubled.
bool bFrameBufferIsPixelDoubled() {
  if (CApplication* application = pTheApplication(); application && application->bProjectValue22()) return false;
  const auto platformType = platform::display::CurrentDeviceProfile().platform;
  if (platformType == platform::display::PlatformType::kPocketPc ||
      platformType == platform::display::PlatformType::kSmartphone)
    return false;
  gdi::RawFrameBufferInfo info{};
  const ui::Hdc screen = ui::ClientDc(0);
  const int32_t answer = gdi::Escape(screen, gdi::GETRAWFRAMEBUFFER, 0, nullptr, int32_t(sizeof info), &info);
  ui::ReleaseDc(0, screen);
  return answer <= 0 || info.width == 2 * ui::SystemMetric(ui::SM_CXSCREEN);
}

bool bAsksDisplayTest(uint32_t flags) {
  return (flags & CField::kInvalidateDisplayTest) && !(flags & CField::kInvalidateNoDisplayTest);
}

ui::Rect ScreenRectOf(ui::Hwnd window, const ui::Rect* rect) {
  ui::Rect out{};
  if (rect) {
    out = *rect;
    ui::MapPoints(window, 0, reinterpret_cast<ui::Point*>(&out), 2);
  } else {
    ui::WindowRect(window, &out);
  }
  return out;
}

bool bIntersect(const ui::Rect& a, const ui::Rect& b, ui::Rect* out) {
  *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out->left < out->right && out->top < out->bottom;
}

}  // namespace

void CField::Invalidate(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!hWnd() || (byFlags & kFlagFrozen) || bCreating()) return;
  if (!(flags & kInvalidateForget)) nLastInvalidateFlags = flags;
  CWindowObject::Invalidate(rect, flags);
  InvalidateOverlaps(rect, flags);
  if (bAsksDisplayTest(flags) && !bFrameBufferIsPixelDoubled()) byPaintState |= kPaintNextThroughBuffer;
}

void CField::InvalidateField(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!hWnd() || (byFlags & kFlagFrozen) || bCreating()) return;
  if (!(flags & kInvalidateForget)) nLastInvalidateFlags = flags;
  if (flags & (kInvalidateBuffered | kInvalidateBufferedAlt)) byPaintState |= kPaintNextThroughBuffer;
  if (!(flags & kInvalidatePropagateOnly)) ui::InvalidateRect(hWnd(), rect, false);
  if ((nFrameDX || nFrameDY) && ui::ParentOf(hWnd())) {
    ui::Rect area = rect ? *rect : ui::Rect{0, 0, nWidth, nHeight};
    area = {area.left - nFrameDX, area.top - nFrameDY, area.right - nFrameDX, area.bottom - nFrameDY};
    ui::MapPoints(hWnd(), ui::ParentOf(hWnd()), reinterpret_cast<ui::Point*>(&area), 2);
    ui::InvalidateRect(ui::ParentOf(hWnd()), &area, false);
    InvalidateFieldsBelow(rect);
  }
  if (!(flags & kInvalidateNoPropagation)) InvalidateOverlaps(rect, 0);
}

// A field inside a field group also reaches the fields that lie over the
// group (and over the group's own owners), through the group.
void CField::InvalidateOverlaps(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!hWnd()) return;
  CField* owner = pContainer ? pContainer->pOwnerField() : nullptr;
  if (owner && owner != this && owner != pWindow && owner->hWnd()) {
    ui::Rect area = rect ? *rect : ui::Rect{0, 0, nClientWidth, nClientHeight};
    ui::MapPoints(hWnd(), owner->hWnd(), reinterpret_cast<ui::Point*>(&area), 2);
    owner->InvalidateOverlaps(&area, flags);
  }
  if (FieldsAbove().empty() || !bVisible) return;
  const ui::Rect screen = ScreenRectOf(hWnd(), rect);
  for (CField* above : std::vector<CField*>(FieldsAbove())) {
    if (!above->bVisible || !above->hWnd()) continue;
    if (!above->bIsTransparent() && !above->bPaintsThrough() && !above->bHasLayer() && !above->bExcludesItself())
      continue;
    ui::Rect window{}, part{};
    ui::WindowRect(above->hWnd(), &window);
    if (!bIntersect(screen, window, &part)) continue;
    ui::MapPoints(0, above->hWnd(), reinterpret_cast<ui::Point*>(&part), 2);
    above->InvalidateRectOnly(&part, flags);
  }
}

void CField::InvalidateRectOnly(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!hWnd()) return;
  ui::InvalidateRect(hWnd(), rect, false);
  if (!(flags & kInvalidateForget)) nLastInvalidateFlags = flags;
  if (bAsksDisplayTest(flags) && !bFrameBufferIsPixelDoubled()) byPaintState |= kPaintNextThroughBuffer;
}

void CField::InvalidateFieldsBelow(const ui::Rect* rect) noexcept {
  if (FieldsBelow().empty() || !hWnd()) return;
  const ui::Rect screen = ScreenRectOf(hWnd(), rect);
  for (CField* below : FieldsBelow()) {
    if (!below->bVisible || !below->hWnd()) continue;
    ui::Rect window{}, part{};
    ui::WindowRect(below->hWnd(), &window);
    if (!bIntersect(screen, window, &part)) continue;
    ui::MapPoints(0, below->hWnd(), reinterpret_cast<ui::Point*>(&part), 2);
    ui::InvalidateRect(below->hWnd(), &part, false);
  }
}

void CField::InvalidateAll(uint32_t flags) noexcept {
  if (!hWnd()) return;
  if (!(flags & kInvalidateForget)) nLastInvalidateFlags = flags;
  ui::InvalidateRect(hWnd(), nullptr, false);
}

void CField::ValidateAll() noexcept {
  if (hWnd()) ui::ValidateRect(hWnd(), nullptr);
}

void CField::RepaintNow() noexcept {
  if (!hWnd() || (byFlags & kFlagFrozen) || bWindowOfOtherThread()) return;
  if (pWindow && pWindow->bHandleNotYetShown()) return;
  if ((byPaintState & kPaintSuspended) || (pWindow && (pWindow->byPaintState & kPaintSuspended))) return;
  ui::UpdateWindow(hWnd());
  for (CField* above : std::vector<CField*>(FieldsAbove())) {
    if (!above->hWnd()) continue;
    if (!(nLastInvalidateFlags & kInvalidateForget)) above->nLastInvalidateFlags = nLastInvalidateFlags;
    ui::UpdateWindow(above->hWnd());
  }
}
