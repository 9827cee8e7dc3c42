#pragma once
// What a barcode paints with: the drawing component's main object (the gate
// "MainPnt", interface 47 of component 61) wraps a caller's device context in
// a drawing surface, and the surface fills rectangles, makes fonts and draws
// text. These are the only drawing operations a barcode calls.
#include <cstdint>
#include <string_view>

struct BarcodeRect {
  int32_t x, y, width, height;
};

// The brush of a fill: record size 24, brush style 0, kind 6, a colour and
// an opacity byte.
struct FillDescription {
  uint32_t size = 24;
  uint32_t brushStyle = 0;
  uint32_t kind = 6;
  uint32_t colour = 0;
  uint8_t opacity = 255;
};

// The font description a barcode asks for (a LOGFONT: weight 400, no style
// bits, a face of at most 31 characters).
struct BarcodeLogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  char16_t face[32] = {};
};

// How a text is anchored: alignment codes (A, B) are (0, 0) for the
// human-readable text and add-on digits, (0, 2) for digits below the bars
// and (2, 2) for digits outside the symbol.
struct TextFormat {
  uint32_t size = 72;
  int32_t alignmentB = 0;
  int32_t alignmentA = 0;
  uint32_t colour = 0;
};

class CDrawingFont {
 public:
  virtual void Release() noexcept = 0;
  virtual void SetDescription(const BarcodeLogFont& font) noexcept = 0;

 protected:
  ~CDrawingFont() = default;
};

class CDrawingSurface {
 public:
  virtual void Reserved0() noexcept {}                                   // 0
  virtual void Release() noexcept = 0;                                   // 1
  virtual bool bFontExists(std::u16string_view face) noexcept = 0;       // 2
  virtual CDrawingFont* pCreateFont(const BarcodeLogFont& font) noexcept = 0;  // 3
  virtual bool bMeasureText(CDrawingFont* font, std::u16string_view text, int32_t* width,
                            int32_t* height) noexcept = 0;               // 4
  virtual void DrawText(CDrawingFont* font, const TextFormat& format, std::u16string_view text, int32_t x,
                        int32_t y) noexcept = 0;                         // 5
  // 6: fills the rectangle with the description's colour (no pen: a plain
  // fill).
  virtual void FillRectangle(const FillDescription& fill, const void* pen, const BarcodeRect& rect) noexcept = 0;

 protected:
  ~CDrawingSurface() = default;
};
