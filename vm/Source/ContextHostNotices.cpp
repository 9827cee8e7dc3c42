// The host notice of a context: a text handed to the embedding host.
#include <utility>

#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterHooks.h"

void CExecContext::HostNotifyText(const char16_t* pszText) noexcept {
  const SCallSetup setup = std::exchange(m_clCallSetup, SCallSetup{});
  const SInterpreterHooks& hooks = InterpreterHooks();
  SHostCallback callback = m_HostCallback;
  if (!callback.pfnCallback) {
    // Without a callback of its own the context uses the one the machine
    // keeps pending, which is gone once taken.
    callback = SHostCallback{};
    if (!hooks.bTakePendingHostCallback || !hooks.bTakePendingHostCallback(&callback)) return;
  }
  if (!hooks.DeliverHostText) return;
  AddRef();
  hooks.DeliverHostText(this, setup.pElement ? setup.pElement : m_pCurrentElement, callback, pszText);
  Release();
}
