#pragma once
// CMemberAccessor: the cached answer to resolving one member name against a
// class and its bases. Counted (interlocked): a base's accessor is shared by
// the caches of the classes derived from it.
#include <atomic>
#include <cstdint>

class CMemberEntry;

enum EAccessorKind : uint32_t {
  kAccessStaticVariable = 0,
  kAccessInstanceVariable = 1,
  kAccessStaticProperty = 3,
  kAccessInstanceProperty = 4,
  kAccessStaticMethod = 5,
  kAccessInstanceMethod = 6,
};

class CMemberAccessor {
 public:
  CMemberAccessor(EAccessorKind nKind, CMemberEntry* pEntry, uint32_t nValue) noexcept
      : m_nKind(nKind), m_pEntry(pEntry), m_nValue(nValue) {}
  CMemberAccessor(const CMemberAccessor&) = delete;
  CMemberAccessor& operator=(const CMemberAccessor&) = delete;

  void AddRef() noexcept { m_nRefCount.fetch_add(1, std::memory_order_acq_rel); }
  // Deletes the accessor at 0; answers the remaining count.
  int32_t Release() noexcept;

  EAccessorKind nKind() const noexcept { return m_nKind; }
  CMemberEntry* pEntry() const noexcept { return m_pEntry; }
  // Kind 1: offset to add to the entry's offset (base parts and base links).
  uint32_t nOffset() const noexcept { return m_nValue; }
  // Kinds 4 and 6: index of the entry in its declaring class's list.
  uint32_t nIndex() const noexcept { return m_nValue; }
  // The member's lookup name (the cache key).
  const char16_t* pszName() const noexcept;

 private:
  ~CMemberAccessor() = default;

  std::atomic<int32_t> m_nRefCount{1};
  EAccessorKind m_nKind;
  CMemberEntry* m_pEntry;
  uint32_t m_nValue;
};
