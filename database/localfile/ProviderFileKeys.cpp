// The keys of a provider file's records: an XBase table builds the key
// bytes of its items itself, and the engine keeps the walks and searches
// on such a table inside their ranges, testing each record's key against
// the bounds made keys by the table.
#include <algorithm>
#include <cstring>

#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ProviderFile.h"

namespace {

// A buffer the table made, given back to it at the end of its use.
class CTableBuffer {
 public:
  CTableBuffer(IProviderTable& table, CProviderCall& call) : m_table(table), m_call(call) {}
  ~CTableBuffer() {
    if (bytes) m_table.FreeBuffer(&m_call, &bytes);
  }
  CTableBuffer(const CTableBuffer&) = delete;
  CTableBuffer& operator=(const CTableBuffer&) = delete;

  uint8_t* bytes = nullptr;

 private:
  IProviderTable& m_table;
  CProviderCall& m_call;
};

// The order of the key bytes against a bound over the shorter length: a
// bound keeps the keys that start with it.
int nOrder(const std::vector<uint8_t>& entry, const std::vector<uint8_t>& bound) noexcept {
  const size_t length = std::min(entry.size(), bound.size());
  return length ? std::memcmp(entry.data(), bound.data(), length) : 0;
}

}  // namespace

bool CProviderFile::bIsXBase() const noexcept { return nProviderType() == kProviderXBase; }

std::vector<uint8_t> CProviderFile::ProviderKey(const CItemDescription& item, const uint8_t* source,
                                                uint32_t length) {
  CTableBuffer made(*m_table, m_call);
  uint32_t size = source ? length : 0;
  Check(m_table->bBuildKeyValue(&m_call, item.Name().c_str(), &made.bytes, source, &size, 0, 0));
  return made.bytes ? std::vector<uint8_t>(made.bytes, made.bytes + size) : std::vector<uint8_t>();
}

bool CProviderFile::bExtractKey(CRecordBuffer& record, const CItemDescription& item, std::vector<uint8_t>& key) {
  if (!bIsXBase()) return false;
  Run([&] {
    Store(record);
    key = ProviderKey(item, nullptr, 0);
  });
  return true;
}

std::vector<uint8_t> CProviderFile::BuildSearchKey(const CItemDescription& item, const std::vector<uint8_t>& value) {
  if (!bIsXBase()) return value;
  return Run([&] { return ProviderKey(item, value.data(), uint32_t(value.size())); });
}

bool CProviderFile::bKeyInRange(const std::vector<uint8_t>& entry, const SKeyBrowse& browse) noexcept {
  return (browse.Lower().empty() || nOrder(entry, browse.lowerKey) >= 0) &&
         (browse.Upper().empty() || nOrder(entry, browse.upperKey) <= 0);
}

void CProviderFile::CheckRecordItems(uint32_t key, const SKeyBrowse& browse, bool* lowSide, bool* highSide) {
  Run([&] {
    int32_t low = 0, high = 0;
    Check(m_table->bGetBoundState(&m_call, KeyName(key), &low, &high));
    *lowSide = low != 0;
    *highSide = high != 0;
    const CItemDescription* item = pKeyItem(key);
    if (!bIsXBase() || !browse.filtered || !item) return;
    const std::vector<uint8_t>& entry = browse.Cursor().key;
    const std::vector<uint8_t>& searched = browse.Searched();
    const bool matches = entry.size() >= searched.size() && std::equal(searched.begin(), searched.end(), entry.begin());
    *lowSide = *lowSide && matches;
    *highSide = *highSide && bKeyInRange(entry, browse);
  });
}

int64_t CProviderFile::llWalkIntoRange(uint32_t key, SKeyBrowse& browse, uint32_t direction, bool withValue) {
  const CItemDescription* item = pKeyItem(key);
  for (;;) {
    browse.Cursor().recordNumber = m_table->llGetRecordNumber(&m_call);
    browse.Cursor().positioned = true;
    BufferHolder record(Fetch(nullptr));
    if (item) bExtractKey(*record, *item, browse.Cursor().key);
    bool low = true, high = true;
    CheckRecordItems(key, browse, &low, &high);
    // A walk keeps to the range; a search also to the value.
    if (high && (low || !withValue)) return browse.Cursor().recordNumber;
    // A step out of the file, or one that does not move, ends the walk.
    const int64_t reached = BrowseStep(key, direction);
    if (reached == -1 || reached == browse.Cursor().recordNumber) throw CXException_EOF();
  }
}

void CProviderFile::StartAtEnd(uint32_t key, bool forward) {
  if (BrowseStep(key, forward ? kStepFirst : kStepLast) == -1) throw CXException_EOF();
}
