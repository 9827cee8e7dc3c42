#pragma once
// The set of an IN list's values: chains in an entry array over a prime
// number of buckets, grown through a table of sizes. Values match by the
// machine's equality, or under the collation of the tested expression;
// null values never match.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/values/CTypedValue.h"

class ICollationComparer;

namespace sql {

class CSqlValueSet {
 public:
  // Sized for count values; texts compared through comparer when it is
  // given. A collation comparer gives no hash, so its values share one chain.
  explicit CSqlValueSet(size_t count, ICollationComparer* comparer = nullptr);

  bool bContains(const CTypedValue& value) const;
  // Adds a copy of value: false when it is there already or is null.
  bool bInsert(const CTypedValue& value);
  size_t nCount() const noexcept { return m_count; }
  uint32_t nBucketCount() const noexcept { return static_cast<uint32_t>(m_buckets.size()); }

 private:
  struct Entry {
    int32_t previous = -1;  // 1-based; 0 at a chain's head, -1 when free
    int32_t next = 0;       // 1-based next of the chain or of the free list; 0 at the end
    std::unique_ptr<CTypedValue> value;
  };

  // Grows to the first size after the current one whose half holds count.
  void Grow(size_t count);
  uint32_t nBucketOf(const CTypedValue& value) const;
  bool bEqual(const CTypedValue& a, const CTypedValue& b) const;
  void Link(int32_t index);

  std::vector<Entry> m_entries;
  std::vector<int32_t> m_buckets;
  int32_t m_freeHead = 0;
  size_t m_count = 0;
  int32_t m_sizeIndex = -1;
  ICollationComparer* m_comparer;
};

}  // namespace sql
