#pragma once
// QR Code symbols for the reader's tests: made by the outside encoder
// qrencode as PNG files of one pixel per module, read back with libpng, and
// the standard's placement of the format information to rewrite it.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"

namespace qr_tests {

inline std::string TempPath(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/kp_qr_" + std::to_string(getpid()) + "_" + name;
}

struct GreyImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

inline GreyImage ReadGreyPng(const std::string& path) {
  GreyImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_GRAY;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    image.pixels.clear();
    return image;
  }
  image.width = int32_t(png.width);
  image.height = int32_t(png.height);
  return image;
}

// The PNG of `bytes` made by qrencode with `options` (module size and
// margin included), as a grey image; empty when qrencode failed.
inline GreyImage QrencodeImage(const std::string& options, const std::string& bytes) {
  const std::string input = TempPath("in.txt"), output = TempPath("out.png");
  FILE* file = std::fopen(input.c_str(), "wb");
  if (!file) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  const std::string command = "qrencode " + options + " -o '" + output + "' < '" + input + "' 2>/dev/null";
  GreyImage image;
  if (std::system(command.c_str()) == 0) image = ReadGreyPng(output);
  std::remove(input.c_str());
  std::remove(output.c_str());
  return image;
}

// The module grid of a symbol made with one pixel per module and no margin.
inline CBitMatrix QrencodeGrid(const std::string& options, const std::string& bytes) {
  const GreyImage image = QrencodeImage("-s 1 -m 0 " + options, bytes);
  CBitMatrix grid(image.width, image.height);
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < 128) grid.Set(x, y);
  return grid;
}

inline void SetModule(CBitMatrix* grid, int32_t x, int32_t y, bool dark) {
  if (grid->bGet(x, y) != dark) grid->Flip(x, y);
}

// Writes the 15 format bits (bit 0 first) where the standard puts them: the
// copy beside the top-left finder, then the copy split between the
// top-right and bottom-left finders.
inline void WriteFormatCopies(CBitMatrix* grid, uint32_t first, uint32_t second) {
  const int32_t d = grid->nWidth();
  for (int32_t i = 0; i < 15; ++i) {
    const bool a = (first >> i) & 1, b = (second >> i) & 1;
    if (i < 6) SetModule(grid, 8, i, a);
    else if (i < 8) SetModule(grid, 8, i + 1, a);
    else if (i == 8) SetModule(grid, 7, 8, a);
    else SetModule(grid, 14 - i, 8, a);
    if (i < 8) SetModule(grid, d - 1 - i, 8, b);
    else SetModule(grid, 8, d - 15 + i, b);
  }
}

}  // namespace qr_tests
