#pragma once
// The barcode parameters a barcode control keeps in the report description
// and its page items copy: settings handed to the barcode component, the
// barcode's text, its rectangle and two sizes.
#include <array>
#include <cstdint>
#include <string>

class CBinaryStream;

namespace reports {

struct CBarcodeParameters {
  CBarcodeParameters() noexcept;

  // One sized block of the description; the version read is not used.
  void WriteDescription(CBinaryStream& stream) const noexcept;
  void ReadDescription(CBinaryStream& stream) noexcept;
  bool operator==(const CBarcodeParameters&) const = default;

  uint32_t nVersion = 3;
  int32_t setting1 = 0;
  int32_t setting2 = 0x00FFFFFF;
  int32_t setting3 = 0;
  std::u16string text;
  std::array<int32_t, 4> rectangle{};
  int32_t setting4 = 0;
  int32_t setting5 = 0;
  int32_t setting6 = 0;
  uint64_t sizeA = 0;
  int32_t setting7 = -1;
  uint64_t sizeB = 0;
  int32_t setting8 = 0;
  int32_t setting9 = 0;
};

}  // namespace reports
