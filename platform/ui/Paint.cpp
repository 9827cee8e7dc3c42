/*
 * Tracks what each window still has to paint and supplies the DCs to paint it with. Invalidating
 * adds to a window's update region and validating takes away from it; BeginPaint takes the region
 * over, clears it and returns a DC clipped to it, which EndPaint releases. Scrolling moves the
 * pixels that can be reused and reports the remainder as area to repaint. The update region and
 * its flags are read and changed under WmLock(), and messages are sent only after that lock is
 * released, since their handlers call back into these functions.
 */
#include "platform/ui/Paint.h"

#include <algorithm>

#include "platform/gdi/Clip.h"
#include "platform/gdi/DcStore.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

// In client coordinates, with the origin at 0,0; update regions use the same space.
gdi::Region ClientArea(const Window& w) { return gdi::Region(Rect{0, 0, w.clientRect.Width(), w.clientRect.Height()}); }

// A null `area` means the whole client area. Validating part of the region keeps a pending erase
// until nothing is left to paint; `erase` counts only when invalidating.
bool ChangeUpdate(Hwnd window, const gdi::Region* area, bool invalidate, bool erase) {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  std::lock_guard lock(WmLock());
  gdi::Region region = area ? *area : ClientArea(*w);
  if (invalidate) {
    InvalidateLocked(*w, region, erase);
  } else {
    w->update.Subtract(region);
    if (w->update.IsEmpty()) w->erasePending = false;
  }
  return true;
}

// Sends WM_PAINT to the window and, with `children`, to its descendants
// while they have something to paint.
void PaintNow(Hwnd window, bool children) {
  // Evaluated just before each send, because painting one window can validate, hide or destroy
  // another. For the same reason the order is kept as handles, not pointers.
  auto needsPaint = [](Hwnd h) {
    std::lock_guard lock(WmLock());
    const Window* w = Locked(h);
    return w && IsVisibleChain(*w) && (!w->update.IsEmpty() || w->frameNeedsPaint || w->internalPaint);
  };
  if (needsPaint(window)) SendMessage(window, WM_PAINT, 0, 0);
  if (!children) return;
  std::vector<Hwnd> order;
  {
    std::lock_guard lock(WmLock());
    order = WindowsTopDown(window);
  }
  for (Hwnd h : order)
    if (h != window && needsPaint(h)) SendMessage(h, WM_PAINT, 0, 0);
}

// Handle 0 gives a DC for the whole screen, and an unknown window gives 0. Otherwise the origin is
// the window's or the client area's corner, so callers draw in local coordinates, clipped to what
// is visible.
Hdc MakeWindowDc(Hwnd window, bool whole) {
  if (window == 0) return gdi::MakeScreenDc(gdi::DcKind::kScreen, 0, {0, 0}, nullptr);
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  Rect area = whole ? WindowScreenRect(*w) : ClientScreenRect(*w);
  gdi::Region visible = VisibleRegion(*w, !whole);
  return gdi::MakeScreenDc(gdi::DcKind::kWindow, window, {area.left, area.top}, &visible);
}

// The part of `area` (surface coordinates) whose pixels a blit by (dx, dy)
// within `clip` cannot bring: what is uncovered or not shown at its source.
gdi::Region Uncovered(const gdi::Region& area, const gdi::Region& shown, int32_t dx, int32_t dy) {
  // Example: rows 0 to 100, all shown, scrolled by dy = -10. The source lands on -10 to 90, so
  // rows 90 to 100 are uncovered.
  gdi::Region source = area;
  source.Intersect(shown);
  source.Offset(dx, dy);
  gdi::Region uncovered = area;
  uncovered.Subtract(source);
  return uncovered;
}

}  // namespace

Hdc ClientDc(Hwnd window) noexcept { return MakeWindowDc(window, false); }
Hdc WindowDc(Hwnd window) noexcept { return MakeWindowDc(window, true); }

bool ReleaseDc(Hwnd, Hdc dc) noexcept { return gdi::ReleaseScreenDc(dc); }

bool InvalidateRect(Hwnd window, const Rect* rect, bool erase) noexcept {
  if (!rect) return ChangeUpdate(window, nullptr, true, erase);
  gdi::Region area(rect->Normalized());
  return ChangeUpdate(window, &area, true, erase);
}

bool InvalidateRegion(Hwnd window, Hgdi region, bool erase) noexcept {
  if (!region) return ChangeUpdate(window, nullptr, true, erase);
  gdi::Region area;
  // An unreadable region handle changes nothing, whereas handle 0 invalidates the whole client
  // area.
  if (!gdi::RegionOf(region, &area)) return false;
  return ChangeUpdate(window, &area, true, erase);
}

bool ValidateRect(Hwnd window, const Rect* rect) noexcept {
  if (!rect) {
    std::shared_ptr<Window> w = FindWindowOf(window);
    if (!w) return false;
    std::lock_guard lock(WmLock());
    // Without a rectangle the request for an internal paint is dropped too; validating a rectangle
    // leaves it. The pending frame paint survives both.
    w->update.Clear();
    w->erasePending = w->internalPaint = false;
    return true;
  }
  gdi::Region area(rect->Normalized());
  return ChangeUpdate(window, &area, false, false);
}

bool UpdateRect(Hwnd window, Rect* rect, bool) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  std::lock_guard lock(WmLock());
  if (rect) *rect = w->update.Bounds();
  // False means either nothing to paint or no such window.
  return !w->update.IsEmpty();
}

// Paints before returning, and only this window: its children keep their update regions.
bool UpdateWindow(Hwnd window) noexcept {
  if (!IsWindow(window)) return false;
  PaintNow(window, false);
  return true;
}

bool RedrawWindow(Hwnd window, const Rect* rect, Hgdi region, uint32_t flags) noexcept {
  if (window == 0) window = DesktopHandle();
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  gdi::Region area;
  // The region wins over the rectangle. If neither gives an area, the whole client area is used.
  bool haveArea = region ? gdi::RegionOf(region, &area) : false;
  if (!haveArea && rect) area.SetRect(rect->Normalized());
  {
    std::lock_guard lock(WmLock());
    if (!haveArea && !rect) area = ClientArea(*w);
    if (window == DesktopHandle() && (flags & RDW_INVALIDATE)) InvalidateLocked(*w, area, true);
    std::vector<Hwnd> targets{window};
    if (flags & RDW_ALLCHILDREN) targets = WindowsTopDown(window);
    Point origin = ClientOriginOnScreen(*w);
    for (Hwnd h : targets) {
      Window* t = Locked(h);
      if (!t || h == DesktopHandle()) continue;
      gdi::Region part = area;
      Point at = ClientOriginOnScreen(*t);
      // The area is in the first window's client coordinates and must be shifted for each target.
      // With client origins at (0, 26) and (10, 46) the shift is (-10, -20), so the point (10, 20)
      // becomes the child's (0, 0).
      part.Offset(origin.x - at.x, origin.y - at.y);
      part.Intersect(ClientArea(*t));
      // The erase, frame and internal-paint requests take effect only together with
      // RDW_INVALIDATE.
      if (flags & RDW_INVALIDATE) {
        t->update.Unite(part);
        if (flags & RDW_ERASE) t->erasePending = true;
        if (flags & RDW_FRAME) t->frameNeedsPaint = t->windowRect != t->clientRect;
        if (flags & RDW_INTERNALPAINT) t->internalPaint = true;
        WakeThreadOf(*t);
      }
      if (flags & RDW_VALIDATE) {
        t->update.Subtract(part);
        if (flags & RDW_NOINTERNALPAINT) t->internalPaint = false;
      }
      // Comes after the invalidation, so RDW_NOERASE overrides RDW_ERASE when both are given.
      if (flags & RDW_NOERASE) t->erasePending = false;
    }
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(window, (flags & RDW_ALLCHILDREN) != 0);
  return true;
}

// Takes over the window's pending work, has the frame and background painted, and returns a DC
// limited to the update area. Each successful call needs an EndPaint to release the DC.
Hdc BeginPaint(Hwnd window, PaintStruct* paint) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || !paint) return 0;
  gdi::Region update;
  bool erase, frame;
  Rect client;
  {
    std::lock_guard lock(WmLock());
    update = w->update;
    update.Intersect(ClientArea(*w));
    erase = w->erasePending;
    frame = w->frameNeedsPaint;
    // Cleared before any message is sent, so whatever a handler invalidates meanwhile stays
    // pending for the next WM_PAINT. Clearing later would lose it.
    w->update.Clear();
    w->erasePending = w->frameNeedsPaint = w->internalPaint = false;
    client = ClientScreenRect(*w);
  }
  if (frame) SendMessage(window, WM_NCPAINT, 1, 0);
  Hdc dc;
  {
    std::lock_guard lock(WmLock());
    // Computed after the frame message, whose handler may have changed what is visible.
    gdi::Region visible = VisibleRegion(*w, true);
    gdi::Region screenUpdate = update;
    // The update region is in client coordinates and the visible region in screen coordinates, so
    // it is shifted before they are intersected.
    screenUpdate.Offset(client.left, client.top);
    visible.Intersect(screenUpdate);
    dc = gdi::MakeScreenDc(gdi::DcKind::kWindow, window, {client.left, client.top}, &visible);
  }
  *paint = PaintStruct{};
  paint->dc = dc;
  paint->paint = update.Bounds();
  paint->erase = erase ? 1 : 0;
  // The handler draws through the same clipped DC, so only the update area is erased.
  if (erase && SendMessage(window, WM_ERASEBKGND, dc, 0) != 0) paint->erase = 0;
  return dc;
}

bool EndPaint(Hwnd, const PaintStruct* paint) noexcept { return paint && gdi::ReleaseScreenDc(paint->dc); }

// Works in surface coordinates, using the DC's offset to convert the rectangles on the way in and
// the uncovered region on the way out. Only pixels whose source lies within the scrolled area and
// is shown are moved.
bool ScrollDc(Hdc handle, int32_t dx, int32_t dy, const Rect* scroll, const Rect* clip, Hgdi updateRegion,
              Rect* updateRect) noexcept {
  auto dc = gdi::FindDc(handle);
  if (!dc) return false;
  gdi::Region shown;
  Point offset;
  {
    gdi::DrawTarget target(handle);
    shown = target.Clip();
    offset = target.Offset();
  }
  Rect all = shown.Bounds().Offset(-offset.x, -offset.y);
  Rect area = (scroll ? scroll->Normalized() : all).Offset(offset.x, offset.y);
  if (clip) area = area.Intersect(clip->Normalized().Offset(offset.x, offset.y));
  gdi::Region target(area);
  target.Intersect(shown);
  gdi::Region uncovered = Uncovered(target, shown, dx, dy);
  // Move the pixels that stay, from a snapshot so overlapping rows stay exact.
  gdi::Region moved = target;
  moved.Subtract(uncovered);
  {
    // The screen surface is shared, so its lock is held from the snapshot to the last write. A
    // memory DC leaves the lock object empty.
    std::unique_lock<std::recursive_mutex> screen;
    if (dc->kind != gdi::DcKind::kMemory) screen = std::unique_lock(gdi::ScreenLock());
    gdi::Surface& pixels = *dc->surface;
    gdi::Surface snapshot(pixels);
    for (const Rect& r : moved.Rects())
      for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) pixels.Write(x, y, snapshot.Read(x - dx, y - dy));
  }
  if (dc->kind != gdi::DcKind::kMemory) gdi::NoteScreenDrawn(moved.Bounds());
  uncovered.Offset(-offset.x, -offset.y);
  if (updateRegion) gdi::SetRegion(updateRegion, uncovered);
  if (updateRect) *updateRect = uncovered.Bounds();
  return true;
}

// Scrolls the pixels, the area still waiting to be painted and, on request, the child windows.
// Without SW_INVALIDATE the uncovered part is only reported, and the caller has to repaint it.
int32_t ScrollWindow(Hwnd window, int32_t dx, int32_t dy, const Rect* scroll, const Rect* clip, Hgdi updateRegion,
                     Rect* updateRect, uint32_t flags) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return gdi::kRegionError;
  Hdc dc = ClientDc(window);
  gdi::Region uncovered;
  Hgdi scratch = gdi::CreateRectRegion(0, 0, 0, 0);
  ScrollDc(dc, dx, dy, scroll, clip, scratch, nullptr);
  gdi::RegionOf(scratch, &uncovered);
  gdi::DeleteObject(scratch);
  ReleaseDc(window, dc);
  std::vector<Hwnd> children;
  {
    std::lock_guard lock(WmLock());
    Rect area = scroll ? scroll->Normalized() : Rect{0, 0, w->clientRect.Width(), w->clientRect.Height()};
    // What was already to be painted moves with the pixels.
    gdi::Region pending = w->update;
    // Example: rows 40 to 50 pending and dy = -10 leave rows 30 to 40 pending. What moves out of
    // the scrolled area is dropped, and pending parts outside it stay put.
    pending.Intersect(area);
    w->update.Subtract(area);
    pending.Offset(dx, dy);
    pending.Intersect(area);
    w->update.Unite(pending);
    // Copied under the lock, because moving a child happens without it and the list may change
    // meanwhile.
    if (flags & SW_SCROLLCHILDREN) children = w->children;
    if (flags & SW_INVALIDATE) InvalidateLocked(*w, uncovered, (flags & SW_ERASE) != 0);
  }
  for (Hwnd child : children) {
    Rect r;
    {
      std::lock_guard lock(WmLock());
      const Window* c = Locked(child);
      if (!c) continue;
      r = c->windowRect;
    }
    // The zero size is ignored because of SWP_NOSIZE, and the stacking order and activation stay
    // as they are.
    SetWindowPosition(child, 0, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (updateRegion) gdi::SetRegion(updateRegion, uncovered);
  if (updateRect) *updateRect = uncovered.Bounds();
  return uncovered.Kind();
}

}  // namespace platform::ui
