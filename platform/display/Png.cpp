/*
 * Saves a surface as a PNG file and loads one back, a row at a time through libpng. Both
 * directions go through a buffer of three bytes per pixel, red first, whatever form the surface or
 * the file has. libpng reports an error by jumping back to the setjmp point, where its structs are
 * freed and the call returns failure.
 */
#include "platform/display/Png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform::display {

namespace {

// Closes the file on each return path, including the one taken after a libpng error.
struct File {
  explicit File(const std::string& path, const char* mode) : handle(std::fopen(path.c_str(), mode)) {}
  ~File() {
    if (handle) std::fclose(handle);
  }
  FILE* handle;
};

// 16384 pixels a side: at four bytes a pixel the largest surface is 2^30 bytes, which still fits a
// signed 32-bit size.
constexpr uint32_t kMaximumSide = 1 << 14;

}  // namespace

bool WritePng(const gdi::Surface& surface, const std::string& path) noexcept {
  File file(path, "wb");
  if (!file.handle) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // libpng accepts a null struct here, so this covers a failure of either create call.
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Made before setjmp, so a jump back does not skip its construction or destruction. Pixel x
  // fills bytes 3x to 3x + 2.
  std::vector<uint8_t> row(static_cast<size_t>(surface.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.handle);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      gdi::ColourRef c = surface.ColourOfValue(surface.Read(x, y));
      row[static_cast<size_t>(x) * 3] = gdi::RedOf(c);
      row[static_cast<size_t>(x) * 3 + 1] = gdi::GreenOf(c);
      row[static_cast<size_t>(x) * 3 + 2] = gdi::BlueOf(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::shared_ptr<gdi::Surface> ReadPng(const std::string& path) noexcept {
  File file(path, "rb");
  if (!file.handle) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  std::shared_ptr<gdi::Surface> surface;
  std::vector<uint8_t> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  png_init_io(png, file.handle);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  // These four bring palette, grey, 16-bit and transparent files to plain 8-bit RGB. Alpha is
  // dropped, not blended, so a transparent pixel keeps its stored colour.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Must follow the transforms and precede png_get_rowbytes, which then gives the size of a
  // converted row.
  png_read_update_info(png, info);
  surface = std::make_shared<gdi::Surface>(static_cast<int32_t>(width), static_cast<int32_t>(height), 32, false);
  row.resize(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    // Packs red, green and blue as 0x00RRGGBB: 255, 128, 0 becomes 0xFF8000.
    for (png_uint_32 x = 0; x < width; ++x)
      surface->Write(static_cast<int32_t>(x), static_cast<int32_t>(y),
                     static_cast<uint32_t>(row[x * 3]) << 16 | row[x * 3 + 1] << 8 | row[x * 3 + 2]);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return surface;
}

}  // namespace platform::display
