#pragma once
// The XML component's library object and its process-wide state: the count
// of library objects in use, and the libxml2 set-up made at load.
#include <cstdint>

#include "common/component/ComponentBase.h"

class CXmlComponent final : public CComponentBase {
 public:
  static CComponentBase* pCreate() noexcept;
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;
  void Destroy(uint32_t flags) noexcept override;

 private:
  CXmlComponent() noexcept = default;
};

// Library objects whose init ran and whose terminate has not.
int32_t nXmlLibraryUsers() noexcept;

// libxml2's set-up for this component (encoding aliases, input callbacks);
// both do nothing while a library object is in use.
bool SetupXmlRuntime() noexcept;
void CleanupXmlRuntime() noexcept;

// The objects handed out by class id (the library object aside): 563 a JSON
// factory, 564 a JSON writer (its IJsonWriter interface), 10 the shared XML
// manager (one more reference); null otherwise.
void* pQueryXmlObject(uint32_t classId) noexcept;
