#pragma once
// Code 39 (type 6) and Code 93 (type 10): upper-case alphanumeric text, an
// optional full-ASCII extension that writes any ASCII character as one or
// two symbol characters, and optional check characters.
#include "barcodes/symbologies/LinearSymbology.h"

class CCode39Symbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x7FD88000; }
  double GetDefaultRatio() const noexcept override { return 3.0; }

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;
};

class CCode93Symbology final : public CLinearSymbology {
 public:
  using CLinearSymbology::CLinearSymbology;
  uint32_t nOptionsMask() const noexcept override { return 0x7FD80000; }

 protected:
  int32_t EncodeSymbols() noexcept override;
  std::span<const NamedPattern> CharacterTable() const noexcept override;
};

// The symbol characters that stand for an ASCII code (0-127) in full ASCII.
std::u16string_view FullAsciiText(int32_t code) noexcept;
