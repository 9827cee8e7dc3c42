#pragma once
// Regions as drawing objects, and the clip of a device context. A DC's clip
// starts as everything it may draw (a window DC: what its window shows) and
// is narrowed by these calls; coordinates are logical, turned into device
// coordinates when the call is made.
//
//   CreateRectRgn / CombineRgn / OffsetRgn / GetRgnBox / PtInRegion / EqualRgn / SetRectRgn
//     CreateRectRegion, CombineRegion, OffsetRegion, RegionBox, PointInRegion, EqualRegion, SetRectRegion
//   IntersectClipRect / ExcludeClipRect / SelectClipRgn / GetClipBox / RectVisible / GetClipRgn
//     IntersectClipRect, ExcludeClipRect, SelectClipRegion, ClipBox, RectVisible, ClipRegionOf
#include <cstdint>

#include "platform/Export.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Region.h"

namespace platform::gdi {

inline constexpr int32_t RGN_AND = 1;
inline constexpr int32_t RGN_OR = 2;
inline constexpr int32_t RGN_XOR = 3;
inline constexpr int32_t RGN_DIFF = 4;
inline constexpr int32_t RGN_COPY = 5;

KP_PLATFORM_API Hgdi CreateRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
// Answers the RegionKind of the result (kRegionError on a bad handle or mode).
KP_PLATFORM_API int32_t CombineRegion(Hgdi target, Hgdi first, Hgdi second, int32_t mode) noexcept;
KP_PLATFORM_API int32_t OffsetRegion(Hgdi region, int32_t dx, int32_t dy) noexcept;
KP_PLATFORM_API int32_t RegionBox(Hgdi region, Rect* box) noexcept;
KP_PLATFORM_API bool PointInRegion(Hgdi region, int32_t x, int32_t y) noexcept;
KP_PLATFORM_API bool EqualRegion(Hgdi first, Hgdi second) noexcept;
KP_PLATFORM_API bool SetRectRegion(Hgdi region, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
// The region behind a handle (copied), for the layer's own callers.
KP_PLATFORM_API bool RegionOf(Hgdi region, Region* out) noexcept;
KP_PLATFORM_API bool SetRegion(Hgdi handle, const Region& region) noexcept;

// Clip changes answer the RegionKind of the new clip.
KP_PLATFORM_API int32_t IntersectClipRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
KP_PLATFORM_API int32_t ExcludeClipRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
// A region in device coordinates; 0 removes the clip.
KP_PLATFORM_API int32_t SelectClipRegion(Hdc dc, Hgdi region) noexcept;
// The bounds of what the DC draws, in logical coordinates, and its kind:
// kNullRegion, kSimpleRegion (one rectangle) or kComplexRegion.
KP_PLATFORM_API int32_t ClipBox(Hdc dc, Rect* box) noexcept;
KP_PLATFORM_API bool RectVisible(Hdc dc, const Rect& rect) noexcept;
// Copies the clip set by the calls above into `region` (device coordinates):
// 1, or 0 when the DC has none.
KP_PLATFORM_API int32_t ClipRegionOf(Hdc dc, Hgdi region) noexcept;

}  // namespace platform::gdi
