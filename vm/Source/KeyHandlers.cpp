// Key handlers: the counted records the virtual machine hands to contexts,
// and the handling of a key reported while a nested run went on.
#include "vm/Source/KeyHandlers.h"

#include "common/heapstrings/HeapString.h"
#include "vm/Source/InterpreterHooks.h"

void SKeyHandlerRecord::AddRef() noexcept { nRefs.fetch_add(1, std::memory_order_relaxed); }

void SKeyHandlerRecord::Release() noexcept {
  if (nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CExecContext::HandlePendingKey() noexcept {
  if (!m_bKeyPending) return;
  m_bKeyPending = false;
  const SInterpreterHooks& hooks = InterpreterHooks();
  SKeyHandler handler = m_KeyHandler;
  if (!handler.pfnCallback) {
    SKeyHandlerRecord* pRecord = hooks.pTakePendingKeyHandler ? hooks.pTakePendingKeyHandler() : nullptr;
    if (pRecord) {
      handler = pRecord->handler;
      pRecord->Release();
    }
  }
  if (handler.pfnCallback && hooks.RunKeyHandler)
    hooks.RunKeyHandler(this, m_pCurrentElement, handler, m_pszKeyName ? m_pszKeyName : u"");
}
