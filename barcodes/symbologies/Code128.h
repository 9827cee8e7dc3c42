#pragma once
// Code 128 (type 5) and GS1-128 (type 20): code sets A, B and C chosen
// automatically or taken from the text, the modulo-103 check character and
// the STOP; GS1-128 puts FNC1 after its start and can print its text as
// application-identifier groups.
#include "barcodes/symbologies/LinearSymbology.h"

enum CodeSet : int32_t { kSetNone = 0, kSetA = 1, kSetB = 2, kSetC = 3 };

class CCode128Symbology : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;

  uint32_t nOptionsMask() const noexcept override { return 0x1FDF0400; }
  bool bIsDisplayOnlyCharacter(char16_t c) const noexcept override { return c == u'(' || c == u')'; }
  // Whether `name` is in code set `set`, and its value there.
  static bool IndexInCodeSet(std::u16string_view name, int32_t set, int32_t* value) noexcept;

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;
  int32_t nFirstBarModules() const noexcept override { return 2; }
  int32_t nStartModules() const noexcept override { return 11; }
  int32_t nStopModules() const noexcept override { return 13; }
  int32_t nCharacterModules() const noexcept override { return 11; }
  std::u16string NameOfPattern(std::u16string_view pattern) noexcept override;
  virtual int32_t EmitStart(int32_t set) noexcept;

 private:
  int32_t EmitInCodeSet(int32_t set, std::u16string_view name) noexcept;
  int32_t ChooseCodeSet(size_t start, int32_t preferred) const;
  size_t nDigitRun(size_t start) const noexcept;
  int32_t EncodeAutomatic() noexcept;
  int32_t EncodeElement(size_t index, int32_t* set) noexcept;
  int32_t EncodeManual() noexcept;
  int32_t Finish(int32_t set) noexcept;
  std::u16string ElementName(size_t index) const;

  int32_t m_readSet = 0;
};

class CGs1128Symbology final : public CCode128Symbology {
 public:
  using CCode128Symbology::CCode128Symbology;

  uint32_t nOptionsMask() const noexcept override { return 0x1FDF0500; }
  int32_t DrawText(IBarcodeCanvas* surface, IBarcodeFont* font, double textRatio) noexcept override;
  // The text as application-identifier groups, "(01)..." ; false when the
  // elements do not read as such groups.
  bool bApplicationIdentifierText(std::u16string* text) const;

 protected:
  int32_t EmitStart(int32_t set) noexcept override;
};
