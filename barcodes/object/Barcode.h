#pragma once
// The barcode object: the one thing outside the symbologies that uses a
// barcode. It holds the parameters (type, text, options, rectangle, colours,
// ratio, row height and width, error-correction level, matrix size), owns
// the symbology of its type, keeps its last error as text and forwards
// encoding, layout, painting and reading back to the symbology. Every
// operation that changes it runs under its own re-entrant lock.
#include <memory>
#include <mutex>
#include <string>

#include "barcodes/object/BarcodeInterface.h"
#include "barcodes/painting/BarcodeCanvas.h"
#include "barcodes/symbologies/BarcodeSymbology.h"

// Made for the C interface or the gate (0), or by the language's check-digit
// function (1: an empty rectangle means no layout).
enum BarcodeMode : int32_t { kBarcodeForCallers = 0, kBarcodeForLanguage = 1 };

inline constexpr double kDefaultTextRatio = 6.92;

class CBarcode final : public IBarcode, public CBarcodeOwner {
 public:
  explicit CBarcode(int32_t mode = kBarcodeForCallers) noexcept : m_mode(mode) {}
  ~CBarcode() override;

  void Release() noexcept override { delete this; }

  int32_t Paint(void* deviceContext, float textRatio) noexcept override;
  int32_t Init(int32_t type, const char16_t* text, const int32_t* rect, uint32_t options, int32_t rows,
               int32_t columns) noexcept override;
  int32_t GetMinimumSize(int32_t* width, int32_t* height) noexcept override;
  const char16_t* GetLastErrorMessage() const noexcept override { return m_lastError.c_str(); }
  const char16_t* GetCheckDigitText() const noexcept override { return m_checkText.c_str(); }
  int32_t GetCheckValue() const noexcept override { return m_checkValue; }
  void GetMatrixDimensions(int32_t* rows, int32_t* columns) const noexcept override;
  int32_t SetText(const char16_t* text) noexcept override;
  int32_t SetType(int32_t type, uint32_t options) noexcept override;
  int32_t SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept override;
  int32_t SetForeColor(uint32_t colour) noexcept override;
  int32_t SetBackColor(uint32_t colour) noexcept override;
  uint32_t GetForeColor() const noexcept override { return m_foreColour; }
  uint32_t GetBackColor() const noexcept override { return m_backColour; }
  int32_t GetOptionsMask(uint32_t* mask) noexcept override;
  int32_t GetPossibleMatrixDimensions(const char16_t** text) noexcept override;
  int32_t SetRatio(double ratio) noexcept override;
  int32_t SetErrorCorrectionLevel(int32_t level) noexcept override;
  int32_t SetRowHeight(double height) noexcept override;
  // The type's mask, or the error code of choosing it.
  uint32_t GetTypeOptionsMask(int32_t type) noexcept override;
  int32_t GetTypePossibleMatrixDimensions(const char16_t** text, int32_t type) noexcept override;
  int32_t GetTypeDefaultRatio(double* ratio, int32_t type) noexcept override;
  int32_t GetTypeDefaultRowHeight(double* height, int32_t type) noexcept override;
  int32_t SetRowWidth(int32_t width) noexcept override;
  // On a drawing surface of the drawing component.
  int32_t Draw(ISurface* surface, float textRatio) noexcept override;
  // Fills the rectangle with the background, then the symbology draws.
  int32_t DrawOn(IBarcodeCanvas* canvas, float textRatio) noexcept;
  // Reads a pixel matrix (one 32-bit colour per pixel, row after row): the
  // text read, or null with the reason in the last error.
  const char16_t* Read(int32_t type, const int32_t* pixels, int32_t height, int32_t width, uint32_t options,
                       bool withNames) noexcept override;
  // Reads the description a caller filled (a CBarcodeDescription) and
  // initialises from it; the language values are not built in this version.
  int32_t InitFromDescription(const void* description) noexcept override;
  int32_t SetDescriptionValue(void* description, const void* value, int32_t flag) noexcept override;
  void* CreateValue(void* runtime, const char16_t* text, int32_t type) noexcept override;

  uint32_t nOptions() const noexcept { return m_options; }
  bool bReady() const noexcept { return m_ready; }
  CBarcodeSymbology* pSymbology() const noexcept { return m_symbology.get(); }
  const int32_t* Rectangle() const noexcept { return m_rect; }

  // CBarcodeOwner
  int32_t nType() const noexcept override { return m_type; }
  double dRatio() const noexcept override { return m_ratio; }
  double dRowHeight() const noexcept override { return m_rowHeight; }
  int32_t nRowWidth() const noexcept override { return m_rowWidth; }
  int32_t nErrorCorrectionLevel() const noexcept override { return m_errorCorrectionLevel; }
  BarcodeColour nForeColour() const noexcept override { return m_foreColour; }
  void SetMessage(uint32_t number, std::initializer_list<std::u16string_view> inserts = {}) noexcept override;
  void AppendToLastError(std::u16string_view text) noexcept override;
  void AppendCheckText(std::u16string_view text) noexcept override;
  void SetCheckValue(int32_t value) noexcept override { m_checkValue = value; }

 private:
  int32_t ApplyType(int32_t type, uint32_t options) noexcept;
  // Replaces the symbology by a new one of the type's kind, with the type's
  // option mask, default ratio and default row height.
  int32_t CreateSymbology() noexcept;
  int32_t EncodeText() noexcept;
  int32_t LayOut() noexcept;
  bool bNeedsReady() noexcept;

  int32_t m_mode;
  std::unique_ptr<CBarcodeSymbology> m_symbology;
  int32_t m_type = 0;
  uint32_t m_options = 0;
  int32_t m_rect[4] = {};
  std::u16string m_text;
  std::u16string m_lastError;
  std::u16string m_checkText;
  int32_t m_checkValue = 0;
  int32_t m_rows = 0, m_columns = 0;
  int32_t m_errorCorrectionLevel = -1;
  double m_rowHeight = 0.0;
  int32_t m_rowWidth = 0;
  double m_ratio = 0.0;
  BarcodeColour m_backColour = 0xFFFFFF;
  BarcodeColour m_foreColour = 0;
  bool m_ready = false;
  std::u16string m_dimensions;
  std::u16string m_readText;
  mutable std::recursive_mutex m_lock;
};
