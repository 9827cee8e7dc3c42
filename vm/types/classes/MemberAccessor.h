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
  kAccessPromoted = 2,  // reached through a composed member of object type
  kAccessStaticProperty = 3,
  kAccessInstanceProperty = 4,
  kAccessStaticMethod = 5,
  kAccessInstanceMethod = 6,
};

class CMemberAccessor {
 public:
  CMemberAccessor(EAccessorKind nKind, CMemberEntry* pEntry, uint32_t nValue) noexcept
      : m_nKind(nKind), m_pEntry(pEntry), m_nValue(nValue) {}
  // Kind 2: the composed member's entry and offset, and the accessor of the
  // name in the composed member's class (one count taken).
  CMemberAccessor(CMemberEntry* pComposed, uint32_t nOffset, CMemberAccessor* pInner) noexcept
      : m_nKind(kAccessPromoted), m_pEntry(pComposed), m_nValue(nOffset), m_pInner(pInner) {
    pInner->AddRef();
  }
  CMemberAccessor(const CMemberAccessor&) = delete;
  CMemberAccessor& operator=(const CMemberAccessor&) = delete;

  void AddRef() noexcept { m_nRefCount.fetch_add(1, std::memory_order_acq_rel); }
  // Deletes the accessor at 0; answers the remaining count.
  int32_t Release() noexcept;

  EAccessorKind nKind() const noexcept { return m_nKind; }
  CMemberEntry* pEntry() const noexcept { return m_pEntry; }
  // Kinds 1 and 2: offset to add to the entry's offset (base parts and base links).
  uint32_t nOffset() const noexcept { return m_nValue; }
  // Kinds 4 and 6: index of the entry in its declaring class's list.
  uint32_t nIndex() const noexcept { return m_nValue; }
  // Kind 2: the accessor of the name in the composed member's class.
  CMemberAccessor* pInner() const noexcept { return m_pInner; }
  // The member's lookup name (the cache key; the inner one's for kind 2).
  const char16_t* pszName() const noexcept;

 private:
  ~CMemberAccessor() {
    if (m_pInner) m_pInner->Release();
  }

  std::atomic<int32_t> m_nRefCount{1};
  EAccessorKind m_nKind;
  CMemberEntry* m_pEntry;
  uint32_t m_nValue;
  CMemberAccessor* m_pInner = nullptr;
};
