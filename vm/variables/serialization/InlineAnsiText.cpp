#include "vm/variables/serialization/InlineAnsiText.h"

#include <algorithm>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"

std::string_view InlineAnsiText(const uint8_t* pStorage, const CValueType& type) noexcept {
  const uint32_t nRoom = type.nParameters();
  const char* pText = reinterpret_cast<const char*>(pStorage);
  switch (type.nCode() & 0xfeff) {
    case 21:
      return std::string_view(pText + 1, std::min<uint32_t>(pStorage[0], nRoom));
    case 23:
      return std::string_view(pText, uint32_t(std::find(pStorage, pStorage + nRoom, 0) - pStorage));
    default:
      return std::string_view(pText, nRoom);
  }
}

bool bStoreInlineAnsi(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept {
  CTypedValue text(value);
  const char* pszText = nullptr;
  if (text.nConvert(kTypeAnsiString, 0, nullptr) >= 100 || text.nGetTextA(&pszText) != 0) return false;
  const std::string_view source(pszText ? pszText : "");
  const uint32_t nRoom = type.nParameters();
  switch (type.nCode() & 0xfeff) {
    case 21: {
      const uint32_t n = uint32_t(std::min<size_t>({source.size(), nRoom, 255}));
      pStorage[0] = uint8_t(n);
      std::memcpy(pStorage + 1, source.data(), n);
      std::memset(pStorage + 1 + n, 0, nRoom - n);
      return true;
    }
    case 22: {
      const uint32_t n = uint32_t(std::min<size_t>(source.size(), nRoom));
      std::memcpy(pStorage, source.data(), n);
      std::memset(pStorage + n, 0, nRoom - n);
      return true;
    }
    default: {  // 23: room for the terminator
      if (nRoom == 0) return false;
      const uint32_t n = uint32_t(std::min<size_t>(source.size(), nRoom - 1));
      std::memcpy(pStorage, source.data(), n);
      std::memset(pStorage + n, 0, nRoom - n);
      return true;
    }
  }
}
