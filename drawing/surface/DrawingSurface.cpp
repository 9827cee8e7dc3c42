/*
 * Turns drawing calls into GDI calls on a device context lent by the attached target, and touches
 * pixel memory directly when the target's bitmap has 32 bits per pixel. Attaching comes first: it
 * binds the kept pen, brush and font selections to the target and learns its pixel rows; without a
 * target Begin gives 0 and nothing is drawn. Lines, rectangles, ellipses, polygons and round
 * rectangles run through WithPenAndBrush, which wraps the GDI call in Begin, temporary selections,
 * their release and End. The outline forms pass a hollow brush to the filled forms.
 */
#include "drawing/surface/DrawingSurface.h"

#include <algorithm>
#include <new>

#include "drawing/colour/ColourValues.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

using namespace platform::gdi;

namespace {

constexpr uint32_t kPlainColourLimit = 0x1000000;
constexpr int32_t kClipIntersect = 2;

// Stands in where the caller gave no pen: a null pointer would let the surface's current pen
// outline the shape.
const PenDesc& NoOutline() noexcept {
  static const PenDesc pen{56, kPenNone, 1, kBlack};
  return pen;
}

const BrushDesc& Hollow() noexcept {
  static const BrushDesc brush{nullptr, 24, kBrushHollow, 6, kBlack, 255};
  return brush;
}

// Null or a count below 1 gives an empty vector, which the callers take as nothing to draw. It can
// throw std::bad_alloc, which the noexcept callers must catch.
std::vector<Point> Points(const DrawPoint* points, int32_t count) {
  std::vector<Point> out;
  if (!points || count <= 0) return out;
  out.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) out.push_back({points[i].x, points[i].y});
  return out;
}

}  // namespace

CDrawingSurface::CDrawingSurface() noexcept : m_gradientFill(&platform::gdi::GradientFill) {}

CDrawingSurface* CDrawingSurface::pCreate() noexcept { return new (std::nothrow) CDrawingSurface; }

// The selections go first, so the previous objects return to the device context while the target's
// owner is still referenced.
CDrawingSurface::~CDrawingSurface() {
  m_font.Release();
  m_brush.Release();
  m_pen.Release();
  if (m_target) m_target->GetOwner()->Release();
  if (m_companion) m_companion->GetOwner()->Release();
}

int32_t CDrawingSurface::AddRef() noexcept { return ++m_references; }

int32_t CDrawingSurface::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

// The added reference passes to bAttachTarget, which refuses only a null target, so it is not
// lost. Adding it before the old target is released also allows attaching the same owner again.
bool CDrawingSurface::bAttach(ITargetOwner* owner) noexcept {
  IDrawingTarget* target = owner ? owner->QueryTarget() : nullptr;
  if (!target) return false;
  owner->AddRef();
  return bAttachTarget(target);
}

bool CDrawingSurface::bAttachTarget(IDrawingTarget* target) noexcept {
  if (!target) return false;
  // Old selections must be undone before SetDc, or they would be selected out of the wrong device
  // context.
  m_pen.Release();
  m_brush.Release();
  m_font.Release();
  if (m_target) m_target->GetOwner()->Release();
  m_target = target;
  // The selections keep this handle after it is given back, which is how SetPen and SetBrush work
  // without Begin. The current pen shows in later drawings only if the target goes on lending the
  // same device context.
  const Hdc dc = target->GetDrawDC();
  m_pen.SetDc(dc);
  m_brush.SetDc(dc);
  m_font.SetDc(dc);
  target->ReleaseDrawDC(dc);
  // Cleared first, so a target without a 32-bit bitmap keeps no pointer to the previous target's
  // pixels.
  m_pixels = nullptr;
  m_width = m_height = 0;
  const Hgdi bitmap = target->LockBitmap();
  BitmapRecord record{};
  if (bitmap && ObjectInfo(bitmap, sizeof record, &record) == int32_t(sizeof record) && record.bitsPixel == 32 &&
      target->GetBits()) {
    m_pixels = static_cast<uint32_t*>(target->GetBits());
    m_width = record.width;
    m_height = record.height;
  }
  target->UnlockBitmap();
  return true;
}

void CDrawingSurface::SetCompanionTarget(ITargetOwner* owner) noexcept {
  IDrawingTarget* companion = owner ? owner->QueryTarget() : nullptr;
  if (!companion) return;
  owner->AddRef();
  if (m_companion) m_companion->GetOwner()->Release();
  m_companion = companion;
}

ITargetOwner* CDrawingSurface::GetTarget() noexcept {
  if (!m_target) return nullptr;
  ITargetOwner* owner = m_target->GetOwner();
  owner->AddRef();
  return owner;
}

Hdc CDrawingSurface::Begin() noexcept { return m_target ? m_target->GetDrawDC() : 0; }

// Uses m_target unchecked, so call it only after Begin returned a device context.
void CDrawingSurface::End(Hdc dc) noexcept { m_target->ReleaseDrawDC(dc); }

// The pen and brush hold for this one call; a null one leaves what is already selected.
template <typename Draw>
void CDrawingSurface::WithPenAndBrush(const BrushDesc* brush, const PenDesc* pen, Draw draw) noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  {
    GdiSelection penSelection, brushSelection;
    penSelection.SetDc(dc);
    brushSelection.SetDc(dc);
    if (pen) penSelection.SelectPen(*pen);
    if (brush) brushSelection.SelectBrush(*brush);
    draw(dc);
    // Both are selected out in reverse order before End hands the device context back, which
    // restores the surface's current pen and brush. The destructors then find nothing to do.
    brushSelection.Release();
    penSelection.Release();
  }
  End(dc);
}

void CDrawingSurface::DrawLine(const PenDesc& pen, DrawPoint from, DrawPoint to) noexcept {
  const Point points[2] = {{from.x, from.y}, {to.x, to.y}};
  WithPenAndBrush(nullptr, &pen, [&](Hdc dc) { Polyline(dc, points, 2); });
}

void CDrawingSurface::DrawRectangleOutline(const PenDesc& pen, const DrawRect& rect) noexcept {
  DrawRectangle(Hollow(), &pen, rect);
}

void CDrawingSurface::DrawRectangle(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept {
  if (pen) {
    WithPenAndBrush(&brush, pen, [&](Hdc dc) {
      // A mirrored layout starts the outline one pixel further left.
      const int32_t left = nGetMirrorMode(dc) != 0 ? rect.x - 1 : rect.x;
      // GDI excludes the right and bottom edge, hence the added 1: x = 10 and width = 5 pass 16,
      // and the outline runs from 10 to 15.
      platform::gdi::DrawRectangle(dc, left, rect.y, rect.x + rect.width + 1, rect.y + rect.height + 1);
    });
    return;
  }
  // FillRect takes its own brush, so none is selected. A transparent colour or a style other than
  // solid paints nothing.
  WithPenAndBrush(nullptr, &NoOutline(), [&](Hdc dc) {
    if (bIsTransparent(brush.colour) || brush.style != kBrushSolid) return;
    const Hgdi solid = CreateSolidBrush(nColourToRgb(brush.colour));
    FillRect(dc, {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, solid);
    DeleteObject(solid);
  });
}

void CDrawingSurface::DrawEllipseOutline(const PenDesc& pen, const DrawRect& rect) noexcept {
  DrawEllipse(Hollow(), &pen, rect);
}

void CDrawingSurface::DrawEllipse(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept {
  WithPenAndBrush(&brush, pen ? pen : &NoOutline(), [&](Hdc dc) {
    platform::gdi::DrawEllipse(dc, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
  });
}

void CDrawingSurface::DrawShapeDefault(const PenDesc& pen, const DrawRect& rect, DrawPoint start,
                                       DrawPoint end) noexcept {
  DrawShape(BrushDesc{nullptr, 24, kBrushSolid, 6, kBlack, 255}, pen, rect, start, end);
}

void CDrawingSurface::DrawPolygonOutline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept {
  DrawPolygon(Hollow(), &pen, points, count);
}

void CDrawingSurface::DrawPolygon(const BrushDesc& brush, const PenDesc* pen, const DrawPoint* points,
                                  int32_t count) noexcept {
  std::vector<Point> copy;
  try {
    copy = Points(points, count);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (copy.empty()) return;
  WithPenAndBrush(&brush, pen ? pen : &NoOutline(),
                  [&](Hdc dc) { Polygon(dc, copy.data(), int32_t(copy.size())); });
}

void CDrawingSurface::DrawPolyline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept {
  std::vector<Point> copy;
  try {
    copy = Points(points, count);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (copy.empty()) return;
  WithPenAndBrush(nullptr, &pen, [&](Hdc dc) { Polyline(dc, copy.data(), int32_t(copy.size())); });
}

void CDrawingSurface::DrawRoundRect(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect,
                                    int32_t corner) noexcept {
  WithPenAndBrush(&brush, pen ? pen : &NoOutline(), [&](Hdc dc) {
    platform::gdi::DrawRoundRect(dc, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, corner, corner);
  });
}

// With no known pixels the width is 0 and every point gives -1. In a bitmap 4 wide and 3 high, the
// point (1, 0) gives 1 + 4 * (3 - 0 - 1) = 9, which lies in the last stored row.
int64_t CDrawingSurface::nPixelIndex(DrawPoint point) const noexcept {
  if (point.x < 0 || point.y < 0 || point.x >= m_width || point.y >= std::abs(m_height)) return -1;
  // Rows are bottom-up.
  return int64_t(point.x) + int64_t(m_width) * (int64_t(std::abs(m_height)) - point.y - 1);
}

void CDrawingSurface::DrawPixel(const PenDesc& pen, DrawPoint point) noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  const uint32_t colour = nColourToRgb(pen.colour);
  if (nEffectivePenStyle(pen) != kPenNone) {
    // A device colour has red in the low byte, a pixel word has blue there, so the two swap:
    // 0x000000FF is stored as 0x00FF0000. A point outside the bitmap is dropped.
    if (colour < kPlainColourLimit && m_pixels) {
      const int64_t index = nPixelIndex(point);
      if (index >= 0)
        m_pixels[index] = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    } else {
      SetPixel(dc, point.x, point.y, colour);
    }
  }
  End(dc);
}

bool CDrawingSurface::bGetPixel(DrawPoint point, uint8_t* bgra) noexcept {
  if (!bgra) return false;
  bgra[0] = bgra[1] = bgra[2] = bgra[3] = 0;
  uint32_t colour = 0;
  if (m_pixels) {
    const int64_t index = nPixelIndex(point);
    if (index < 0) return false;
    const uint32_t word = m_pixels[index];  // 0x00RRGGBB
    // Brought to device colour order so both branches share the unpacking below: the word
    // 0x00112233 becomes 0x332211 and leaves as {0x33, 0x22, 0x11, 255}.
    colour = (word >> 16 & 0xFF) | (word & 0xFF00) | (word & 0xFF) << 16;
  } else {
    const Hdc dc = Begin();
    if (!dc) return false;
    colour = GetPixel(dc, point.x, point.y);
    End(dc);
    // GetPixel reports failure with this value, for instance outside the clip.
    if (colour == 0xFFFFFFFF) return false;
  }
  bgra[0] = uint8_t(colour >> 16);
  bgra[1] = uint8_t(colour >> 8);
  bgra[2] = uint8_t(colour);
  bgra[3] = 255;
  return true;
}

void CDrawingSurface::Clip(const DrawRect& rect, int32_t mode) noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  if (mode == kClipIntersect) IntersectClipRect(dc, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
  End(dc);
}

void CDrawingSurface::SaveState() noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  try {
    m_savedStates.push_back(SaveDc(dc));
  } catch (const std::bad_alloc&) {
  }
  End(dc);
}

// States come back last in, first out; a call with none saved changes nothing.
void CDrawingSurface::RestoreState() noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  if (!m_savedStates.empty()) {
    const int32_t index = m_savedStates.back();
    m_savedStates.pop_back();
    RestoreDc(dc, index);
  }
  End(dc);
}

// A pen of style none brings back the pen that was selected before the surface's own, where
// GdiSelection::SelectPen would select the null pen.
void CDrawingSurface::SetPen(const PenDesc& pen) noexcept {
  if (nEffectivePenStyle(pen) == kPenNone)
    m_pen.Release();
  else
    m_pen.SelectPen(pen);
}

void CDrawingSurface::SetBrush(const BrushDesc& brush) noexcept { m_brush.SelectBrush(brush); }

uint32_t CDrawingSurface::ToDeviceColour(uint32_t colour) noexcept { return nColourToRgb(colour); }

// The fallbacks of the free function draw through this surface's own methods, so Begin and End can
// nest on the same target while this device context is still out.
void CDrawingSurface::FillGradient(const GradientDesc& gradient, const DrawRect& rect) noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  ::FillGradient(*this, dc, m_gradientFill, gradient, rect);
  End(dc);
}

void CDrawingSurface::DrawRoundRectOutline(const PenDesc& pen, const DrawRect& rect, int32_t corner) noexcept {
  DrawRoundRect(Hollow(), &pen, rect, corner);
}

void CDrawingSurface::DrawCurve(const PenDesc& pen, const DrawPoint*, int32_t) noexcept {
  WithPenAndBrush(nullptr, &pen, [](Hdc) {});
}

void CDrawingSurface::FillTriangleGradient(const DrawPoint* points, const uint32_t* colours) noexcept {
  if (!points || !colours) return;
  uint32_t device[3];
  for (int i = 0; i < 3; ++i) device[i] = nColourToRgb(colours[i]);
  if (!m_gradientFill) {
    // Each channel is averaged separately, so no carry reaches its neighbour: 255, 0 and 0 give
    // 85. DrawPolygon borrows the device context itself.
    uint32_t average = 0;
    for (int shift = 0; shift < 24; shift += 8)
      average |= ((device[0] >> shift & 0xFF) + (device[1] >> shift & 0xFF) + (device[2] >> shift & 0xFF)) / 3
                 << shift;
    DrawPolygon({nullptr, 24, kBrushSolid, 6, average, 255}, nullptr, points, 3);
    return;
  }
  const Hdc dc = Begin();
  if (!dc) return;
  // Vertex channels are 16 bits wide, so each 8-bit value moves to the high byte: 0xFF becomes
  // 0xFF00.
  TriVertex vertices[3];
  for (int i = 0; i < 3; ++i)
    vertices[i] = {points[i].x, points[i].y, uint16_t((device[i] & 0xFF) << 8), uint16_t((device[i] >> 8 & 0xFF) << 8),
                   uint16_t((device[i] >> 16 & 0xFF) << 8), 0};
  const GradientTriangle mesh{0, 1, 2};
  m_gradientFill(dc, vertices, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
  End(dc);
}

// One width and height serve both sides, so nothing is scaled. Without a source device context
// only the copy is skipped; End still runs.
void CDrawingSurface::CopyArea(ITargetOwner* owner, DrawPoint from, const DrawRect& to, const BlendDesc&) noexcept {
  const Hdc dc = Begin();
  if (!dc) return;
  IDrawingTarget* source = owner ? owner->QueryTarget() : nullptr;
  if (const Hdc sourceDc = source ? source->GetDrawDC() : 0) {
    Blit(dc, to.x, to.y, to.width, to.height, sourceDc, from.x, from.y, SRCCOPY);
    source->ReleaseDrawDC(sourceDc);
  }
  End(dc);
}

void CDrawingSurface::CopyAreaDefault(ITargetOwner* source, DrawPoint from, const DrawRect& to,
                                      uint32_t value) noexcept {
  CopyArea(source, from, to, BlendDesc{12, value, 255});
}

// For example, 1920 pixels over 480 millimetres give 4.0.
double CDrawingSurface::dPixelsPerMillimetre(int32_t horizontal) noexcept {
  const Hdc dc = Begin();
  if (!dc) return 0;
  const int32_t pixels = DeviceCaps(dc, horizontal ? HORZRES : VERTRES);
  const int32_t millimetres = DeviceCaps(dc, horizontal ? HORZSIZE : VERTSIZE);
  End(dc);
  return millimetres == 0 ? 0 : double(pixels) / millimetres;
}
