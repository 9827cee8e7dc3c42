// The ranges of the walks on a key: bounds given in stored form become
// the significant bytes of their key images, in the order of the key's
// tree.
#include <utility>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"

std::u16string CLocalFile::pszSetKeyRange(uint32_t key, SKeyBrowse& browse, const uint8_t* lower,
                                          int32_t lowerLength, const uint8_t* upper, int32_t upperLength) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  const CItemDescription& item = m_keys->Item(key);
  const auto image = [&](const uint8_t* value, int32_t length) {
    std::vector<uint8_t> bytes;
    if (value) bytes.resize(BuildSearchKey(item, value, length, bytes));
    return bytes;
  };
  std::vector<uint8_t> low = image(lower, lowerLength), high = image(upper, upperLength);
  // The images of a descending key run the other way: its tree meets the
  // upper value first.
  if (item.bHasKeyOrderFlag(-1)) std::swap(low, high);
  browse.SetRange(std::move(low), std::move(high));
  browse.filtered = true;
  return item.Name();
}

void CLocalFile::FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower, int32_t lowerLength,
                          const uint8_t* upper, int32_t upperLength) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0) RaiseNotAKey(item.Name());
  pszSetKeyRange(uint32_t(key), browse, lower, lowerLength, upper, upperLength);
}

