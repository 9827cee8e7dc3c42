#pragma once
// Draws the laid-out blocks of a report page on a drawing surface of the
// drawing component: each item's background and border, its renderer's
// own drawing, and the texts of control items in their declared fonts,
// measured and drawn with the drawing component's fonts.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "common/component/ReportPageItems.h"
#include "platform/gdi/Records.h"

class CXError;
class IDrawingObjectFactory;
class ISurface;

namespace printing {

// A declared font: its logical font (height in points), style bits and colour.
struct SDeclaredFont {
  platform::gdi::LogFont font{};
  int32_t points = 10;
  uint32_t style = 1;
  uint32_t colour = 0;
};

// Millimetres to device units at the page's resolution. The renderers of
// the items drawn keep it by their references, so one handed to them lives
// on the heap and goes with its last Release; one made on the stack serves
// only measures that hand it to nobody.
class CDeviceConverter final : public IDeviceConverter {
 public:
  CDeviceConverter(int32_t dpi, int32_t kind) noexcept : m_dpi(dpi), m_kind(kind) {}
  uint32_t AddRef() noexcept override { return uint32_t(++m_references); }
  uint32_t Release() noexcept override {
    const int32_t left = --m_references;
    if (left == 0) delete this;
    return uint32_t(left);
  }
  int32_t nDeviceKind() noexcept override { return m_kind; }
  int32_t nHorizontal(double millimetres) noexcept override;
  int32_t nVertical(double millimetres) noexcept override { return nHorizontal(millimetres); }
  void Reserved5() noexcept override {}
  void Reserved6() noexcept override {}
  void Reserved7() noexcept override {}
  double dImageScaleX() noexcept override { return 1.0; }
  double dImageScaleY() noexcept override { return 1.0; }
  uint32_t bResampleImages() noexcept override { return 0; }
  int32_t nDpi() const noexcept { return m_dpi; }

 private:
  std::atomic<int32_t> m_references{1};
  int32_t m_dpi;
  int32_t m_kind;
};

class CPageDrawer {
 public:
  CPageDrawer(IDrawingObjectFactory* factory, CDeviceConverter& converter,
              const std::map<int32_t, SDeclaredFont>& fonts) noexcept
      : m_factory(factory), m_converter(converter), m_fonts(fonts) {}

  // Draws the block with its top-left corner at (left, top) millimetres of
  // the page; false with the error set when an item's rectangle cannot be
  // drawn (not a number, infinite, negative sizes).
  bool bDrawBlock(ISurface* surface, IPageItem* block, double left, double top, CXError* error) noexcept;
  // The logical font of a declared font number at the page's resolution.
  platform::gdi::LogFont LogFontOf(int32_t number) const noexcept;

 private:
  bool bDrawItem(ISurface* surface, IPageItem* item, double left, double top, CXError* error) noexcept;
  void DrawBorder(ISurface* surface, IPageItem* item, const SDeviceRect& rect) noexcept;
  void DrawText(ISurface* surface, IPageItem* item, const SDeviceRect& rect) noexcept;

  IDrawingObjectFactory* m_factory;
  CDeviceConverter& m_converter;
  const std::map<int32_t, SDeclaredFont>& m_fonts;
};

// Whether a rectangle can be drawn: finite coordinates, no negative size.
bool bDrawableRect(const SItemRect& rect) noexcept;

}  // namespace printing
