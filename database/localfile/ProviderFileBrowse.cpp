// The walks, searches, filters and positions of a provider file: the
// provider positions itself, the engine reads where it stands.
#include <algorithm>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ProviderFile.h"
#include "database/localfile/ProviderOptions.h"

namespace {

// The per-mille mode that the engine's positions use.
constexpr uint32_t kPositionByKey = 1;
constexpr uint32_t kRawValue = 0x1000000;

// A value of the key item in stored form; a length below 0 stands for
// the whole key.
std::vector<uint8_t> StoredValue(const CItemDescription* item, const uint8_t* value, int32_t length) {
  if (!value) return {};
  const size_t size = length >= 0 ? size_t(length) : item ? item->nGetKeySize() : 0;
  return std::vector<uint8_t>(value, value + size);
}

// A binary value of the bytes.
void SetBinary(CTypedValue& value, const uint8_t* bytes, size_t length) {
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes, uint32_t(length));
}

}  // namespace

int64_t CProviderFile::llPositioned(const char16_t* keyName) {
  int32_t out = 1;
  Check(m_table->bIsOut(&m_call, keyName, &out));
  if (out) throw CXException_EOF();
  return m_table->llGetRecordNumber(&m_call);
}

bool CProviderFile::bCheckRecordItems(uint32_t key, const SKeyBrowse&) {
  return Run([&] {
    int32_t lowSide = 0, highSide = 0;
    Check(m_table->bGetBoundState(&m_call, KeyName(key), &lowSide, &highSide));
    return lowSide != 0 && highSide != 0;
  });
}

int64_t CProviderFile::ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, KeyName(key), direction, false, 0, 0, 0));
    browse.cursor.recordNumber = llPositioned(KeyName(key));
    browse.cursor.positioned = true;
    return browse.cursor.recordNumber;
  });
}

int64_t CProviderFile::ReadInOrder(int64_t, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, u"", direction, false, 0, 0, 0));
    return llPositioned(u"");
  });
}

int64_t CProviderFile::SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                                   int64_t* skipped) {
  return Run([&] {
    int64_t scratch = 0;
    Check(m_table->bSkip(&m_call, KeyName(key), direction, count, 1, 0, &scratch, 0));
    browse.cursor.recordNumber = llPositioned(KeyName(key));
    browse.cursor.positioned = true;
    if (skipped) *skipped = count;
    return browse.cursor.recordNumber;
  });
}

void CProviderFile::Seek(uint32_t key, SKeyBrowse& browse, const std::vector<uint8_t>& value, bool exact,
                         bool forward) {
  const CItemDescription* item = pKeyItem(key);
  const size_t length = item ? std::min<size_t>(value.size(), item->nGetKeySize()) : value.size();
  CTypedValue typed;
  SetBinary(typed, value.data(), length);
  const SProviderOptions mapped = MapProviderOptions(kRawValue | (exact ? 0u : uint32_t(kSeekGeneric)));
  Check(m_table->bSeek(&m_call, KeyName(key), typed, exact, false, 0, 0, forward, mapped.bits));
  browse.cursor.recordNumber = llPositioned(KeyName(key));
  browse.cursor.positioned = true;
  // The provider decides what matches: the entry reached holds the value.
  browse.cursor.key.assign(value.begin(), value.begin() + std::ptrdiff_t(length));
}

void CProviderFile::ReadFirstInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { Seek(key, browse, browse.lower, false, true); });
}

void CProviderFile::ReadLastInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { Seek(key, browse, browse.upper, false, false); });
}

void CProviderFile::ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length,
                             uint32_t options, std::vector<uint8_t>* compared) {
  Run([&] {
    const std::vector<uint8_t> bytes = StoredValue(pKeyItem(key), value, length);
    if (compared) *compared = bytes;
    Seek(key, browse, bytes, !(options & kSeekGeneric), (options & kSeekForward) != 0);
  });
}

int64_t CProviderFile::RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) {
  // The provider walks the key from the record it stands on.
  return Run([&] {
    Check(m_table->bChangeKey(&m_call, key < 0 ? u"" : KeyName(uint32_t(key)), 0));
    if (browse) {
      browse->cursor.recordNumber = saved;
      browse->cursor.positioned = true;
    }
    return saved;
  });
}

void CProviderFile::FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower,
                             int32_t lowerLength, const uint8_t* upper, int32_t upperLength) {
  Run([&] {
    browse.lower = StoredValue(&item, lower, lowerLength);
    browse.upper = StoredValue(&item, upper, upperLength);
    if (!lower && !upper) return Check(m_table->bDeactivateFilter(&m_call, item.Name().c_str(), 0));
    CTypedValue low, high;
    if (lower) SetBinary(low, lower, browse.lower.size());
    if (upper) SetBinary(high, upper, browse.upper.size());
    Check(m_table->bSetFilter(&m_call, item.Name().c_str(), lower ? &low : nullptr, 0, upper ? &high : nullptr, 0,
                              nullptr));
  });
}

void CProviderFile::CancelSearch(const char16_t* keyName) {
  Run([&] { Check(m_table->bCancelSearch(&m_call, keyName)); });
}

int32_t CProviderFile::nGetCurrentPosition(int32_t key, const SKeyBrowse&, int64_t) {
  return Run([&] {
    int32_t perMille = -1;
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bGetPosition(&m_call, name, &perMille, kPositionByKey, 0));
    return perMille;
  });
}

int64_t CProviderFile::SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille) {
  return Run([&] {
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bSetPosition(&m_call, name, perMille, kPositionByKey, 0));
    browse.cursor.recordNumber = llPositioned(name);
    browse.cursor.positioned = true;
    return browse.cursor.recordNumber;
  });
}
