#pragma once
// The frame of a window (border, caption, scroll bars): what the default
// procedure computes, hit-tests and paints, for the files of the window system.
#include "platform/ui/WindowManager.h"

namespace platform::ui {

// The client rectangle of a window rectangle under these styles
// (WM_NCCALCSIZE's default).
Rect ClientAreaOf(uint32_t style, uint32_t exStyle, const Rect& window);
// HT_ code of a screen point, under WmLock().
int32_t HitTestLocked(const Window& window, Point screen);
// Paints the frame through a window DC (WM_NCPAINT's default).
void PaintFrame(Hwnd window);
// Tracks a press on a frame scroll bar until the stylus is lifted.
void TrackFrameScrollBar(Hwnd window, int32_t hit, Point screen);
// The frame scroll bar's rectangle in window coordinates (empty without it).
Rect ScrollBarRectLocked(const Window& window, int32_t bar);

}  // namespace platform::ui
