#include "vm/variables/instancevalues/InstanceAssign.h"

#include <atomic>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/model/ComponentTypeHooks.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<IInstanceValueHost*> g_pHost{nullptr};

// Kind of the variable objects that hold a text (a value of code 0xFE00).
constexpr int32_t kTextObjectKind = 5;

bool bRefuse(CInstance* pTarget, CXError* pError) noexcept {
  SetVmError(pError, kErrAssignNotAccepted, pszClassNameOf(pTarget));
  return false;
}

bool bIsRecord(CInstance* pInstance) noexcept { return pInstance->bIsComponentClass(kRecordClass); }

bool bTextToRecord(CInstance* pTarget, const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  IInstanceValueHost* pHost = pInstanceValueHost();
  CRefString text;
  if (!pHost || source.nToRefString(&text, 0) != 0) return bRefuse(pTarget, pError);
  const char16_t* psz = text.pszGet();
  return pHost->bRecordFromText(pTarget, psz ? psz : u"", pContext, pError);
}

// Values the class cannot take from a conversion.
bool bNeverConverted(uint16_t nCode) noexcept {
  switch (nCode) {
    case 34: case 36: case 37: case 62: case 72: case 113: case 4130: case 4132: return true;
    default: return false;
  }
}

bool bCopyStructure(CInstance* pTarget, const CStackEntry& source, uint32_t nFlags, bool bReport,
                    CExecContext* pContext, CXError* pError) noexcept {
  IInstanceValueHost* pHost = pInstanceValueHost();
  if (pHost) {
    bool bCopied = false;
    const int32_t r = pHost->nCopyStructure(pTarget, source, nFlags & 2, &bCopied, pContext, pError);
    if (r == kStructureDone) return true;
    if (r == kStructureStructured) return bCopied;
  }
  // A failure is always reported: the marked roads name the class, the
  // others keep an error the conversion set.
  if (bReport || !pError || pError->nCode == 0) return bRefuse(pTarget, pError);
  return false;
}

// An instance of another class: the class machinery's conversion (through
// a link record of the source's class to this one), else the copy of the
// members by name; refused with 3303 when neither takes it.
bool bAssignOtherClass(CInstance* pTarget, const CStackEntry& source, uint32_t nFlags, CExecContext* pContext,
                       CXError* pError) noexcept {
  IInstanceValueHost* pHost = pInstanceValueHost();
  if (pHost && pHost->bConvertFrom(pTarget, source, pContext, pError)) return true;
  return bCopyStructure(pTarget, source, nFlags, true, pContext, pError);
}

bool bAssignFromInstance(CInstance* pTarget, uint8_t* pCell, const CStackEntry& source, uint32_t nFlags,
                         CExecContext* pContext, CXError* pError) noexcept {
  CInstance* pSource = pEntryInstance(source);
  if (!pSource) {
    SetVmError(pError, kErrAssignNullInstance);
    return false;
  }
  if (pSource->pDescription() != pTarget->pDescription())
    return bAssignOtherClass(pTarget, source, nFlags, pContext, pError);
  // An object of a component's type takes the value as its type's assign
  // routine gives it; it is never shared.
  if (ComponentTypeHooks().pObjectOf && ComponentTypeHooks().pObjectOf(pTarget))
    return pTarget->pDescription()->m_pComponentClass->bWriteValue(pTarget, source, pContext, pError);
  if (pCell) {
    // The cell now shares the source: what it held is no longer a pending change.
    pSource->ClearChanged(pContext);
    return bSetInstanceRef(pCell, pSource, pContext);
  }
  if (pSource == pTarget) return true;
  return nCheckAndCopy(pTarget, nullptr, pSource, nullptr, pContext, pError, nullptr) == kCopyDone;
}

}  // namespace

void SetInstanceValueHost(IInstanceValueHost* pHost) noexcept { g_pHost.store(pHost, std::memory_order_release); }

IInstanceValueHost* pInstanceValueHost() noexcept { return g_pHost.load(std::memory_order_acquire); }

bool bAssignToInstance(CInstance* pTarget, uint8_t* pCell, void*, const CStackEntry& source, CExecContext* pContext,
                       CXError* pError, uint32_t nFlags) noexcept {
  if (!pTarget) return false;
  const uint16_t nCode = source.nKind();
  if ((nCode == 16 || nCode == 19) && bIsRecord(pTarget)) return bTextToRecord(pTarget, source, pContext, pError);
  if (nCode == CInstance::kInstanceTypeCode || nCode == 37)
    return bAssignFromInstance(pTarget, pCell, source, nFlags, pContext, pError);
  if (bNeverConverted(nCode)) return bCopyStructure(pTarget, source, nFlags, true, pContext, pError);
  if (nCode == kSlotValueObject && source.pPointer() &&
      static_cast<IVariable*>(source.pPointer())->nGetKind() == kTextObjectKind) {
    if (bIsRecord(pTarget)) return bTextToRecord(pTarget, source, pContext, pError);
    return bCopyStructure(pTarget, source, nFlags, true, pContext, pError);
  }
  // A class whose instances hold a value converts by writing it.
  if (IComponentClass* pClass = pValueClassOf(pTarget)) return pClass->bWriteValue(pTarget, source, pContext, pError);
  IInstanceValueHost* pHost = pInstanceValueHost();
  if (pHost && pHost->bConvertFrom(pTarget, source, pContext, pError)) return true;
  return bCopyStructure(pTarget, source, nFlags, false, pContext, pError);
}
