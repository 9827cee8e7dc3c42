#pragma once
// Enumeration and combination descriptions of a library: the named set, its
// value objects (read by the library loader) and, on first use, the
// flattened list of values: the set's own values followed by the others
// (the values it takes over from other sets).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IValueSetValue;
class CValueSet;

// Collects the values of a set into its own values and the others.
class IValueSetSorter {
 public:
  virtual void Add(IValueSetValue* pValue, bool bOwn) noexcept = 0;

 protected:
  ~IValueSetSorter() = default;
};

// One value object of a set. Owned by the set.
class IValueSetValue {
 public:
  virtual ~IValueSetValue() = default;
  // Adds itself (or the values it stands for) to the sorter; 1 or 2 on
  // success, anything else is a failure.
  virtual int32_t nSort(IValueSetSorter& sorter) noexcept = 0;
  // The name the value is written and read by (empty: it has none).
  virtual std::u16string_view Name() const noexcept { return {}; }
  // The set that declared the value (set when the set takes it over).
  CValueSet* pOwner() const noexcept { return m_pOwner; }

 private:
  friend class CValueSet;
  CValueSet* m_pOwner = nullptr;
};

// A 16-byte record of a combination.
struct SCombinationRecord {
  uint32_t words[4] = {0, 0, 0, 0};
};
static_assert(sizeof(SCombinationRecord) == 16);

// The options of a combination chosen together: bit i stands for the i-th
// value of the set's flattened list. Owned by the set, which hands out one
// object per choice so that stored pointers compare equal.
class CValueSetCombination {
 public:
  CValueSetCombination(CValueSet* pSet, const SCombinationRecord& options) noexcept
      : m_pSet(pSet), m_options(options) {}
  CValueSet* pSet() const noexcept { return m_pSet; }
  const SCombinationRecord& Options() const noexcept { return m_options; }
  bool bHas(uint32_t nIndex) const noexcept { return (m_options.words[nIndex / 32] >> (nIndex % 32)) & 1u; }
  bool bEmpty() const noexcept;

 private:
  CValueSet* m_pSet;
  SCombinationRecord m_options;
};

class CValueSet {
 public:
  enum class EKind { kEnumeration, kCombination };
  // Count 1.
  CValueSet(EKind kind, std::u16string name) noexcept : m_kind(kind), m_name(std::move(name)) {}
  CValueSet(const CValueSet&) = delete;
  CValueSet& operator=(const CValueSet&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  EKind Kind() const noexcept { return m_kind; }
  const std::u16string& Name() const noexcept { return m_name; }
  std::u16string& SecondName() noexcept { return m_secondName; }
  // Takes over the value object; false (the value deleted) without memory.
  bool bAddValue(IValueSetValue* pValue) noexcept;
  std::vector<SCombinationRecord>& Records() noexcept { return m_records; }

  // Builds the flattened list once; false when a value refuses to sort.
  bool bFlatten() noexcept;
  bool bFlattened() const noexcept { return m_bFlattened.load(std::memory_order_acquire); }
  uint32_t nOwnCount() const noexcept { return m_nOwnCount; }
  const std::vector<IValueSetValue*>& Flattened() const noexcept { return m_flattened; }
  // The place of a value in the flattened list (which it builds); false
  // when the value is not there.
  bool bPositionOf(const IValueSetValue* pValue, uint32_t* pPosition) noexcept;

  // The set's object for the chosen options (null without memory).
  const CValueSetCombination* pCombination(const SCombinationRecord& options) noexcept;
  bool bOwnsCombination(const CValueSetCombination* pCombination) const noexcept;

  // The text of a value of the set: an enumeration value's name (empty for
  // none); a combination's option names joined with "+".
  static std::u16string ValueName(const IValueSetValue* pValue);
  static std::u16string CombinationNames(const CValueSetCombination* pCombination);

  // Deletes the values and the flattened list (breaks links between sets).
  void Clear() noexcept;

 private:
  ~CValueSet() { Clear(); }

  std::atomic<int32_t> m_nRefs{1};
  EKind m_kind;
  std::u16string m_name;
  std::u16string m_secondName;
  std::vector<IValueSetValue*> m_values;
  std::vector<SCombinationRecord> m_records;
  std::vector<IValueSetValue*> m_flattened;
  std::vector<std::unique_ptr<CValueSetCombination>> m_combinations;
  uint32_t m_nOwnCount = 0;
  std::atomic<bool> m_bFlattened{false};
  std::mutex m_flattenLock;  // the first lookups may come from several threads
};
