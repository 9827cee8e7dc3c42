#include "drawing/state/DrawingSettings.h"

#include <new>

#include "drawing/surface/DrawingSurface.h"

CDrawingSettings* CDrawingSettings::pCreate() noexcept { return new (std::nothrow) CDrawingSettings; }

int32_t CDrawingSettings::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

void CDrawingSettings::SetPen(CDrawingSurface* surface, const PenDesc& pen) noexcept {
  m_pen.style = pen.style;
  m_pen.width = pen.width;
  m_pen.colour = pen.colour;
  m_pen.word16 = pen.word16;
  m_pen.alpha = pen.alpha;
  m_pen.word24 = pen.word24;
  m_pen.word28 = pen.size >= 29 ? pen.word28 : 3;
  m_pen.limit = pen.size > 32 ? pen.limit : 10.0;
  m_pen.tail[1] = pen.size > 48 ? pen.tail[1] : 0;
  m_pen.tail[2] = pen.size > 48 ? pen.tail[2] : 0;
  m_pen.size = 56;
  if (surface) surface->SetPen(m_pen);
}

void CDrawingSettings::SetBrush(CDrawingSurface* surface, const BrushDesc& brush) noexcept {
  m_brush = brush;
  if (surface) surface->SetBrush(m_brush);
}

CDrawingSettings* pSettingsOf(IDrawingDestination& destination) noexcept {
  // The settings a destination holds are the ones this component made.
  if (auto* held = static_cast<CDrawingSettings*>(destination.pGetSettings())) return held;
  CDrawingSettings* made = CDrawingSettings::pCreate();
  if (made) destination.AttachSettings(made);
  return made;
}
