#pragma once
// Key ranges of index reads: a lower and an upper bound, each inclusive or
// strict, and for a composite index one range per leading key column, from
// which the bounds of the whole key are built and handed to the index.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

namespace sql {

class CSqlCopyMap;
class CSqlQueryNode;
class ISqlTableDescription;

class CSqlKeyRange {
 public:
  CSqlKeyRange() = default;
  CSqlKeyRange(const CSqlKeyRange&) = delete;
  CSqlKeyRange& operator=(const CSqlKeyRange&) = delete;
  virtual ~CSqlKeyRange() = default;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  const CTypedValue* pGetLow() const noexcept { return m_low.get(); }
  bool bIsLowInclusive() const noexcept { return m_lowInclusive; }
  const CTypedValue* pGetHigh() const noexcept { return m_high.get(); }
  bool bIsHighInclusive() const noexcept { return m_highInclusive; }
  bool bIsSet() const noexcept { return m_set; }

  // Each bound is a copy of the value given (none for null).
  void SetLow(const CTypedValue* value, bool bInclusive);
  void SetHigh(const CTypedValue* value, bool bInclusive);
  void MarkSet() noexcept { m_set = true; }
  // Deletes both bounds and clears the flags.
  void Reset() noexcept;
  // Registers the copy in the map, then copies the flags and both bounds.
  void CopyFrom(const CSqlKeyRange& source, CSqlCopyMap& map);
  // The map's copy, else a new one filled by CopyFrom (one reference).
  CSqlKeyRange* pDuplicate(CSqlCopyMap& map) const;

 protected:
  virtual CSqlKeyRange* pNewEmpty() const { return new CSqlKeyRange(); }
  virtual void CopyInto(CSqlKeyRange& target, CSqlCopyMap& map) const { target.CopyFrom(*this, map); }

 private:
  std::atomic<int32_t> m_refs{0};
  std::unique_ptr<CTypedValue> m_low;
  bool m_lowInclusive = false;
  std::unique_ptr<CTypedValue> m_high;
  bool m_highInclusive = false;
  bool m_set = false;
};

// An index condition the optimizer found for one key column: its bounds
// as expressions with their comparison operators.
struct SqlIndexCondition {
  enum : uint32_t { kLowCached = 0x04, kHighCached = 0x08 };
  CSqlQueryNode* pLow = nullptr;
  CSqlQueryNode* pHigh = nullptr;
  int32_t nLowOperator = 0;
  int32_t nHighOperator = 0;
  uint32_t nCacheFlags = 0;
  std::u16string ColumnName;
};

// The range over a whole index: its own bounds are the composite key's.
class CSqlIndexRange : public CSqlKeyRange {
 public:
  struct Component {
    std::u16string ColumnName;
    CSqlKeyRange* pRange = nullptr;  // one reference
    bool bPrefixHigh = false;        // the upper bound stands for every key that starts with it
  };

  CSqlIndexRange(const std::u16string& index, int32_t keyId) : pszIndex(index), nKeyId(keyId) {}
  ~CSqlIndexRange() override { ClearComponents(); }

  void AddComponent(const SqlIndexCondition& condition);
  void ClearComponents() noexcept;
  // Reading the index in one direction gives the rows in the order asked.
  struct OrderEntry {
    std::u16string Column;
    bool bDescending = false;
    int32_t nKind = 0;  // 1 and 2: entries no index can give
  };
  bool bIndexGivesOrder(const ISqlTableDescription& table, const std::vector<OrderEntry>& order) const;
  // The range's own bounds from the components.
  void BuildCompositeBounds(ISqlTableDescription& table);
  // The composite bounds given to the index's search object.
  void ApplyToIndex(ISqlTableDescription& table);
  void CopyIndexRange(const CSqlIndexRange& source, CSqlCopyMap& map);

  const std::vector<Component>& Components() const noexcept { return m_components; }

  std::u16string pszIndex;
  int32_t nKeyId;
  int32_t nPlanA = -1;  // kept for the execution layer
  int32_t nPlanB = -1;
  int32_t nPlanC = 0;

 protected:
  CSqlKeyRange* pNewEmpty() const override { return new CSqlIndexRange(pszIndex, nKeyId); }
  void CopyInto(CSqlKeyRange& target, CSqlCopyMap& map) const override {
    static_cast<CSqlIndexRange&>(target).CopyIndexRange(*this, map);
  }

 private:
  std::vector<Component> m_components;
};

}  // namespace sql
