#pragma once
// What a barcode paints on: fonts made and looked up by face, text measured
// and drawn, filled rectangles. These are the only drawing operations a
// barcode calls; on a device context they go to a drawing surface of the
// drawing component (SurfaceCanvas.h).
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

class IBarcodeFont {
 public:
  virtual void Release() noexcept = 0;
  virtual void SetDescription(const BarcodeLogFont& font) noexcept = 0;

 protected:
  ~IBarcodeFont() = default;
};

class IBarcodeCanvas {
 public:
  // Non-zero when a font of that face can be had.
  virtual bool bFontExists(std::u16string_view face) noexcept = 0;
  // A font of the description, with the caller's reference; null when none.
  virtual IBarcodeFont* pCreateFont(const BarcodeLogFont& font) noexcept = 0;
  virtual bool bMeasureText(IBarcodeFont* font, std::u16string_view text, int32_t* width,
                            int32_t* height) noexcept = 0;
  // The text anchored at the point by the format's alignment codes.
  virtual void DrawText(IBarcodeFont* font, const TextFormat& format, std::u16string_view text, int32_t x,
                        int32_t y) noexcept = 0;
  // Fills the rectangle with the description's colour (no pen: a plain fill).
  virtual void FillRectangle(const FillDescription& fill, const void* pen, const BarcodeRect& rect) noexcept = 0;

 protected:
  ~IBarcodeCanvas() = default;
};
