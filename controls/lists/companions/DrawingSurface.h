#pragma once
// The drawing component's surfaces as the paint context uses them, and the
// part of its gate ("MainPnt") that makes surfaces. The gate's first
// operations are those of IDrawingGate; the surface operations follow.
#include <cstdint>

#include "controls/objectmodel/images/ImageComponents.h"
#include "platform/ui/Types.h"

// A brush or pen description: solid, one colour, an opacity.
struct DrawingPaint {
  uint32_t colour = 0;
  uint32_t opacity = 255;
  int32_t width = 1;
};

class IDrawingSurface {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual int32_t nSaveState() noexcept = 0;
  virtual void RestoreState(int32_t state) noexcept = 0;
  virtual void ClipTo(int32_t x, int32_t y, int32_t width, int32_t height) noexcept = 0;
  virtual void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, const DrawingPaint& brush) noexcept = 0;
  virtual void DrawLine(platform::ui::Point from, platform::ui::Point to, const DrawingPaint& pen) noexcept = 0;
  virtual void DrawImage(IPaintImage* image, const void* settings, int32_t x, int32_t y, int32_t width,
                         int32_t height) noexcept = 0;

 protected:
  ~IDrawingSurface() = default;
};

class IDrawingFactory : public IDrawingGate {
 public:
  virtual IDrawingSurface* pSurfaceOver(platform::ui::Hdc dc, uint32_t flags) noexcept = 0;
  virtual IDrawingSurface* pSurfaceOverTwo(platform::ui::Hdc target, platform::ui::Hdc buffer,
                                           uint32_t flags) noexcept = 0;
  virtual IDrawingSurface* pOffscreenSurface(int32_t width, int32_t height, uint32_t kind,
                                             uint32_t flags) noexcept = 0;
  virtual IPaintImage* pWrapImage(void* image) noexcept = 0;

 protected:
  ~IDrawingFactory() = default;
};
