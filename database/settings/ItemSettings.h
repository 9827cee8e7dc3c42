#pragma once
// The per-item options of a data file's settings: each item name has a
// CItemSettings record holding its option block (CItemOptionValues), and
// the block holds one value object per option kind: kind 0, kind 5 (the
// memo mode), kind 15, and kinds 19 to 21 together. Every object is
// reference counted from 0; a holder adds its reference. Copies go through
// a clone map so that an object shared in the source stays shared in the
// copy.
#include <array>
#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

class CCloneMap;

// Item option kinds kept per item.
inline constexpr uint32_t kItemOptionKinds[] = {0, 5, 15, 19, 20, 21};
bool bIsItemOptionKind(uint32_t kind) noexcept;

// The count of the item-option objects: deleted when the last reference
// is given back.
template <class T>
class CItemOptionCounted {
 public:
  void AddRef() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
  // The references left.
  uint32_t Release() noexcept {
    const uint32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<T*>(this);
    return left;
  }
  uint32_t nCount() const noexcept { return m_count.load(std::memory_order_relaxed); }

 protected:
  CItemOptionCounted() noexcept = default;
  CItemOptionCounted(const CItemOptionCounted&) noexcept {}
  ~CItemOptionCounted() = default;

 private:
  std::atomic<uint32_t> m_count{0};
};

// Registers the copy of the source unless the map already knows one.
void RegisterItemCopy(CCloneMap& map, const void* source, void* copy);

// A new object (count 0, fresh fields) copied from the source through the
// map; null when that fails.
template <class T>
T* pDuplicateItemObject(const T& source, CCloneMap& map) noexcept {
  T* copy = new (std::nothrow) T;
  if (!copy) return nullptr;
  try {
    copy->CopyFrom(map, source);
  } catch (...) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// The value of option kind 0.
class CItemOptionValue : public CItemOptionCounted<CItemOptionValue> {
 public:
  int32_t nValue = 1;

  void Assign(const CItemOptionValue& other) noexcept { nValue = other.nValue; }
  void CopyFrom(CCloneMap& map, const CItemOptionValue& other);
  // A new object (count 0) copied from this one; null when the copy fails.
  CItemOptionValue* pDuplicate(CCloneMap& map) const noexcept;
};

// A base value and Count values: kinds 5 and 15 take one value each,
// kinds 19, 20 and 21 the three values of one object.
template <uint32_t Count>
class CItemOptionValueSet : public CItemOptionCounted<CItemOptionValueSet<Count>> {
 public:
  int32_t nBase = 1;
  std::array<int32_t, Count> values{};

  // The values, not the base value.
  void Assign(const CItemOptionValueSet& other) noexcept { values = other.values; }
  // The base value and every value.
  void CopyFrom(CCloneMap& map, const CItemOptionValueSet& other) {
    RegisterItemCopy(map, &other, this);
    nBase = other.nBase;
    values = other.values;
  }
  CItemOptionValueSet* pDuplicate(CCloneMap& map) const noexcept { return pDuplicateItemObject(*this, map); }
};
using CItemOptionValue2 = CItemOptionValueSet<1>;
using CItemOptionValue4 = CItemOptionValueSet<3>;

// The option block an item obeys.
class CItemOptionValues : public CItemOptionCounted<CItemOptionValues> {
 public:
  CItemOptionValue kind0;
  CItemOptionValue2 kind5;
  CItemOptionValue2 kind15;
  CItemOptionValue4 kinds19To21;

  // The field of an item option kind; 0 for a kind not kept per item.
  int32_t nGetOption(uint32_t kind) const noexcept;
  // Stores the value and answers the previous one (0, nothing stored, for
  // a kind not kept per item).
  int32_t nSetOption(uint32_t kind, int32_t value) noexcept;

  void CopyFrom(CCloneMap& map, const CItemOptionValues& other);
  // A new block with fresh value objects, copied; null when that fails.
  CItemOptionValues* pDuplicate(CCloneMap& map) const noexcept;

 private:
  int32_t* pField(uint32_t kind) noexcept;
};

// The options set for one item of a file, under its name.
class CItemSettings : public CItemOptionCounted<CItemSettings> {
 public:
  // No name: a record without one.
  explicit CItemSettings(const char16_t* itemName = nullptr);

  const std::optional<std::u16string>& Name() const noexcept { return m_name; }
  CItemOptionValues& Options() noexcept { return m_options; }
  const CItemOptionValues& Options() const noexcept { return m_options; }

  // Takes the other's name when it has one, then its option block; a
  // failure leaves no name and passes on.
  void CopyFrom(CCloneMap& map, const CItemSettings& other);
  // A new record without name, copied; null when that fails.
  CItemSettings* pDuplicate(CCloneMap& map) const noexcept;

 private:
  std::optional<std::u16string> m_name;
  CItemOptionValues m_options;
};
