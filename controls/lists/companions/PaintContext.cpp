#include "controls/lists/companions/PaintContext.h"

#include "common/component/ComponentManager.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Metrics.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

CPaintContext::CPaintContext(const CPaintContext& source) noexcept
    : dc(source.dc), xOffset(source.xOffset), yOffset(source.yOffset), surface_(source.surface_) {
  for (int i = 0; i < 5; ++i) words[i] = source.words[i];
  if (surface_) surface_->AddRef();
}

CPaintContext::~CPaintContext() {
  if (surface_) surface_->Release();
}

IDrawingFactory* CPaintContext::pGetDrawingGate() noexcept {
  CApplication* application = pTheApplication();
  IComponentManager* manager = application ? application->pComponentManager() : nullptr;
  if (!manager) return nullptr;
  return static_cast<IDrawingFactory*>(static_cast<IDrawingGate*>(
      manager->pclCreateObject(kDrawingGateClass, kDrawingComponent, kDrawingGateName, nullptr)));
}

IDrawingSurface* CPaintContext::pGetDrawingInterface() noexcept {
  if (borrowed) return borrowed;
  if (surface_) return surface_;
  IDrawingFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  surface_ = secondDc && secondDc != dc ? gate->pSurfaceOverTwo(dc, secondDc, surfaceFlags)
                                        : gate->pSurfaceOver(dc, surfaceFlags);
  gate->Release();
  return surface_;
}

ui::Rect CPaintContext::Moved(const ui::Rect& rect) const noexcept {
  return {rect.left + xOffset, rect.top + yOffset, rect.right + xOffset, rect.bottom + yOffset};
}

bool CPaintContext::bRectVisible(const ui::Rect* rect) noexcept {
  if (!dc || !rect) return true;
  return gdi::RectVisible(dc, Moved(*rect));
}

int32_t CPaintContext::nClipTo(const ui::Rect& rect, uint32_t flags) noexcept {
  const int32_t saved = dc ? gdi::SaveDc(dc) : 0;
  const ui::Rect moved = Moved(rect);
  if (flags & (kClipSaveSurface | kClipSurface)) {
    if (IDrawingSurface* surface = pGetDrawingInterface()) {
      if (flags & kClipSaveSurface) surfaceSaved_ = surface->nSaveState();
      if (flags & kClipSurface) surface->ClipTo(moved.left, moved.top, moved.Width(), moved.Height());
    }
  }
  if (dc) gdi::IntersectClipRect(dc, moved.left, moved.top, moved.right, moved.bottom);
  return saved;
}

void CPaintContext::RestoreClip(int32_t saved, int32_t mode) noexcept {
  if (saved == 0) return;
  if (dc) gdi::RestoreDc(dc, saved);
  if (mode == kRestoreSurfaceToo)
    if (IDrawingSurface* surface = borrowed ? borrowed : surface_) surface->RestoreState(surfaceSaved_);
}

void CPaintContext::FillColour(uint32_t colour, const ui::Rect& rect) noexcept {
  if (dc && !bRectVisible(&rect)) return;
  if (colour == kTransparent || colour == kTransparentAlt) return;
  const ui::Rect moved = Moved(rect);
  if (dc) {
    // System colour codes use the layer's own brush, which is not deleted.
    if (const int32_t index = nSystemColourIndex(colour); index >= 0) {
      gdi::FillRect(dc, moved, gdi::Hgdi(ui::SystemColourBrush(index)));
      return;
    }
    const gdi::Hgdi brush = gdi::CreateSolidBrush(nColourToRgb(colour));
    gdi::FillRect(dc, moved, brush);
    gdi::DeleteObject(brush);
    return;
  }
  if (IDrawingSurface* surface = pGetDrawingInterface())
    surface->FillRect(moved.left, moved.top, moved.Width(), moved.Height(), DrawingPaint{colour, 255, 1});
}

IDrawingSurface* CPaintContext::pCreateBufferSurface(ui::Point size, uint32_t kind, uint32_t flags) noexcept {
  IDrawingFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  IDrawingSurface* surface = gate->pOffscreenSurface(size.x, size.y, kind, flags);
  gate->Release();
  return surface;
}

IPaintImage* CPaintContext::pCreateImage(void* source, uintptr_t reserved, uint32_t flags) noexcept {
  IDrawingFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  IPaintImage* image = gate->pNewImage(source, reserved, flags, 0);
  gate->Release();
  return image;
}

IPaintImage* CPaintContext::pImportImage(void* image) noexcept {
  IDrawingFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  IPaintImage* wrapped = gate->pWrapImage(image);
  gate->Release();
  return wrapped;
}
