#pragma once
// Lines, shapes, pixels and blits on a device context, with the coverage
// rules the drawing layer keeps exactly:
// - FillRect and PatBlt cover [l, r) x [t, b); no pen and no ROP2.
// - Rectangle: a one-pixel pen on x = l, x = r - 1, y = t, y = b - 1 with the
//   brush inside; with a null pen the brush fills [l, r - 1) x [t, b - 1).
// - Lines: Bresenham walked in one direction (left to right, then top to
//   bottom), ties stay on the major axis's row; the last point is left out,
//   so A->B and B->A differ only at their ends.
// - A pen w pixels wide covers c - (w - 1) / 2 .. c + w / 2 around the line,
//   with round ends and joins; a polyline covers each pixel once.
// - Ellipse and RoundRect: pixel centres inside the ellipse on doubled
//   coordinates, within [l, r) x [t, b), symmetric on both axes.
// - Polygon: pixel centres inside under the fill mode, left and top edges
//   inclusive; the outline is drawn after the fill.
// - ROP2 applies to pen pixels and shape insides, not to SetPixel or blits.
//
//   MoveToEx / LineTo / Polyline / Polygon      MoveTo, LineTo, Polyline, Polygon
//   Rectangle / RoundRect / Ellipse             DrawRectangle, DrawRoundRect, DrawEllipse
//   FillRect / DrawFocusRect / DrawFrameControl FillRect, DrawFocusRect, DrawFrameControl
//   SetPixel / GetPixel                         SetPixel, GetPixel
//   PatBlt / BitBlt / StretchBlt                PatternBlit, Blit, StretchBlit
//   StretchDIBits / GradientFill                StretchDibBits, GradientFill
#include <cstdint>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::gdi {

KP_PLATFORM_API bool MoveTo(Hdc dc, int32_t x, int32_t y, Point* previous = nullptr) noexcept;
KP_PLATFORM_API bool LineTo(Hdc dc, int32_t x, int32_t y) noexcept;
KP_PLATFORM_API bool Polyline(Hdc dc, const Point* points, int32_t count) noexcept;
KP_PLATFORM_API bool Polygon(Hdc dc, const Point* points, int32_t count) noexcept;
KP_PLATFORM_API bool DrawRectangle(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
KP_PLATFORM_API bool DrawRoundRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t cornerWidth, int32_t cornerHeight) noexcept;
KP_PLATFORM_API bool DrawEllipse(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;

// The brush may also be a system colour index + 1, as window classes give it.
KP_PLATFORM_API bool FillRect(Hdc dc, const Rect& rect, Hgdi brush) noexcept;
// XOR of a one-on, one-off dotted frame aligned to the DC origin: drawing it
// twice restores the pixels.
KP_PLATFORM_API bool DrawFocusRect(Hdc dc, const Rect& rect) noexcept;

inline constexpr uint32_t DFC_BUTTON = 4;
inline constexpr uint32_t DFCS_BUTTONCHECK = 0x0000;
inline constexpr uint32_t DFCS_BUTTONRADIO = 0x0004;
inline constexpr uint32_t DFCS_BUTTONPUSH = 0x0010;
inline constexpr uint32_t DFCS_INACTIVE = 0x0100;
inline constexpr uint32_t DFCS_PUSHED = 0x0200;
inline constexpr uint32_t DFCS_CHECKED = 0x0400;
// A drop-down button: a button face framed in the shadow colour with a
// downward arrow in the button text colour (grey when inactive), centred
// and moved a pixel down and right when pushed.
inline constexpr uint32_t DFC_SCROLL = 3;
inline constexpr uint32_t DFCS_SCROLLCOMBOBOX = 0x0005;
KP_PLATFORM_API bool DrawFrameControl(Hdc dc, const Rect& rect, uint32_t type, uint32_t state) noexcept;

// Answers the colour set (the nearest the surface holds), kInvalidColour
// outside the clip.
KP_PLATFORM_API ColourRef SetPixel(Hdc dc, int32_t x, int32_t y, ColourRef colour) noexcept;
KP_PLATFORM_API ColourRef GetPixel(Hdc dc, int32_t x, int32_t y) noexcept;

// ROP3 blits. Source pixels are first converted to the target's format:
// colour -> 1 bit gives 1 where the source equals the source DC's background
// colour; 1 bit -> colour gives the target DC's text colour for 0 and its
// background colour for 1.
KP_PLATFORM_API bool PatternBlit(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) noexcept;
KP_PLATFORM_API bool Blit(Hdc target, int32_t x, int32_t y, int32_t width, int32_t height, Hdc source,
                          int32_t sourceX, int32_t sourceY, uint32_t rop) noexcept;
// Nearest sample at each target pixel's centre; negative extents mirror.
KP_PLATFORM_API bool StretchBlit(Hdc target, int32_t x, int32_t y, int32_t width, int32_t height, Hdc source,
                                 int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                                 uint32_t rop) noexcept;
// Draws DIB bits described by `info` (source rectangle in DIB coordinates,
// bottom row first for positive heights). Answers the rows drawn, 0 on error.
KP_PLATFORM_API int32_t StretchDibBits(Hdc target, int32_t x, int32_t y, int32_t width, int32_t height,
                                       int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                                       const void* bits, const BitmapInfo* info, uint32_t usage,
                                       uint32_t rop) noexcept;
// Rectangles (horizontal or vertical) or triangles, with exact end colours
// and linear monotone channels.
KP_PLATFORM_API bool GradientFill(Hdc dc, const TriVertex* vertices, uint32_t vertexCount, const void* meshes,
                                  uint32_t meshCount, uint32_t mode) noexcept;

}  // namespace platform::gdi
