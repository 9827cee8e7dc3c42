#include "drawing/state/DrawingSettings.h"

#include <new>

#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingFont.h"

CDrawingSettings* CDrawingSettings::pCreate() noexcept { return new (std::nothrow) CDrawingSettings; }

CDrawingSettings::~CDrawingSettings() {
  if (m_font) m_font->Release();
}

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

void CDrawingSettings::SetFont(CDrawingSurface* surface, const platform::gdi::LogFont& font) noexcept {
  if (!surface) return;
  CDrawingFont* made = surface->CreateFont();
  if (made) {
    made->bSetLogFont(&font);
    surface->SetFont(made);  // selects the previous font out before it goes
  }
  if (m_font) m_font->Release();
  m_font = made;
}

CDrawingSettings* pSettingsOf(IDrawingDestination& destination) noexcept {
  // The settings a destination holds are the ones this component made.
  if (auto* held = static_cast<CDrawingSettings*>(destination.pGetSettings())) return held;
  CDrawingSettings* made = CDrawingSettings::pCreate();
  if (made) destination.AttachSettings(made);
  return made;
}
