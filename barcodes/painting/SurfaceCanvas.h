#pragma once
// A barcode's canvas over a drawing surface of the drawing component: fills
// go to the surface's rectangle entry, fonts are the surface's own, text is
// measured and drawn by its styled text entries. Lives for one painting; the
// surface stays the caller's.
#include "barcodes/painting/BarcodeCanvas.h"

class ISurface;

class CSurfaceCanvas final : public IBarcodeCanvas {
 public:
  explicit CSurfaceCanvas(ISurface* surface) noexcept : m_surface(surface) {}

  // Whether the platform has a font family of that face.
  bool bFontExists(std::u16string_view face) noexcept override;
  IBarcodeFont* pCreateFont(const BarcodeLogFont& font) noexcept override;
  bool bMeasureText(IBarcodeFont* font, std::u16string_view text, int32_t* width, int32_t* height) noexcept override;
  void DrawText(IBarcodeFont* font, const TextFormat& format, std::u16string_view text, int32_t x,
                int32_t y) noexcept override;
  void FillRectangle(const FillDescription& fill, const void* pen, const BarcodeRect& rect) noexcept override;

 private:
  ISurface* m_surface;
};
