// The error state of the context kept aside and put back: the last error
// with the tested flags of its four kinds, so that an operation made in
// between (a handler's, another component's) leaves the program's view of
// the last failure as it was.
#include <new>

#include "common/heapstrings/HeapString.h"
#include "database/context/DatabaseContext.h"

struct SSavedErrorState {
  CXError error;
  int32_t number = 0;
  bool duplicateTested = true, integrityTested = true, lockTested = true, passwordTested = true;
};

bool CDatabaseContext::SaveErrorState(SSavedErrorState** out) noexcept {
  if (!out) return false;
  *out = new (std::nothrow) SSavedErrorState;
  if (!*out) return false;
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  SSavedErrorState& saved = **out;
  saved.error.CopyFrom(m_lastError);
  saved.number = m_lastErrorNumber;
  saved.duplicateTested = m_kinds.duplicateTested;
  saved.integrityTested = m_kinds.integrityTested;
  saved.lockTested = m_kinds.lockTested;
  saved.passwordTested = m_kinds.passwordTested;
  return true;
}

void CDatabaseContext::RestoreErrorState(SSavedErrorState** state) noexcept {
  if (!state || !*state) return;
  {
    std::lock_guard<std::recursive_mutex> lock(m_csCall);
    const SSavedErrorState& saved = **state;
    m_lastError.Reset();
    m_lastError.CopyFrom(saved.error);
    m_lastErrorNumber = saved.number;
    m_kinds.duplicateTested = saved.duplicateTested;
    m_kinds.integrityTested = saved.integrityTested;
    m_kinds.lockTested = saved.lockTested;
    m_kinds.passwordTested = saved.passwordTested;
    ClearKindStates();
    switch (m_lastError.nCode) {
      case 70010: m_kinds.duplicateState = 1; break;
      case 70015: m_kinds.integrityState = 1; break;
      case 70100: m_kinds.lockState = 1; break;
      default: break;
    }
    selectedIndex = -1;
  }
  FreeErrorState(state);
}

void CDatabaseContext::FreeErrorState(SSavedErrorState** state) noexcept {
  if (!state) return;
  delete *state;
  *state = nullptr;
}

void CDatabaseContext::FreeString(char16_t** text) noexcept {
  if (text) HStrFree(text);
}
