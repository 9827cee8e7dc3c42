#include "database/descriptions/KeyCollation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/TextService.h"

namespace {

// A key's units up to its first 0. The key bytes may sit at any address,
// so the units are copied out, into the object itself for keys of usual
// length (this runs at every comparison of an index build or a search).
class CKeyUnits {
 public:
  CKeyUnits(const uint8_t* bytes, uint32_t length) {
    const size_t count = length / 2;
    char16_t* units = units_;
    if (count > kInlineUnits) {
      heap_.resize(count);
      units = heap_.data();
    }
    if (count) std::memcpy(units, bytes, count * sizeof(char16_t));
    data_ = units;
    size_ = int32_t(std::find(units, units + count, u'\0') - units);
  }
  CKeyUnits(const CKeyUnits&) = delete;
  CKeyUnits& operator=(const CKeyUnits&) = delete;
  const char16_t* data() const noexcept { return data_; }
  int32_t size() const noexcept { return size_; }

 private:
  static constexpr size_t kInlineUnits = 256;
  char16_t units_[kInlineUnits];
  std::u16string heap_;
  const char16_t* data_ = nullptr;
  int32_t size_ = 0;
};

}  // namespace

int nCollateKeyTexts(const uint8_t* a, const uint8_t* b, uint32_t length) {
  const CKeyUnits first(a, length), second(b, length);
  return pTextService()->nCompareWide(kTextLocaleFrench, 0, first.data(), first.size(), second.data(), second.size());
}
