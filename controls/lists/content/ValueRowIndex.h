#pragma once
// CValueRowIndex: the rows of a list-like field found by the value one of
// their columns holds, without scanning the rows. A chained hash map goes
// from a row's value to a record {key, row}; the same records, kept in an
// array sorted by row, let an inserted row renumber the rows after it.
// Keys are compared exactly (typed values), loosely as values, or loosely
// as texts (case ignored, leading spaces skipped). A key met again keeps
// the first row recorded for it.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/values/CTypedValue.h"

class CHashMap;

// The field whose rows are indexed gives the value of a row in a column.
class IRowValueReader {
 public:
  virtual bool bReadRowValue(int32_t row, int32_t column, CTypedValue* out) noexcept = 0;

 protected:
  ~IRowValueReader() = default;
};

class CValueRowIndex {
 public:
  enum class KeyMode { kExact, kValues, kTexts };
  static constexpr uint32_t kBuckets = 127, kEntriesPerBucket = 3;
  // The records array grows by this many once it holds more than 512.
  static constexpr size_t kSmallGrowth = 64, kLargeGrowth = 1024, kLargeFrom = 512;

  struct SRecord {
    CTypedValue key;
    int32_t row = 0;
  };

  CValueRowIndex(IRowValueReader* field, int32_t column, KeyMode mode) noexcept;
  ~CValueRowIndex();
  CValueRowIndex(const CValueRowIndex&) = delete;
  CValueRowIndex& operator=(const CValueRowIndex&) = delete;

  // Records the row's key; with insert the rows from `row` on move down
  // one first. The row the key is recorded with (an earlier row holding
  // the same key keeps it), -1 for a row whose key cannot be read or
  // without memory.
  int32_t AddRow(int32_t row, bool insert) noexcept;
  // Every record of row `row` or after moves down one row.
  void ShiftRows(int32_t row) noexcept;
  void Clear() noexcept;
  // The row recorded for a key; -1 for none.
  int32_t nFindRow(const CTypedValue& key) noexcept;

  int32_t nColumn() const noexcept { return column_; }
  KeyMode nMode() const noexcept { return mode_; }
  size_t nRecordCount() const noexcept { return byRow_.size(); }
  size_t nRecordCapacity() const noexcept { return byRow_.capacity(); }
  const std::vector<SRecord*>& RecordsByRow() const noexcept { return byRow_; }

 private:
  // The position of the first record whose row is `row` or more.
  size_t nFirstAtOrAfter(int32_t row) const noexcept;
  bool bReserveOne() noexcept;

  IRowValueReader* field_;
  int32_t column_;
  KeyMode mode_;
  std::unique_ptr<CHashMap> map_;
  std::vector<SRecord*> byRow_;
};
