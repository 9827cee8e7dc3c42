#pragma once
// The registry of the handles the component object hands to programs:
// remote library connections (kind 1), messaging sessions (kind 5). A
// handle is known with its kind; a handle looked up under another kind is
// refused, never taken for an object of that kind.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace com {

class CComComponent;

enum HandleKind : uint16_t {
  kHandleRemoteLibrary = 1,
  kHandleSessionA = 2,
  kHandleSessionB = 3,
  kHandleSessionC = 4,
  kHandleMessagingSession = 5,
};

// How handles of a kind are closed when they leave the registry; each
// kind's owner registers its closer with a static object.
class CHandleCloser {
 public:
  CHandleCloser(uint16_t kind, void (*close)(void* handle) noexcept) noexcept;
  const uint16_t kind;
  void (*const close)(void* handle) noexcept;
  CHandleCloser* next = nullptr;
};

class CHandleRegistry {
 public:
  CHandleRegistry() noexcept = default;
  CHandleRegistry(const CHandleRegistry&) = delete;
  CHandleRegistry& operator=(const CHandleRegistry&) = delete;
  ~CHandleRegistry() { CloseAll(); }

  // False when memory runs out.
  bool bAdd(void* handle, uint16_t kind) noexcept;
  bool bHas(const void* handle, uint16_t kind) const noexcept;
  // The kind of the first entry of the handle; 0 when it is not registered.
  uint16_t nKindOf(const void* handle) const noexcept;
  // The handle when it is registered under that kind; null otherwise.
  template <class T>
  T* pFind(const void* handle, uint16_t kind) const noexcept {
    return bHas(handle, kind) ? static_cast<T*>(const_cast<void*>(handle)) : nullptr;
  }
  // Removes the entry of the handle and kind, closing the handle; false
  // when there is none.
  bool bRemove(const void* handle, uint16_t kind) noexcept;
  void CloseAll() noexcept;
  size_t nCount() const noexcept { return m_entries.size(); }

 private:
  struct SEntry {
    void* handle;
    uint16_t kind;
  };
  static void Close(const SEntry& entry) noexcept;
  std::vector<SEntry> m_entries;
};

}  // namespace com
