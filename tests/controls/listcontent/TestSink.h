#pragma once
// The owner side of a content model in tests: a list field's settings, its
// item data (the record's key text) and, in memory mode, its own rows with
// the record positions they keep.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/lists/content/ListRowSink.h"
#include "controls/lists/content/ListSource.h"

namespace listtest {

class CTestSink final : public IListRowSink {
 public:
  explicit CTestSink(IListSource* source) : source_(source) {}
  ~CTestSink() { ClearItems(); }
  int32_t nMaximumRows() noexcept override { return maximum; }
  int32_t nFillMode() noexcept override { return fillMode; }
  bool bAscending() noexcept override { return ascending; }
  std::u16string DefaultBrowseItem() noexcept override { return u"Name"; }
  bool bPrefixSearch() noexcept override { return prefixSearch; }
  int32_t nFixedRowCount() noexcept override { return fixedRows; }
  int32_t nFirstPageRows() noexcept override { return firstPage; }
  bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept override {
    CTypedValue value;
    if (!source->bReadItem(file.c_str(), u"Name", &value)) return false;
    const char16_t* text = nullptr;
    value.nGetTextW(&text);
    *out = text ? text : u"";
    return true;
  }
  void RowChanged(int32_t, uint32_t) noexcept override { ++changes; }
  void AppendItem(const std::u16string& text, int32_t position) noexcept override {
    items.emplace_back(text, position);
  }
  void DeleteLastItem() noexcept override {
    if (items.empty()) return;
    source_->FreePosition(items.back().second);
    items.pop_back();
  }
  int32_t nItemCount() noexcept override { return int32_t(items.size()); }
  // The keys of a re-sort, as texts; the rows stay as they are.
  void SortItemsByKeys(const std::vector<CTypedValue>& keys) noexcept override {
    ++sorts;
    sortKeys.clear();
    for (const CTypedValue& key : keys) {
      CTypedValue copy(key);
      const char16_t* text = nullptr;
      copy.nGetTextW(&text);
      sortKeys.push_back(text ? text : u"");
    }
  }
  platform::ui::Hwnd hTimerWindow() noexcept override { return window; }
  void BackgroundStepped(bool ended) noexcept override {
    ++steps;
    if (ended) ++endings;
  }
  void ShowLimitMessage(int32_t limit) noexcept override { limitShown = limit; }
  void ReportSourceError(uint32_t code, const char16_t* message) noexcept override {
    reports.emplace_back(code, message);
  }
  // Only a filter's code (event 45) exists.
  bool bHasEventCode(uint32_t event) noexcept override { return event == 45 && bool(filter); }
  // The filter answers a number for a record's key, or -1 for no value.
  bool bRunFilterProcedure(CTypedValue* result) noexcept override {
    CTypedValue key;
    const char16_t* text = nullptr;
    if (!source_->bReadItem(u"", u"Name", &key) || key.nGetTextW(&text) != 0) return false;
    ++filterRuns;
    if (const int answer = filter(text ? text : u""); answer != -1) result->SetInt32(answer);
    return true;
  }
  void ClearItems() {
    for (auto& item : items) source_->FreePosition(item.second);
    items.clear();
  }

  int32_t maximum = kDefaultMaximumRows, fillMode = 1, fixedRows = -1, firstPage = 10;
  bool ascending = true, prefixSearch = true;
  platform::ui::Hwnd window = 0;
  int changes = 0, steps = 0, endings = 0, limitShown = 0, filterRuns = 0;
  std::function<int(const std::u16string&)> filter;
  std::vector<std::pair<std::u16string, int32_t>> items;
  int sorts = 0, refills = 0;
  void RefillFromSource() noexcept override { ++refills; }
  std::vector<std::pair<uint32_t, std::u16string>> reports;
  std::vector<std::u16string> sortKeys;

 private:
  IListSource* source_;
};

}  // namespace listtest
