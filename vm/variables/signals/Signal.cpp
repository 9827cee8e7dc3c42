/*
 * Wraps a platform event in a reference-counted object and embeds it in the instances of the two
 * signal types. Both types share one class and differ only in the static type record given to the
 * constructor, which supplies the reset mode and later serves to recognise an element as a signal.
 */
#include "vm/variables/signals/Signal.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/types/variablemodel/VariableErrors.h"

const SSignalTypeInfo kAutomaticSignalType{{u"SignalAutomatique"}, false};
const SSignalTypeInfo kManualSignalType{{u"SignalManuel"}, true};

CSyncSignal::CSyncSignal(bool bManualReset, bool bInitiallySet) noexcept
    : m_hEvent(platform::CreateEvent(bManualReset, bInitiallySet)) {}

CSyncSignal::~CSyncSignal() {
  if (m_hEvent) platform::CloseObject(m_hEvent);
}

int32_t CSyncSignal::Release() noexcept {
  // fetch_sub returns the count before the decrement, hence the extra - 1: a count of 1 gives 0
  // and deletes. The acquire-release order makes other threads' earlier writes visible before the
  // destructor runs.
  const int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0) delete this;
  return n;
}

int CSyncSignal::nWaitTimeout(uint32_t nMilliseconds) noexcept {
  if (!m_hEvent) return 2;
  switch (platform::WaitForObject(m_hEvent, nMilliseconds)) {
    case 0:
      return 0;
    case platform::kWaitTimedOut:
      return 1;
    default:
      return 2;
  }
}

CSignalInstance::CSignalInstance(const SSignalTypeInfo& type, bool bClosed) noexcept
    : CVmTypeInstance(type), m_signal(type.bManualReset, !bClosed) {}

CSignalInstance* CSignalInstance::pFromElement(IElement* pElement) noexcept {
  // The downcast below relies on these two records being given to CSignalInstance objects alone.
  CVmTypeInstance* pFound = pOfType(pElement, kAutomaticSignalType);
  if (!pFound) pFound = pOfType(pElement, kManualSignalType);
  return static_cast<CSignalInstance*>(pFound);
}

CSignalInstance* CSignalInstance::pCreateAutomatic(bool bClosed) noexcept {
  return new (std::nothrow) CSignalInstance(kAutomaticSignalType, bClosed);
}

CSignalInstance* CSignalInstance::pCreateManual(bool bClosed) noexcept {
  return new (std::nothrow) CSignalInstance(kManualSignalType, bClosed);
}

bool CSignalInstance::bCopyFrom(IObjectBase* pOther, CXError* pError) noexcept {
  if (pOther) pOther->pGetOwnerObject();
  SetVmError(pError, kErrSignalCopy);
  return false;
}
