// The key values a data file's data source builds from the values the
// language gives for a key item, the counts of key entries between two of
// them, two values compared in key order, and the length of a stored
// value.
#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/StoredKeyValue.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/KeyComparison.h"
#include "database/records/SourceItem.h"

namespace {

constexpr uint32_t kLocationNotAKey = 5;
constexpr uint32_t kLocationNullPart = 43;

// The bytes a value holds (none for a null value).
std::vector<uint8_t> BytesOf(CTypedValue& value) {
  const void* bytes = nullptr;
  uint32_t length = 0;
  if (value.bIsNull() || IsFailure(value.nGetContentPtr(&bytes)) || IsFailure(value.nGetContentSize(&length)) ||
      !bytes)
    return {};
  const auto* first = static_cast<const uint8_t*>(bytes);
  return std::vector<uint8_t>(first, first + length);
}

}  // namespace

std::vector<uint8_t> CFileDataSource::BuildKeyValue(const CSourceItem& key,
                                                    const std::vector<CTypedValue>& values) const {
  const CItemDescription& item = *key.pGetDescription();
  for (const CTypedValue& value : values)
    if (value.bIsNull()) RaiseSourceError(kErrNullKeyPart, kLocationNullPart, item.Name(), LogicalName());
  const CFileDescription* description = pGetFileDescription();
  if (item.bIsComposite()) {
    // An XBase table builds the values of its composite keys itself.
    CTypedValue built;
    CProviderFile* provider = pProvider();
    if (provider && provider->bBuildSearchValue(item, values, &built)) return BytesOf(built);
  }
  if (item.bIsComposite() && description) return StoredCompositeValue(*description, item, values);
  return key.BuildKeyValue(values.empty() ? CTypedValue() : values.front(), 0);
}

std::vector<uint8_t> CFileDataSource::BuildKeyValueByName(const std::u16string& name,
                                                          const std::vector<CTypedValue>& values) const {
  const CSourceItem& key = pGetItemByNameOrNumber(name);
  const CItemDescription& item = *key.pGetDescription();
  if (!item.bIsKey()) RaiseSourceError(kErrFilterOnNoKey, kLocationNotAKey, item.Name(), LogicalName());
  return BuildKeyValue(key, values);
}

std::vector<uint8_t> CFileDataSource::BuildKeyValueAt(uint32_t n, const std::vector<CTypedValue>& values) const {
  return BuildKeyValue(CheckedItem(int32_t(n + 1)), values);
}

int64_t CFileDataSource::wCountBetweenByName(const std::u16string& name, const CTypedValue& lower,
                                             const CTypedValue& upper) {
  const CItemDescription& item = *pGetItemByNameOrNumber(name).pGetDescription();
  if (!item.bIsKey()) RaiseSourceError(kErrFilterOnNoKey, kLocationNotAKey, item.Name(), LogicalName());
  return wGetKeyEntryCountBetween(item, lower, upper);
}

int64_t CFileDataSource::wCountBetweenAt(uint32_t n, const CTypedValue& lower, const CTypedValue& upper) {
  return wGetKeyEntryCountBetween(*CheckedItem(int32_t(n + 1)).pGetDescription(), lower, upper);
}

int32_t CFileDataSource::nCompareItemValues(const CItemDescription& item, const CTypedValue& first,
                                            const CTypedValue& second) const {
  CFileLock lock(File());
  // A key of the physical file: the file compares the values' key images.
  if (File().bIsOpen() && File().bHasIndex(item)) {
    const int order = File().nCompareItemValues(item, first, second);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  const std::vector<uint8_t> a = KeyValueOf(item, first), b = KeyValueOf(item, second);
  if (item.bIsCollatedText()) return nCompareKeyValues(item, a.data(), b.data());
  // The key images order as the values do, ascending.
  const uint32_t length = item.nGetKeySize();
  std::vector<uint8_t> imageA(length), imageB(length);
  nBuildKeyFromValue(item, imageA.data(), a.data(), int32_t(a.size()), 0, 0);
  nBuildKeyFromValue(item, imageB.data(), b.data(), int32_t(b.size()), 0, 0);
  const int order = length ? std::memcmp(imageA.data(), imageB.data(), length) : 0;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

uint32_t CFileDataSource::nGetValueLength(const CItemDescription& item, const uint8_t* value) noexcept {
  if (item.nKind() != kKindUnicode) return item.nItemSize();
  // Read 16 bits at a time whatever the value's alignment, never past the
  // item.
  const uint32_t most = item.nItemSize() / 2;
  uint32_t characters = 0;
  for (char16_t c = 0; characters < most; ++characters) {
    std::memcpy(&c, value + 2 * characters, 2);
    if (c == 0) break;
  }
  return 2 * characters;
}
