// The drawing layer beside its libraries in one run: solid fills and plain
// copies of a 240x320 32-bit surface against pixman, and 1000 glyphs of
// TextOut against loading and rendering them with bare FreeType.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font/FontMatcher.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace platform::gdi;

// The layer and the bare libraries draw on surfaces of this size; the raw buffers use kWidth as
// their row length in pixels.
constexpr int32_t kWidth = 240, kHeight = 320;

struct Canvas {
  Canvas() {
    BitmapInfo info{};
    // The negative height makes the rows top-down, so bits[0] is the top left pixel, as in the
    // plain buffers given to pixman.
    info.header = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDibSection(0, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits));
    dc = CreateMemoryDc(0);
    // Drawing on the DC reaches bits through this selection.
    SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The DC goes first, because GDI does not delete a bitmap that is still selected into one.
    DeleteDc(dc);
    DeleteObject(bitmap);
  }
  Hgdi bitmap;
  Hdc dc;
  // Points into the memory of the bitmap and is valid as long as the bitmap is.
  uint32_t* bits = nullptr;
};

void FillRectLayer(benchmark::State& state) {
  Canvas canvas;
  Hgdi brush = CreateSolidBrush(Rgb(10, 20, 30));
  for (auto _ : state) {
    FillRect(canvas.dc, {0, 0, kWidth, kHeight}, brush);
    benchmark::DoNotOptimize(canvas.bits[7]);
  }
  DeleteObject(brush);
}
BENCHMARK(FillRectLayer);

void FillPixman(benchmark::State& state) {
  std::vector<uint32_t> bits(kWidth * kHeight);
  for (auto _ : state) {
    // The colour is the brush's: 10, 20, 30 are 0x0A, 0x14, 0x1E. pixman counts the row length in
    // 32-bit words, hence kWidth and not kWidth * 4.
    pixman_fill(bits.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0x0A141E);
    benchmark::DoNotOptimize(bits[7]);
  }
}
BENCHMARK(FillPixman);

void CopyLayer(benchmark::State& state) {
  Canvas from, to;
  for (auto _ : state) {
    Blit(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(to.bits[7]);
  }
}
BENCHMARK(CopyLayer);

void CopyPixman(benchmark::State& state) {
  std::vector<uint32_t> from(kWidth * kHeight), to(kWidth * kHeight);
  for (auto _ : state) {
    pixman_blt(from.data(), to.data(), kWidth, kWidth, 32, 32, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(to[7]);
  }
}
BENCHMARK(CopyPixman);

std::u16string Glyphs() {
  std::u16string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  return text;
}

void GlyphsLayer(benchmark::State& state) {
  Canvas canvas;
  LogFont font{};
  // A negative height asks for the character height without the internal leading, which
  // corresponds to the 12 pixels set in FreeType.
  font.height = -12;
  // sizeof counts the terminating zero, so the copied name is ended.
  std::memcpy(font.faceName, u"Tahoma", sizeof(u"Tahoma"));
  Hgdi handle = CreateFont(font);
  SelectObject(canvas.dc, handle);
  // Keeps TextOut from filling the background, as the FreeType loop touches ink pixels alone.
  SetBackMode(canvas.dc, TRANSPARENT);
  std::u16string text = Glyphs();
  for (auto _ : state) {
    // Ten lines of 100 glyphs, 14 pixels apart, use up the 1000 letters.
    for (int32_t line = 0; line < 10; ++line)
      TextOut(canvas.dc, 0, line * 14, text.data() + line * 100, 100);
    benchmark::DoNotOptimize(canvas.bits[7]);
  }
  DeleteObject(handle);
}
BENCHMARK(GlyphsLayer);

// The same glyphs loaded, rendered one-bit and copied out with FreeType alone.
void GlyphsFreeType(benchmark::State& state) {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  // Asks the platform's matcher for the file, so that FreeType opens the font the layer's own
  // matching gives for Tahoma.
  std::string path = platform::font::MatchFontFile(u"Tahoma", FW_NORMAL, false).path;
  FT_New_Face(library, path.c_str(), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, 12);
  std::vector<uint32_t> bits(kWidth * kHeight);
  std::u16string text = Glyphs();
  for (auto _ : state) {
    int32_t x = 0, y = 12;
    for (char16_t c : text) {
      FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
      const FT_Bitmap& b = face->glyph->bitmap;
      for (unsigned row = 0; row < b.rows; ++row)
        for (unsigned column = 0; column < b.width; ++column) {
          // The remainder wraps pixels past the right edge. In C++ it stays negative for a
          // negative position, so the test below must still reject those.
          int32_t px = (x + face->glyph->bitmap_left + static_cast<int32_t>(column)) % kWidth;
          int32_t py = (y - face->glyph->bitmap_top + static_cast<int32_t>(row)) % kHeight;
          // One-bit rows store the leftmost pixel in the highest bit: column 10 is byte 1, shifted
          // right by 5.
          if (px >= 0 && py >= 0 && ((b.buffer[row * b.pitch + column / 8] >> (7 - column % 8)) & 1))
            bits[py * kWidth + px] = 0;
        }
      // The advance is in 1/64 pixel, so 448 becomes 7.
      x += static_cast<int32_t>(face->glyph->advance.x >> 6);
      if (x > kWidth) x = 0, y = (y + 14) % kHeight;
    }
    benchmark::DoNotOptimize(bits[7]);
  }
  // The face belongs to the library and is closed before it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(GlyphsFreeType);

}  // namespace
