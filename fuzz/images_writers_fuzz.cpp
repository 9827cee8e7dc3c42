// Packed bitmaps handed over by other components: whatever bytes they
// hold are written as BMP, PNG (with and without alpha, with a transparent
// colour), JPEG (colour and grey) and GIF (with and without a transparent
// colour) into memory, and reduced to 8 and 16 colours; the writers read
// only what the header's sizes say lies within the bytes given.
#include <cstddef>
#include <cstdint>

#include "common/streams/MemoryStream.h"
#include "images/writers/BmpWriter.h"
#include "images/writers/ColourQuantizer.h"
#include "images/writers/GifWriter.h"
#include "images/writers/JpegWriter.h"
#include "images/writers/PngWriter.h"
#include "images/writers/SixteenColours.h"

namespace {

template <typename Write>
void IntoMemory(Write write) {
  CMemoryStream memory;
  if (memory.bOpen(u"out", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr)) write(memory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IntoMemory([&](IXStream& out) { images::bWriteBmp(data, size, out); });
  for (const images::PngOptions options : {images::PngOptions{}, images::PngOptions{1, 1, 0x00FF00, 1}})
    IntoMemory([&](IXStream& out) { images::bWritePngFromDib(data, size, out, options); });
  for (bool grey : {false, true})
    IntoMemory([&](IXStream& out) { images::bWriteJpeg(data, size, out, images::JpegOptions{16, 50, 0, 0}, grey); });
  images::GifOptions transparent;
  transparent.transparent = true;
  for (const images::GifOptions& options : {images::GifOptions{}, transparent})
    IntoMemory([&](IXStream& out) { images::bWriteGif(data, size, out, options); });
  images::QuantizeDib(data, size, 8, 0xFF00FF);
  images::ReduceToSixteenColours(data, size);
  return 0;
}
