#pragma once
// The drawing settings of one destination: its flags (the begin-drawing
// options), current pen, brush and font, kept by the destination across
// drawings. Counted atomically.
#include <atomic>

#include "common/component/DrawingInterfaces.h"
#include "drawing/surface/DrawingDescriptors.h"
#include "platform/gdi/Records.h"

class CDrawingFont;
class CDrawingSurface;

class CDrawingSettings final : public IDrawingSettings {
 public:
  static CDrawingSettings* pCreate() noexcept;

  void Destroy() noexcept override { delete this; }
  int32_t nOne() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override;
  void SetFlags(uint32_t flags) noexcept override { m_flags = flags; }
  uint32_t nFlags() noexcept override { return m_flags; }

  const PenDesc& Pen() const noexcept { return m_pen; }
  // Copies the pen (the stored record is always whole) and gives it to the surface.
  void SetPen(CDrawingSurface* surface, const PenDesc& pen) noexcept;
  const BrushDesc& Brush() const noexcept { return m_brush; }
  void SetBrush(CDrawingSurface* surface, const BrushDesc& brush) noexcept;
  // The current font (null: none yet).
  CDrawingFont* pFont() const noexcept { return m_font; }
  // A new font made through the surface from the description becomes the
  // current one and is selected into the surface; nothing without a surface.
  void SetFont(CDrawingSurface* surface, const platform::gdi::LogFont& font) noexcept;

 private:
  CDrawingSettings() noexcept = default;
  ~CDrawingSettings();

  std::atomic<int32_t> m_references{1};
  uint32_t m_flags = 0;
  PenDesc m_pen{56, kPenNone, 1, 0};
  BrushDesc m_brush{nullptr, 24, kBrushHollow, 6, 0, 255};
  CDrawingFont* m_font = nullptr;
};

// The settings of a destination, made and attached when it has none.
CDrawingSettings* pSettingsOf(IDrawingDestination& destination) noexcept;
