// The check that the records hold no value twice in a key that refuses
// duplicates, made before a file takes a description whose keys its index
// does not have yet: the keys of every active record sorted, then equal
// neighbours sought.
#include <cstring>
#include <memory>
#include <vector>

#include "common/errors/CXError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PasswordKey.h"
#include "database/records/KeySorter.h"

namespace {

constexpr uint32_t kRecordNumberBytes = 4;

// The key item the sorter's comparison orders for.
thread_local const CItemDescription* tlsSortItem = nullptr;

bool bDescending(const CItemDescription& item) noexcept { return (item.nKeyWord() & kKeyDescending) != 0; }

int nCompareForItem(const uint8_t* a, const uint8_t* b, uint32_t keyLength) {
  return nCompareKeyImages(tlsSortItem, bDescending(*tlsSortItem), a, b, keyLength, keyLength);
}

}  // namespace

struct CLocalFile::SUniqueKey {
  const CItemDescription* item;
  std::unique_ptr<CKeySorter> sorter;
};

void CLocalFile::CheckUniqueValues(const char16_t* password) {
  CFileLock lock(*this);
  CheckStoredParts();
  std::vector<SUniqueKey> keys;
  for (uint32_t k = 0; m_keys && k < m_keys->nKeyCount(); ++k) {
    const CItemDescription& item = m_keys->Item(k);
    if (!item.bRefusesDuplicates()) continue;
    keys.push_back({&item, std::make_unique<CKeySorter>(item.nGetKeySize(), false, nCompareForItem)});
  }
  if (keys.empty()) return;
  // Only the data file opens, under the description it stores (the one
  // checked stores its records alike): the index is not made for these
  // keys yet.
  m_dataFile->SetDescription(nullptr);
  if (password) OpenWithPassword(*m_dataFile, m_dataPath, true, m_description->Name(), password);
  else m_dataFile->Open(m_dataPath, true);
  try {
    FindRepeatedValue(keys);
  } catch (...) {
    ClosePartFiles();
    throw;
  }
  ClosePartFiles();
}

void CLocalFile::FindRepeatedValue(std::vector<SUniqueKey>& keys) {
  for (SUniqueKey& key : keys) key.sorter->Start(m_dataFile->Counters().active, nullptr);
  const int64_t length = m_dataFile->Stream().nGetLength();
  const KeyMemoReader memos = KeyMemos();
  for (int64_t n = 1; m_dataFile->bSlotInFile(n, length); ++n) {
    if (m_dataFile->nRecordState(n) != kStateActive) continue;
    BufferHolder record{ReadRecord(n, nullptr)};
    for (SUniqueKey& key : keys) {
      // A full run is sorted before the next slot is given.
      tlsSortItem = key.item;
      uint8_t* slot = key.sorter->pNextSlot();
      BuildCompositeKeyFromRecord(*key.item, slot, *record, memos);
      const uint32_t keyLength = key.item->nGetKeySize();
      for (uint32_t i = 0; i < kRecordNumberBytes; ++i) slot[keyLength + i] = uint8_t(uint64_t(n) >> (8 * i));
    }
  }
  for (SUniqueKey& key : keys) {
    tlsSortItem = key.item;
    key.sorter->Finish();
    const uint32_t keyLength = key.item->nGetKeySize();
    std::vector<uint8_t> previous;
    const uint8_t* entry = nullptr;
    int64_t recordNumber = kNoRecord;
    while (key.sorter->bNextSorted(&entry, &recordNumber)) {
      if (!previous.empty() && nCompareForItem(previous.data(), entry, keyLength) == 0) RaiseRepeatedValue(*key.item);
      previous.assign(entry, entry + keyLength);
    }
  }
}

void CLocalFile::RaiseRepeatedValue(const CItemDescription& item) const {
  _CXErrorModule7 error(u"##InternalError##", kErrDuplicateKey, item.Name().c_str());
  error.Error().SetInfoItem(EIT_ITEMNAME, item.Name().c_str());
  error.Error().SetInfoItem(EIT_PATHFIC, m_dataPath.c_str());
  throw error;
}
