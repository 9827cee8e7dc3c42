#pragma once
// Device contexts: where drawing goes (the screen, a window's part of it or a
// memory bitmap), with the selected objects and drawing state. Window DCs
// come from platform/ui/Paint.h (GetDC, BeginPaint).
//
//   CreateCompatibleDC / DeleteDC        CreateMemoryDc, DeleteDc
//   SaveDC / RestoreDC                   SaveDc, RestoreDc
//   SelectObject / GetCurrentObject      SelectObject, CurrentObject
//   Set/GetTextColor, Set/GetBkColor     SetTextColour, TextColour, SetBackColour, BackColour
//   SetBkMode, SetROP2, SetTextAlign     SetBackMode, SetRop2, SetTextAlign
//   SetViewportOrgEx / GetViewportOrgEx  SetViewportOrigin, ViewportOrigin
//   SetBrushOrgEx, SetPolyFillMode, SetStretchBltMode
//   MoveToEx / LineTo                    platform/gdi/Draw.h
//   GetDeviceCaps / ExtEscape            DeviceCaps, Escape
#include <cstdint>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::gdi {

inline constexpr int32_t HORZSIZE = 4;
inline constexpr int32_t VERTSIZE = 6;
inline constexpr int32_t HORZRES = 8;
inline constexpr int32_t VERTRES = 10;
inline constexpr int32_t BITSPIXEL = 12;
inline constexpr int32_t PLANES = 14;
inline constexpr int32_t NUMCOLORS = 24;
inline constexpr int32_t RASTERCAPS = 38;
inline constexpr int32_t LOGPIXELSX = 88;
inline constexpr int32_t LOGPIXELSY = 90;

// ExtEscape: the raw frame buffer record (GETRAWFRAMEBUFFER).
inline constexpr int32_t GETRAWFRAMEBUFFER = 0x00020001;
struct RawFrameBufferInfo {
  uint16_t format;  // 2: RGB 5-6-5; 3: RGB 8-8-8-8 (ours)
  uint16_t bitsPerPixel;
  int32_t xStride;
  int32_t yStride;
  int32_t width;
  int32_t height;
  uint32_t address;
};
static_assert(sizeof(RawFrameBufferInfo) == 24);

// A memory DC with the stock 1x1 monochrome bitmap selected, for the given
// DC's device (0: the screen).
KP_PLATFORM_API Hdc CreateMemoryDc(Hdc compatibleWith) noexcept;
// Deletes a memory DC (its selected bitmap is released, not deleted).
KP_PLATFORM_API bool DeleteDc(Hdc dc) noexcept;

// Pushes the state and answers the new depth (1 for the first save); 0 on error.
KP_PLATFORM_API int32_t SaveDc(Hdc dc) noexcept;
// Restores saved state `level` (> 0, dropping the later ones) or the one
// |level| saves back (< 0).
KP_PLATFORM_API bool RestoreDc(Hdc dc, int32_t level) noexcept;

// Selects a pen, brush, font or bitmap (memory DCs only; a bitmap is in one
// DC at a time) and answers the previous one; a region becomes the clip
// (answering its RegionKind). 0 on error.
KP_PLATFORM_API Hgdi SelectObject(Hdc dc, Hgdi object) noexcept;
KP_PLATFORM_API Hgdi CurrentObject(Hdc dc, uint32_t objectType) noexcept;

// Setters answer the previous value (kInvalidColour / 0 on error).
KP_PLATFORM_API ColourRef SetTextColour(Hdc dc, ColourRef colour) noexcept;
KP_PLATFORM_API ColourRef TextColour(Hdc dc) noexcept;
KP_PLATFORM_API ColourRef SetBackColour(Hdc dc, ColourRef colour) noexcept;
KP_PLATFORM_API ColourRef BackColour(Hdc dc) noexcept;
KP_PLATFORM_API int32_t SetBackMode(Hdc dc, int32_t mode) noexcept;
KP_PLATFORM_API int32_t BackMode(Hdc dc) noexcept;
KP_PLATFORM_API int32_t SetRop2(Hdc dc, int32_t mode) noexcept;
KP_PLATFORM_API int32_t Rop2(Hdc dc) noexcept;
KP_PLATFORM_API uint32_t SetTextAlign(Hdc dc, uint32_t align) noexcept;
KP_PLATFORM_API uint32_t TextAlign(Hdc dc) noexcept;
KP_PLATFORM_API int32_t SetPolyFillMode(Hdc dc, int32_t mode) noexcept;
KP_PLATFORM_API int32_t SetStretchMode(Hdc dc, int32_t mode) noexcept;
KP_PLATFORM_API bool SetViewportOrigin(Hdc dc, int32_t x, int32_t y, Point* previous = nullptr) noexcept;
KP_PLATFORM_API bool ViewportOrigin(Hdc dc, Point* origin) noexcept;
KP_PLATFORM_API bool SetBrushOrigin(Hdc dc, int32_t x, int32_t y, Point* previous = nullptr) noexcept;

KP_PLATFORM_API int32_t DeviceCaps(Hdc dc, int32_t index) noexcept;
// GETRAWFRAMEBUFFER answers the screen's RawFrameBufferInfo (1); other
// escapes are not supported (0).
KP_PLATFORM_API int32_t Escape(Hdc dc, int32_t escape, int32_t inSize, const void* in, int32_t outSize,
                               void* out) noexcept;

// Live DCs (for leak checks).
KP_PLATFORM_API size_t LiveDcCount() noexcept;

}  // namespace platform::gdi
