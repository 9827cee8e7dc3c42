/*
 * Keeps the device contexts, the shared screen surface and the drawing state that goes with each
 * DC. A DC is made over the screen or over a bitmap, registered in DcSlots, and found again by
 * handle in each call that takes one. Selecting, saving and restoring work on its DcState, and for
 * memory DCs they also keep the surface and the bitmap's selectedInto mark in line with the
 * selected bitmap. Drawing goes through DrawTarget, which fixes the offset and clip when it is
 * built and holds ScreenLock for screen DCs.
 */
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <cstring>

#include "platform/Threads.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/DcStore.h"
#include "platform/gdi/Objects.h"

namespace platform::gdi {

namespace {

std::mutex gScreenSurfaceLock;
std::shared_ptr<Surface> gScreen;
std::mutex gListenerLock;
std::function<void(const Rect&)> gScreenDrawn;

// The bitmap is left at its default here; CreateMemoryDc fills it in, since screen DCs draw on the
// screen surface instead.
DcState InitialState() {
  DcState state;
  state.pen = StockObject(BLACK_PEN);
  state.brush = StockObject(WHITE_BRUSH);
  state.font = StockObject(SYSTEM_FONT);
  return state;
}

Hdc AddDc(std::shared_ptr<DeviceContext> dc) {
  Hdc handle = DcSlots().Add(dc);
  if (!handle) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  // The handle exists only once the slot is taken, so it is written back after Add.
  dc->handle = handle;
  return handle;
}

// Applies `change` to the state of a DC and answers what `read` gave before.
template <typename Value, typename Read, typename Change>
Value Exchange(Hdc handle, Value failure, Read read, Change change) {
  auto dc = FindDc(handle);
  if (!dc) return failure;
  Value previous = read(dc->state);
  change(dc->state);
  return previous;
}

}  // namespace

HandleSlots<DeviceContext>& DcSlots() {
  // Allocated once and never deleted, so the table stays usable for code that runs while static
  // objects are being destroyed.
  static auto* slots = new HandleSlots<DeviceContext>(kTagDc);
  return *slots;
}

std::shared_ptr<DeviceContext> FindDc(Hdc dc) {
  auto found = DcSlots().Find(dc);
  if (!found) SetLastError(kErrorInvalidHandle);
  return found;
}

// Recursive so that a thread already holding it through one DrawTarget can build another on a
// screen DC, or call SetScreenSurface, without blocking itself.
std::recursive_mutex& ScreenLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

std::shared_ptr<Surface> NewScreen(const display::DeviceProfile& profile) {
  auto screen = std::make_shared<Surface>(profile.width, profile.height, 32, false);
  uint32_t desktop = PixelOfColour(profile.colours[display::COLOR_BACKGROUND]);
  auto* pixels = reinterpret_cast<uint32_t*>(screen->Bits());
  // ByteSize counts bytes while the fill steps over 32-bit pixels: 307200 bytes are 76800 pixels.
  std::fill(pixels, pixels + screen->ByteSize() / 4, desktop);
  return screen;
}

std::shared_ptr<Surface> ScreenSurface() {
  std::lock_guard lock(gScreenSurfaceLock);
  // Made on first use, under the lock so that two threads cannot each create a screen.
  if (!gScreen) gScreen = NewScreen(display::CurrentDeviceProfile());
  return gScreen;
}

void SetScreenSurface(std::shared_ptr<Surface> surface) {
  // ScreenLock comes first, so the swap waits until other threads' screen DrawTargets are gone.
  // Code that needs both locks must take them in this order. After a null surface, the next
  // ScreenSurface call makes a new screen from the current profile.
  std::lock_guard screen(ScreenLock());
  std::lock_guard lock(gScreenSurfaceLock);
  gScreen = std::move(surface);
}

void NoteScreenDrawn(const Rect& rect) {
  std::function<void(const Rect&)> listener;
  {
    // The listener is copied under the lock and called outside it, so it may itself call
    // SetScreenDrawnListener; the mutex is not recursive and would deadlock otherwise.
    std::lock_guard lock(gListenerLock);
    listener = gScreenDrawn;
  }
  if (listener && !rect.IsEmpty()) listener(rect);
}

void SetScreenDrawnListener(std::function<void(const Rect&)> listener) {
  std::lock_guard lock(gListenerLock);
  gScreenDrawn = std::move(listener);
}

Hdc MakeScreenDc(DcKind kind, uint32_t window, Point origin, const Region* visible) {
  auto dc = std::make_shared<DeviceContext>();
  dc->kind = kind;
  dc->window = window;
  dc->thread = CurrentThreadId();
  dc->surface = ScreenSurface();
  dc->origin = origin;
  // A null `visible` means no limit beyond the surface, while an empty region means nothing may be
  // drawn. The flag keeps the two apart.
  dc->hasVisible = visible != nullptr;
  if (visible) dc->visible = *visible;
  dc->state = InitialState();
  return AddDc(dc);
}

bool ReleaseScreenDc(Hdc handle) {
  auto dc = FindDc(handle);
  // Memory DCs are refused because their bitmap has to be released first, which DeleteDc does.
  if (!dc || dc->kind == DcKind::kMemory) return false;
  DcSlots().Remove(handle);
  return true;
}

// Replaces the whole state, not just the selected objects: clip, viewport, colours and modes
// return to their initial values too. The saved states and the surface lie outside DcState and
// stay.
void ResetStateObjects(DcState& state) { state = InitialState(); }

// A bad handle leaves dc_ null and takes no lock. Offset and clip are computed once, so later
// changes to the DC do not reach a target that already exists. The lock is taken before the state
// is read and is held through the screenLock_ member; memory DCs do without it.
DrawTarget::DrawTarget(Hdc dc) : dc_(FindDc(dc)) {
  if (!dc_) return;
  if (dc_->kind != DcKind::kMemory) screenLock_ = std::unique_lock(ScreenLock());
  offset_ = {dc_->origin.x + dc_->state.viewport.x, dc_->origin.y + dc_->state.viewport.y};
  clip_.SetRect(dc_->surface->Bounds());
  if (dc_->hasVisible) clip_.Intersect(dc_->visible);
  if (dc_->state.hasClip) clip_.Intersect(dc_->state.clip);
}

Hdc CreateMemoryDc(Hdc compatibleWith) noexcept {
  // The other DC is only checked for being valid; nothing is copied from it.
  if (compatibleWith && !FindDc(compatibleWith)) return 0;
  auto dc = std::make_shared<DeviceContext>();
  dc->kind = DcKind::kMemory;
  dc->thread = CurrentThreadId();
  dc->state = InitialState();
  // Selecting the stock bitmap gives the DC a surface from the start, before the caller selects a
  // bitmap of its own.
  dc->state.bitmap = StockBitmap();
  dc->surface = FindObjectOf<BitmapObject>(dc->state.bitmap, OBJ_BITMAP)->surface;
  return AddDc(dc);
}

bool DeleteDc(Hdc handle) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return false;
  if (dc->kind != DcKind::kMemory) return ReleaseScreenDc(handle);
  // Clearing the mark lets another DC select the bitmap. Stock bitmaps carry no mark, as many DCs
  // hold them at once.
  if (auto bitmap = FindObjectOf<BitmapObject>(dc->state.bitmap, OBJ_BITMAP); bitmap && !bitmap->stock)
    bitmap->selectedInto = 0;
  DcSlots().Remove(handle);
  return true;
}

int32_t SaveDc(Hdc handle) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int32_t>(dc->saved.size());
}

bool RestoreDc(Hdc handle, int32_t level) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return false;
  int32_t depth = static_cast<int32_t>(dc->saved.size());
  // With three saved states, -1 gives 3 (the latest), -3 gives 1 and -4 gives 0, which is
  // rejected; a positive level is used as it is.
  int32_t target = level < 0 ? depth + level + 1 : level;
  if (level == 0 || target < 1 || target > depth) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Copied out first because the resize destroys this entry along with the later ones. Restoring
  // level 2 of 3 leaves a depth of 1.
  DcState state = dc->saved[static_cast<size_t>(target - 1)];
  dc->saved.resize(static_cast<size_t>(target - 1));
  // The state holds only the bitmap's handle, so a change of bitmap also has to move the marks and
  // the surface.
  if (dc->kind == DcKind::kMemory && state.bitmap != dc->state.bitmap) {
    auto previous = FindObjectOf<BitmapObject>(dc->state.bitmap, OBJ_BITMAP);
    auto restored = FindObjectOf<BitmapObject>(state.bitmap, OBJ_BITMAP);
    // If the saved bitmap no longer exists, the stock one takes its place. The assignment also
    // corrects the handle in `state`, so that it matches the surface set below.
    if (!restored) restored = FindObjectOf<BitmapObject>(state.bitmap = StockBitmap(), OBJ_BITMAP);
    if (previous && !previous->stock) previous->selectedInto = 0;
    if (!restored->stock) restored->selectedInto = handle;
    dc->surface = restored->surface;
  }
  dc->state = state;
  return true;
}

Hgdi SelectObject(Hdc handle, Hgdi object) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  // Looked up without a type, since the object's own type decides which slot it goes into.
  std::shared_ptr<GdiObject> found = ObjectSlots().Find(object);
  if (!found) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  DcState& state = dc->state;
  auto swap = [](Hgdi& slot, Hgdi value) {
    Hgdi previous = slot;
    slot = value;
    return previous;
  };
  switch (found->type) {
    case OBJ_PEN: return swap(state.pen, object);
    case OBJ_BRUSH: return swap(state.brush, object);
    case OBJ_FONT: return swap(state.font, object);
    // The clip is a copy in surface coordinates, so later changes to the region object do not
    // affect the DC. The answer is the kind of the region itself, not of the effective clip and
    // not a previous handle.
    case OBJ_REGION: {
      auto& region = static_cast<RegionObject&>(*found);
      state.hasClip = true;
      state.clip = region.region;
      state.clip.Offset(dc->origin.x, dc->origin.y);
      return static_cast<Hgdi>(region.region.Kind());
    }
    case OBJ_BITMAP: {
      auto& bitmap = static_cast<BitmapObject&>(*found);
      // Selecting a bitmap again into the DC that already holds it is allowed.
      if (dc->kind != DcKind::kMemory || (bitmap.selectedInto && bitmap.selectedInto != handle)) {
        SetLastError(kErrorInvalidParameter);
        return 0;
      }
      // The old mark is cleared before the new one is set. In the other order, selecting the same
      // bitmap again would leave it marked as free while still in use.
      if (auto previous = FindObjectOf<BitmapObject>(state.bitmap, OBJ_BITMAP); previous && !previous->stock)
        previous->selectedInto = 0;
      if (!bitmap.stock) bitmap.selectedInto = handle;
      dc->surface = bitmap.surface;
      return swap(state.bitmap, object);
    }
    default: SetLastError(kErrorInvalidParameter); return 0;
  }
}

Hgdi CurrentObject(Hdc handle, uint32_t objectType) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  switch (objectType) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    // DcState is not consulted for palettes: any valid DC answers the default one.
    case OBJ_PAL: return StockObject(DEFAULT_PALETTE);
    default: SetLastError(kErrorInvalidParameter); return 0;
  }
}

ColourRef SetTextColour(Hdc dc, ColourRef colour) noexcept {
  // Only the low 24 bits are kept: 0x12345678 is stored as 0x345678.
  return Exchange(dc, kInvalidColour, [](DcState& s) { return s.textColour; },
                  [&](DcState& s) { s.textColour = colour & 0xFFFFFF; });
}
ColourRef TextColour(Hdc dc) noexcept {
  return Exchange(dc, kInvalidColour, [](DcState& s) { return s.textColour; }, [](DcState&) {});
}
ColourRef SetBackColour(Hdc dc, ColourRef colour) noexcept {
  return Exchange(dc, kInvalidColour, [](DcState& s) { return s.backColour; },
                  [&](DcState& s) { s.backColour = colour & 0xFFFFFF; });
}
ColourRef BackColour(Hdc dc) noexcept {
  return Exchange(dc, kInvalidColour, [](DcState& s) { return s.backColour; }, [](DcState&) {});
}
int32_t SetBackMode(Hdc dc, int32_t mode) noexcept {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, 0, [](DcState& s) { return s.backMode; }, [&](DcState& s) { s.backMode = mode; });
}
int32_t BackMode(Hdc dc) noexcept {
  return Exchange(dc, 0, [](DcState& s) { return s.backMode; }, [](DcState&) {});
}
int32_t SetRop2(Hdc dc, int32_t mode) noexcept {
  // The sixteen binary raster operations are numbered from 1, so 0 is free to mean failure. A mode
  // out of range is turned down before the DC is looked up.
  if (mode < 1 || mode > 16) return 0;
  return Exchange(dc, 0, [](DcState& s) { return s.rop2; }, [&](DcState& s) { s.rop2 = mode; });
}
int32_t Rop2(Hdc dc) noexcept {
  return Exchange(dc, 0, [](DcState& s) { return s.rop2; }, [](DcState&) {});
}
uint32_t SetTextAlign(Hdc dc, uint32_t align) noexcept {
  // Zero is a valid alignment (left and top), so failure is answered as all bits set.
  return Exchange(dc, 0xFFFFFFFFu, [](DcState& s) { return s.textAlign; }, [&](DcState& s) { s.textAlign = align; });
}
uint32_t TextAlign(Hdc dc) noexcept {
  return Exchange(dc, 0xFFFFFFFFu, [](DcState& s) { return s.textAlign; }, [](DcState&) {});
}
int32_t SetPolyFillMode(Hdc dc, int32_t mode) noexcept {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(dc, 0, [](DcState& s) { return s.polyFillMode; }, [&](DcState& s) { s.polyFillMode = mode; });
}
int32_t SetStretchMode(Hdc dc, int32_t mode) noexcept {
  return Exchange(dc, 0, [](DcState& s) { return s.stretchMode; }, [&](DcState& s) { s.stretchMode = mode; });
}

// The clip is stored in surface coordinates, so moving the viewport shifts later drawing but not a
// clip already set.
bool SetViewportOrigin(Hdc handle, int32_t x, int32_t y, Point* previous) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return false;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport = {x, y};
  return true;
}

bool ViewportOrigin(Hdc handle, Point* origin) noexcept {
  auto dc = FindDc(handle);
  if (!dc || !origin) return false;
  *origin = dc->state.viewport;
  return true;
}

bool SetBrushOrigin(Hdc handle, int32_t x, int32_t y, Point* previous) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return false;
  if (previous) *previous = dc->state.brushOrigin;
  dc->state.brushOrigin = {x, y};
  return true;
}

int32_t DeviceCaps(Hdc handle, int32_t index) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  const Surface& surface = *dc->surface;
  // Screen DCs report the profile's resolution and depth, memory DCs those of their selected
  // bitmap. Physical size and dpi come from the profile for both.
  bool screen = dc->kind != DcKind::kMemory;
  switch (index) {
    case HORZRES: return screen ? profile.width : surface.Width();
    case VERTRES: return screen ? profile.height : surface.Height();
    // Millimetres are pixels times 25.4 over dpi, scaled by ten to stay in integers: 240 pixels at
    // 96 dpi give 60960 / 960 = 63, rounded down.
    case HORZSIZE: return profile.width * 254 / (profile.dpi * 10);
    case VERTSIZE: return profile.height * 254 / (profile.dpi * 10);
    case BITSPIXEL: return screen ? profile.bitsPerPixel : surface.BitsPerPixel();
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return profile.dpi;
    default: return 0;
  }
}

int32_t Escape(Hdc handle, int32_t escape, int32_t, const void*, int32_t outSize, void* out) noexcept {
  auto dc = FindDc(handle);
  if (!dc || escape != GETRAWFRAMEBUFFER || dc->kind == DcKind::kMemory) return 0;
  // An output buffer that is missing or too small answers -1, which callers can tell from 0 for an
  // escape that is not supported.
  if (!out || outSize < static_cast<int32_t>(sizeof(RawFrameBufferInfo))) return -1;
  std::shared_ptr<Surface> screen = ScreenSurface();
  // Strides are in bytes, 4 from pixel to pixel and Stride() from row to row. With a stride of
  // 960, pixel (10, 2) lies 2 * 960 + 10 * 4 = 1960 bytes after the start of row 0.
  RawFrameBufferInfo info{3, 32, 4, screen->Stride(), screen->Width(), screen->Height(),
                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(screen->Row(0)))};
  std::memcpy(out, &info, sizeof(info));
  return 1;
}

size_t LiveDcCount() noexcept { return DcSlots().Count(); }

}  // namespace platform::gdi
