#pragma once
// The drawing component's surface as every component calls it: the
// surfaces its gate "MainPnt" makes are held through this interface only.
// Entries in their order (the first is 0, the count face's AddRef); the
// reserved ones do nothing and keep the order whole. Rectangles are
// {x, y, width, height}; colours are the drawing component's colour values.
#include <cstdint>

#include "common/component/DrawingFontInterface.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingRecords.h"
#include "platform/gdi/Geometry.h"

class CImageSettings;
class IPicture;
class ITargetOwner;
struct FrameDesc;
struct GradientDesc;

class ISurface : public ISurfaceCount {
 public:
  // 2: draws into the owner's target from now on (one reference on the
  // owner); false for a null owner or one without target.
  virtual bool bAttach(ITargetOwner* owner) noexcept = 0;
  virtual void DrawLine(const PenDesc& pen, DrawPoint from, DrawPoint to) noexcept = 0;          // 3
  virtual void Reserved4() noexcept {}                                                            // 4
  virtual void DrawRectangleOutline(const PenDesc& pen, const DrawRect& rect) noexcept = 0;      // 5
  // 6: with a pen the outline; without one the brush fills width × height.
  virtual void DrawRectangle(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept = 0;
  virtual void FillGradient(const GradientDesc& gradient, const DrawRect& rect) noexcept = 0;    // 7
  virtual void DrawPolygonOutline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept = 0;  // 8
  virtual void DrawPolygon(const BrushDesc& brush, const PenDesc* pen, const DrawPoint* points,
                           int32_t count) noexcept = 0;                                           // 9
  virtual void FillTriangleGradient(const DrawPoint* points, const uint32_t* colours) noexcept = 0;  // 10
  virtual void DrawEllipseOutline(const PenDesc& pen, const DrawRect& rect) noexcept = 0;        // 11
  virtual void DrawEllipse(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect) noexcept = 0;  // 12
  // 13-15: elliptic segments (an outline; a filled one, first with a black brush).
  virtual void DrawSegmentOutline(const PenDesc& pen, const DrawRect& rect, DrawPoint start,
                                  DrawPoint end) noexcept = 0;
  virtual void DrawShapeDefault(const PenDesc& pen, const DrawRect& rect, DrawPoint start, DrawPoint end) noexcept = 0;
  virtual void DrawShape(const BrushDesc& brush, const PenDesc& pen, const DrawRect& rect, DrawPoint start,
                         DrawPoint end) noexcept = 0;
  virtual void Reserved16() noexcept {}                                                           // 16
  // 17, 18: text with the machine's text style applied first.
  virtual void DrawStyledTextInRect(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                                    const DrawRect& rect) noexcept = 0;
  virtual void DrawStyledTextAt(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                                DrawPoint point, const DrawRect* rect) noexcept = 0;
  // 19: mode 2 narrows the clip to the rectangle.
  virtual void Clip(const DrawRect& rect, int32_t mode) noexcept = 0;
  virtual void Reserved20() noexcept {}                                                           // 20
  virtual void Reserved21() noexcept {}                                                           // 21
  virtual void SaveState() noexcept = 0;                                                          // 22
  virtual void RestoreState() noexcept = 0;                                                       // 23: the last saved
  // 24: the text's size in pixels.
  virtual void MeasureStyledText(IDrawingFont* font, const char16_t* text, platform::gdi::Size* out) noexcept = 0;
  virtual ITargetOwner* GetTarget() noexcept = 0;                  // 25: one more reference, or null
  virtual IDrawingFont* CreateFont() noexcept = 0;                 // 26: the caller's reference
  virtual IPicture* CreatePicture() noexcept = 0;                  // 27: the caller's reference
  virtual void DrawPictureAt(IPicture* picture, const DrawRect* rect) noexcept = 0;              // 28
  virtual void DrawPixel(const PenDesc& pen, DrawPoint point) noexcept = 0;                       // 29
  virtual void DrawFilledSegment(const BrushDesc& brush, const PenDesc& pen, const DrawRect& rect, DrawPoint start,
                                 DrawPoint end) noexcept = 0;                                     // 30
  virtual void DrawRoundRectOutline(const PenDesc& pen, const DrawRect& rect, int32_t corner) noexcept = 0;  // 31
  virtual void DrawRoundRect(const BrushDesc& brush, const PenDesc* pen, const DrawRect& rect,
                             int32_t corner) noexcept = 0;                                        // 32
  // 33-35: a picture with display settings, from a part of it and within a clip.
  virtual void DrawPictureParts(IPicture* picture, CImageSettings* settings, const DrawRect* source,
                                const DrawRect& destination, const DrawRect* clip) noexcept = 0;
  virtual void DrawPicturePart(IPicture* picture, CImageSettings* settings, const DrawRect& source,
                               const DrawRect& destination) noexcept = 0;
  virtual void DrawPictureWith(IPicture* picture, CImageSettings* settings, const DrawRect& destination) noexcept = 0;
  // 36: CopyArea with a plain blend of the value.
  virtual void CopyAreaDefault(ITargetOwner* source, DrawPoint from, const DrawRect& to, uint32_t value) noexcept = 0;
  virtual void SetBrush(const BrushDesc& brush) noexcept = 0;      // 37: stays selected
  virtual void SetPen(const PenDesc& pen) noexcept = 0;            // 38: stays selected
  virtual void Reserved39() noexcept {}                            // 39
  virtual void Reserved40() noexcept {}                            // 40
  virtual void Reserved41() noexcept {}                            // 41
  virtual void DrawStyledTextEx(IDrawingFont* font, const TextFormatDesc& format, uintptr_t a, uintptr_t b,
                                uintptr_t c, uintptr_t d) noexcept = 0;                           // 42
  virtual int32_t bQueryA() noexcept = 0;                                                          // 43
  virtual void DrawTextInRect(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                              const DrawRect& rect) noexcept = 0;                                 // 44
  virtual void DrawTextAt(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text, DrawPoint point,
                          const DrawRect* rect) noexcept = 0;                                     // 45
  virtual void MeasureText(IDrawingFont* font, const char16_t* text, platform::gdi::Size* out) noexcept = 0;  // 46
  virtual void DrawTextEx(IDrawingFont* font, const TextFormatDesc& format, uintptr_t a, uintptr_t b, uintptr_t c,
                          uintptr_t d) noexcept = 0;                                              // 47
  virtual void DrawPolyline(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept = 0;  // 48
  virtual uint32_t ToDeviceColour(uint32_t colour) noexcept = 0;                                  // 49
  virtual const char16_t* GetImageFilterText() noexcept = 0;      // 50: file filters of the image formats, or null
  virtual int32_t nQueryB() noexcept = 0;                                                          // 51
  virtual const char16_t* GetImageExtensionList() noexcept = 0;   // 52: image file extensions, or null
  virtual void DrawPictureFrame(IPicture* picture, CImageSettings* settings, const FrameDesc& frame,
                                const DrawRect& destination, const DrawRect* cell) noexcept = 0;  // 53
  // 54: the source owner's pixels from `from` into the rectangle.
  virtual void CopyArea(ITargetOwner* source, DrawPoint from, const DrawRect& to, const BlendDesc& blend) noexcept = 0;
  // 55: device pixels per millimetre across (not 0) or down; 0 when unknown.
  virtual double dPixelsPerMillimetre(int32_t horizontal) noexcept = 0;
  virtual void Reserved56() noexcept {}                                                           // 56
  virtual void SetFont(IDrawingFont* font) noexcept = 0;                                          // 57
  virtual void DrawCurve(const PenDesc& pen, const DrawPoint* points, int32_t count) noexcept = 0;  // 58
  // 59: the pixel as {blue, green, red, 255}; false when it cannot be read.
  virtual bool bGetPixel(DrawPoint point, uint8_t* bgra) noexcept = 0;
  virtual void Reserved60() noexcept {}                                                           // 60
  // 61: entry 65 with (a, b, b, c).
  virtual void DrawShape2Default(uintptr_t a, uintptr_t b, uintptr_t c) noexcept { Reserved65(a, b, b, c); }
  virtual void SetCompanionTarget(ITargetOwner* owner) noexcept = 0;                              // 62
  virtual void Reserved63() noexcept {}                                                           // 63
  virtual void Reserved64() noexcept {}                                                           // 64
  virtual void Reserved65(uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept {}                 // 65
  virtual void DrawPictureAt2(IPicture* picture, const DrawRect* rect) noexcept = 0;              // 66

 protected:
  ~ISurface() = default;
};
