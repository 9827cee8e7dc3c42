#include "database/descriptions/KeyCollation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/TextService.h"

namespace {

// The key bytes may sit at any address: the units are copied out.
std::u16string KeyText(const uint8_t* bytes, uint32_t length) {
  std::u16string text(length / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
  text.erase(std::find(text.begin(), text.end(), u'\0'), text.end());
  return text;
}

}  // namespace

int nCollateKeyTexts(const uint8_t* a, const uint8_t* b, uint32_t length) {
  const std::u16string first = KeyText(a, length), second = KeyText(b, length);
  return pTextService()->nCompareWide(kTextLocaleFrench, 0, first.data(), int32_t(first.size()), second.data(),
                                      int32_t(second.size()));
}
