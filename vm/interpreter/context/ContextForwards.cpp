// Forwards of the context to the project and the machine: the language,
// the interface slots, the machine's objects, the thread and the element
// whose code runs.
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/SingleThreadMode.h"

SMachineObjects& MachineObjects() noexcept {
  static SMachineObjects objects;
  return objects;
}

uint32_t CExecContext::nGetLanguage() noexcept {
  IProjectObject* pProject = pProjectOf(this);
  return pProject ? pProject->nLanguageNumber() : 0;
}

// The project keeps no interface slots of its own: the global slots are
// refused and read as empty.
void CExecContext::SetInterfaceSlot(uint32_t nIndex, IValueInterface* pInterface, bool bGlobal) noexcept {
  if (nIndex >= kOwnedInterfaces || bGlobal) return;
  if (pInterface) pInterface->AddRef();
  if (IValueInterface* pOld = m_apInterfaces[nIndex]) pOld->Release();
  m_apInterfaces[nIndex] = pInterface;
}

IValueInterface* CExecContext::pGetInterfaceSlot(uint32_t nIndex, bool bGlobal) noexcept {
  if (nIndex >= kOwnedInterfaces || bGlobal) return nullptr;
  return m_apInterfaces[nIndex];
}

void* CExecContext::pGetVM() noexcept { return MachineObjects().pVM; }

void* CExecContext::pGetThreadsObject() noexcept {
  return gbSingleThread.load(std::memory_order_relaxed) ? nullptr : MachineObjects().pThreadsObject;
}

bool CExecContext::bOnMainThread() noexcept {
  return m_pThread && m_pThread == MachineObjects().pMainThread;
}

// Thread records carry no data block yet.
void* CExecContext::pGetThreadData() noexcept { return nullptr; }

void* CExecContext::pGetCurrentElement() noexcept {
  if (m_pCurrentElement) return m_pCurrentElement;
  if (m_pOwnerElement) return m_pOwnerElement;
  return MachineObjects().pDefaultElement;
}

int32_t CExecContext::nVMRequestZero() noexcept { return 0; }

void* CExecContext::pVMHelperObject(uintptr_t) noexcept { return MachineObjects().pHelperObject; }
