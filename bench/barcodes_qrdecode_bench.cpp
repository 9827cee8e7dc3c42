// Decoding QR Code images: the barcode component's reader beside zbar's in
// the same run, on the same 8-bit images (symbols of versions 1-10 made by
// zint, three pixels a module, with a quiet zone). Both must read every
// image, or the run stops with an error.
#include <benchmark/benchmark.h>
#include <zbar.h>
#include <zint.h>

#include <string>
#include <vector>

#include "barcodes/qrcode/QrImageReader.h"

namespace {

using namespace zbar;  // its C interface, declared in that namespace for C++

constexpr int kImages = 50;

std::vector<QrLuminance> Images() {
  std::vector<QrLuminance> images;
  for (int i = 0; i < kImages; ++i) {
    const std::string text = "https://example.org/item/" + std::to_string(i * 7919) + std::string(size_t(i) * 3, 'x');
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 1 + i % 4;
    symbol->scale = 1.5f;
    symbol->whitespace_width = 4;
    symbol->whitespace_height = 4;
    if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), 0) <
        ZINT_ERROR) {
      QrLuminance image{symbol->bitmap_width, symbol->bitmap_height, {}};
      image.pixels.resize(size_t(image.width) * size_t(image.height));
      for (size_t p = 0; p < image.pixels.size(); ++p) image.pixels[p] = symbol->bitmap[3 * p];
      images.push_back(std::move(image));
    }
    ZBarcode_Delete(symbol);
  }
  return images;
}

void BM_QrDecode_Barcode(benchmark::State& state) {
  const std::vector<QrLuminance> images = Images();
  for (auto _ : state)
    for (const QrLuminance& image : images) {
      QrResult result;
      if (ReadQRCodeFromLuminance(image, &result) != kQrOk) {
        state.SkipWithError("an image was not read");
        return;
      }
      benchmark::DoNotOptimize(result.text.data());
    }
  state.SetItemsProcessed(state.iterations() * int64_t(images.size()));
}

void BM_QrDecode_Zbar(benchmark::State& state) {
  const std::vector<QrLuminance> images = Images();
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  for (auto _ : state)
    for (const QrLuminance& image : images) {
      zbar_image_t* frame = zbar_image_create();
      zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
      zbar_image_set_size(frame, unsigned(image.width), unsigned(image.height));
      zbar_image_set_data(frame, image.pixels.data(), image.pixels.size(), nullptr);
      const int found = zbar_scan_image(scanner, frame);
      zbar_image_destroy(frame);
      if (found <= 0) {
        state.SkipWithError("zbar did not read an image");
        zbar_image_scanner_destroy(scanner);
        return;
      }
    }
  zbar_image_scanner_destroy(scanner);
  state.SetItemsProcessed(state.iterations() * int64_t(images.size()));
}

}  // namespace

BENCHMARK(BM_QrDecode_Barcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QrDecode_Zbar)->Unit(benchmark::kMillisecond);
