// The image library's saves: packed bitmaps written as BMP, PNG and JPEG
// files that outside readers (libpng's and libjpeg's own decoders, and our
// BMP reader) read back pixel-equal, the kinds refused, damaged bitmaps,
// failing streams, and an image's own pixels written as a PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/errors/CXError.h"
#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "images/component/ImageModule.h"
#include "images/image/DibData.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "images/readers/BmpReader.h"
#include "images/writers/JpegWriter.h"
#include "images/writers/PngWriter.h"
#include "platform/DevicePaths.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "tests/images/DeviceRootTest.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// The packed bitmap of a fixture BMP file (its 14-byte file header dropped).
Bytes PackedDib(int bits, int width, int height) {
  const Bytes file = MakeBmp(bits, width, height);
  return Bytes(file.begin() + 14, file.end());
}

// A memory stream open for writing, and what it holds.
struct Memory {
  CMemoryStream stream;
  Memory() { stream.bOpen(u"out", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr); }
  Bytes Held() { return Bytes(stream.pBlock(), stream.pBlock() + stream.nGetLength()); }
};

// A stream whose writes fail after `allowed` bytes.
class FailingStream final : public CMemoryStream {
 public:
  explicit FailingStream(uint32_t allowed) : m_allowed(allowed) {
    bOpen(u"full", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr);
  }
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override {
    if (count > m_allowed) return false;
    m_allowed -= count;
    return CMemoryStream::bWrite(buffer, count, written);
  }

 private:
  uint32_t m_allowed;
};

// Pixels decoded by libpng itself as 0xAARRGGBB, top row first.
std::vector<uint32_t> DecodePng(const Bytes& file, uint32_t* format = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  if (format) *format = image.format;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// Pixels decoded by libjpeg itself, one to three bytes each, top row first.
Bytes DecodeJpeg(const Bytes& file, int* components, int* width = nullptr) {
  jpeg_decompress_struct job{};
  jpeg_error_mgr errors{};
  job.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&job);
  jpeg_mem_src(&job, file.data(), (unsigned long)file.size());
  jpeg_read_header(&job, TRUE);
  jpeg_start_decompress(&job);
  *components = job.output_components;
  if (width) *width = int(job.output_width);
  Bytes pixels(size_t(job.output_width) * job.output_height * job.output_components);
  while (job.output_scanline < job.output_height) {
    JSAMPROW row = &pixels[size_t(job.output_scanline) * job.output_width * job.output_components];
    jpeg_read_scanlines(&job, &row, 1);
  }
  jpeg_finish_decompress(&job);
  jpeg_destroy_decompress(&job);
  return pixels;
}

// 0x00RRGGBB of a pixel of 8, 24 or 32 bits (8 bits through the colour table).
uint32_t Bgr(const CDibData& dib, int x, int y) {
  const size_t pixelBytes = size_t(dib.nBitsPerPixel()) / 8;
  const size_t rowBytes = (pixelBytes * dib.nWidth() + 3) / 4 * 4;
  const uint8_t* p = dib.pBits() + size_t(dib.nHeight() - 1 - y) * rowBytes + size_t(x) * pixelBytes;
  if (pixelBytes == 1) p = reinterpret_cast<const uint8_t*>(&dib.pInfo()->colours[*p]);
  return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
}

using ImageSavingTest = DeviceRootTest;

TEST_F(ImageSavingTest, BmpFilesOfEveryDepthReadBackPixelEqual) {
  struct Row {
    int bits;
    uint32_t offset;
  } const rows[] = {{1, 62}, {4, 118}, {8, 1078}, {24, 54}, {32, 54}};
  for (const Row& row : rows) {
    const Bytes dib = PackedDib(row.bits, 5, 3);
    const std::u16string path = Path(("d" + std::to_string(row.bits) + ".bmp").c_str());
    ASSERT_TRUE(library->SaveDibToFile(dib.data(), path.c_str(), kSaveBmp, 0, nullptr)) << row.bits;
    const Bytes file = Slurp(path);
    ASSERT_EQ(file.size(), dib.size() + 14) << row.bits;
    uint32_t size, offset;
    std::memcpy(&size, &file[2], 4);
    std::memcpy(&offset, &file[10], 4);
    EXPECT_EQ(size, file.size()) << row.bits;
    EXPECT_EQ(offset, row.offset) << row.bits;
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14)) << row.bits;
    CDibData* read = CDibData::pCreate();
    ASSERT_TRUE(images::bReadBmpFile(file.data(), file.size(), *read)) << row.bits;
    EXPECT_EQ(read->nWidth(), 5);
    read->Release();
  }
}

// Reduction 8 writes a 24-bit picture as an 8-bit BMP of its colours,
// reduction 4 an 8- or 24-bit one with the 16-colour table (the fixture's
// colours are in it); other depths and reductions write as they stand.
TEST_F(ImageSavingTest, BmpReductionsToSixteenAndTwoHundredFiftySixColours) {
  struct Row {
    int bits;
    uintptr_t reduction;
    uint16_t written;
  } const rows[] = {{24, 8, 8}, {24, 0, 24}, {24, 9, 24}, {32, 8, 32}, {8, 8, 8},
                    {24, 4, 4}, {8, 4, 4},   {32, 4, 32}, {1, 4, 1}};
  for (const Row& row : rows) {
    const Bytes dib = PackedDib(row.bits, 5, 3);
    Memory out;
    ASSERT_TRUE(library->SaveDibToStream(dib.data(), &out.stream, kSaveBmpToStream, row.reduction, nullptr));
    const Bytes file = out.Held();
    uint16_t bits;
    std::memcpy(&bits, &file[28], 2);
    EXPECT_EQ(bits, row.written) << row.bits << "/" << row.reduction;
    CDibData* read = CDibData::pCreate();
    ASSERT_TRUE(images::bReadBmpFile(file.data(), file.size(), *read));
    for (int y = 0; y < 3 && row.written >= 8; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(Bgr(*read, x, y), FixtureColour(x, y, row.bits)) << x << ", " << y;
    if (row.written == 4) {
      // Nibbles of the top row: black, red (9), lime (10), blue (12), black.
      const uint8_t* top = file.data() + 14 + 40 + 64 + 2 * 4;
      EXPECT_EQ(top[0], 0x09);
      EXPECT_EQ(top[1], 0xAC);
      EXPECT_EQ(top[2], 0x00);
    }
    read->Release();
  }
}

TEST_F(ImageSavingTest, PngFilesReadByLibpngGiveThePixels) {
  const Bytes dib24 = PackedDib(24, 5, 3);
  Memory rgb;
  ASSERT_TRUE(library->SaveDibToStream(dib24.data(), &rgb.stream, kSavePng, 0, nullptr));
  uint32_t format = 0;
  const std::vector<uint32_t> pixels = DecodePng(rgb.Held(), &format);
  ASSERT_EQ(pixels.size(), 15u);
  EXPECT_EQ(format & PNG_FORMAT_FLAG_ALPHA, 0u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[size_t(y) * 5 + x], 0xFF000000 | FixtureColour(x, y, 24)) << x << y;

  // 32 bits with the alpha options keep the fourth byte; without them it is dropped.
  Bytes dib32 = PackedDib(32, 2, 1);
  const uint8_t pixel[] = {50, 100, 200, 128, 1, 2, 3, 4};
  std::memcpy(&dib32[40], pixel, sizeof pixel);
  const images::PngOptions withAlpha{1, 0, 0, 1}, withoutFourthWord{1, 0, 0, 0};
  Memory alpha, plain;
  ASSERT_TRUE(library->SaveDibToStream(dib32.data(), &alpha.stream, kSavePng, uintptr_t(&withAlpha), nullptr));
  ASSERT_TRUE(library->SaveDibToStream(dib32.data(), &plain.stream, kSavePng, uintptr_t(&withoutFourthWord), nullptr));
  EXPECT_EQ(DecodePng(alpha.Held()), (std::vector<uint32_t>{0x80C86432, 0x04030201}));
  EXPECT_EQ(DecodePng(plain.Held(), &format), (std::vector<uint32_t>{0xFFC86432, 0xFF030201}));
  EXPECT_EQ(format & PNG_FORMAT_FLAG_ALPHA, 0u);

  // A transparent colour given becomes a tRNS chunk: that colour reads transparent.
  const images::PngOptions transparent{0, 1, 0x0000FF, 0};  // red
  Memory keyed;
  ASSERT_TRUE(library->SaveDibToStream(dib24.data(), &keyed.stream, kSavePng, uintptr_t(&transparent), nullptr));
  const std::vector<uint32_t> keyedPixels = DecodePng(keyed.Held());
  ASSERT_EQ(keyedPixels.size(), 15u);
  EXPECT_EQ(keyedPixels[1] >> 24, 0u);  // (1, 0) is red
  EXPECT_EQ(keyedPixels[2] >> 24, 0xFFu);
}

TEST_F(ImageSavingTest, JpegFilesReadByLibjpegAndTheCallersBitmapIsKept) {
  Bytes dib(40 + 8 * 4 * 8, 0);  // an 8 x 8 24-bit flat orange (rows of 24 bytes)
  const Bytes header = PackedDib(24, 8, 8);
  std::memcpy(dib.data(), header.data(), 40);
  for (size_t i = 40; i + 2 < dib.size(); i += 3) dib[i] = 0x20, dib[i + 1] = 0x80, dib[i + 2] = 0xF0;
  const Bytes before = dib;
  Memory out;
  ASSERT_TRUE(library->SaveDibToStream(dib.data(), &out.stream, kSaveJpeg, 95, nullptr));
  EXPECT_EQ(dib, before);
  int components = 0;
  const Bytes pixels = DecodeJpeg(out.Held(), &components);
  ASSERT_EQ(components, 3);
  EXPECT_NEAR(pixels[0], 0xF0, 4);
  EXPECT_NEAR(pixels[1], 0x80, 4);
  EXPECT_NEAR(pixels[2], 0x20, 4);

  // To a file, a 1-bit picture is written grey: a first byte 0x80 is 255 then seven 0.
  Bytes oneBit = PackedDib(1, 8, 1);
  oneBit[40 + 8] = 0x80;
  const std::u16string path = Path("one.jpg");
  ASSERT_TRUE(library->SaveDibToFile(oneBit.data(), path.c_str(), kSaveJpeg, 100, nullptr));
  const Bytes grey = DecodeJpeg(Slurp(path), &components);
  ASSERT_EQ(components, 1);
  EXPECT_GT(grey[0], 200);
  for (int x = 1; x < 8; ++x) EXPECT_LT(grey[size_t(x)], 60) << x;

  // An options record of another size, to a stream, is the best quality.
  const images::JpegOptions odd{12, 1, 0, 0};
  Memory best, worst;
  ASSERT_TRUE(library->SaveDibToStream(dib.data(), &best.stream, kSaveJpegWithOptions, uintptr_t(&odd), nullptr));
  ASSERT_TRUE(library->SaveDibToStream(dib.data(), &worst.stream, kSaveJpeg, 0, nullptr));
  EXPECT_GT(best.Held().size(), worst.Held().size());
}

TEST_F(ImageSavingTest, RefusedKindsDamagedBitmapsAndFailingWrites) {
  const Bytes dib = PackedDib(24, 4, 4);
  Memory out;
  EXPECT_FALSE(library->SaveDibToFile(dib.data(), Path("a.bmp").c_str(), kSaveBmpToStream, 0, nullptr));
  EXPECT_FALSE(std::filesystem::exists(root / "a.bmp"));
  EXPECT_TRUE(library->SaveDibToStream(dib.data(), &out.stream, kSaveBmpToStream, 0, nullptr));
  EXPECT_EQ(out.Held().size(), dib.size() + 14);
  EXPECT_FALSE(library->SaveDibToStream(dib.data(), &out.stream, 7, 0, nullptr));

  Bytes badDepth = dib;
  badDepth[14] = 16;
  Bytes shortHeader = dib;
  PutU32(shortHeader, 0, 39);
  Bytes compressed = dib;
  PutU32(compressed, 16, 1);
  for (const Bytes* bad : {&badDepth, &shortHeader, &compressed})
    for (int32_t kind : {kSaveBmp, kSaveJpeg, kSavePng}) {
      Memory refused;
      EXPECT_FALSE(library->SaveDibToStream(bad->data(), &refused.stream, kind, 0, nullptr)) << kind;
    }

  // A write that fails part way is reported, in every format.
  for (int32_t kind : {kSaveBmp, kSaveJpeg, kSavePng})
    for (uint32_t allowed : {0u, 20u}) {
      FailingStream full(allowed);
      CXError error(ImageModuleInfo());
      EXPECT_FALSE(library->SaveDibToStream(dib.data(), &full, kind, kind == kSavePng ? 0 : 80, &error)) << kind << " " << allowed;
      EXPECT_TRUE(error.bIsError()) << kind;
      EXPECT_EQ(error.nLevel, kErrorLevelWarning) << kind;
    }
  // A path that cannot be made.
  CXError error(ImageModuleInfo());
  EXPECT_FALSE(library->SaveDibToFile(dib.data(), Path("none/x.png").c_str(), kSavePng, 0, &error));
  EXPECT_TRUE(error.bIsError());
}

TEST_F(ImageSavingTest, SaveToBufferGivesTheBytesOfTheFormat) {
  const Bytes dib = PackedDib(24, 3, 2);
  Bytes buffer;
  ASSERT_TRUE(library->SaveToBuffer(dib.data(), kSaveJpeg, 90, buffer, nullptr));
  ASSERT_GT(buffer.size(), 4u);
  EXPECT_EQ(buffer[0], 0xFF);
  EXPECT_EQ(buffer[1], 0xD8);
  ASSERT_TRUE(library->SaveToBuffer(dib.data(), kSavePng, 0, buffer, nullptr));
  EXPECT_EQ(buffer[1], 'P');
}

// A GDI bitmap made an image: written in the kind and read back at its
// size, sharing the settings; a bitmap held by a device context gives none.
TEST_F(ImageSavingTest, BitmapsBecomeImagesThroughASaveInMemory) {
  platform::gdi::BitmapInfo info{};
  info.header = {40, 3, 2, 1, 32, 0, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::gdi::Hgdi bitmap = platform::gdi::CreateDibSection(0, &info, platform::gdi::DIB_RGB_COLORS, &bits);
  ASSERT_NE(bitmap, 0u);
  CImageSettings* settings = library->CreateSettings();
  for (const int32_t kind : {kSaveBmp, kSaveJpeg, kSavePng}) {
    CImageInterface* image = library->CreateImageFromBitmap(bitmap, settings, kind, kind == kSaveJpeg ? 90 : 0);
    ASSERT_NE(image, nullptr) << kind;
    int32_t size[2] = {};
    image->GetSize(size);
    EXPECT_EQ(size[0], 3) << kind;
    EXPECT_EQ(size[1], 2) << kind;
    CImageSettings* shared = image->pSettings();
    EXPECT_EQ(shared, settings) << kind;
    if (shared) shared->Release();
    image->Release();
  }
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi previous = platform::gdi::SelectObject(dc, bitmap);
  EXPECT_EQ(library->CreateImageFromBitmap(bitmap, settings, kSaveBmp, 0), nullptr) << "held by a device context";
  platform::gdi::SelectObject(dc, previous);
  platform::gdi::DeleteDc(dc);
  EXPECT_EQ(library->CreateImageFromBitmap(0, settings, kSaveBmp, 0), nullptr);
  settings->Release();
  platform::gdi::DeleteObject(bitmap);
}

TEST_F(ImageSavingTest, AnImagesOwnPixelsWriteAsPngWithTheirAlpha) {
  const uint8_t rgba[] = {200, 100, 50, 128, 0, 0, 255, 255};  // 2 x 1
  const Bytes png = MakePng(PNG_FORMAT_RGBA, 2, 1, rgba);
  CImage* image = library->pLoadFromMemory(u"a.png", png.data(), uint32_t(png.size()), nullptr);
  ASSERT_NE(image, nullptr);
  // A destination larger than the picture does not make the writer read past its rows.
  const platform::gdi::Rect large{0, 0, 50, 50};
  image->SetDestRect(&large);
  Memory out;
  ASSERT_TRUE(library->bSaveImagePixels(image, &out.stream, nullptr));
  // The stored pixels are premultiplied (25, 50, 100, 128) and written as they stand.
  EXPECT_EQ(DecodePng(out.Held()), (std::vector<uint32_t>{0x80643219, 0xFF0000FF}));
  image->Release();
}

}  // namespace

namespace {

// An 8-bit packed bitmap of `colours` table entries (grey levels i) with
// pixels from `index(x, y)`.
template <typename Index>
Bytes EightBitDib(int width, int height, uint32_t colours, Index index) {
  const uint32_t rowBytes = (uint32_t(width) + 3) / 4 * 4;
  Bytes dib(40 + colours * 4 + rowBytes * uint32_t(height), 0);
  PutU32(dib, 0, 40);
  PutU32(dib, 4, uint32_t(width));
  PutU32(dib, 8, uint32_t(height));
  PutU16(dib, 12, 1);
  PutU16(dib, 14, 8);
  PutU32(dib, 32, colours);
  for (uint32_t i = 0; i < colours; ++i) dib[40 + 4 * i] = dib[41 + 4 * i] = dib[42 + 4 * i] = uint8_t(i);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      dib[40 + colours * 4 + size_t(height - 1 - y) * rowBytes + size_t(x)] = uint8_t(index(x, y));
  return dib;
}

// The GIF read back by the image library: the grey level of each pixel, top row first.
std::vector<int> ReadGifGreys(CImageLibrary* library, const Bytes& gif) {
  CImage* image = library->pLoadFromMemory(u"g.gif", gif.data(), uint32_t(gif.size()), nullptr);
  std::vector<int> greys;
  if (!image) return greys;
  const CDibData& dib = *image->pPixels();
  for (int y = 0; y < dib.nHeight(); ++y)
    for (int x = 0; x < dib.nWidth(); ++x) greys.push_back(int(Bgr(dib, x, y) & 0xFF));
  image->Release();
  return greys;
}

TEST_F(ImageSavingTest, GifFilesReadBackPixelEqual) {
  struct Row {
    const char* what;
    int width, height;
    uint32_t colours;
    int (*index)(int, int);
    uint8_t flags, minimum;
  } const rows[] = {
      {"two colours", 7, 3, 2, [](int x, int y) { return (x + y) % 2; }, 0x80, 2},
      {"200 colours", 20, 10, 200, [](int x, int y) { return (x * 10 + y) % 200; }, 0xF7, 8},
      {"one colour, long", 5000, 1, 4, [](int, int) { return 3; }, 0x91, 2},
      {"noise past 4096 codes", 300, 200, 256, [](int x, int y) { return (x * 7919 + y * 104729 + x * y) % 251; },
       0xF7, 8},
  };
  for (const Row& row : rows) {
    const Bytes dib = EightBitDib(row.width, row.height, row.colours, row.index);
    Memory out;
    ASSERT_TRUE(library->SaveDibToStream(dib.data(), &out.stream, kSaveGif, 256, nullptr)) << row.what;
    const Bytes gif = out.Held();
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a") << row.what;
    EXPECT_EQ(gif[10], row.flags) << row.what;
    const size_t tableEnd = 13 + 3 * (size_t(2) << (row.flags & 7));
    EXPECT_EQ(gif[tableEnd], 0x2C) << row.what;
    EXPECT_EQ(gif[tableEnd + 10], row.minimum) << row.what;
    // The first code is the clear code at minimum + 1 bits.
    EXPECT_EQ((gif[tableEnd + 12] | gif[tableEnd + 13] << 8) & ((1 << (row.minimum + 1)) - 1), 1 << row.minimum)
        << row.what;
    EXPECT_EQ(gif[gif.size() - 1], 0x3B);
    std::vector<int> expected;
    for (int y = 0; y < row.height; ++y)
      for (int x = 0; x < row.width; ++x) expected.push_back(row.index(x, y));
    EXPECT_EQ(ReadGifGreys(library, gif), expected) << row.what;
  }
  // 200 colours: entries past them are zero.
  Memory out;
  ASSERT_TRUE(library->SaveDibToStream(EightBitDib(2, 2, 200, [](int, int) { return 199; }).data(), &out.stream,
                                       kSaveGif, 256, nullptr));
  EXPECT_EQ(out.Held()[13 + 3 * 199], 199);
  EXPECT_EQ(out.Held()[13 + 3 * 200], 0);
}

TEST_F(ImageSavingTest, GifTransparencyColourPicturesAndFailedWrites) {
  const Bytes dib = EightBitDib(4, 2, 4, [](int x, int) { return x; });
  const uint32_t present[2] = {256, 0x020202}, absent[2] = {256, 0x0000FF};
  Memory keyed, missing;
  ASSERT_TRUE(library->SaveDibToStream(dib.data(), &keyed.stream, kSaveGifWithTransparency, uintptr_t(present), nullptr));
  const Bytes gif = keyed.Held();
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
  const size_t extension = 13 + 3 * 4;
  EXPECT_EQ(gif[extension], 0x21);
  EXPECT_EQ(gif[extension + 3], 1);
  EXPECT_EQ(gif[extension + 6], 2) << "the transparent index";
  // To a file only an exact colour counts: no extension for a colour not in the table.
  const std::u16string path = Path("t.gif");
  ASSERT_TRUE(library->SaveDibToFile(dib.data(), path.c_str(), kSaveGifWithTransparency, uintptr_t(absent), nullptr));
  const Bytes file = Slurp(path);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
  EXPECT_EQ(file[extension], 0x2C);

  // A 24-bit picture of few colours keeps them exactly.
  const Bytes colour = PackedDib(24, 5, 3);
  Memory reduced;
  ASSERT_TRUE(library->SaveDibToStream(colour.data(), &reduced.stream, kSaveGif, 4, nullptr));
  CImage* image = library->pLoadFromMemory(u"c.gif", reduced.Held().data(), uint32_t(reduced.Held().size()), nullptr);
  ASSERT_NE(image, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bgr(*image->pPixels(), x, y), FixtureColour(x, y, 24)) << x << "," << y;
  image->Release();

  // A write that fails inside the image data is reported, never success.
  const Bytes noisy = EightBitDib(100, 100, 256, [](int x, int y) { return (x * 31 + y * 17) % 256; });
  for (uint32_t allowed : {0u, 800u, 3000u}) {
    FailingStream full(allowed);
    CXError error(ImageModuleInfo());
    EXPECT_FALSE(library->SaveDibToStream(noisy.data(), &full, kSaveGif, 256, &error)) << allowed;
    EXPECT_TRUE(error.bIsError());
  }
  Bytes fourBits = PackedDib(4, 4, 4);
  Memory refused;
  EXPECT_FALSE(library->SaveDibToStream(fourBits.data(), &refused.stream, kSaveGif, 16, nullptr));
}

TEST_F(ImageSavingTest, ThirtyTwoBitBitmapsKeepTheirAlphaAsPngOnly) {
  Bytes dib32 = PackedDib(32, 2, 1);
  const uint8_t pixel[] = {50, 100, 200, 128, 1, 2, 3, 4};
  std::memcpy(&dib32[40], pixel, sizeof pixel);
  // The alpha is kept whatever the options' alpha words say.
  const images::PngOptions noAlphaAsked{0, 0, 0, 0};
  Memory alpha, bare;
  ASSERT_TRUE(library->SaveDibWithAlpha(dib32.data(), &alpha.stream, kSavePng, uintptr_t(&noAlphaAsked), nullptr));
  ASSERT_TRUE(library->SaveDibWithAlpha(dib32.data(), &bare.stream, kSavePng, 0, nullptr));
  EXPECT_EQ(DecodePng(alpha.Held()), (std::vector<uint32_t>{0x80C86432, 0x04030201}));
  EXPECT_EQ(DecodePng(bare.Held()), DecodePng(alpha.Held()));
  for (const int32_t kind : {kSaveBmp, kSaveJpeg, kSaveGif, kSaveBmpToStream}) {
    Memory other;
    EXPECT_FALSE(library->SaveDibWithAlpha(dib32.data(), &other.stream, kind, 0, nullptr)) << kind;
    EXPECT_EQ(other.stream.nGetLength(), 0) << kind;
  }
  FailingStream full(10);
  CXError error(ImageModuleInfo());
  EXPECT_FALSE(library->SaveDibWithAlpha(dib32.data(), &full, kSavePng, 0, &error));
  EXPECT_TRUE(error.bIsError()) << "a failed write is reported";
}

}  // namespace

namespace {

// A 32-bit section of two pixels: blue, green, red, alpha each.
// A 2x1 section: a half-transparent pixel and an opaque one, or with
// `drawn` the alpha bytes left 0 as drawing calls leave them.
platform::gdi::Hgdi AlphaSection(bool drawn = false) {
  platform::gdi::BitmapInfo info{};
  info.header = {40, 2, 1, 1, 32, platform::gdi::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::gdi::Hgdi section = platform::gdi::CreateDibSection(0, &info, platform::gdi::DIB_RGB_COLORS, &bits);
  uint8_t pixels[] = {50, 100, 200, 128, 1, 2, 3, 0xFF};
  if (drawn) pixels[3] = pixels[7] = 0;
  if (bits) std::memcpy(bits, pixels, sizeof pixels);
  return section;
}

TEST_F(ImageSavingTest, ABitmapSavedAsPngKeepsItsAlphaWhenTheOptionsAskForIt) {
  const platform::gdi::Hgdi section = AlphaSection();
  ASSERT_NE(section, 0u);
  const images::PngOptions alpha{1, 0, 0, 1}, firstWordOnly{1, 0, 0, 0}, lastWordOnly{0, 0, 0, 1};
  const std::vector<uint32_t> kept{0x80C86432, 0xFF030201}, opaque{0xFFC86432, 0xFF030201};
  const struct {
    const images::PngOptions* options;
    const std::vector<uint32_t>* pixels;
    const char* what;
  } rows[] = {{&alpha, &kept, "both words ask"},
              {&firstWordOnly, &opaque, "the last word is 0"},
              {&lastWordOnly, &opaque, "the first word is 0"},
              {nullptr, &opaque, "no options"}};
  for (const auto& row : rows) {
    Memory memory;
    ASSERT_TRUE(library->SaveBitmapToStream(section, &memory.stream, kSavePng, uintptr_t(row.options), nullptr))
        << row.what;
    EXPECT_EQ(DecodePng(memory.Held()), *row.pixels) << "to a stream: " << row.what;
    const std::u16string path = Path("alpha.png");
    ASSERT_TRUE(library->SaveBitmapToFile(section, path.c_str(), kSavePng, uintptr_t(row.options), nullptr))
        << row.what;
    EXPECT_EQ(DecodePng(Slurp(path)), *row.pixels) << "to a file: " << row.what;
  }
  platform::gdi::DeleteObject(section);

  // A bitmap whose alpha bytes are all 0 was drawn without alpha: opaque,
  // to a stream and to a file alike.
  const platform::gdi::Hgdi drawn = AlphaSection(true);
  Memory memory;
  ASSERT_TRUE(library->SaveBitmapToStream(drawn, &memory.stream, kSavePng, uintptr_t(&alpha), nullptr));
  EXPECT_EQ(DecodePng(memory.Held()), opaque);
  ASSERT_TRUE(library->SaveBitmapToFile(drawn, Path("drawn.png").c_str(), kSavePng, uintptr_t(&alpha), nullptr));
  EXPECT_EQ(DecodePng(Slurp(Path("drawn.png"))), opaque);
  platform::gdi::DeleteObject(drawn);

  // A bitmap whose pixels are not laid out for the caller gives no alpha
  // file nor stream; without alpha asked it is written as before.
  const platform::gdi::Hgdi device = platform::gdi::CreateBitmap(2, 1, 1, 32, nullptr);
  CXError error(ImageModuleInfo());
  EXPECT_FALSE(library->SaveBitmapToFile(device, Path("device.png").c_str(), kSavePng, uintptr_t(&alpha), &error));
  EXPECT_TRUE(Slurp(Path("device.png")).empty());
  Memory refused;
  EXPECT_FALSE(library->SaveBitmapToStream(device, &refused.stream, kSavePng, uintptr_t(&alpha), &error));
  EXPECT_TRUE(refused.Held().empty());
  EXPECT_TRUE(library->SaveBitmapToFile(device, Path("device.png").c_str(), kSavePng, uintptr_t(&firstWordOnly), &error));
  platform::gdi::DeleteObject(device);
  const platform::gdi::Hgdi again = AlphaSection();
  EXPECT_FALSE(library->SaveBitmapToFile(again, u"\\missing\\folder\\a.png", kSavePng, uintptr_t(&alpha), &error))
      << "a failed open";
  EXPECT_TRUE(error.bIsError());
  platform::gdi::DeleteObject(again);
}

}  // namespace
