/*
 * Keeps a structure object alive under two counts: references to the structure, and references to
 * its data block alone. The structure references together hold one storage count, so the last of
 * them frees the members and gives that count back, while block and object go with the last
 * storage count. The operations installed at the end let references of kind 12 add, release, check
 * and read structures through untyped pointers.
 */
#include "vm/variables/storage/StructInstance.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {
constexpr uint32_t kErrStructureNotUsable = 2402;
}

CStructInstance::CStructInstance(CClassDescription* description) noexcept : m_pDescription(description) {
  if (m_pDescription) m_pDescription->AddRef();
}

// Frees the block but not what its members hold: FreeMembers has to run before the delete, as it
// works with a context that a destructor does not receive.
CStructInstance::~CStructInstance() {
  std::free(m_pData);
  if (m_pDescription) m_pDescription->Release();
}

CStructInstance* CStructInstance::pNew(CClassDescription* description) noexcept {
  auto* structure = new (std::nothrow) CStructInstance(description);
  if (!structure) return nullptr;
  const uint32_t size = description ? description->m_nInstanceSize : 0;
  // A size of 0 still allocates 1 byte, so a null block means only that memory ran out.
  structure->m_pData = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!structure->m_pData) {
    delete structure;
    return nullptr;
  }
  return structure;
}

void CStructInstance::AddRef() noexcept { nChangeCount(m_nRefCount, 1); }

void CStructInstance::AddStorageRef() noexcept { nChangeCount(m_nStorageRefs, 1); }

void CStructInstance::FreeMembers(CExecContext* context) noexcept {
  if (m_pData) FreeStructure(m_pDescription, m_pData, pGetCurrentExecContext(context));
}

int32_t ReleaseStructureInstance(CStructInstance* structure, CExecContext* context) noexcept {
  if (!structure) return 0;
  const int32_t left = nChangeCount(structure->m_nRefCount, -1);
  if (left == 0) {
    // Members go before the block is zeroed, because what they hold is found through its bytes.
    // With one bound variable the storage count is 2 here: the block is zeroed and flagged, the
    // count drops to 1, and the variable's own release later deletes the structure.
    structure->FreeMembers(context);
    // Variables bound into the block keep reading it: it holds nothing now.
    if (structure->m_nStorageRefs.load(std::memory_order_acquire) > 1 && structure->m_pData) {
      const uint32_t size = structure->m_pDescription ? structure->m_pDescription->m_nInstanceSize : 0;
      std::memset(structure->m_pData, 0, size ? size : 1);
      structure->m_bDestroyed.store(true, std::memory_order_release);
    }
    ReleaseStructureStorage(structure, context);
  }
  return left;
}

void ReleaseStructureStorage(CStructInstance* structure, CExecContext* context) noexcept {
  if (!structure || nChangeCount(structure->m_nStorageRefs, -1) != 0) return;
  // A structure reference made on the kept block since takes it over.
  if (structure->bDestroyed()) structure->FreeMembers(context);
  delete structure;
}

int32_t nCheckStructureValid(CStructInstance* structure, int32_t mode, const char16_t* name, CXError* error) noexcept {
  if (structure && structure->pData() && !structure->bDestroyed()) return 3;
  if (mode != 0) return 5;
  if (error) {
    error->SetError(VmModuleInfo(), kErrStructureNotUsable, name ? name : u"");
    error->AddText(u"Structure:VerifieValidite");
  }
  return 4;
}

// A null structure sets the kind alone and leaves the other fields as they were.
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
// The initializer exists for its side effect, the installation during static initialization; the
// comma expression merely gives the constant a value.
[[maybe_unused]] const bool gbOpsInstalled = (SetHeldObjectOps(kRefStructure, &kStructureOps), true);

}  // namespace
