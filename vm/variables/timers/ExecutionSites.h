#pragma once
// Execution sites: which project element's code a context runs for. The
// virtual machine keeps a list of the sites made for elements; a context
// lent to another thread carries a copy of its source's site.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct SExecutionSite {
  uint32_t anReserved[4] = {0, 0, 0, 0};
  void* pElement = nullptr;
  int32_t nElementKind = 0;
  void* pElementData = nullptr;
  void* pProject = nullptr;
  void* pCallerData = nullptr;
};

// What a site records of a project element.
class ISiteElement {
 public:
  virtual int32_t nSiteElementKind() noexcept = 0;
  virtual void* pSiteElementData() noexcept = 0;

 protected:
  ~ISiteElement() = default;
};

// The same element, kind, data, project and caller data; the reserved
// words start at 0 again.
SExecutionSite CopyOfSite(const SExecutionSite& site) noexcept;

// The virtual machine's list of the sites made for elements; they live as
// long as the list.
class CSiteList {
 public:
  // A new site for an element of the current project, appended to the
  // list; null when no memory is left.
  SExecutionSite* pNewSite(ISiteElement* pElement, void* pProject, void* pCallerData) noexcept;
  // A copy of a site, appended to the list; null when no memory is left.
  SExecutionSite* pCopySite(const SExecutionSite& site) noexcept;
  size_t nCount() noexcept;

 private:
  SExecutionSite* pAppend(const SExecutionSite& site) noexcept;

  std::mutex m_lock;
  std::vector<std::unique_ptr<SExecutionSite>> m_sites;
};
