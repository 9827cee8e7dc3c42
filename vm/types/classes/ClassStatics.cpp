// The static members of a class: their block set up by their value types
// and the class's static initialisation code run once, their termination
// code run once, and the block released by type.
#include <cstdlib>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/instances/InstanceMembers.h"

namespace {

// Values of a description's statics state.
enum : int32_t { kStaticsNotDone = 0, kStaticsDone = 1, kStaticsFailed = 2 };

IClassLibrary* pLibraryOf(const CClassDescription& d) noexcept {
  return d.pCatalog() ? d.pCatalog()->pLibrary() : nullptr;
}

// A set-up asked for while it runs (the class uses itself in its static
// initialisation): a warning where the library reports them.
void WarnReentered(const CClassDescription& d) noexcept {
  IClassLibrary* pLibrary = pLibraryOf(d);
  IClassListReporter* pReporter = pLibrary ? pLibrary->pWarnings() : nullptr;
  if (!pReporter || !pReporter->bReporting()) return;
  CXError warning;
  warning.SetError(VmModuleInfo(), kWarnStaticsReentered, d.Name().c_str());
  pReporter->Warn(warning);
}

// The bases' statics, when the library sets statics up before instances.
bool bInitBaseStatics(CClassDescription& d, CExecContext* pContext) noexcept {
  IClassLibrary* pLibrary = pLibraryOf(d);
  if (!pLibrary || !pLibrary->bInitialisesStatics()) return true;
  for (const SBaseLink& link : d.m_bases)
    if (!static_cast<CClassDescription*>(link.pBase)->bInitStatics(pContext)) return false;
  return true;
}

// The static block with every static member set up by its type.
bool bMakeStaticBlock(CClassDescription& d, CExecContext* pContext, CXError* pError) noexcept {
  if (!d.m_nStaticSize || d.m_pStaticData) return true;
  d.m_pStaticData = static_cast<uint8_t*>(std::calloc(1, d.m_nStaticSize));
  if (!d.m_pStaticData) return false;
  if (bInitStaticMembers(&d, d.m_pStaticData, pContext, pError)) return true;
  std::free(d.m_pStaticData);
  d.m_pStaticData = nullptr;
  return false;
}

}  // namespace

bool CClassDescription::bInitStatics(CExecContext* pContext) noexcept {
  if (m_nStaticsInitialised != kStaticsNotDone) return m_nStaticsInitialised == kStaticsDone;
  if (m_bInitialising) {
    WarnReentered(*this);
    return true;
  }
  m_bInitialising = true;
  CXError* pError = m_pCatalog ? &m_pCatalog->Error() : nullptr;
  bool bDone = bInitBaseStatics(*this, pContext) && bMakeStaticBlock(*this, pContext, pError) &&
               (!m_pCatalog || m_pCatalog->bAddInitialised(this));
  IClassLibrary* pLibrary = pLibraryOf(*this);
  if (bDone && pLibrary) bDone = pLibrary->nRunClassCode(this, kStaticInitialisationKind, pContext) != 0;
  m_nStaticsInitialised = bDone ? kStaticsDone : kStaticsFailed;
  m_bInitialising = false;
  return bDone;
}

bool CClassDescription::bStaticsReady() const noexcept { return m_nStaticsInitialised == kStaticsDone; }

bool CClassDescription::bTermStatics(CExecContext* pContext) noexcept {
  if (m_bStaticsTerminated) return true;
  m_bStaticsTerminated = true;
  IClassLibrary* pLibrary = pLibraryOf(*this);
  if (pLibrary && !pLibrary->nRunClassCode(this, kStaticTerminationKind, pContext)) return false;
  FreeStatics(pContext);
  return true;
}

void CClassDescription::FreeStatics(CExecContext* pContext) noexcept {
  if (!m_pStaticData) return;
  FreeStaticMembers(this, m_pStaticData, pContext);
  std::free(m_pStaticData);
  m_pStaticData = nullptr;
}

void CClassDescription::ForgetStatics(CExecContext* pContext) noexcept {
  FreeStatics(pContext);
  if (m_pCatalog) m_pCatalog->RemoveInitialised(this);
  m_nStaticsInitialised = kStaticsNotDone;
  m_bStaticsTerminated = false;
}
