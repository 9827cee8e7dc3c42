#pragma once
// Names given at run time: the file and item parts of "File.Item", the tab
// number of a "_Onglet<n>" name, and the cache of the objects a code
// instance resolved by name.
#include <cstdint>
#include <string>
#include <string_view>

class CXError;

// Errors of the run-time names.
enum : uint32_t {
  kErrNameNotResolved = 1059,
};

// The longest file part of "File.Item" (its buffer holds 255 characters
// and the terminator).
constexpr size_t kMaxFilePartLength = 255;

// Splits "File.Item" at its first point: false, with error 1059 naming the
// text, when the file part is longer than kMaxFilePartLength; false
// without error when the text has no point.
bool bSplitFileItem(std::u16string_view name, std::u16string* pFile, std::u16string* pItem,
                    CXError* pError) noexcept;

// The tab number of a name "_Onglet<n>" (the prefix compared without case
// and accents, n a signed decimal number with optional leading blanks, an
// empty n reading as 0); -1 when the name is not of that form.
int32_t nTabNumberOfName(std::u16string_view name) noexcept;

// Whether a name may be cached: it has no '.', ':' or '['.
bool bCacheableName(std::u16string_view name) noexcept;

// The objects of the last names a code instance resolved, most recently
// used first, at most ten; names compared without case. Objects are
// counted: the cache holds one reference of each.
class IResolvedObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IResolvedObject() = default;
};

class CIndirectionCache {
 public:
  static constexpr size_t kEntries = 10;
  CIndirectionCache() = default;
  CIndirectionCache(const CIndirectionCache&) = delete;
  CIndirectionCache& operator=(const CIndirectionCache&) = delete;
  ~CIndirectionCache() { Clear(); }

  // The object of (name, kind) with one reference for the caller, moved to
  // the front; null when the cache has none.
  IResolvedObject* pFind(std::u16string_view name, int32_t nKind) noexcept;
  // Puts the entry at the front (replacing one of the same name and kind),
  // dropping the least recently used beyond ten; false without memory.
  bool bStore(std::u16string_view name, int32_t nKind, IResolvedObject* pObject) noexcept;
  void Clear() noexcept;
  size_t nCount() const noexcept { return m_nCount; }

 private:
  struct SEntry {
    std::u16string name;
    int32_t nKind = 0;
    IResolvedObject* pObject = nullptr;
  };
  size_t nIndexOf(std::u16string_view name, int32_t nKind) const noexcept;
  void MoveToFront(size_t i) noexcept;
  SEntry m_entries[kEntries];
  size_t m_nCount = 0;
};
