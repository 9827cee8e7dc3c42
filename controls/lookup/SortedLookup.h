#pragma once
// CSortedLookup: the records of a data file read once, each kept with the
// values of one or two of its items and sorted on them, so that the first
// record whose first item equals a search value is found by binary search
// and an item of that record read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

class CContextListSource;
class CField;
class CXError;
struct IDatabaseContextFace;

class CSortedLookup {
 public:
  // The reading number of the search probe.
  static constexpr int32_t kProbe = -1;

  struct Entry {
    int32_t nReading = 0;
    CTypedValue First, Second;
    // The record's number in the data file.
    int64_t llRecord = -1;
  };

  // Reads the data file through the database context of the field's window.
  explicit CSortedLookup(CField* field) noexcept : field_(field) {}
  ~CSortedLookup();
  CSortedLookup(const CSortedLookup&) = delete;
  CSortedLookup& operator=(const CSortedLookup&) = delete;

  // Reads every record; false when the data file cannot be opened (error
  // 5842 naming it, before the context's own error) or an item cannot be
  // read (the context's error).
  bool bBuild(const std::u16string& source, const std::u16string& firstItem, const std::u16string& secondItem,
              CXError* error) noexcept;
  // Finds the first entry whose first value equals SearchValue.
  bool bFind() noexcept;
  // The item of the found entry's record.
  bool bReadFound(CTypedValue* out, const std::u16string& item, CXError* error) noexcept;
  bool bEntryMatches(int32_t index) noexcept;
  // -1, 0 or 1: first values, then second values, then reading order.
  int32_t nCompareEntries(const Entry& p, const Entry& q) noexcept;

  const std::vector<std::unique_ptr<Entry>>& Entries() const noexcept { return entries_; }
  int32_t nFoundIndex = -1;
  CTypedValue SearchValue;

 private:
  bool bOpen(CXError* error) noexcept;
  void ReportNotFound(IDatabaseContextFace* context, const std::u16string& name, CXError* error) const noexcept;
  // Whether the file has the lookup's items (their readers can be made).
  bool bItemsReadable(CXError* error) noexcept;
  bool bReadEntry(Entry* entry, CXError* error) noexcept;
  void Sort() noexcept;

  CField* field_;
  CContextListSource* source_ = nullptr;
  std::u16string name_, firstItem_, secondItem_;
  std::vector<std::unique_ptr<Entry>> entries_;
};
