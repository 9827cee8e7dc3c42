/*
 * Short forms of the context's table operations: some read a member of the context, others pass a
 * call on with an argument filled in, often the context's own error object. The set-up result
 * operations blank the caller's storage and keep only its address, so that storage must outlive
 * its use by the context. The position text is the one longer routine and builds its line from the
 * running code block and the current element call.
 */
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/native/AutomationVariant.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/variables/model/ComponentElementTable.h"

// The operations of the context's table that read a member of the context
// or hand the call on to another operation of the table with fixed
// arguments: the call set-up's result, the state, the error object, the
// position text and the interfaces of the context.

void CExecContext::SetSetupResultValue(CTypedValue* pValue) noexcept {
  // A null value skips the reset but is still stored below, which clears the place.
  if (pValue) pValue->SetType(kTypeEmpty);
  m_pSetupResultValue = pValue;
}

// Counterpart of SetSetupResultValue for a variant; the two use separate members, so setting one
// leaves the other as it was.
void CExecContext::SetSetupResultVariant(SVariant* pVariant) noexcept {
  if (pVariant) {
    // Without installed automation support the variant is blanked by assigning a default SVariant,
    // so it starts out initialised either way.
    if (IAutomationSupport* pSupport = pInstalledAutomationSupport())
      pSupport->VariantInit(pVariant);
    else
      *pVariant = SVariant{};
  }
  m_pSetupResultTarget = pVariant;
}

bool CExecContext::PushEmpty() noexcept { return bPushEmpty(&m_clError); }

bool CExecContext::bRunEventSimple(void* pElement, uint32_t nCode, uint32_t nEvent, CXError* pError, uint32_t nCount,
                                   bool* pbHandled) noexcept {
  // The null is the fourth argument of the full form, which callers of this one cannot supply.
  return bRunEventFromList(pElement, nCode, nEvent, nullptr, pError, nCount, pbHandled);
}

int32_t CExecContext::nAttachWindowQuiet(void* pWindow) noexcept {
  // The error object lives only for this call, so the returned number is all a caller learns about
  // a failure.
  CXError dropped(VmModuleInfo());
  return nAttachWindow(pWindow, 0, &dropped);
}

// SetPendingError is one writer of this state; it stores kStatePendingError here.
int32_t CExecContext::nGetState() noexcept { return m_nState; }

bool CExecContext::bCodeExistsSimple(uint32_t a, uint32_t b, uint32_t c) noexcept { return bCodeExists(a, b, c, 0); }

void* CExecContext::nDatabaseServiceWithError() noexcept { return GetDatabaseContext(&m_clError); }

// Points into the context itself, so it is valid only while the context lives; SetPendingError
// copies into this same object.
CXError* CExecContext::pErrorObject() noexcept { return &m_clError; }

bool CExecContext::bKeyHandlerFromVM() noexcept { return (m_nKeyFlags & kKeyHandlerFromMachine) != 0; }

void* CExecContext::pNewArrayDataPlain() noexcept { return pNewArrayData(0); }

// Both arguments are ignored.
uint32_t CExecContext::nForward270(uintptr_t, uintptr_t) noexcept { return Reserved270(); }

uint32_t CExecContext::nForward272(uintptr_t, uintptr_t) noexcept { return Reserved272(); }

uint32_t CExecContext::nGetLanguage277() noexcept { return nGetLanguage(); }

void* CExecContext::pMakeScopeObject279() noexcept { return pMakeScopeObject(); }

// The downcast is unchecked, so the pointer must really belong to a CExecContext; the conversion
// to the returned interface may then shift the address.
IContextPositionText* CExecContext::pPositionInterface(IExecContext* pContext) noexcept {
  return pContext ? static_cast<CExecContext*>(pContext) : nullptr;
}

void CExecContext::WritePosition(char16_t** ppText) noexcept {
  if (!ppText) return;
  if (m_pCodeInstance) {
    const SCodeBlock& block = *m_pCodeInstance->m_pBlock;
    const char16_t* pszProject = m_pProjectLink ? m_pProjectLink->pszName : nullptr;
    if (pszProject && *pszProject) HStrAppendFormat(ppText, u"%s:", pszProject);
    HStrAppendFormat(ppText, u"%s", block.elementName.c_str());
    if (!block.codeName.empty()) HStrAppendFormat(ppText, u".%s", block.codeName.c_str());
    HStrAppendFormat(ppText, u"\t%d", int(m_pCodeInstance->nCurrentLine()));
  }
  // Written even without running code, so the function name always follows a tab.
  HStrAppendFormat(ppText, u"\t");
  if (!m_pCurrentElementCall || !m_pThread || !m_pElementTable) return;
  char16_t* pszElement = nullptr;
  if (m_pElementTable->bGetComponentFunctionName(&pszElement, int32_t(m_pCurrentElementCall->nComponent),
                                                 m_pCurrentElementCall->nElement, m_pElementManager) &&
      pszElement)
    HStrAppendFormat(ppText, u"%s", pszElement);
  // Runs after a failed lookup too, which is why the pointer starts as null.
  HStrFree(&pszElement);
}
