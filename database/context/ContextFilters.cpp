// The filters of a file and the counts of its keys: bounds between two
// values of a key item (with a condition text or not), a condition text
// alone, the filter switched off and on again, and the entries of a key:
// all of them, the duplicated ones and those between two values.
#include "database/context/DatabaseContext.h"

#include "common/values/CTypedValue.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

namespace {

// Null bounds are refused before the file is filtered.
void RefuseNullBounds(const CFileDataSource& source, const std::u16string& item, const CTypedValue* lower,
                      const CTypedValue* upper) {
  if (!lower || lower->bIsNull() || (upper && upper->bIsNull()))
    throw _CXErrorModule7(kErrNullKeyValue, item.c_str(), source.LogicalName().c_str());
}

}  // namespace

bool CDatabaseContext::SetFilterByValues(std::u16string* key, const std::u16string& name, const std::u16string& item,
                                         const CTypedValue* lower, const CTypedValue* upper,
                                         const std::u16string& condition) {
  if (key) key->clear();
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    RefuseNullBounds(source, item, lower, upper);
    source.nSetFilterByValues(item.c_str(), *lower, upper, condition);
    if (key) *key = source.pszCopyKeyName();
    m_filterSetMarks.insert(&source);
    return true;
  });
}

bool CDatabaseContext::SetFilterByCondition(std::u16string* key, const std::u16string& name,
                                            const std::u16string& condition) {
  if (key) key->clear();
  // A blank condition sets nothing.
  if (bIsBlankCondition(condition)) return true;
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    source.nSetFilterByCondition(condition);
    if (key) *key = source.pszCopyKeyName();
    m_filterSetMarks.insert(&source);
    return true;
  });
}

bool CDatabaseContext::SetWalkFilter(std::u16string* key, const std::u16string& name, const std::u16string& item,
                                     const CTypedValue* lower, const CTypedValue* upper,
                                     const std::u16string& condition) {
  if (key) key->clear();
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    const bool bounded = !item.empty() && (lower || upper);
    // The item is checked before the condition takes the place of the
    // filter before it.
    const std::u16string boundKey = bounded ? source.KeyItem(item.c_str()).Name() : std::u16string();
    std::u16string walked = source.pszFilterCondition(condition.c_str());
    if (bounded) {
      source.pFilterRange(boundKey.c_str(), lower, upper);
      walked = boundKey;
    }
    if (key) *key = walked;
    m_filterSetMarks.insert(&source);
    return true;
  });
}

bool CDatabaseContext::RemoveFilter(const std::u16string& name) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    source.RemoveFilter(true);
    return true;
  });
}

bool CDatabaseContext::ActivateFilter(const std::u16string& name) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) { return source.bEnableFilterOn(nullptr); });
}

bool CDatabaseContext::DeactivateFilter(const std::u16string& name) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) { return source.bDisableFilterOn(nullptr); });
}

// The key's statistics, computed first when the index has none.
static int64_t KeyStatistic(CFileDataSource& source, const CItemDescription& key, bool duplicates) {
  const char16_t* name = key.Name().c_str();
  // The current key, which a filtered walk goes on, stays.
  const auto read = [&] { return duplicates ? source.wGetKeyDuplicateCount(name) : source.wGetKeyRecordCount(name); };
  const int64_t count = read();
  if (count >= 0) return count;
  source.bComputeStatistics(name);
  return read();
}

bool CDatabaseContext::bCountKeyEntries(int64_t* out, const std::u16string& name, const std::u16string& item,
                                        bool duplicates) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedReadWrite, [&](CFileDataSource& source) {
    const int64_t count = KeyStatistic(source, source.KeyItem(item.c_str()), duplicates);
    if (out) *out = count;
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::CountByKey(int64_t* out, const std::u16string& name, const std::u16string& item) {
  return bCountKeyEntries(out, name, item, false);
}

bool CDatabaseContext::CountDuplicates(int64_t* out, const std::u16string& name, const std::u16string& item) {
  return bCountKeyEntries(out, name, item, true);
}

bool CDatabaseContext::ComputeStatistics(const std::u16string& name, const std::u16string& item) {
  return bRecordCall(name, kNeedReadWrite, [&](CFileDataSource& source) {
    if (item.empty() || item == u"*") return source.bComputeStatistics(nullptr);
    return source.bComputeStatistics(source.KeyItem(item.c_str()).Name().c_str());
  }, kKeepsBuffer);
}

bool CDatabaseContext::ComputeStatisticsAll(const std::u16string& name) {
  if (name != u"*") return ComputeStatistics(name, u"*");
  return bRunFramed({}, [&] {
    if (const CAnalysis* analysis = m_core.pGetAnalysis()) {
      for (const std::u16string& file : analysis->FileNames()) pGetOperationSource(file, kNeedReadWrite, false, u"");
    }
    for (CDataSource* source : m_core.OpenSources()) {
      if (auto* file = dynamic_cast<CFileDataSource*>(source)) file->bComputeStatistics(nullptr);
    }
    return true;
  });
}

bool CDatabaseContext::CountBetween(int64_t* out, const std::u16string& name, const std::u16string& item,
                                    const CTypedValue* lower, const CTypedValue* upper) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    RefuseNullBounds(source, item, lower, upper ? upper : lower);
    const int64_t count = source.wGetKeyEntryCountByName(item.c_str(), *lower, upper ? *upper : *lower);
    if (out) *out = count;
    return true;
  }, kKeepsBuffer);
}
