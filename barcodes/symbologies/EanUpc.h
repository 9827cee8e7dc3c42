#pragma once
// EAN-13 (type 3), EAN-8 (4), UPC-A (1) and UPC-E (2): digits with an
// optional "+" and a 2- or 5-digit add-on, the check digit, the standard's
// guards and parities, a size tied to the module count, and the digits
// printed where the standard puts them.
#include "barcodes/symbologies/LinearSymbology.h"

// How the digit under a symbol is printed.
enum EanSymbolMode : int32_t {
  kEanDigitBelow = 0,
  kEanAddOnDigit = 1,
  kEanNoDigit = 2,
  kEanDigitOutsideLeft = 3,
  kEanCheckDigit = 4,
};

// The bar-length to module ratio of a proportional symbol.
inline constexpr int32_t kEanHeightModules = 78;

class CEanUpcSymbology : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;

  bool bUsesCharacterHeight() const noexcept override { return true; }
  uint32_t nOptionsMask() const noexcept override { return 0x0FF82000; }
  int32_t Paint(IBarcodeCanvas* surface, double textRatio) noexcept override;
  void GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept override;
  int32_t FitToModuleWidth() noexcept override;
  int32_t DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept override;
  // The check digit of the first `count` digits.
  int32_t nComputeCheckDigit(size_t count) const noexcept;

 protected:
  std::span<const NamedPattern> CharacterTable() const noexcept override;
  // The module counts (no add-on, add-on 2, add-on 5) of the kind.
  virtual void ModuleCounts(int32_t counts[3]) const noexcept = 0;
  // Whether the first digit sum runs over the odd indices (EAN-13).
  virtual bool bFirstSumOverOdd() const noexcept { return false; }
  virtual void DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol, int32_t position) noexcept;

  int32_t CheckLength(size_t n) noexcept;
  int32_t EmitDigit(size_t index, int32_t mode) noexcept;
  int32_t AddCheckDigit(int32_t heightClass = 0) noexcept;
  int32_t EmitAddOn() noexcept;
  void ComplementLast(bool reverse) noexcept;
  void SetLastClass(int32_t heightClass) noexcept;
  int32_t DrawDigits(IBarcodeCanvas* surface) noexcept;
  void DrawAt(IBarcodeCanvas* surface, IBarcodeFont* font, std::u16string_view text, int32_t p, bool above,
              int32_t alignmentA, int32_t alignmentB) noexcept;
  int32_t nAnchorModules(size_t symbol) const noexcept;

  bool m_addOn2 = false;
  bool m_addOn5 = false;
  size_t m_digitCount = 0;  // digits before the add-on
};

class CEan13Symbology final : public CEanUpcSymbology {
 public:
  using CEanUpcSymbology::CEanUpcSymbology;

 protected:
  int32_t EncodeSymbols() noexcept override;
  void ModuleCounts(int32_t counts[3]) const noexcept override;
  bool bFirstSumOverOdd() const noexcept override { return true; }
  void DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol, int32_t position) noexcept override;
};

class CEan8Symbology final : public CEanUpcSymbology {
 public:
  using CEanUpcSymbology::CEanUpcSymbology;

 protected:
  int32_t EncodeSymbols() noexcept override;
  void ModuleCounts(int32_t counts[3]) const noexcept override;
};

class CUpcASymbology final : public CEanUpcSymbology {
 public:
  using CEanUpcSymbology::CEanUpcSymbology;

 protected:
  int32_t EncodeSymbols() noexcept override;
  void ModuleCounts(int32_t counts[3]) const noexcept override;
  // The check digit stands outside the symbol on the right.
  void DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol, int32_t position) noexcept override;
};

class CUpcESymbology final : public CEanUpcSymbology {
 public:
  using CEanUpcSymbology::CEanUpcSymbology;
  // The six digits of an 11-digit UPC-A number, false when it has none.
  static bool bCompress(const char16_t digits[11], char16_t out[6]) noexcept;

 protected:
  int32_t EncodeSymbols() noexcept override;
  void ModuleCounts(int32_t counts[3]) const noexcept override;
  void DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol, int32_t position) noexcept override;

 private:
  char16_t m_checkDigit = u'0';
};
