// The image component's codecs beside the libraries they call, in one
// run: a 320x240 picture decoded from PNG and JPEG through the image
// library (recognition, reading into its pixel data) and straight through
// libpng and libjpeg, and encoded to PNG and JPEG through the library's
// saves and straight through the libraries. The component's overhead is
// the difference of each pair.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "common/streams/MemoryStream.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The picture, the packed bitmap and the direct codecs all take their sizes from here.
constexpr int kWidth = 320, kHeight = 240;

// Top-down red-green-blue rows of a smooth picture with some detail.
Bytes Rgb() {
  Bytes pixels(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 3];
      // The cast keeps the low 8 bits, so red climbs to 255 and starts again at 0 from x = 256.
      p[0] = uint8_t(x);
      p[1] = uint8_t(y + (x * y) % 17);
      p[2] = uint8_t((x ^ y) & 0xFF);
    }
  return pixels;
}

// The same picture as a 24-bit packed bitmap (bottom-up blue, green, red).
Bytes PackedDib(const Bytes& rgb) {
  // Bitmap rows are padded to a multiple of 4 bytes. At 320 pixels the 960 bytes need no padding;
  // 321 pixels would take 963 and be padded to 964.
  const size_t rowBytes = (size_t(kWidth) * 3 + 3) / 4 * 4;
  Bytes dib(40 + rowBytes * kHeight, 0);
  // The header size, width and height; the positive height is what marks the rows as bottom-up.
  const int32_t header[3] = {40, kWidth, kHeight};
  std::memcpy(dib.data(), header, sizeof header);
  // One plane here and 24 bits per pixel below, each the low byte of a 16-bit field. The header
  // bytes left at zero include the compression, which then means uncompressed.
  dib[12] = 1;
  dib[14] = 24;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* in = &rgb[(size_t(y) * kWidth + x) * 3];
      // Turns the rows over: y = 0 is written to row 239 and y = 239 to row 0.
      uint8_t* out = &dib[40 + size_t(kHeight - 1 - y) * rowBytes + size_t(x) * 3];
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  return dib;
}

Bytes EncodePngDirect(const Bytes& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer libpng just reports the size needed; the second call writes the file into a
  // buffer of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

Bytes EncodeJpegDirect(const Bytes& rgb) {
  jpeg_compress_struct job{};
  jpeg_error_mgr errors{};
  job.err = jpeg_std_error(&errors);
  jpeg_create_compress(&job);
  // Starting from null makes jpeg_mem_dest allocate the buffer itself, and the caller has to free
  // it, as is done after the copy.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&job, &out, &size);
  job.image_width = kWidth;
  job.image_height = kHeight;
  job.input_components = 3;
  job.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before, and they would overwrite the
  // quality, so that is set after.
  jpeg_set_defaults(&job);
  jpeg_set_quality(&job, 90, TRUE);
  jpeg_start_compress(&job, TRUE);
  // libjpeg advances next_scanline as rows are written, which is what ends the loop.
  while (job.next_scanline < job.image_height) {
    // JSAMPROW is not const, though the compressor just reads the row.
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(job.next_scanline) * kWidth * 3]);
    jpeg_write_scanlines(&job, &row, 1);
  }
  jpeg_finish_compress(&job);
  jpeg_destroy_compress(&job);
  Bytes file(out, out + size);
  std::free(out);
  return file;
}

const Bytes& Picture() {
  static const Bytes rgb = Rgb();
  return rgb;
}

void LoadThroughLibrary(benchmark::State& state, const Bytes& file, const char16_t* name) {
  CImageLibrary* library = CImageLibrary::pCreate();
  for (auto _ : state) {
    CImage* image = library->pLoadFromMemory(name, file.data(), uint32_t(file.size()), nullptr);
    benchmark::DoNotOptimize(image);
    // Released within the loop, so each pass decodes into a new image while the library object is
    // reused.
    image->Release();
  }
  library->Release();
}

void PngDecodeComponent(benchmark::State& state) {
  // Encoded once, before the timed loop. The libpng benchmark makes its input with the same call,
  // so both decode the same kind of file.
  static const Bytes png = EncodePngDirect(Picture());
  LoadThroughLibrary(state, png, u"p.png");
}

void PngDecodeLibpng(benchmark::State& state) {
  static const Bytes png = EncodePngDirect(Picture());
  Bytes pixels(size_t(kWidth) * kHeight * 3);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    // Set between the two calls, because begin_read fills in the format found in the file and
    // finish_read converts to the one asked for, here blue, green, red.
    image.format = PNG_FORMAT_BGR;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void JpegDecodeComponent(benchmark::State& state) {
  static const Bytes jpeg = EncodeJpegDirect(Picture());
  LoadThroughLibrary(state, jpeg, u"p.jpg");
}

void JpegDecodeLibjpeg(benchmark::State& state) {
  static const Bytes jpeg = EncodeJpegDirect(Picture());
  Bytes pixels(size_t(kWidth) * kHeight * 3);
  for (auto _ : state) {
    jpeg_decompress_struct job{};
    jpeg_error_mgr errors{};
    job.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&job);
    jpeg_mem_src(&job, jpeg.data(), (unsigned long)jpeg.size());
    jpeg_read_header(&job, TRUE);
    // jpeg_read_header sets a default output colour space, so this has to come after it and before
    // the decompression starts.
    job.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&job);
    while (job.output_scanline < job.output_height) {
      JSAMPROW row = &pixels[size_t(job.output_scanline) * kWidth * 3];
      jpeg_read_scanlines(&job, &row, 1);
    }
    jpeg_finish_decompress(&job);
    jpeg_destroy_decompress(&job);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void SaveThroughLibrary(benchmark::State& state, int32_t kind, uintptr_t options) {
  // Packed once and shared by the PNG and JPEG saves, so turning the rows over is not part of the
  // time.
  static const Bytes dib = PackedDib(Picture());
  CImageLibrary* library = CImageLibrary::pCreate();
  for (auto _ : state) {
    // A new stream for each pass, so no pass writes after the output of the one before.
    CMemoryStream memory;
    memory.bOpen(u"out", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr);
    benchmark::DoNotOptimize(library->SaveDibToStream(dib.data(), &memory, kind, options, nullptr));
  }
  library->Release();
}

void PngEncodeComponent(benchmark::State& state) { SaveThroughLibrary(state, kSavePng, 0); }

void PngEncodeLibpng(benchmark::State& state) {
  // Picture() is built at its first use and then reused; the encoder's two libpng calls and the
  // output vector are part of each pass.
  for (auto _ : state) benchmark::DoNotOptimize(EncodePngDirect(Picture()));
}

// The 90 equals the quality set in EncodeJpegDirect; change both together to keep the pair
// comparable.
void JpegEncodeComponent(benchmark::State& state) { SaveThroughLibrary(state, kSaveJpeg, 90); }

void JpegEncodeLibjpeg(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpegDirect(Picture()));
}

}  // namespace

// Each component benchmark is registered just before its direct counterpart, so the two results to
// subtract stand next to each other.
BENCHMARK(PngDecodeComponent);
BENCHMARK(PngDecodeLibpng);
BENCHMARK(JpegDecodeComponent);
BENCHMARK(JpegDecodeLibjpeg);
BENCHMARK(PngEncodeComponent);
BENCHMARK(PngEncodeLibpng);
BENCHMARK(JpegEncodeComponent);
BENCHMARK(JpegEncodeLibjpeg);
