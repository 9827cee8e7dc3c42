// The image readers beside an outside decoder (GdkPixbuf): small files of
// every form the readers know, decoded by both, pixel for pixel. A form
// the outside decoder cannot read here is skipped.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "images/image/DibData.h"
#include "images/readers/BmpReader.h"
#include "images/readers/GifReader.h"
#include "images/readers/IconReader.h"
#include "images/readers/JpegReader.h"
#include "images/readers/PngReader.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// Pixels as 0xAARRGGBB, top row first, colours premultiplied by alpha as
// the readers keep them; every transparent pixel is 0.
using Pixels = std::vector<uint32_t>;

uint32_t Premultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  if (a == 0) return 0;
  return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// The outside decoder's picture (the first frame of an animation) and
// `more` frames after it, `delay` milliseconds apart; nullopt when it
// cannot read the bytes.
std::optional<Pixels> Outside(const Bytes& file, int more = 0, int delay = 0) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  const bool read = gdk_pixbuf_loader_write(loader, file.data(), file.size(), &error) &&
                    gdk_pixbuf_loader_close(loader, &error);
  if (error) g_error_free(error);
  GdkPixbufAnimation* animation = read ? gdk_pixbuf_loader_get_animation(loader) : nullptr;
  if (!animation) {
    g_object_unref(loader);
    return std::nullopt;
  }
  Pixels out;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal time{0, 0};
  GdkPixbufAnimationIter* frames = gdk_pixbuf_animation_get_iter(animation, &time);
  for (int frame = 0; frame <= more; ++frame) {
    if (frame > 0) {
      g_time_val_add(&time, glong(delay) * 1000);
      gdk_pixbuf_animation_iter_advance(frames, &time);
    }
    GdkPixbuf* picture = gdk_pixbuf_animation_iter_get_pixbuf(frames);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    const guchar* pixels = gdk_pixbuf_read_pixels(picture);
    for (int y = 0; y < gdk_pixbuf_get_height(picture); ++y)
      for (int x = 0; x < gdk_pixbuf_get_width(picture); ++x) {
        const guchar* p = pixels + y * stride + x * channels;
        out.push_back(Premultiplied(channels == 4 ? p[3] : 255, p[0], p[1], p[2]));
      }
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(frames);
  g_object_unref(loader);
  return out;
}

// The reader's picture: colour-table indexes, 24-bit or 32-bit rows, and
// an icon's mask plane (1: transparent).
Pixels Ours(const CDibData& dib) {
  const int bits = dib.nBitsPerPixel();
  const size_t rowBytes = ((size_t(bits) * dib.nWidth() + 31) / 32) * 4;
  const size_t maskRow = (size_t(dib.nWidth()) + 31) / 32 * 4;
  const platform::gdi::RgbQuad* table = dib.pInfo()->colours;
  Pixels out;
  for (int y = 0; y < dib.nHeight(); ++y) {
    const size_t stored = size_t(dib.nHeight() - 1 - y);
    const uint8_t* row = dib.pBits() + stored * rowBytes;
    for (int x = 0; x < dib.nWidth(); ++x) {
      if (dib.pMask() && (dib.pMask()[stored * maskRow + size_t(x) / 8] & (0x80 >> x % 8))) {
        out.push_back(0);
        continue;
      }
      uint32_t index = 0;
      if (bits == 4) index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      if (bits == 8) index = row[x];
      if (bits <= 8) {
        out.push_back(0xFF000000u | uint32_t(table[index].red) << 16 | table[index].green << 8 | table[index].blue);
        continue;
      }
      const uint8_t* p = row + size_t(x) * size_t(bits / 8);
      const uint32_t alpha = bits == 32 ? p[3] : 255;
      out.push_back(alpha == 0 ? 0 : alpha << 24 | uint32_t(p[2]) << 16 | p[1] << 8 | p[0]);
    }
  }
  return out;
}

struct Read {
  CDibData* dib = CDibData::pCreate();
  ~Read() { dib->Release(); }
};

void ExpectSame(const std::string& what, const Bytes& file, bool (*read)(const Bytes&, CDibData&), int more = 0,
                int delay = 0) {
  SCOPED_TRACE(what);
  const std::optional<Pixels> outside = Outside(file, more, delay);
  if (!outside) {
    std::cout << "[ SKIPPED  ] the outside decoder reads no " << what << " here\n";
    return;
  }
  Read ours;
  ASSERT_TRUE(read(file, *ours.dib));
  const Pixels pixels = Ours(*ours.dib);
  ASSERT_EQ(pixels.size(), outside->size());
  for (size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(pixels[i], (*outside)[i]) << "pixel " << i % size_t(ours.dib->nWidth()) << ", "
                                        << i / size_t(ours.dib->nWidth());
}

bool ReadBmp(const Bytes& b, CDibData& dib) { return images::bReadBmpFile(b.data(), b.size(), dib); }
bool ReadJpeg(const Bytes& b, CDibData& dib) { return images::bReadJpeg(b.data(), b.size(), dib, nullptr); }
bool ReadPng(const Bytes& b, CDibData& dib) {
  bool alpha = false;
  return images::bReadPng(b.data(), b.size(), dib, &alpha);
}
bool ReadGif(const Bytes& b, CDibData& dib) {
  images::GifPicture picture;
  return images::bReadGif(b.data(), b.size(), dib, picture);
}
bool ReadIcon(const Bytes& b, CDibData& dib) {
  std::vector<images::IconEntry> entries;
  bool alpha = false;
  return images::bReadIconEntries(b.data(), b.size(), entries) && !entries.empty() &&
         images::bReadIconEntry(entries[0], dib, &alpha);
}

// A 3 x 2 BMP of 8 bits with a 12-byte core header and its 256 entries
// of three bytes.
Bytes CoreBmp() {
  const size_t table = 14 + 12, pixels = table + 3 * 256;
  Bytes b(pixels + 2 * 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, uint32_t(b.size()));
  PutU32(b, 10, uint32_t(pixels));
  PutU32(b, 14, 12);
  PutU16(b, 18, 3);
  PutU16(b, 20, 2);
  PutU16(b, 22, 1);
  PutU16(b, 24, 8);
  for (size_t i = 0; i < 4; ++i)
    for (size_t c = 0; c < 3; ++c) b[table + 3 * i + c] = uint8_t(kPalette[i] >> (8 * c));
  const uint8_t rows[] = {1, 2, 3, 0, 3, 0, 1, 0};  // bottom row first, padded to 4
  std::memcpy(&b[pixels], rows, sizeof rows);
  return b;
}

// A 9 x 9 interlaced PNG of 8-bit palette indexes 0..3 whose tRNS makes
// entry 1 half transparent and entry 3 transparent.
Bytes InterlacedPalettePng() {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, 9, 9, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[4];
  for (int i = 0; i < 4; ++i)
    colours[i] = {png_byte(kPalette[i] >> 16), png_byte(kPalette[i] >> 8), png_byte(kPalette[i])};
  colours[0] = {200, 100, 50};
  png_set_PLTE(png, info, colours, 4);
  png_byte alpha[4] = {128, 128, 255, 0};
  png_set_tRNS(png, info, alpha, 4, nullptr);
  png_write_info(png, info);
  std::vector<png_byte> pixels(81);
  std::vector<png_bytep> rows(9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) pixels[size_t(y * 9 + x)] = png_byte((x + 2 * y) % 4);
    rows[size_t(y)] = &pixels[size_t(y * 9)];
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(OutsideDecoderTest, BmpFilesOfRunLengthAndCoreForms) {
  // Every pixel written (decoders differ on those a file leaves out).
  // Bottom row: a run of 4 ones, end of row; top row: literal 2 3 1 0, end.
  ExpectSame("RLE8 BMP", MakeRleBmp(8, 1, 4, 2, {4, 1, 0, 0, 0, 4, 2, 3, 1, 0, 0, 1}), ReadBmp);
  // A run of alternating nibbles 1 and 2, then a literal 3 2 1 0 on the top row.
  ExpectSame("RLE4 BMP", MakeRleBmp(4, 2, 4, 2, {4, 0x12, 0, 0, 0, 4, 0x32, 0x10, 0, 1}), ReadBmp);
  ExpectSame("core-header BMP", CoreBmp(), ReadBmp);
  ExpectSame("24-bit BMP", MakeBmp(24, 5, 3), ReadBmp);
}

TEST(OutsideDecoderTest, AnAnimatedGifFrameByFrame) {
  const std::vector<uint32_t> colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  GifFile file(4, 4, colours);
  file.Looping();
  Bytes first(16);
  for (size_t i = 0; i < first.size(); ++i) first[i] = uint8_t(i % 3 + 1);
  file.Control(1, false, 0, 10).Image(0, 0, 4, 4, first);
  file.Control(1, false, 0, 10).Image(1, 1, 2, 2, {3, 3, 0, 3});
  ExpectSame("animated GIF", file.End(), ReadGif, 1, 100);
}

TEST(OutsideDecoderTest, GreyJpegPalettePngWithTransparencyInterlacedAndAnIcon) {
  std::vector<uint8_t> grey(16 * 8);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 2);
  ExpectSame("grey JPEG", MakeJpeg(1, 16, 8, grey.data()), ReadJpeg);
  const Bytes png = InterlacedPalettePng();
  ASSERT_FALSE(png.empty());
  ExpectSame("interlaced palette PNG with tRNS", png, ReadPng);
  for (const int bits : {8, 24}) {
    Bytes icon = MakeIcon({MakeIconDib(bits, 8, 8)});
    icon[6] = icon[7] = 8;  // the directory's width and height
    ExpectSame(std::to_string(bits) + "-bit icon", icon, ReadIcon);
  }
}

}  // namespace
