/*
 * Adapts the canvas calls of a barcode to a drawing surface and to the platform's font list. Fonts
 * cross the boundary wrapped: pCreateFont returns a CSurfaceFont, and measuring and drawing unwrap
 * it again. Texts arrive as views, which need not end in a zero, so each is copied into a string
 * before its pointer is handed on.
 */
#include "barcodes/painting/SurfaceCanvas.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/component/DrawingSurfaceInterface.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"

namespace {

// The surface's font with the description a barcode gives it.
class CSurfaceFont final : public IBarcodeFont {
 public:
  explicit CSurfaceFont(IDrawingFont* font) noexcept : m_font(font) {}
  // Gives back the surface's font and then destroys the wrapper, so one call ends both; the
  // private destructor rules out deleting the wrapper from outside.
  void Release() noexcept override {
    m_font->Release();
    delete this;
  }
  void SetDescription(const BarcodeLogFont& font) noexcept override {
    platform::gdi::LogFont record{};
    record.height = font.height;
    record.width = font.width;
    record.escapement = font.escapement;
    record.orientation = font.orientation;
    record.weight = font.weight;
    // Copies 31 units into a zeroed record, which leaves the last of a LOGFONT's 32 units as
    // terminator even for a face of full length.
    std::copy_n(font.face, 31, record.faceName);
    m_font->bSetLogFont(&record);
  }
  IDrawingFont* pFont() const noexcept { return m_font; }

 private:
  ~CSurfaceFont() = default;
  IDrawingFont* m_font;
};

// The cast is unchecked: a font passed to this canvas must come from CSurfaceCanvas::pCreateFont.
// Null passes through as null.
IDrawingFont* pFontOf(IBarcodeFont* font) noexcept {
  return font ? static_cast<CSurfaceFont*>(font)->pFont() : nullptr;
}

// Returning 0 ends the enumeration at the first font, since one match is enough.
int32_t StopAtFirst(const platform::gdi::LogFont*, const platform::gdi::TextMetric*, uint32_t, int32_t) {
  return 0;
}

}  // namespace

bool CSurfaceCanvas::bFontExists(std::u16string_view face) noexcept {
  const std::u16string name(face);
  const platform::gdi::Hdc screen = platform::ui::ClientDc(0);
  if (!screen) return false;
  // The enumeration returns the callback's last value. A 0 therefore means StopAtFirst ran and the
  // face exists; with no match the callback is not called and the result is not 0.
  const bool found = platform::gdi::EnumFontFamilies(screen, name.c_str(), StopAtFirst, 0) == 0;
  platform::ui::ReleaseDc(0, screen);
  return found;
}

IBarcodeFont* CSurfaceCanvas::pCreateFont(const BarcodeLogFont& font) noexcept {
  IDrawingFont* made = m_surface->CreateFont();
  if (!made) return nullptr;
  auto* wrapped = new (std::nothrow) CSurfaceFont(made);
  if (!wrapped) {
    // Without a wrapper nobody else would release the surface's font, so it is given back here.
    made->Release();
    return nullptr;
  }
  wrapped->SetDescription(font);
  return wrapped;
}

bool CSurfaceCanvas::bMeasureText(IBarcodeFont* font, std::u16string_view text, int32_t* width,
                                  int32_t* height) noexcept {
  const std::u16string copy(text);
  platform::gdi::Size size{};
  m_surface->MeasureStyledText(pFontOf(font), copy.c_str(), &size);
  *width = size.cx;
  *height = size.cy;
  return true;
}

// The text format as a barcode gives it: one line of its colour, clipped,
// with prefixes shown, no style of its own.
void CSurfaceCanvas::DrawText(IBarcodeFont* font, const TextFormat& format, std::u16string_view text, int32_t x,
                              int32_t y) noexcept {
  TextFormatDesc desc;
  // Code B sets the vertical anchor and A the horizontal one: digits below the bars, (A, B) = (0,
  // 2), give horizontal 0 and vertical 2.
  desc.vertical = format.alignmentB;
  desc.horizontal = format.alignmentA;
  desc.multiLine = 1;
  desc.wordBreak = 0;
  desc.clip = 1;
  desc.colour = format.colour;
  desc.alpha = 255;
  desc.noPrefix = 0;
  const std::u16string copy(text);
  m_surface->DrawStyledTextAt(pFontOf(font), desc, copy.c_str(), {x, y}, nullptr);
}

void CSurfaceCanvas::FillRectangle(const FillDescription& fill, const void*, const BarcodeRect& rect) noexcept {
  // A default fill carries over as size 24, style 0, kind 6 and opacity 255; the pen argument is
  // ignored and null is passed instead.
  const BrushDesc brush{nullptr, fill.size, int32_t(fill.brushStyle), int32_t(fill.kind), fill.colour, fill.opacity};
  m_surface->DrawRectangle(brush, nullptr, {rect.x, rect.y, rect.width, rect.height});
}
