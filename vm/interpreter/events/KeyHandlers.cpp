// Key handlers: the counted records the virtual machine hands to contexts,
// and the handling of a key reported while a nested run went on.
#include "vm/interpreter/events/KeyHandlers.h"

#include <string>
#include <string_view>

#include "common/heapstrings/HeapString.h"
#include "common/text/WideText.h"
#include "platform/ui/Queue.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"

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

namespace {

// The private message that has a window give the focus back.
constexpr uint32_t kMessageRefocus = 1839;
// The key the first window message reports.
constexpr const char16_t* kUserKeyName = u"##User##";
// The window event after which an ending application ends the program.
constexpr uintptr_t kWindowEventEnd = 2;
// The control library's element that closes the current window.
constexpr uint32_t kControlLibrary = 1;
constexpr uint32_t kCloseCurrentWindow = 2;

// A key no handler takes, with the machine's key option on: ESC closes the
// current window, any other key but the user's own goes to the trace.
void ActOnUnhandledKey(CExecContext* p, const char16_t* pszKey) noexcept {
  if (nWideCompareNoCase(pszKey, u"ESC") == 0) {
    if (p->bPushEmpty(&p->m_clError))
      p->nCallElement(kControlLibrary, kCloseCurrentWindow, kSyntaxChoose, {0, 1, nullptr});
    return;
  }
  if (std::u16string_view(pszKey) == kUserKeyName) return;
  const auto pfnTrace = InterpreterHooks().bWriteTraceLine;
  if (!pfnTrace) return;
  try {
    pfnTrace(p, (u"KVTouche = " + std::u16string(pszKey)).c_str(), &p->m_clError);
  } catch (...) {
    // No memory for the line: nothing is traced.
  }
}

}  // namespace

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
  const char16_t* pszKey = m_pszKeyName ? m_pszKeyName : u"";
  if (handler.pfnCallback) {
    if (hooks.RunKeyHandler) hooks.RunKeyHandler(this, m_pCurrentElement, handler, pszKey);
  } else if (hooks.nOptionWord & kOptionKeys) {
    ActOnUnhandledKey(this, pszKey);
  }
}

// On the main thread, while a debugger whose first exchange ended normally
// is connected, the window is told to give the focus back (private message
// 1839); the first window message after the context was made reports the
// user's own key once.
void CExecContext::OnWindowMessage(void* pWindowHandle) noexcept {
  if (pWindowHandle && bOnMainThread()) {
    CDebuggerLink* pDebugger = pActiveDebuggerLink(m_pProjectLink);
    if (pDebugger && pDebugger->bSynchronised())
      platform::ui::PostMessage(platform::ui::Hwnd(reinterpret_cast<uintptr_t>(pWindowHandle)), kMessageRefocus, 0,
                                0);
  }
  if (!m_bUserKeyPending) return;
  AddRef();
  m_bKeyPending = true;
  HStrAssign(&m_pszKeyName, kUserKeyName);
  HandlePendingKey();
  m_bUserKeyPending = false;
  Release();
}

// Event 2 of a window: a context whose application is ending ends the
// program.
void CExecContext::OnWindowEvent(uintptr_t nEvent) noexcept {
  if (nEvent == kWindowEventEnd && m_nState == kStateStopped) InterpreterHooks().EndProgram(0);
}
