#pragma once
// Painting: device contexts of windows, update regions, WM_PAINT and
// scrolling. Window DCs draw into the one screen surface through what the
// window shows (its client area less the windows above it and, with
// WS_CLIPCHILDREN, its children); covered pixels are not kept, and what
// comes back into view is invalidated.
//
//   GetDC / GetWindowDC / ReleaseDC        ClientDc, WindowDc, ReleaseDc
//   InvalidateRect / InvalidateRgn         InvalidateRect, InvalidateRegion
//   ValidateRect / GetUpdateRect           ValidateRect, UpdateRect
//   UpdateWindow / RedrawWindow            UpdateWindow, RedrawWindow
//   BeginPaint / EndPaint                  BeginPaint, EndPaint
//   ScrollWindowEx / ScrollDC              ScrollWindow, ScrollDc
#include <cstdint>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t RDW_INVALIDATE = 0x0001;
inline constexpr uint32_t RDW_INTERNALPAINT = 0x0002;
inline constexpr uint32_t RDW_ERASE = 0x0004;
inline constexpr uint32_t RDW_VALIDATE = 0x0008;
inline constexpr uint32_t RDW_NOINTERNALPAINT = 0x0010;
inline constexpr uint32_t RDW_NOERASE = 0x0020;
inline constexpr uint32_t RDW_NOCHILDREN = 0x0040;
inline constexpr uint32_t RDW_ALLCHILDREN = 0x0080;
inline constexpr uint32_t RDW_UPDATENOW = 0x0100;
inline constexpr uint32_t RDW_ERASENOW = 0x0200;
inline constexpr uint32_t RDW_FRAME = 0x0400;

inline constexpr uint32_t SW_SCROLLCHILDREN = 0x0001;
inline constexpr uint32_t SW_INVALIDATE = 0x0002;
inline constexpr uint32_t SW_ERASE = 0x0004;

// Window 0: the whole screen.
KP_PLATFORM_API Hdc ClientDc(Hwnd window) noexcept;
KP_PLATFORM_API Hdc WindowDc(Hwnd window) noexcept;
KP_PLATFORM_API bool ReleaseDc(Hwnd window, Hdc dc) noexcept;

// Rectangles are in client coordinates; null means the whole client area.
KP_PLATFORM_API bool InvalidateRect(Hwnd window, const Rect* rect, bool erase) noexcept;
KP_PLATFORM_API bool InvalidateRegion(Hwnd window, Hgdi region, bool erase) noexcept;
KP_PLATFORM_API bool ValidateRect(Hwnd window, const Rect* rect) noexcept;
// The bounds of the update region; false when it is empty.
KP_PLATFORM_API bool UpdateRect(Hwnd window, Rect* rect, bool erase) noexcept;
// Sends WM_PAINT at once when the window has something to paint.
KP_PLATFORM_API bool UpdateWindow(Hwnd window) noexcept;
KP_PLATFORM_API bool RedrawWindow(Hwnd window, const Rect* rect, Hgdi region, uint32_t flags) noexcept;

// Takes the update region (sending WM_NCPAINT for a frame to paint and
// WM_ERASEBKGND when it was invalidated with erase) and answers a DC
// clipped to it.
KP_PLATFORM_API Hdc BeginPaint(Hwnd window, PaintStruct* paint) noexcept;
KP_PLATFORM_API bool EndPaint(Hwnd window, const PaintStruct* paint) noexcept;

// Moves the pixels of the client area (or `scroll`) by (dx, dy) within
// `clip`; what is uncovered, or was not shown at its source, becomes the
// update area (invalidated with SW_INVALIDATE). Answers its RegionKind.
KP_PLATFORM_API int32_t ScrollWindow(Hwnd window, int32_t dx, int32_t dy, const Rect* scroll, const Rect* clip,
                                     Hgdi updateRegion, Rect* updateRect, uint32_t flags) noexcept;
// The same on a DC's pixels (the screen's for a window DC).
KP_PLATFORM_API bool ScrollDc(Hdc dc, int32_t dx, int32_t dy, const Rect* scroll, const Rect* clip,
                              Hgdi updateRegion, Rect* updateRect) noexcept;

}  // namespace platform::ui
