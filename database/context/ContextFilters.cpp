// The filters of a file and the counts of its keys: bounds between two
// values of a key item (with a condition text or not), a condition text
// alone, the filter switched off and on again, and the entries of a key:
// all of them, the duplicated ones and those between two values.
#include "database/context/DatabaseContext.h"

#include <vector>

#include "common/values/CTypedValue.h"
#include "database/context/RecordCall.h"
#include "database/context/StoredKeyValue.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

namespace {

bool bIsBlank(const std::u16string& text) noexcept {
  return text.find_first_not_of(u" \t") == std::u16string::npos;
}

// The two values in the key item's stored form; null values are refused.
struct SStoredBounds {
  std::vector<uint8_t> lower, upper;
};
SStoredBounds StoredBounds(const CFileDataSource& source, const CItemDescription& key, const CTypedValue* lower,
                           const CTypedValue* upper) {
  if (!upper) upper = lower;
  if (!lower || lower->bIsNull() || upper->bIsNull())
    throw _CXErrorModule7(kErrNullKeyValue, key.Name().c_str(), source.LogicalName().c_str());
  return {StoredValue(*source.pGetDescription(), key, *lower), StoredValue(*source.pGetDescription(), key, *upper)};
}

}  // namespace

bool CDatabaseContext::SetFilterByValues(std::u16string* key, const std::u16string& name, const std::u16string& item,
                                         const CTypedValue* lower, const CTypedValue* upper,
                                         const std::u16string& condition) {
  if (key) key->clear();
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    const CItemDescription& keyItem = source.KeyItem(item.c_str());
    const SStoredBounds bounds = StoredBounds(source, keyItem, lower, upper);
    RecordCondition test;
    if (!bIsBlank(condition)) test = ReadFilterCondition(condition, *source.pGetDescription()).test;
    source.nFilterBetween(keyItem.Name().c_str(), bounds.lower.data(), -1, bounds.upper.data(), -1, std::move(test));
    if (key) *key = keyItem.Name();
    return true;
  });
}

bool CDatabaseContext::SetFilterByCondition(std::u16string* key, const std::u16string& name,
                                            const std::u16string& condition) {
  if (key) key->clear();
  // A blank condition sets nothing.
  if (bIsBlank(condition)) return true;
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    const std::u16string chosen = source.pszFilterCondition(condition.c_str());
    if (key) *key = chosen;
    return true;
  });
}

bool CDatabaseContext::ActivateFilter(const std::u16string& name) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    source.ActivateFilter(nullptr);
    return true;
  });
}

bool CDatabaseContext::DeactivateFilter(const std::u16string& name) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    source.DeactivateFilter(nullptr);
    return true;
  });
}

// The key's statistics, computed first when the index has none.
static int64_t KeyStatistic(CFileDataSource& source, const CItemDescription& key, bool duplicates) {
  int64_t entries = 0, repeats = 0;
  if (!source.bGetKeyStatistics(key.Name().c_str(), &entries, &repeats)) {
    source.bComputeStatistics(key.Name().c_str());
    source.bGetKeyStatistics(key.Name().c_str(), &entries, &repeats);
  }
  return duplicates ? repeats : entries;
}

bool CDatabaseContext::CountByKey(int64_t* out, const std::u16string& name, const std::u16string& item) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedReadWrite, [&](CFileDataSource& source) {
    const int64_t count = KeyStatistic(source, source.KeyItem(item.c_str()), false);
    if (out) *out = count;
    return true;
  });
}

bool CDatabaseContext::CountDuplicates(int64_t* out, const std::u16string& name, const std::u16string& item) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedReadWrite, [&](CFileDataSource& source) {
    const int64_t count = KeyStatistic(source, source.KeyItem(item.c_str()), true);
    if (out) *out = count;
    return true;
  });
}

bool CDatabaseContext::ComputeStatistics(const std::u16string& name, const std::u16string& item) {
  return bRecordCall(name, kNeedReadWrite, [&](CFileDataSource& source) {
    if (item.empty() || item == u"*") return source.bComputeStatistics(nullptr);
    return source.bComputeStatistics(source.KeyItem(item.c_str()).Name().c_str());
  });
}

bool CDatabaseContext::CountBetween(int64_t* out, const std::u16string& name, const std::u16string& item,
                                    const CTypedValue* lower, const CTypedValue* upper) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    const CItemDescription& key = source.KeyItem(item.c_str());
    const SStoredBounds bounds = StoredBounds(source, key, lower, upper);
    const int64_t count = source.wGetKeyEntryCountInRange(key.Name().c_str(), bounds.lower.data(), -1,
                                                          bounds.upper.data(), -1);
    if (out) *out = count;
    return true;
  });
}
