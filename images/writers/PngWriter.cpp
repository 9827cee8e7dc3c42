#include "images/writers/PngWriter.h"

#include <png.h>

#include <csetjmp>

#include "common/streams/IXStream.h"
#include "images/image/DibData.h"
#include "images/writers/PackedDib.h"
#include "images/writers/StreamWrite.h"

namespace images {
namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t size) {
  if (!bWriteAll(*static_cast<IXStream*>(png_get_io_ptr(png)), data, size)) png_error(png, "write failed");
}

void FlushBytes(png_structp png) {
  if (!static_cast<IXStream*>(png_get_io_ptr(png))->bFlush()) png_error(png, "flush failed");
}

// libpng's errors leave the job through its jump buffer; nothing is printed.
void StopJob(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct Picture {
  int32_t width;
  int32_t height;
  uint16_t bits;
  uint32_t rowBytes;
  const uint8_t* rows;
  bool bottomUp;
  bool alpha;           // written as RGBA (32-bit input only)
  const PngOptions* transparency;  // a tRNS colour, when given
};

// Local state lives outside the jump's reach: every object the job makes
// is reached through `png` and `info`, destroyed once after the jump.
bool bWrite(const Picture& picture, IXStream& stream) noexcept {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopJob, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  bool written = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &stream, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, uint32_t(picture.width), uint32_t(picture.height), 8,
                 picture.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.transparency) {
      const uint32_t colour = picture.transparency->transparentColour;
      png_color_16 trns{};
      trns.red = png_uint_16(colour & 0xFF);
      trns.green = png_uint_16(colour >> 8 & 0xFF);
      trns.blue = png_uint_16(colour >> 16 & 0xFF);
      png_set_tRNS(png, info, nullptr, 0, &trns);
    }
    png_write_info(png, info);
    png_set_bgr(png);
    // 32-bit input written as RGB drops its fourth byte.
    if (picture.bits == 32 && !picture.alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int32_t y = 0; y < picture.height; ++y)
      png_write_row(png, picture.rows + size_t(picture.bottomUp ? picture.height - 1 - y : y) * picture.rowBytes);
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace

bool bWritePngFromDib(const uint8_t* dib, size_t size, IXStream& stream, const PngOptions& options) noexcept {
  PackedDib layout;
  if (!bParsePackedDib(dib, size, layout) || (layout.bits != 24 && layout.bits != 32)) return false;
  const bool alpha = options.alpha == 1 && options.alphaWord != 0 && layout.bits == 32;
  return bWrite({layout.width, layout.height, layout.bits, layout.rowBytes, layout.rows, layout.bottomUp, alpha,
                 options.transparentGiven ? &options : nullptr},
                stream);
}

bool bWritePngFromPixels(const CDibData& pixels, IXStream& stream) noexcept {
  const int32_t bits = pixels.nBitsPerPixel();
  const int32_t height = pixels.nHeight();
  const int64_t rows = height < 0 ? -int64_t(height) : height;
  if (!pixels.bHasBits() || (bits != 24 && bits != 32) || pixels.nWidth() <= 0 || rows == 0) return false;
  // The size is the pixels' own, and their rows must all be there.
  const uint64_t rowBytes = nDibRowBytes(uint64_t(pixels.nWidth()), uint32_t(bits));
  if (rowBytes * uint64_t(rows) > pixels.nRowBytesTotal()) return false;
  return bWrite({pixels.nWidth(), int32_t(rows), uint16_t(bits), uint32_t(rowBytes), pixels.pBits(), height > 0,
                 bits == 32, nullptr},
                stream);
}

}  // namespace images
