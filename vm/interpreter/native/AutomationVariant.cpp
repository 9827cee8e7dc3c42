#include "vm/interpreter/native/AutomationVariant.h"

#include <atomic>
#include <cstdlib>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrVariantCopy = 2211;
constexpr int32_t kOutOfMemoryResult = int32_t(0x8007000Eu);
constexpr uint16_t kVariantSlot = 71;

std::atomic<IAutomationSupport*> gpSupport{nullptr};

SVariant* pVariantOf(const CStackEntry& slot) noexcept { return static_cast<SVariant*>(slot.pPointer()); }

void ReleaseVariant(CStackEntry* pEntry, CExecContext*) noexcept {
  SVariant* pVariant = pVariantOf(*pEntry);
  if (!pVariant) return;
  if (IAutomationSupport* pSupport = gpSupport.load()) pSupport->VariantClear(pVariant);
  std::free(pVariant);
  pEntry->Put<SVariant*>(nullptr);
}

// A duplicate holds a copy of its own (none when the copy fails).
void DuplicateVariant(CStackEntry* pEntry) noexcept {
  const SVariant* pSource = pVariantOf(*pEntry);
  IAutomationSupport* pSupport = gpSupport.load();
  pEntry->Put<SVariant*>(pSource && pSupport ? pCopyVariant(pSupport, *pSource, nullptr) : nullptr);
}

const SStackObjectKind kVariantKind{ReleaseVariant, DuplicateVariant, nullptr};

}  // namespace

void InstallAutomationSupport(IAutomationSupport* pSupport) noexcept {
  gpSupport.store(pSupport);
  RegisterStackObjectKind(kVariantSlot, pSupport ? &kVariantKind : nullptr);
}

IAutomationSupport* pInstalledAutomationSupport() noexcept { return gpSupport.load(); }

bool bBindAutomation(CExecContext*, CXError* pError) noexcept {
  if (gpSupport.load()) return true;
  SetVmError(pError, kErrVariantCopy, int32_t(0x80004002u));  // no automation interface
  return false;
}

SVariant* pCopyVariant(IAutomationSupport* pSupport, const SVariant& source, CXError* pError) noexcept {
  auto* pCopy = static_cast<SVariant*>(std::malloc(sizeof(SVariant)));
  int32_t nResult = kOutOfMemoryResult;
  if (pCopy) {
    pSupport->VariantInit(pCopy);
    nResult = pSupport->nVariantCopy(pCopy, &source);
    if (nResult >= 0) return pCopy;
    std::free(pCopy);
  }
  SetVmError(pError, kErrVariantCopy, nResult);
  return nullptr;
}

bool CExecContext::bPushVariant(const SVariant& variant) noexcept {
  if (!bBindAutomation(this, &m_clError)) {
    ReportErrorOutsideExecution(&m_clError);
    return false;
  }
  SVariant* pCopy = pCopyVariant(gpSupport.load(), variant, &m_clError);
  if (!pCopy) {
    ReportErrorOutsideExecution(&m_clError);
    return false;
  }
  m_pStackTop->SetRaw(kVariantSlot, &pCopy, sizeof pCopy, 1);
  ++m_pStackTop;
  return true;
}
