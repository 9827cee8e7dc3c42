// The key image of a searched value, as the searches, bounds and filters
// of the data source compare it with the index entries.
#include <algorithm>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"

uint32_t CLocalFile::BuildSearchKey(const CItemDescription& item, const uint8_t* value, int32_t length,
                                    std::vector<uint8_t>& key) {
  CFileLock lock(*this);
  // Room past the key for a part converted whole before it is cut.
  key.assign(item.nGetKeySize() + 8, 0);
  const uint32_t significant = nBuildKeyFromValue(item, key.data(), value, length, item.nKeyWord(), 0);
  key.resize(item.nGetKeySize());
  return std::min(significant, item.nGetKeySize());
}
