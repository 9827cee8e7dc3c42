#pragma once
// The named-object cache of a context: the window elements found by name,
// kept with the element the search started from, so that resolving the
// same name again from the same code does not walk the window's children.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class CExecContext;

// The operations of an element that the cache uses.
class ICachedElement {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The element's kind as seen from the name and the origin: kinds 0 and 2
  // name a part of a window (checked against the context's window), other
  // kinds are cached as they are.
  virtual int32_t nNameKind(const char16_t* pszName, void* pOrigin) noexcept = 0;
  // The window the element of a kind belongs to (not counted); null: none.
  virtual void* pWindowOfKind(int32_t nKind) noexcept = 0;
  // True when the element must never be cached.
  virtual bool bNotCacheable() noexcept = 0;

 protected:
  ~ICachedElement() = default;
};

// Kinds of an element as seen from a name that belong to a window.
enum : int32_t { kNameKindWindowPart = 0, kNameKindOtherWindowPart = 2 };

class CNamedObjectCache {
 public:
  CNamedObjectCache() = default;
  ~CNamedObjectCache() { nClear(); }
  CNamedObjectCache(const CNamedObjectCache&) = delete;
  CNamedObjectCache& operator=(const CNamedObjectCache&) = delete;

  // Keeps the object (one reference) under the name and the origin; false
  // when memory runs out (nothing kept).
  bool bAdd(ICachedElement* pObject, const char16_t* pszName, void* pOrigin) noexcept;
  // The object kept under the name and the origin, with one more
  // reference; null when there is none.
  ICachedElement* pFind(const char16_t* pszName, void* pOrigin) const noexcept;
  // Releases every object and forgets every name; answers how many there were.
  uint32_t nClear() noexcept;
  size_t nCount() const noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
  }

 private:
  struct SEntry {
    ICachedElement* pObject;
    void* pOrigin;
  };
  // An unload empties the caches of every context, from its own thread.
  mutable std::mutex m_lock;
  std::unordered_multimap<std::u16string, SEntry> m_entries;
};

// The services of the context's cache (made on the first object cached).
// Adds the object when it qualifies: an element of a window part must
// belong to the context's window, and the element must not refuse caching.
void CacheNamedObject(CExecContext* pContext, ICachedElement* pObject, const char16_t* pszName,
                      void* pOrigin) noexcept;
ICachedElement* pFindCachedObject(CExecContext* pContext, const char16_t* pszName, void* pOrigin) noexcept;
// Empties the cache; answers the count of objects released.
uint32_t ClearNamedObjectCache(CExecContext* pContext) noexcept;
// Empties the cache of every live context (after an unload, the elements
// found before may hold code that went); answers the count released.
uint32_t ClearEveryNamedObjectCache() noexcept;
