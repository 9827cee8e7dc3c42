#pragma once
// The archive component's library object and its process-wide state: the
// one archive manager, made by the first library object initialised and
// destroyed with the last reference given back, and the objects that
// pQueryProxy hands out by class id.
#include <cstdint>

#include "common/component/ComponentBase.h"
#include "common/component/ComponentLink.h"

namespace archives {

class CArchiveManager;

class CArchiveLibrary final : public CComponentBase {
 public:
  static CComponentBase* pCreate() noexcept;
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;
  void Destroy(uint32_t flags) noexcept override;

 private:
  CArchiveLibrary() noexcept = default;
  bool m_holdsManager = false;
};

// The link object: its save-state notice reports one line per open archive
// of the manager (the archive, kind 20, its directory size estimate, its
// name) to the report it is given.
CComponentLink* pCreateArchiveLink() noexcept;

// Class ids: 1 the manager (one more reference; null while there is none),
// 2 a new archive reader, 3 a new service factory; anything else null.
void* pQueryArchiveObject(uint32_t classId) noexcept;

}  // namespace archives
