#include "vm/variables/storage/StructInstance.h"

#include <cstdlib>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/startup/CurrentExecContext.h"
#include "vm/startup/SingleThreadMode.h"

namespace {
constexpr uint32_t kErrStructureNotUsable = 2402;
}

CStructInstance::CStructInstance(CClassDescription* description) noexcept : m_pDescription(description) {
  if (m_pDescription) m_pDescription->AddRef();
}

CStructInstance::~CStructInstance() {
  std::free(m_pData);
  if (m_pDescription) m_pDescription->Release();
}

CStructInstance* CStructInstance::pNew(CClassDescription* description) noexcept {
  auto* structure = new (std::nothrow) CStructInstance(description);
  if (!structure) return nullptr;
  const uint32_t size = description ? description->m_nInstanceSize : 0;
  structure->m_pData = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!structure->m_pData) {
    delete structure;
    return nullptr;
  }
  return structure;
}

void CStructInstance::AddRef() noexcept { nChangeCount(m_nRefCount, 1); }

void CStructInstance::FreeData(CExecContext* context) noexcept {
  if (!m_pData) return;
  // A structure reference on the block takes its members over into a
  // private copy; otherwise the members are destroyed here.
  FreeStructure(m_pDescription, m_pData, pGetCurrentExecContext(context));
  std::free(m_pData);
  m_pData = nullptr;
}

int32_t ReleaseStructureInstance(CStructInstance* structure, CExecContext* context) noexcept {
  if (!structure) return 0;
  const int32_t left = nChangeCount(structure->m_nRefCount, -1);
  if (left == 0) {
    structure->FreeData(context);
    delete structure;
  }
  return left;
}

int32_t nCheckStructureValid(CStructInstance* structure, int32_t mode, const char16_t* name, CXError* error) noexcept {
  if (structure && structure->pData()) return 3;
  if (mode != 0) return 5;
  if (error) {
    error->SetError(VmModuleInfo(), kErrStructureNotUsable, name ? name : u"");
    error->AddText(u"Structure:VerifieValidite");
  }
  return 4;
}

void CObjectRef::SetStructure(CStructInstance* structure) noexcept {
  nKind = kRefStructure;
  if (!structure) return;
  pObject = structure;
  structure->AddRef();
  pDescription = structure->pDescription();
  pMemberTable = pDescription ? &pDescription->MemberTable() : nullptr;
}

namespace {

// What references of kind 12 do with the structures they hold.
constexpr SHeldObjectOps kStructureOps{
    [](void* structure) noexcept { static_cast<CStructInstance*>(structure)->AddRef(); },
    [](void* structure, CExecContext* context) noexcept {
      ReleaseStructureInstance(static_cast<CStructInstance*>(structure), context);
    },
    [](void* structure, CXError* error) noexcept -> int32_t {
      return nCheckStructureValid(static_cast<CStructInstance*>(structure), 0, nullptr, error) == 3 ? 1 : 0;
    },
    [](void* structure) noexcept -> void* { return static_cast<CStructInstance*>(structure)->pData(); }};
[[maybe_unused]] const bool gbOpsInstalled = (SetHeldObjectOps(kRefStructure, &kStructureOps), true);

}  // namespace
