// The window a context's code belongs to, and the object its next run is
// for: the control library attaches a window to the window's code context
// when the window opens and detaches it when the window goes, and names
// the field or window whose event code runs before each run.
#include "vm/code/threads/ThreadContexts.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/NamedObjectCache.h"
#include "vm/interpreter/elements/services/ControlObjects.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"

namespace {

constexpr int32_t kAttached = 1;

}  // namespace

int32_t CExecContext::nAttachWindow(void* pWindow, uint32_t, CXError*) noexcept {
  if (pWindow) {
    HoldControlElement(pWindow);
    ReleaseControlElement(m_pWindow);
    m_pWindow = m_pWindowElement = m_pOwnerElement = pWindow;
    return kAttached;
  }
  void* pAttached = m_pWindow;
  m_pWindow = m_pWindowElement = m_pCurrentElement = m_pOwnerElement = nullptr;
  // The window's own database context goes with the window.
  if (m_pWindowDatabase) {
    if (m_pDatabaseContext == m_pWindowDatabase) m_pDatabaseContext = nullptr;
    m_pWindowDatabase->Release();
    m_pWindowDatabase = nullptr;
  }
  ClearNamedObjectCache(this);
  DropIndexedObjects(this);
  ReleaseControlElement(pAttached);
  return kAttached;
}

// The run that follows works on the object; the caller holds it for the
// run, and the run's end puts the previous current element back.
void CExecContext::SetCallSetupObject(void* pObject, uintptr_t) noexcept { SetCallSetupElement(pObject); }
