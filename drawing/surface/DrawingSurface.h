#pragma once
// The drawing surface: every shape, pixel and copy of the component goes
// through it. It owns no pixels: it borrows a device context from its
// target around each operation, draws with the platform's GDI, and hands
// it back. Its current pen and brush stay selected between calls; the pen
// and brush of one call are selected out before the call returns. Counts
// change atomically.
#include <atomic>
#include <cstdint>
#include <vector>

#include "common/component/DrawingSurfaceInterface.h"
#include "drawing/surface/DrawingDescriptors.h"
#include "drawing/surface/GdiSelection.h"
#include "drawing/surface/GradientFill.h"
#include "drawing/targets/DrawingFont.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Records.h"

class CImageSettings;
class IDrawingTarget;
class IPicture;
class ITargetOwner;
struct FrameDesc;

class CDrawingSurface final : public ISurface {
 public:
  // Unattached, with the creator's reference.
  static CDrawingSurface* pCreate() noexcept;
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;

  bool bAttach(ITargetOwner* owner) noexcept override;
  // Draws into the target, taking over the caller's reference to it and
  // keeping it for its life (null: no).
  // Rebinds the current pen and brush; learns the target's 32-bit pixels.
  bool bAttachTarget(IDrawingTarget* target) noexcept;
  IDrawingTarget* pTarget() const noexcept { return m_target; }
  // Keeps a second target (a reference on its owner is added), never drawn
  // to; a null owner or one without target changes nothing.
  void SetCompanionTarget(ITargetOwner* owner) noexcept override;
  // The owner of the attached target with one more reference, or null.
  ITargetOwner* GetTarget() noexcept override;

  void DrawLine(const PenDesc& pen, DrawPoint from, DrawPoint to) noexcept override;
  void DrawRectangleOutline(const PenDesc& pen, const DrawRect& rect) noexcept override;
  // With a pen: the outline covers x .. x + width and y .. y + height, both
  // ends included; without one the brush fills width × height.
  void DrawRectangle(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept override;
  void DrawEllipseOutline(const PenDesc& pen, const DrawRect& rect) noexcept override;
  void DrawEllipse(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept override;
  // Elliptic segments are not drawn by this surface.
  void DrawSegmentOutline(const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawShapeDefault(const PenDesc& pen, const DrawRect& rect, DrawPoint start, DrawPoint end) noexcept override;
  void DrawShape(const BrushDesc&, const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawFilledSegment(const BrushDesc&, const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawPolygonOutline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept override;
  void DrawPolygon(const BrushDesc& brush, const PenDesc* pen, const DrawPoint* points,
                   int32_t count) noexcept override;
  void DrawPolyline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept override;
  void DrawRoundRect(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect,
                     int32_t corner) noexcept override;
  void DrawRoundRectOutline(const PenDesc& pen, const DrawRect& rect, int32_t corner) noexcept override;
  // The pen is selected and the points taken, but curves are not drawn here.
  void DrawCurve(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept override;
  // A triangle shaded between the colours of its corners; without the
  // platform's gradient entry, filled with their average.
  void FillTriangleGradient(const DrawPoint* points, const uint32_t* colours) noexcept override;
  // Copies the source owner's pixels from `from` into the rectangle (the
  // blend is not used here).
  void CopyArea(ITargetOwner* source, DrawPoint from, const DrawRect& to, const BlendDesc& blend) noexcept override;
  void CopyAreaDefault(ITargetOwner* source, DrawPoint from, const DrawRect& to, uint32_t value) noexcept override;
  // Device pixels per millimetre across (`horizontal`) or down; 0 when unknown.
  double dPixelsPerMillimetre(int32_t horizontal) noexcept override;
  // 0: the layout is left to right (this platform has no mirrored layouts).
  static int32_t nGetMirrorMode(platform::gdi::Hdc dc) noexcept { return 0; }
  // One pixel of the pen's colour (nothing for a pen of style none).
  void DrawPixel(const PenDesc& pen, DrawPoint point) noexcept override;
  // The pixel as {blue, green, red, 255}; false outside the picture or
  // when the target cannot be read ({0, 0, 0, 0}).
  bool bGetPixel(DrawPoint point, uint8_t* bgra) noexcept override;
  // Mode 2 narrows the clip to the rectangle; other modes change nothing.
  void Clip(const DrawRect& rect, int32_t mode) noexcept override;
  void SaveState() noexcept override;
  void RestoreState() noexcept override;
  void SetPen(const PenDesc& pen) noexcept override;
  void SetBrush(const BrushDesc& brush) noexcept override;
  uint32_t ToDeviceColour(uint32_t colour) noexcept override;
  // A linear gradient of two to four colours along the descriptor's angle.
  void FillGradient(const GradientDesc& gradient, const DrawRect& rect) noexcept override;
  // The gradient entry of the platform the surface draws with (null: the
  // platform has none, and gradients fall back to bands or a solid fill).
  void SetGradientFillEntry(GradientFillFn entry) noexcept { m_gradientFill = entry; }
  // Text (SurfaceText.cpp). Fonts are the component's own. The font stays
  // selected for later text; a null font changes nothing.
  void SetFont(IDrawingFont* font) noexcept override;
  // A new font object with the caller's reference (null when memory is short).
  CDrawingFont* CreateFont() noexcept override;
  // The text laid out in the rectangle by the format's alignments and flags.
  void DrawTextInRect(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                      const DrawRect& rect) noexcept override;
  // The text from the point, clipped to the rectangle when the format asks.
  void DrawTextAt(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text, DrawPoint point,
                  const DrawRect* rect) noexcept override;
  // The size of the text in the font at its zoom, on the screen; a text
  // holding "\r\n" is measured as several lines.
  void MeasureText(IDrawingFont* font, const char16_t* text, platform::gdi::Size* out) noexcept override;
  void DrawTextEx(IDrawingFont*, const TextFormatDesc&, uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept override {}
  // The styled forms: the machine offers no style of its own for text, so
  // they draw and measure as the plain ones.
  void DrawStyledTextInRect(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                            const DrawRect& rect) noexcept override {
    DrawTextInRect(font, format, text, rect);
  }
  void DrawStyledTextAt(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text, DrawPoint point,
                        const DrawRect* rect) noexcept override {
    DrawTextAt(font, format, text, point, rect);
  }
  void MeasureStyledText(IDrawingFont* font, const char16_t* text, platform::gdi::Size* out) noexcept override {
    MeasureText(font, text, out);
  }
  void DrawStyledTextEx(IDrawingFont* font, const TextFormatDesc& format, uintptr_t a, uintptr_t b, uintptr_t c,
                        uintptr_t d) noexcept override {
    DrawTextEx(font, format, a, b, c, d);
  }
  // A new picture of the gate from this surface (the caller's reference).
  IPicture* CreatePicture() noexcept override;
  // Pictures (rectangles {x, y, width, height}): drawn at a place or their
  // own size (DrawAt with the flag 0, or 1 for the second form), or with
  // display settings into a destination, from a source part and within a
  // clip when given, or as a nine-part frame. A null picture draws nothing.
  void DrawPictureAt(IPicture* picture, const DrawRect* rect) noexcept override;
  void DrawPictureAt2(IPicture* picture, const DrawRect* rect) noexcept override;
  void DrawPictureParts(IPicture* picture, CImageSettings* settings, const DrawRect* source,
                        const DrawRect& destination, const DrawRect* clip) noexcept override;
  void DrawPicturePart(IPicture* picture, CImageSettings* settings, const DrawRect& source,
                       const DrawRect& destination) noexcept override;
  void DrawPictureWith(IPicture* picture, CImageSettings* settings, const DrawRect& destination) noexcept override;
  void DrawPictureFrame(IPicture* picture, CImageSettings* settings, const FrameDesc& frame,
                        const DrawRect& destination, const DrawRect* cell) noexcept override;
  // The image component's texts for file dialogs; null without it.
  const char16_t* GetImageFilterText() noexcept override;
  const char16_t* GetImageExtensionList() noexcept override;
  int32_t bQueryA() noexcept override { return 1; }
  int32_t nQueryB() noexcept override { return 255; }

 private:
  CDrawingSurface() noexcept;
  ~CDrawingSurface();
  // The draw sequence: a device context from the target (0: nothing to do).
  platform::gdi::Hdc Begin() noexcept;
  void End(platform::gdi::Hdc dc) noexcept;
  template <typename Draw>
  void WithPenAndBrush(const BrushDesc* brush, const PenDesc* pen, Draw draw) noexcept;
  // The index of a pixel of the known 32-bit rows; -1 outside.
  int64_t nPixelIndex(DrawPoint point) const noexcept;

  std::atomic<int32_t> m_references{1};
  IDrawingTarget* m_target = nullptr;
  IDrawingTarget* m_companion = nullptr;
  std::vector<int32_t> m_savedStates;
  GdiSelection m_pen;
  GdiSelection m_brush;
  GdiSelection m_font;
  GradientFillFn m_gradientFill;
  uint32_t* m_pixels = nullptr;  // the target's 32-bit rows, bottom-up
  int32_t m_width = 0;
  int32_t m_height = 0;
};
