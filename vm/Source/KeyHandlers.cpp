// Key handlers: the counted records the virtual machine hands to contexts,
// and the handling of a key reported while a nested run went on.
#include "vm/Source/KeyHandlers.h"

#include "common/heapstrings/HeapString.h"
#include "common/text/WideText.h"
#include "vm/Source/InterpreterHooks.h"

void SKeyHandlerRecord::AddRef() noexcept { nRefs.fetch_add(1, std::memory_order_relaxed); }

void SKeyHandlerRecord::Release() noexcept {
  for (SKeyHandlerRecord* p = this; p && p->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1;) {
    SKeyHandlerRecord* pNext = p->pNext;
    delete p;
    p = pNext;
  }
}

bool CExecContext::bInheritKeyHandler(const CExecContext& parent, const char16_t* pszName) noexcept {
  const char16_t* pszWanted = pszName ? pszName : u"";
  SKeyHandlerRecord* pFound = parent.m_pKeyHandlers;
  while (pFound && (pFound->bTaken.load() || nWideCompareNoCase(pFound->name.c_str(), pszWanted) != 0))
    pFound = pFound->pNext;
  if (!pFound || pFound->bTaken.exchange(true)) return false;
  pFound->AddRef();
  if (m_pKeyHandlers) m_pKeyHandlers->Release();
  m_pKeyHandlers = pFound;
  m_KeyHandler = pFound->handler;
  if (!m_KeyHandler.pExtra) m_KeyHandler.pExtra = parent.m_KeyHandler.pExtra;
  return true;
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
