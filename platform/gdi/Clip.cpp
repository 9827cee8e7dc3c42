/*
 * Works out where a device context may draw, and lets callers build and combine regions through
 * handles. Region calls look up the RegionObject behind a handle and read or change its Region in
 * place. Clip calls find the DC and work from its effective clip: the surface bounds, cut by the
 * visible region and then by state.clip. Stored clips are in surface coordinates, so logical
 * rectangles gain the DC origin and viewport on the way in and lose them on the way out.
 */
#include "platform/gdi/Clip.h"

#include "platform/gdi/DcStore.h"

namespace platform::gdi {

namespace {

std::shared_ptr<RegionObject> RegionObjectOf(Hgdi handle) { return FindObjectOf<RegionObject>(handle, OBJ_REGION); }

// Everything the DC may draw, in surface coordinates.
Region BaseClip(const DeviceContext& dc) {
  Region base(dc.surface->Bounds());
  if (dc.hasVisible) base.Intersect(dc.visible);
  return base;
}

// The base is applied even when a clip is set, because a region put in by SelectClipRegion may
// reach past the surface or the visible part. DrawTarget builds its clip from the same three
// parts, so the two have to stay in step.
Region EffectiveClip(const DeviceContext& dc) {
  Region clip = BaseClip(dc);
  if (dc.state.hasClip) clip.Intersect(dc.state.clip);
  return clip;
}

// With origin (100, 50) and viewport (5, 0), logical (0, 0, 10, 10) becomes (105, 50, 115, 60).
Rect ToSurface(const DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t dx = dc.origin.x + dc.state.viewport.x, dy = dc.origin.y + dc.state.viewport.y;
  return Rect{left, top, right, bottom}.Normalized().Offset(dx, dy);
}

// Narrows the clip of a DC with `change` and answers the kind of the result.
template <typename Change>
int32_t ChangeClip(Hdc handle, Change change) {
  auto dc = FindDc(handle);
  if (!dc) return kRegionError;
  // While hasClip is false, state.clip holds nothing useful (SelectClipRegion clears it), and
  // narrowing an empty region would leave nothing to draw. The first change therefore starts from
  // all the DC may draw.
  if (!dc->state.hasClip) {
    dc->state.clip = BaseClip(*dc);
    dc->state.hasClip = true;
  }
  change(*dc, dc->state.clip);
  return EffectiveClip(*dc).Kind();
}

}  // namespace

Hgdi CreateRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return AddObject(std::make_shared<RegionObject>(Region(Rect{left, top, right, bottom}.Normalized())));
}

int32_t CombineRegion(Hgdi target, Hgdi first, Hgdi second, int32_t mode) noexcept {
  auto out = RegionObjectOf(target), a = RegionObjectOf(first);
  if (!out || !a || mode < RGN_AND || mode > RGN_COPY) return kRegionError;
  // Working on a copy lets `target` be the same handle as `first` or `second`, and leaves the
  // target untouched when `second` turns out to be bad. RGN_COPY does not look at `second` at all.
  Region result = a->region;
  if (mode != RGN_COPY) {
    auto b = RegionObjectOf(second);
    if (!b) return kRegionError;
    switch (mode) {
      case RGN_AND: result.Intersect(b->region); break;
      case RGN_OR: result.Unite(b->region); break;
      case RGN_XOR: result.Xor(b->region); break;
      // RGN_DIFF, the one mode left after the range check.
      default: result.Subtract(b->region); break;
    }
  }
  out->region = result;
  return out->region.Kind();
}

int32_t OffsetRegion(Hgdi region, int32_t dx, int32_t dy) noexcept {
  auto r = RegionObjectOf(region);
  if (!r) return kRegionError;
  r->region.Offset(dx, dy);
  return r->region.Kind();
}

int32_t RegionBox(Hgdi region, Rect* box) noexcept {
  auto r = RegionObjectOf(region);
  if (!r || !box) return kRegionError;
  *box = r->region.Bounds();
  return r->region.Kind();
}

bool PointInRegion(Hgdi region, int32_t x, int32_t y) noexcept {
  auto r = RegionObjectOf(region);
  return r && r->region.Contains({x, y});
}

bool EqualRegion(Hgdi first, Hgdi second) noexcept {
  auto a = RegionObjectOf(first), b = RegionObjectOf(second);
  return a && b && a->region.Equals(b->region);
}

bool SetRectRegion(Hgdi region, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  auto r = RegionObjectOf(region);
  if (!r) return false;
  r->region.SetRect(Rect{left, top, right, bottom}.Normalized());
  return true;
}

bool RegionOf(Hgdi region, Region* out) noexcept {
  auto r = RegionObjectOf(region);
  if (!r || !out) return false;
  *out = r->region;
  return true;
}

bool SetRegion(Hgdi handle, const Region& region) noexcept {
  auto r = RegionObjectOf(handle);
  if (!r) return false;
  r->region = region;
  return true;
}

int32_t IntersectClipRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return ChangeClip(dc, [&](const DeviceContext& d, Region& clip) {
    clip.Intersect(ToSurface(d, left, top, right, bottom));
  });
}

int32_t ExcludeClipRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return ChangeClip(dc, [&](const DeviceContext& d, Region& clip) {
    clip.Subtract(ToSurface(d, left, top, right, bottom));
  });
}

int32_t SelectClipRegion(Hdc handle, Hgdi region) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return kRegionError;
  if (region == 0) {
    dc->state.hasClip = false;
    dc->state.clip.Clear();
    return EffectiveClip(*dc).Kind();
  }
  auto r = RegionObjectOf(region);
  if (!r) return kRegionError;
  dc->state.clip = r->region;
  // Device coordinates need the DC origin but not the viewport, unlike the rectangles that go
  // through ToSurface. The shift is made on the DC's own copy, so the region object keeps its
  // coordinates.
  dc->state.clip.Offset(dc->origin.x, dc->origin.y);
  dc->state.hasClip = true;
  return EffectiveClip(*dc).Kind();
}

int32_t ClipBox(Hdc handle, Rect* box) noexcept {
  auto dc = FindDc(handle);
  if (!dc || !box) return kRegionError;
  Region clip = EffectiveClip(*dc);
  // Undoes ToSurface. An empty clip answers a zero rectangle, not one shifted by the negative
  // offset.
  int32_t dx = dc->origin.x + dc->state.viewport.x, dy = dc->origin.y + dc->state.viewport.y;
  *box = clip.IsEmpty() ? Rect{} : clip.Bounds().Offset(-dx, -dy);
  return clip.Kind();
}

bool RectVisible(Hdc handle, const Rect& rect) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return false;
  return EffectiveClip(*dc).Touches(ToSurface(*dc, rect.left, rect.top, rect.right, rect.bottom));
}

// Answers -1 for a bad handle. On 0 the caller's region is left as it was; on 1 it holds
// state.clip alone, without the visible region applied.
int32_t ClipRegionOf(Hdc handle, Hgdi region) noexcept {
  auto dc = FindDc(handle);
  auto r = RegionObjectOf(region);
  if (!dc || !r) return -1;
  if (!dc->state.hasClip) return 0;
  r->region = dc->state.clip;
  r->region.Offset(-dc->origin.x, -dc->origin.y);
  return 1;
}

}  // namespace platform::gdi
