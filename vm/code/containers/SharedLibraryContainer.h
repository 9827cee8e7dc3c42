#pragma once
// The virtual machine's list of open library containers: each container is
// opened once and shared by use count; opening the same source again adds a
// use, and the last release closes and frees it.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/code/containers/LibraryContainer.h"

class CSharedLibraryContainer final : public CLibraryContainer {
 public:
  explicit CSharedLibraryContainer(uint64_t position, bool useArena) noexcept
      : CLibraryContainer(useArena), m_openingPosition(position) {}

  uint32_t nUseCount() const noexcept { return m_useCount; }

 private:
  friend class CContainerList;
  uint32_t m_useCount = 0;
  uint64_t m_openingPosition;
  // Set for a container opened from a resource.
  const void* m_callerKey = nullptr;
  const void* m_module = nullptr;
  std::u16string m_resourceType;
  uint32_t m_resourceId = 0;
};

// Where a file or embedded container is opened from.
struct SOpenRequest {
  const char16_t* path = nullptr;
  uint64_t position = 0;
  uint32_t flags = 0;
  CLibraryContainer* parent = nullptr;
  CLibraryElement* parentElement = nullptr;
};

class CContainerList {
 public:
  CContainerList() = default;
  CContainerList(const CContainerList&) = delete;
  CContainerList& operator=(const CContainerList&) = delete;
  ~CContainerList();

  // Each opening answers the container with one more use, or null with the
  // error filled.
  CSharedLibraryContainer* pOpenLibraryFile(const SOpenRequest& request, void* notifyContext, CXError& error,
                                            uint32_t loadOption) noexcept;
  CSharedLibraryContainer* pOpenLibraryResource(const void* callerKey, const void* module, const char16_t* type,
                                                uint32_t identifier, CXError& error) noexcept;
  // A nested container inside a container held in memory; a request with a
  // path goes to pOpenLibraryFile.
  CSharedLibraryContainer* pOpenEmbeddedComponent(const SOpenRequest& request, CXError& error) noexcept;
  CSharedLibraryContainer* pOpenLibraryStream(IXStream* stream, CXError& error) noexcept;
  // One more use of a container of the list (one opened from a stream has
  // no path to be opened again by).
  CSharedLibraryContainer* pShare(CSharedLibraryContainer* container) noexcept;
  // Drops one use; the last closes and frees the container.
  void ReleaseLibrary(CSharedLibraryContainer* container) noexcept;

  uint32_t nCount() const noexcept { return static_cast<uint32_t>(m_containers.size()); }
  // The container opened first of those still open; null when none is.
  CSharedLibraryContainer* pFirst() const noexcept { return m_containers.empty() ? nullptr : m_containers.front(); }

 private:
  CSharedLibraryContainer* pAdopt(CSharedLibraryContainer* container) noexcept;

  std::vector<CSharedLibraryContainer*> m_containers;
};

// The virtual machine's list.
CContainerList& VmContainerList() noexcept;
