// The host notices of a context: a text, or a number, a text and a second
// number, handed to the embedding host's compatibility callback.
#include <utility>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {

// The callback a notice goes to: the context's own compatibility callback,
// else the one the machine keeps pending, which is gone once taken; false
// with neither.
bool bNoticeCallback(const SHostCallback& own, SHostCallback* pOut) noexcept {
  if (own.pfnCallback) {
    *pOut = own;
    return true;
  }
  *pOut = SHostCallback{};
  const SInterpreterHooks& hooks = InterpreterHooks();
  return hooks.bTakePendingCompatCallback && hooks.bTakePendingCompatCallback(pOut);
}

}  // namespace

// Both notices use the call set-up's element once (the set-up is emptied),
// else the current element, and hold the context during the delivery.
void CExecContext::HostNotifyText(const char16_t* pszText) noexcept {
  const SCallSetup setup = std::exchange(m_clCallSetup, SCallSetup{});
  SHostCallback callback;
  const bool bCallback = bNoticeCallback(m_CompatCallback, &callback);
  const SInterpreterHooks& hooks = InterpreterHooks();
  AddRef();
  if (bCallback && hooks.DeliverHostText)
    hooks.DeliverHostText(this, setup.pElement ? setup.pElement : m_pCurrentElement, callback, pszText);
  Release();
}

void CExecContext::HostNotify(uint32_t nFirst, const char16_t* pszText, uint32_t nSecond) noexcept {
  const SCallSetup setup = std::exchange(m_clCallSetup, SCallSetup{});
  SHostCallback callback;
  const bool bCallback = bNoticeCallback(m_CompatCallback, &callback);
  const SInterpreterHooks& hooks = InterpreterHooks();
  AddRef();
  if (bCallback && hooks.DeliverHostNotice)
    hooks.DeliverHostNotice(this, setup.pElement ? setup.pElement : m_pCurrentElement, callback, nFirst, pszText,
                            nSecond);
  Release();
}
