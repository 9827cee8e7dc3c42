/*
 * Each class fills in the two hooks that CLinearSymbology leaves open, its character table and
 * EncodeSymbols, and adjusts a few defaults. Encode, drawing and reading back stay with the base.
 */
#pragma once
// Four small numeric linear kinds: Codabar (type 17), Code 11 (14),
// Interleaved 2 of 5 (15) and MSI (19), each a character table, an encoder
// with its check digits and an options mask.
#include "barcodes/symbologies/LinearSymbology.h"

// Its check character is added only on request, and missing start and stop letters are supplied.
class CCodabarSymbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x3FD80000; }

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;
};

// Has no option for its check characters: one is always added, a second when the text exceeds ten
// elements.
class CCode11Symbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x3FD80000; }
  bool bUsesCharacterHeight() const noexcept override { return true; }

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;

 private:
  int32_t EmitCheck(size_t count, int32_t limit) noexcept;
};

class CInterleaved25Symbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x3FD88000; }
  // The same 2 to 1 that the table's patterns give wide and narrow elements.
  double GetDefaultRatio() const noexcept override { return 2.0; }
  bool bUsesCharacterHeight() const noexcept override { return true; }

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;

 private:
  // Needs both digits at once, since the second is carried by the first one's spaces.
  int32_t EmitPair(char16_t first, char16_t second) noexcept;
};

class CMsiSymbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x1FD91000; }
  bool bUsesCharacterHeight() const noexcept override { return true; }
  // The modulo-10 check digit of a digit text.
  static int32_t nCheckDigit(std::u16string_view digits) noexcept;

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;
  // START is "nnb", so the symbol opens with a bar of two modules where the base assumes one.
  int32_t nFirstBarModules() const noexcept override { return 2; }
};
