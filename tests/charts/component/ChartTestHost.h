#pragma once
// The host of a chart as the report engine's chart control is one: it
// gives the chart its client size and a device context to draw on (a
// 32-bit bitmap of its own), counts what the chart tells it, and reads its
// pixels back as chart colour words (0x00BBGGRR).
#include <cstdint>
#include <vector>

#include "charts/params/ChartHost.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

class ChartTestHost final : public charts::IChartHost {
 public:
  ChartTestHost(int32_t width, int32_t height) : m_width(width), m_height(height) {
    using namespace platform::gdi;
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = width;
    info.header.height = -height;  // top-down
    info.header.planes = 1;
    info.header.bitCount = 32;
    m_dc = CreateMemoryDc(0);
    void* bits = nullptr;
    m_bitmap = CreateDibSection(m_dc, &info, DIB_RGB_COLORS, &bits);
    m_pixels = static_cast<uint32_t*>(bits);
    m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~ChartTestHost() {
    using namespace platform::gdi;
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDc(m_dc);
  }

  int32_t AddRef(uintptr_t = 0, void* = nullptr) noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  int32_t nKind() noexcept override { return 0; }
  void Redraw(int32_t) noexcept override {}
  bool bClientSize(int32_t* width, int32_t* height) noexcept override {
    *width = m_width;
    *height = m_height;
    return true;
  }
  bool bResolution(double*, double*) noexcept override { return false; }
  ISurface* pBeginPaint(uint32_t* dc) noexcept override {
    *dc = m_dc;
    return nullptr;
  }
  void EndPaint(ISurface*, int32_t) noexcept override { ++paints; }
  void ChartDeleted(uintptr_t, uintptr_t) noexcept override { ++deletions; }
  void Invalidate() noexcept override {}
  bool bOrigin(int32_t*, int32_t*) noexcept override { return false; }
  bool bRedrawsItself() noexcept override { return false; }
  void RedrawRefreshed() noexcept override {}

  // The colour word at (x, y); white outside the bitmap.
  uint32_t At(int32_t x, int32_t y) const noexcept {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFF;
    const uint32_t pixel = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
    return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
  }
  int32_t nWidth() const noexcept { return m_width; }
  int32_t nHeight() const noexcept { return m_height; }

  int32_t references = 1;
  int32_t paints = 0;
  int32_t deletions = 0;

 private:
  int32_t m_width, m_height;
  platform::gdi::Hdc m_dc = 0;
  platform::gdi::Hgdi m_bitmap = 0, m_previous = 0;
  uint32_t* m_pixels = nullptr;
};
