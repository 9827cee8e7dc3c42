/*
 * Supplies painters with a clipped, offset drawing target that can work through a device context,
 * a drawing surface or both. Callers pass rectangles in field coordinates, and Moved shifts them
 * by the offsets before they reach either target. The surface is made at the first request and
 * kept for later ones, while the gate that makes it is requested anew and destroyed within the
 * same call. nClipTo and RestoreClip form a pair: the saved id from the first must be handed to
 * the second.
 */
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

// surfaceSaved_ keeps its default of false in the copy, so a surface state saved through the
// source is restored by the source and not a second time by the copy.
CPaintContext::CPaintContext(const CPaintContext& source) noexcept
    : dc(source.dc), xOffset(source.xOffset), yOffset(source.yOffset), surface_(source.surface_) {
  for (int i = 0; i < 5; ++i) words[i] = source.words[i];
  if (surface_) surface_->AddRef();
}

CPaintContext::~CPaintContext() {
  if (surface_) surface_->Release();
}

namespace {

constexpr int32_t kClipIntersect = 2;

// The gate object of the drawing component as a void pointer; null without one.
void* pRequestGate() noexcept {
  CApplication* application = pTheApplication();
  IComponentManager* manager = application ? application->pComponentManager() : nullptr;
  // This may create a new object, so whoever receives the gate has to call Destroy on it, as the
  // methods below do before they return.
  return manager ? manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, nullptr)
                 : nullptr;
}

}  // namespace

IDrawingObjectFactory* CPaintContext::pGetDrawingGate() noexcept {
  return static_cast<IDrawingObjectFactory*>(pRequestGate());
}

ISurface* CPaintContext::pGetDrawingInterface() noexcept {
  if (borrowed) return borrowed;
  if (surface_) return surface_;
  IDrawingObjectFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  surface_ = secondDc && secondDc != dc ? gate->pCreateSurfaceWithMeasuring(dc, secondDc, surfaceFlags)
                                        : gate->pCreateSurfaceOnDc(dc, surfaceFlags);
  // The gate goes, but the surface stays usable and belongs to this context until the destructor.
  // If creation failed, surface_ is still null and the next call tries again.
  gate->Destroy();
  return surface_;
}

ui::Rect CPaintContext::Moved(const ui::Rect& rect) const noexcept {
  // With offsets 5 and -20, the rectangle 10, 20, 110, 50 becomes 15, 0, 115, 30; its width of 100
  // and height of 30 do not change.
  return {rect.left + xOffset, rect.top + yOffset, rect.right + xOffset, rect.bottom + yOffset};
}

bool CPaintContext::bRectVisible(const ui::Rect* rect) noexcept {
  // Without a device context there is nothing to test against, so the answer is visible and the
  // caller goes on to draw.
  if (!dc || !rect) return true;
  return gdi::RectVisible(dc, Moved(*rect));
}

int32_t CPaintContext::nClipTo(const ui::Rect& rect, uint32_t flags) noexcept {
  const int32_t saved = dc ? gdi::SaveDc(dc) : 0;
  const ui::Rect moved = Moved(rect);
  if (flags & (kClipSaveSurface | kClipSurface)) {
    if (ISurface* surface = pGetDrawingInterface()) {
      if (flags & kClipSaveSurface) {
        surface->SaveState();
        surfaceSaved_ = true;
      }
      // The surface takes left, top, width and height, whereas the device context below takes the
      // four edges.
      if (flags & kClipSurface) surface->Clip({moved.left, moved.top, moved.Width(), moved.Height()}, kClipIntersect);
    }
  }
  if (dc) gdi::IntersectClipRect(dc, moved.left, moved.top, moved.right, moved.bottom);
  return saved;
}

void CPaintContext::RestoreClip(int32_t saved, int32_t mode) noexcept {
  if (saved == 0) return;
  if (dc) gdi::RestoreDc(dc, saved);
  // Reads the members directly instead of calling pGetDrawingInterface, which would make a surface
  // merely to restore it.
  ISurface* surface = borrowed ? borrowed : surface_;
  if (mode == kRestoreSurfaceToo && surface && surfaceSaved_) {
    surface->RestoreState();
    surfaceSaved_ = false;
  }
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
  // Reached when there is no device context: the same moved rectangle is then drawn on the surface
  // instead.
  if (ISurface* surface = pGetDrawingInterface())
    surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, colour, 255}, nullptr,
                           {moved.left, moved.top, moved.Width(), moved.Height()});
}

ISurface* CPaintContext::pCreateBufferSurface(ui::Point size, uint32_t kind, uint32_t flags) noexcept {
  IDrawingObjectFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  const int32_t extent[2] = {size.x, size.y};
  ISurface* surface = gate->pCreateSurfaceOnBitmap(extent, int32_t(kind), flags);
  gate->Destroy();
  return surface;
}

// A multi-format picture over the source surface (null: an empty one),
// the reserved word its options; the flags are not the gate's.
IPicture* CPaintContext::pCreateImage(void* source, uintptr_t reserved, uint32_t) noexcept {
  IDrawingObjectFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  IPicture* picture = gate->pCreateMultiFormatPicture(static_cast<ISurface*>(source), uint32_t(reserved));
  gate->Destroy();
  return picture;
}

// The picture the gate makes of an image of the image component.
IPicture* CPaintContext::pImportImage(void* image) noexcept {
  IDrawingObjectFactory* gate = pGetDrawingGate();
  if (!gate) return nullptr;
  IPicture* picture = gate->pCreatePictureFromImage(static_cast<CImageInterface*>(image));
  gate->Destroy();
  return picture;
}
