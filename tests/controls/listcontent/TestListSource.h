#pragma once
// A list source over records held in memory, in key order, standing in for
// the database engine's context: every operation the content model uses,
// each call counted, and the saved positions it hands out tracked so that
// tests see every one freed.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "controls/lists/content/ListSource.h"

namespace listtest {

struct Record {
  std::u16string key;
  uint32_t id;
  bool operator<(const Record& other) const { return key != other.key ? key < other.key : id < other.id; }
};

inline std::u16string Key(int n, const char* prefix = "Record ") {
  char text[32];
  std::snprintf(text, sizeof text, "%s%06d", prefix, n);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

class CTestListSource final : public IListSource {
 public:
  explicit CTestListSource(int count = 0) {
    for (int n = 0; n < count; ++n) records.push_back({Key(n), nextId_++});
  }
  void Add(const std::u16string& key) {
    Record record{key, nextId_++};
    records.insert(std::upper_bound(records.begin(), records.end(), record), record);
    current_ = Index(record);
  }

  void AddRef() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  bool bDeclareBrowse(const char16_t*, const char16_t* key) noexcept override {
    ++calls;
    declaredKey = key;
    return declareAnswer;
  }
  void ReleaseBrowse(const char16_t*) noexcept override { ++released; }
  bool bOpenFile(const char16_t*) noexcept override { return true; }
  void SetSizeHint(const char16_t*, int32_t rows) noexcept override { sizeHint = rows; }

  bool bReadFirst(const char16_t*, const char16_t*, uint32_t) noexcept override { return Go(low()); }
  bool bReadLast(const char16_t*, const char16_t*, uint32_t) noexcept override { return Go(high() - 1); }
  bool bReadNext(const char16_t*, const char16_t*, uint32_t) noexcept override {
    if (failNextFrom >= 0 && current_ >= failNextFrom) return Go(-1);
    return current_ < 0 ? Go(-1) : Go(current_ + 1);
  }
  bool bReadPrevious(const char16_t*, const char16_t*, uint32_t) noexcept override {
    return current_ < 0 ? Go(-1) : Go(current_ - 1);
  }
  bool bSeekFirst(const char16_t*, const char16_t*, const CTypedValue& value, uint32_t) noexcept override {
    const std::u16string wanted = Text(value);
    auto at = std::lower_bound(records.begin() + low(), records.begin() + high(), Record{wanted, 0});
    found_ = at != records.begin() + high() && at->key.compare(0, wanted.size(), wanted) == 0;
    ++calls;
    current_ = at == records.begin() + high() ? -1 : int64_t(at - records.begin());
    return found_;
  }
  bool bSeekLast(const char16_t* f, const char16_t* i, const CTypedValue& value, uint32_t o) noexcept override {
    return bSeekFirst(f, i, value, o);
  }
  bool bSkipCounted(const char16_t*, const char16_t*, int64_t* count, uint32_t) noexcept override {
    ++calls;
    ++skips;
    if (current_ < 0) {
      *count = 0;
      return false;
    }
    const int64_t target = current_ + *count;
    const int64_t clamped = std::clamp<int64_t>(target, low(), high() - 1);
    *count = clamped - current_;
    current_ = target == clamped ? clamped : -1;
    return current_ >= 0;
  }
  bool bGetPerMillePosition(int32_t* position, const char16_t*, const char16_t*, uint32_t) noexcept override {
    ++calls;
    if (current_ < 0 || !perMilleOffered) return false;
    *position = int32_t((current_ - low()) * 1000 / std::max<int64_t>(high() - low(), 1)) + 1;
    return true;
  }
  bool bGoToPerMillePosition(const char16_t*, const char16_t*, int32_t position, uint32_t) noexcept override {
    ++calls;
    if (!perMilleOffered) return false;
    ++perMilleMoves;
    return Go(low() + int64_t(position - 1) * (high() - low()) / 1000);
  }
  bool bCanCountDirectly(const char16_t*) noexcept override { return countsDirectly; }
  bool bCount(int64_t* count, const char16_t*, uint32_t) noexcept override {
    ++calls;
    ++counts;
    *count = high() - low();
    return true;
  }
  bool bCountNeedsIteration(bool* needed, const char16_t*, const char16_t*) noexcept override {
    *needed = needsIteration;
    return true;
  }
  bool bProgressiveCount(bool* offered, const char16_t*) noexcept override {
    *offered = progressive;
    return true;
  }
  void GetCountProgress(int64_t* count, bool* running, const char16_t*) noexcept override {
    progressSteps += 1;
    *count = std::min<int64_t>(progressSteps * 1000, high() - low());
    *running = *count < high() - low();
  }
  bool bFound(const char16_t*) noexcept override { return found_; }
  bool bOutOfRange(const char16_t*) noexcept override { return current_ < 0; }
  int32_t nRecordState(const char16_t*) noexcept override { return 0; }
  bool bReadItem(const char16_t*, const char16_t*, CTypedValue* value) noexcept override {
    if (current_ < 0) return false;
    value->SetString(records[size_t(current_)].key.c_str());
    return true;
  }
  bool bDeleteRecord(const char16_t*) noexcept override {
    if (current_ < 0) return false;
    records.erase(records.begin() + current_);
    current_ = -1;
    return true;
  }
  int32_t nSavePosition(const char16_t*, const char16_t*) noexcept override {
    ++calls;
    if (current_ < 0) return -1;
    positions[nextPosition_] = records[size_t(current_)];
    return nextPosition_++;
  }
  bool bRestorePosition(int32_t position, uint32_t) noexcept override {
    ++calls;
    auto saved = positions.find(position);
    if (saved == positions.end()) {
      ++badPositions;
      return false;
    }
    const int64_t index = Index(saved->second);
    if (index < 0) return false;
    current_ = index;
    return true;
  }
  void FreePosition(int32_t position) noexcept override {
    if (positions.erase(position) == 0) ++badPositions;
  }
  int32_t nDuplicatePosition(int32_t position) noexcept override {
    auto saved = positions.find(position);
    if (saved == positions.end()) return -1;
    positions[nextPosition_] = saved->second;
    return nextPosition_++;
  }
  bool bSamePosition(int32_t first, int32_t second) noexcept override {
    auto a = positions.find(first), b = positions.find(second);
    return a != positions.end() && b != positions.end() && a->second.id == b->second.id;
  }
  bool bSetFilter(const char16_t*, const char16_t*, const CTypedValue& lower, const CTypedValue& upper) noexcept override {
    filterLow = Text(lower);
    filterHigh = Text(upper);
    filtered = true;
    return true;
  }
  void EndFilter(const char16_t*, const char16_t*) noexcept override { filtered = false; }
  bool bFilterActive(const char16_t*) noexcept override { return filtered; }
  const char16_t* pszFilterText(const char16_t*) noexcept override { return filtered ? filterText.c_str() : nullptr; }
  bool bFilterKeyItem(const char16_t*, std::u16string* key) noexcept override {
    if (filterKey.empty()) return false;
    *key = filterKey;
    return true;
  }
  bool bFileProperty(const char16_t*, int32_t property, CTypedValue* value) noexcept override {
    const auto found = properties.find(property);
    if (found == properties.end()) return false;
    *value = found->second;
    return true;
  }
  int32_t nItemKind(const char16_t*, const char16_t* item) noexcept override {
    const auto found = itemKinds.find(item);
    return found == itemKinds.end() ? kTextKind : found->second;
  }
  const char16_t* pszDefaultKeyItem(const char16_t*) noexcept override { return defaultKey.c_str(); }
  bool bFirstItemName(const char16_t*, std::u16string* name) noexcept override {
    *name = firstItem;
    return !firstItem.empty();
  }
  const char16_t* pszErrorText() noexcept override { return errorText.c_str(); }
  void DetachWindow(uintptr_t) noexcept override { ++detached; }
  void ReattachWindow() noexcept override {}
  uint32_t nLastError() noexcept override { return lastError; }
  void ClearError() noexcept override {}

  std::u16string CurrentKey() const { return current_ < 0 ? u"" : records[size_t(current_)].key; }
  int64_t CurrentIndex() const { return current_; }

  std::vector<Record> records;
  std::map<int32_t, Record> positions;
  int references = 0, released = 0, badPositions = 0, detached = 0;
  long calls = 0, skips = 0, counts = 0, perMilleMoves = 0, progressSteps = 0;
  bool declareAnswer = true, countsDirectly = true, needsIteration = false, progressive = false;
  bool perMilleOffered = true;
  bool filtered = false;
  std::u16string filterLow, filterHigh, declaredKey;
  static constexpr int32_t kTextKind = 2;
  // The key item of the filter in force (empty: none).
  std::u16string filterKey;
  std::u16string filterText, defaultKey = u"Name", errorText, firstItem = u"Name";
  std::map<int32_t, CTypedValue> properties;
  std::map<std::u16string, int32_t> itemKinds;
  int32_t sizeHint = 0;
  // A next read from this record on fails (-1: none), leaving lastError.
  int64_t failNextFrom = -1;
  uint32_t lastError = 0;

 private:
  static std::u16string Text(const CTypedValue& value) {
    CTypedValue copy(value);
    const char16_t* text = nullptr;
    return copy.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
  }
  int64_t low() const {
    if (!filtered) return 0;
    return std::lower_bound(records.begin(), records.end(), Record{filterLow, 0}) - records.begin();
  }
  int64_t high() const {
    if (!filtered) return int64_t(records.size());
    return std::upper_bound(records.begin(), records.end(), Record{filterHigh, ~0u}) - records.begin();
  }
  bool Go(int64_t index) {
    ++calls;
    ++reads;
    current_ = index >= low() && index < high() ? index : -1;
    found_ = current_ >= 0;
    return current_ >= 0;
  }
  int64_t Index(const Record& record) const {
    auto at = std::lower_bound(records.begin(), records.end(), record);
    return at != records.end() && at->id == record.id ? int64_t(at - records.begin()) : -1;
  }

 public:
  long reads = 0;

 private:
  int64_t current_ = -1;
  bool found_ = false;
  uint32_t nextId_ = 1;
  int32_t nextPosition_ = 1;
};

}  // namespace listtest
