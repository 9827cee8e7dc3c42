/*
 * Finds the length of an in-place 8-bit text by its type code; the returned view borrows the
 * storage.
 */
#include "vm/variables/serialization/InlineAnsiText.h"

#include <algorithm>

#include "vm/types/valuetypes/ValueType.h"

std::string_view InlineAnsiText(const uint8_t* pStorage, const CValueType& type) noexcept {
  const uint32_t nRoom = type.nParameters();
  const char* pText = reinterpret_cast<const char*>(pStorage);
  switch (type.nCode() & 0xfeff) {
    case 21:
      // A length byte of 12 in a room of 10 gives 10 characters.
      return std::string_view(pText + 1, std::min<uint32_t>(pStorage[0], nRoom));
    case 23:
      return std::string_view(pText, uint32_t(std::find(pStorage, pStorage + nRoom, 0) - pStorage));
    default:
      return std::string_view(pText, nRoom);
  }
}
