#pragma once
// Drawing targets: what a surface draws into. A target lends a device
// context around each operation and, when it is a memory bitmap, the
// bitmap and its pixels. `CDCTarget` wraps a device context its caller owns.
#include <cstdint>

#include "platform/gdi/Records.h"

class IDrawingTarget {
 public:
  virtual ~IDrawingTarget() = default;
  // A device context for one operation (0: none), handed back after it.
  virtual platform::gdi::Hdc GetDrawDC() noexcept = 0;
  virtual void ReleaseDrawDC(platform::gdi::Hdc dc) noexcept = 0;
  // The bitmap of a memory target and the address of its pixels (0 and
  // null for others), lent until UnlockBitmap.
  virtual platform::gdi::Hgdi LockBitmap() noexcept { return 0; }
  virtual void UnlockBitmap() noexcept {}
  virtual void* GetBits() noexcept { return nullptr; }
};

class CDCTarget final : public IDrawingTarget {
 public:
  explicit CDCTarget(platform::gdi::Hdc dc) noexcept : m_dc(dc) {}
  platform::gdi::Hdc GetDrawDC() noexcept override { return m_dc; }
  void ReleaseDrawDC(platform::gdi::Hdc) noexcept override {}
  platform::gdi::Hgdi LockBitmap() noexcept override;
  void* GetBits() noexcept override;

 private:
  platform::gdi::Hdc m_dc;
};
