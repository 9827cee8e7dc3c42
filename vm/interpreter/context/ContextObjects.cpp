#include "vm/interpreter/context/ContextObjects.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"

int32_t CValueBox::Release() noexcept {
  const int32_t nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return nLeft;
}

int32_t CHandlerObject::Release() noexcept {
  const int32_t nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return nLeft;
}

uintptr_t CHandlerObject::nRun(uint32_t n, uintptr_t nWord) noexcept {
  if (n >= m_operations.nCount || !m_operations.pOperations || !m_operations.pOperations[n]) return 0;
  return m_operations.pOperations[n](this, nWord);
}

namespace {

CHandlerObject* pNewHandler(EHandlerClass nClass, const SHandlerOperations* pOperations) noexcept {
  return pOperations ? new (std::nothrow) CHandlerObject(nClass, *pOperations) : nullptr;
}

}  // namespace

CHandlerObject* CExecContext::pNewHandlerObject(const SHandlerOperations* pOperations) noexcept {
  return pNewHandler(EHandlerClass::kFirst, pOperations);
}

CHandlerObject* CExecContext::pNewHandlerObject171(const SHandlerOperations* pOperations) noexcept {
  return pNewHandler(EHandlerClass::kSecond, pOperations);
}

CValueBox* CExecContext::pNewValueBox(uint32_t nValue) noexcept { return new (std::nothrow) CValueBox(nValue); }
