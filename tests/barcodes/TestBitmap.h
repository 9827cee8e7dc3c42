/*
 * Drawing calls land in two places: a fill changes the pixel buffer and is also appended to the
 * fills list, while a text is recorded in its list and leaves the pixels alone. A test can
 * therefore check the painter's calls through the lists and the picture through the pixels. Fonts
 * are made by the bitmap and counted until released, so a leaked one shows in the live count. For
 * an outside reader the grey PNG goes to a path from TempPath, and RunReader returns what the
 * command printed.
 */
#pragma once
// A bitmap that stands in for the drawing component's surface in the
// barcode tests: it fills rectangles into 32-bit pixels, keeps every text
// drawn (fonts measure 0.6 of their height per character), saves itself as
// a PNG and hands the PNG to an outside reader.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "barcodes/painting/BarcodeCanvas.h"
#include "common/text/Utf8.h"

namespace barcode_tests {

// The private destructor makes Release the way to end a font, which must come from new. The
// counter belongs to the bitmap that made it, so the font has to be released while that bitmap
// still exists.
class CTestFont final : public IBarcodeFont {
 public:
  explicit CTestFont(const BarcodeLogFont& font, int* live) : m_font(font), m_live(live) { ++*m_live; }
  void Release() noexcept override {
    --*m_live;
    delete this;
  }
  void SetDescription(const BarcodeLogFont& font) noexcept override { m_font = font; }
  // A font description may give its height as a negative number, so measuring and recording use
  // the size without the sign.
  int32_t nHeight() const { return std::abs(m_font.height); }

 private:
  ~CTestFont() = default;
  BarcodeLogFont m_font;
  int* m_live;
};

struct DrawnText {
  std::u16string text;
  int32_t x, y, height;
  TextFormat format;
};

class CTestBitmap final : public IBarcodeCanvas {
 public:
  CTestBitmap(int32_t width, int32_t height) : m_width(width), m_height(height), m_pixels(size_t(width) * height, 0xFFFFFF) {}

  bool bFontExists(std::u16string_view) noexcept override { return false; }
  IBarcodeFont* pCreateFont(const BarcodeLogFont& font) noexcept override {
    return new CTestFont(font, &m_liveFonts);
  }
  bool bMeasureText(IBarcodeFont* font, std::u16string_view text, int32_t* width, int32_t* height) noexcept override {
    // The product is taken before the division to keep the fraction: 6 characters at height 12
    // give 6 x 12 x 6 / 10 = 43, rounded down. The cast requires a font made by this class.
    const int32_t h = static_cast<CTestFont*>(font)->nHeight();
    *width = int32_t(text.size()) * h * 6 / 10;
    *height = h;
    return true;
  }
  void DrawText(IBarcodeFont* font, const TextFormat& format, std::u16string_view text, int32_t x,
                int32_t y) noexcept override {
    // Text and height are copied, so the record stays valid after the font is released.
    texts.push_back({std::u16string(text), x, y, static_cast<CTestFont*>(font)->nHeight(), format});
  }
  void FillRectangle(const FillDescription& fill, const void*, const BarcodeRect& rect) noexcept override {
    fills.push_back(rect);
    // The loops are clipped to the bitmap, while the list above keeps the rectangle as it was
    // asked for. With x = -2 and width 5, columns 0 to 2 are painted.
    for (int32_t y = std::max(0, rect.y); y < std::min(m_height, rect.y + rect.height); ++y)
      for (int32_t x = std::max(0, rect.x); x < std::min(m_width, rect.x + rect.width); ++x)
        m_pixels[size_t(y) * m_width + x] = fill.colour;
  }

  int32_t nWidth() const { return m_width; }
  int32_t nHeight() const { return m_height; }
  std::vector<int32_t> Pixels() const { return std::vector<int32_t>(m_pixels.begin(), m_pixels.end()); }
  uint32_t Pixel(int32_t x, int32_t y) const { return m_pixels[size_t(y) * m_width + x]; }
  int nLiveFonts() const { return m_liveFonts; }

  // Saves as an 8-bit grey PNG.
  bool bSavePng(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where the structures and the file are
    // closed and the save answers false.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(file);
      return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(m_width), uint32_t(m_height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(m_width));
    for (int32_t y = 0; y < m_height; ++y) {
      for (int32_t x = 0; x < m_width; ++x) {
        const uint32_t c = Pixel(x, y);
        // The three channels weigh the same, so their order does not matter: pure black gives 0,
        // white 255 and a single full channel 85.
        row[size_t(x)] = uint8_t(((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
  }

  std::vector<BarcodeRect> fills;
  std::vector<DrawnText> texts;

 private:
  int32_t m_width, m_height;
  std::vector<uint32_t> m_pixels;
  int m_liveFonts = 0;
};

// The output of a fixed outside command run on a file the test made.
inline std::string RunReader(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // An empty answer can mean that the pipe did not open or that the command printed nothing but
  // line ends.
  return output;
}

// The process number keeps test programs running side by side apart; within one process the same
// name gives the same path again. An empty TMPDIR counts as unset.
inline std::string TempPath(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/kp_barcode_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace barcode_tests
