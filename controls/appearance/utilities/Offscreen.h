#pragma once
// Off-screen painting records. COffscreen: a memory device context that its
// user made, with a bitmap selected into it in place of the one it had.
// CDoubleBuffer: a memory copy of a rectangle of a target device context,
// painted off the screen and then copied back; without memory for its
// bitmap it buffers nothing and the user paints on the target.
#include <cstdint>

#include "platform/gdi/Records.h"

struct COffscreen {
  // Makes a bitmap compatible with `like` and selects it; false when it
  // cannot be made.
  bool bCreateBitmap(platform::gdi::Hdc like, int32_t width, int32_t height) noexcept;
  // Puts the previous bitmap back and deletes the bitmap and the context.
  void Release() noexcept;
  // Release, with the size set to 0 too.
  void Reset() noexcept;

  platform::gdi::Hdc hDc = 0;
  platform::gdi::Hgdi hBitmap = 0, hPrevious = 0;
  int32_t nWidth = 0, nHeight = 0;
};

struct CDoubleBuffer {
  // A memory context and a bitmap of the rectangle's size; false (nothing
  // buffered) for an empty rectangle or when either cannot be made.
  bool bCreate() noexcept;
  // The target's rectangle into the buffer.
  void CaptureTarget() noexcept;
  // The buffer onto the target at the rectangle's top left.
  void CopyToTarget() noexcept;
  void Release() noexcept;

  platform::gdi::Hdc hDc = 0, hTarget = 0;
  platform::gdi::Hgdi hBitmap = 0, hPrevious = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
