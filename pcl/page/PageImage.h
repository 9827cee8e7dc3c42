#pragma once
// The caller's image objects that image elements carry: the driver asks
// their pixel size, gives their scaler the display scale, and has them
// paint into the page item's bitmap. Only the operations named here are
// called; the others keep the caller's operation order.
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Records.h"

// The scale of an image's display.
class IImageScaler {
 public:
  virtual void Slot0() noexcept {}
  virtual void Slot1() noexcept {}
  // 2
  virtual void Release() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  virtual void Slot6() noexcept {}
  virtual void Slot7() noexcept {}
  virtual void Slot8() noexcept {}
  virtual void Slot9() noexcept {}
  virtual void Slot10() noexcept {}
  virtual void Slot11() noexcept {}
  virtual void Slot12() noexcept {}
  virtual void Slot13() noexcept {}
  virtual void Slot14() noexcept {}
  virtual void Slot15() noexcept {}
  virtual void Slot16() noexcept {}
  virtual void Slot17() noexcept {}
  virtual void Slot18() noexcept {}
  virtual void Slot19() noexcept {}
  virtual void Slot20() noexcept {}
  virtual void Slot21() noexcept {}
  virtual void Slot22() noexcept {}
  virtual void Slot23() noexcept {}
  virtual void Slot24() noexcept {}
  virtual void Slot25() noexcept {}
  // 26
  virtual void SetScale(double x, double y) noexcept { (void)x, (void)y; }
 protected:
  ~IImageScaler() = default;
};
// An image of the page.
class IPageImage {
 public:
  virtual void Slot0() noexcept {}
  // 1
  virtual void Prepare(int32_t bitsPerPixel, int32_t flags) noexcept { (void)bitsPerPixel, (void)flags; }
  // 2
  virtual void Release() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  // 6
  virtual void SetBounds(const platform::gdi::Rect& rect) noexcept { (void)rect; }
  virtual void Slot7() noexcept {}
  // 8
  virtual int32_t nPixelWidth() noexcept { return 0; }
  // 9
  virtual int32_t nPixelHeight() noexcept { return 0; }
  virtual void Slot10() noexcept {}
  // 11
  virtual void Paint(platform::gdi::Hdc dc) noexcept { (void)dc; }
  virtual void Slot12() noexcept {}
  virtual void Slot13() noexcept {}
  // 14
  virtual IImageScaler* pScaler() noexcept { return nullptr; }
  virtual void Slot15() noexcept {}
  virtual void Slot16() noexcept {}
  virtual void Slot17() noexcept {}
  virtual void Slot18() noexcept {}
  virtual void Slot19() noexcept {}
  virtual void Slot20() noexcept {}
  virtual void Slot21() noexcept {}
  // 22
  virtual void SetVisibleBounds(const platform::gdi::Rect& rect) noexcept { (void)rect; }
 protected:
  ~IPageImage() = default;
};
