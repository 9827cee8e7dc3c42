// Barcode texts, options and pixel matrices from outside: the first bytes
// choose a type and options, the rest is a text (UTF-16) that every
// symbology parses, encodes, lays out and draws into a small bitmap, and a
// pixel matrix that the type reads back; the language's check digit and
// a barcode value are made of the text; packed texts are unpacked.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "barcodes/object/Barcode.h"
#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/painting/BarcodeCanvas.h"
#include "barcodes/text/PackedText.h"
#include "barcodes/values/BarcodeValue.h"

namespace {

class CNullCanvas final : public IBarcodeCanvas {
 public:
  bool bFontExists(std::u16string_view) noexcept override { return true; }
  IBarcodeFont* pCreateFont(const BarcodeLogFont&) noexcept override { return &m_font; }
  bool bMeasureText(IBarcodeFont*, std::u16string_view text, int32_t* width, int32_t* height) noexcept override {
    *width = int32_t(text.size()) * 5;
    *height = 9;
    return true;
  }
  void DrawText(IBarcodeFont*, const TextFormat&, std::u16string_view, int32_t, int32_t) noexcept override {}
  void FillRectangle(const FillDescription&, const void*, const BarcodeRect&) noexcept override {}

 private:
  class CNullFont final : public IBarcodeFont {
   public:
    void Release() noexcept override {}
    void SetDescription(const BarcodeLogFont&) noexcept override {}
  } m_font;
};

constexpr int32_t kTypes[] = {1, 2, 3, 4, 5, 6, 10, 14, 15, 17, 19, 20, 21, 22, 23, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  uint32_t options;
  std::memcpy(&options, data + 1, 4);
  const uint8_t shape = data[5];
  data += 6;
  size -= 6;
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);

  CBarcode barcode;
  const int32_t rect[4] = {0, 0, 40 + (shape & 0x0F) * 60, 20 + (shape >> 4) * 20};
  if (barcode.Init(type, text.c_str(), rect, options, shape & 3, shape >> 6) == 0) {
    CNullCanvas canvas;
    barcode.DrawOn(&canvas, float(shape % 9));
    barcode.SetRatio(double(shape) / 16.0);
    barcode.SetRowWidth(shape % 5);
    barcode.DrawOn(&canvas, 0.0f);
  }

  // The language's check digit: a barcode of the language's mode with no
  // rectangle, and the text as a barcode value's content.
  CBarcode language(kBarcodeForLanguage);
  const int32_t none[4] = {0, 0, 0, 0};
  if (language.Init(type, text.c_str(), none, options, 0, 0) == 0) (void)language.GetCheckDigitText();
  if (CBarcodeValue* value = CBarcodeValue::pCreate()) {
    value->FillFromText(text, shape % 5 - 1, type);
    CBarcodeDescription description;
    std::u16string refusal;
    CopyToDescription(*value, &description, &refusal);
    value->Release();
  }

  // The same bytes as a pixel matrix (one 32-bit value per pixel).
  const int32_t width = 1 + shape % 64;
  const size_t pixels = size / 4;
  if (pixels >= size_t(width)) {
    std::vector<int32_t> matrix(pixels - pixels % size_t(width));
    std::memcpy(matrix.data(), data, matrix.size() * 4);
    CBarcode reader;
    reader.Read(type, matrix.data(), int32_t(matrix.size() / size_t(width)), width, options, shape & 1);
  }

  uint8_t out[64];
  int32_t length = int32_t(shape % sizeof out);
  nStringDeCompressText(out, &length, data, int32_t(size));
  return 0;
}
