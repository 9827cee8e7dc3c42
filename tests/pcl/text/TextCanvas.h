/*
 * Lets a test draw text in memory and find out where the ink went. The constructor builds the
 * device context, bitmap and font, tests draw through the public dc, and the ink queries read the
 * pixel bytes directly. Ink stays until Clear(), so a canvas used for several drawings needs a
 * Clear() between them.
 */
#pragma once
// A white 24-bit bitmap selected into a memory device context with a
// font, for the text tests: where ink fell, column by column.
#include <cstdint>
#include <cstring>

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

class CTextCanvas {
 public:
  CTextCanvas(int32_t width, int32_t height, int32_t fontHeight = 40) : m_width(width), m_height(height) {
    namespace gdi = platform::gdi;
    gdi::BitmapInfo info = {};
    // A positive height makes the bitmap bottom-up, which is why bInked() flips y.
    info.header = {40, width, height, 1, 24, 0, 0, 0, 0, 0, 0};
    dc = gdi::CreateMemoryDc(0);
    void* bits = nullptr;
    m_bitmap = gdi::CreateDibSection(dc, &info, gdi::DIB_RGB_COLORS, &bits);
    m_bits = static_cast<uint8_t*>(bits);
    m_previous = gdi::SelectObject(dc, m_bitmap);
    gdi::LogFont look = {};
    // A negative height asks for the character height rather than the cell height.
    look.height = -fontHeight;
    std::memcpy(look.faceName, u"Arial", sizeof u"Arial");
    font = gdi::CreateFont(look);
    m_previousFont = gdi::SelectObject(dc, font);
    gdi::SetBackMode(dc, gdi::TRANSPARENT);
    Clear();
  }
  ~CTextCanvas() {
    namespace gdi = platform::gdi;
    // The previous objects go back in first, because GDI objects must not be deleted while
    // selected into a device context.
    gdi::SelectObject(dc, m_previousFont);
    gdi::SelectObject(dc, m_previous);
    gdi::DeleteObject(font);
    gdi::DeleteObject(m_bitmap);
    gdi::DeleteDc(dc);
  }
  void Clear() { std::memset(m_bits, 0xff, size_t(Stride()) * size_t(m_height)); }
  bool bInked(int32_t x, int32_t y) const {
    const uint8_t* pixel = m_bits + size_t(m_height - 1 - y) * size_t(Stride()) + 3 * size_t(x);
    return pixel[0] < 128 || pixel[1] < 128 || pixel[2] < 128;
  }
  // The first and last inked column (-1 when there is no ink).
  int32_t nFirstInk() const {
    for (int32_t x = 0; x < m_width; ++x)
      for (int32_t y = 0; y < m_height; ++y)
        if (bInked(x, y)) return x;
    return -1;
  }
  int32_t nLastInk() const {
    for (int32_t x = m_width - 1; x >= 0; --x)
      for (int32_t y = 0; y < m_height; ++y)
        if (bInked(x, y)) return x;
    return -1;
  }
  // Both canvases must have the same size, since the byte count comes from this one alone.
  bool bSameAs(const CTextCanvas& other) const {
    return std::memcmp(m_bits, other.m_bits, size_t(Stride()) * size_t(m_height)) == 0;
  }
  int32_t nTextWidth(const char16_t* text) const {
    platform::gdi::Size size = {};
    platform::gdi::TextExtent(dc, text, int32_t(std::char_traits<char16_t>::length(text)), &size);
    return size.cx;
  }
  platform::gdi::TextMetric Metrics() const {
    platform::gdi::TextMetric metrics = {};
    platform::gdi::TextMetrics(dc, &metrics);
    return metrics;
  }

  platform::gdi::Hdc dc = 0;
  platform::gdi::Hgdi font = 0;

 private:
  // Rows are padded to four bytes: a width of 5 needs 15 bytes, and (120 + 31) / 32 * 4 gives 16.
  int32_t Stride() const { return ((m_width * 24 + 31) / 32) * 4; }
  int32_t m_width, m_height;
  platform::gdi::Hgdi m_bitmap = 0, m_previous = 0, m_previousFont = 0;
  uint8_t* m_bits = nullptr;
};
