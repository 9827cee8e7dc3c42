// Encoding 10,000 EAN-13 and Code 128 symbols: the barcode object (text
// parsed, encoded and laid out in a rectangle) beside zint's encoder in the
// same run.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>
#include <vector>

#include "barcodes/object/Barcode.h"

namespace {

constexpr int kSymbols = 10000;

// The seed restarts on each call, so both encoders get the same texts for the same digit count.
// Digits come from the upper 16 bits because the low bits of such a generator repeat after short
// periods. The first step gives 3554416254, whose upper half is 54236, so the first digit is 6.
std::vector<std::string> Texts(int digits) {
  std::vector<std::string> texts;
  uint32_t seed = 12345;
  for (int i = 0; i < kSymbols; ++i) {
    std::string text;
    for (int d = 0; d < digits; ++d) {
      seed = seed * 1103515245u + 12345u;
      text += char('0' + (seed >> 16) % 10);
    }
    texts.push_back(text);
  }
  return texts;
}

void Ours(benchmark::State& state, int32_t type, int digits) {
  const std::vector<std::string> texts = Texts(digits);
  std::vector<std::u16string> wide;
  // Widens byte by byte, which is correct here because the texts hold only ASCII digits.
  for (const std::string& text : texts) wide.emplace_back(text.begin(), text.end());
  const int32_t rect[4] = {0, 0, 400, 200};
  for (auto _ : state) {
    // One object takes all 10,000 texts of a pass, as one zint symbol does on the other side.
    CBarcode barcode;
    for (const std::u16string& text : wide) benchmark::DoNotOptimize(barcode.Init(type, text.c_str(), rect, 0, 0, 0));
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

void Zint(benchmark::State& state, int symbology, int digits) {
  const std::vector<std::string> texts = Texts(digits);
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    for (const std::string& text : texts) {
      // Drops the previous symbol's output before the structure is used again.
      ZBarcode_Clear(symbol);
      symbol->symbology = symbology;
      benchmark::DoNotOptimize(
          ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()), int(text.size())));
    }
    ZBarcode_Delete(symbol);
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

// Passes 12 digits because the thirteenth of an EAN-13 is a check digit computed from them.
void BM_Ean13_Barcode(benchmark::State& state) { Ours(state, kTypeEan13, 12); }
void BM_Ean13_Zint(benchmark::State& state) { Zint(state, BARCODE_EANX, 12); }
void BM_Code128_Barcode(benchmark::State& state) { Ours(state, kTypeCode128, 20); }
void BM_Code128_Zint(benchmark::State& state) { Zint(state, BARCODE_CODE128, 20); }
BENCHMARK(BM_Ean13_Barcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ean13_Zint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Code128_Barcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Code128_Zint)->Unit(benchmark::kMillisecond);

}  // namespace
