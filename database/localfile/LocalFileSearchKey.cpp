// The key image of a searched value, as the searches, bounds and filters
// of the data source compare it with the index entries, and the seek of a
// value in a key's tree.
#include <algorithm>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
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

int64_t CLocalFile::SeekKey(uint32_t key, CKeyCursor& cursor, const uint8_t* value, int32_t length, bool exact,
                            bool convert, bool forward, uint32_t mode) {
  CFileLock lock(*this);
  std::vector<uint8_t> image;
  if (convert) {
    const uint32_t significant = BuildSearchKey(m_keys->Item(key), value, length, image);
    if (!exact) image.resize(significant);
  } else {
    image.assign(value, value + std::max(length, 0));
  }
  // The tree reads a whole key when the length is 0 or beyond the key.
  const uint32_t searched = uint32_t(image.size());
  CIndexTree& tree = m_keys->Tree(key);
  image.resize(std::max<size_t>(image.size(), tree.nEntryKeyLength()));
  int64_t record = -1;
  tree.nSeek(&record, &cursor, image.data(), true, 0, searched, forward, false, mode);
  return record;
}
