#pragma once
// CPaintContext: what a painter draws on. It carries the target device
// context, the offset at which field coordinates land in it (the field's
// place in an off-screen buffer), and, made only when a painter asks for
// it, a surface of the drawing component. The operations copy the record,
// clip, test visibility and fill with a colour.
#include <cstdint>

#include "common/component/DrawingSurfaceInterface.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "platform/ui/Types.h"

class CPaintContext {
 public:
  static constexpr uint32_t kTransparent = 0xFF000000;
  static constexpr uint32_t kTransparentAlt = 0xFFFFFFFF;
  // Flags of nClipTo.
  static constexpr uint32_t kClipSaveSurface = 0x1;
  static constexpr uint32_t kClipSurface = 0x2;
  static constexpr int32_t kRestoreSurfaceToo = 1;

  CPaintContext() noexcept = default;
  // Shares the source's surface (one more reference); the second device
  // context, the surface flags and the borrowed surface are not copied.
  CPaintContext(const CPaintContext& source) noexcept;
  CPaintContext& operator=(const CPaintContext&) = delete;
  ~CPaintContext();

  // The drawing component's gate (its holder destroys it); null without one.
  static IDrawingObjectFactory* pGetDrawingGate() noexcept;
  // The borrowed surface, else the own one, made on first demand (with the
  // second device context as its measuring one when there is another).
  ISurface* pGetDrawingInterface() noexcept;
  bool bRectVisible(const platform::ui::Rect* rect) noexcept;
  // Saves the device context's state and intersects its clip with the
  // moved rectangle; answers the saved state's id.
  int32_t nClipTo(const platform::ui::Rect& rect, uint32_t flags) noexcept;
  void RestoreClip(int32_t saved, int32_t mode) noexcept;
  void FillColour(uint32_t colour, const platform::ui::Rect& rect) noexcept;
  ISurface* pCreateBufferSurface(platform::ui::Point size, uint32_t kind, uint32_t flags) noexcept;
  IPicture* pCreateImage(void* source, uintptr_t reserved, uint32_t flags) noexcept;
  IPicture* pImportImage(void* image) noexcept;

  platform::ui::Rect Moved(const platform::ui::Rect& rect) const noexcept;

  platform::ui::Hdc dc = 0;
  platform::ui::Hdc secondDc = 0;
  int32_t xOffset = 0, yOffset = 0;
  uint32_t words[5] = {};
  uint32_t surfaceFlags = 0;
  ISurface* borrowed = nullptr;

 private:
  ISurface* surface_ = nullptr;
  bool surfaceSaved_ = false;
};

