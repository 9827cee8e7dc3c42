/*
 * Fills up to two slots, each with a counted instance and its entered critical section, and
 * empties them again in Unlock. LockOne and LockTwo both begin with Unlock, so Enter starts from
 * empty slots. An instance that yields no critical section stays counted but not entered, and
 * bHeld then answers false.
 */
#include "vm/types/instances/InstanceLock.h"

#include <functional>
#include <utility>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

platform::CriticalSection* pLockOf(CInstance* instance) noexcept {
  CInstanceExtensions* extensions = instance ? instance->Extensions() : nullptr;
  return extensions ? &extensions->Lock() : nullptr;
}

}  // namespace

void CInstanceLock::Enter(CInstance* instance) noexcept {
  const uint32_t i = m_nCount++;
  m_instances[i] = instance;
  if (!instance) return;
  instance->AddRef();
  m_locks[i] = pLockOf(instance);
  if (m_locks[i])
    m_locks[i]->Enter();
  else
    m_bMissed = true;
}

bool CInstanceLock::bHeld(CXError* pError) const noexcept {
  if (m_bMissed && pError) pError->SetError(VmModuleInfo(), kErrNoMemory);
  return !m_bMissed;
}

void CInstanceLock::LockOne(CInstance* instance) noexcept {
  Unlock();
  Enter(instance);
}

void CInstanceLock::LockTwo(CInstance* first, CInstance* second) noexcept {
  Unlock();
  // std::less orders unrelated pointers consistently, which the plain < operator does not promise.
  if (std::less<CInstance*>()(second, first)) std::swap(first, second);
  Enter(first);
  Enter(second);
}

void CInstanceLock::Unlock() noexcept {
  for (uint32_t i = 0; i < m_nCount; ++i) {
    // Leaving comes before the release, which may free the instance together with the critical
    // section reached through its extensions.
    if (m_locks[i]) m_locks[i]->Leave();
    CInstance::Release(m_instances[i], 0, nullptr, nullptr);
    m_instances[i] = nullptr;
    m_locks[i] = nullptr;
  }
  m_nCount = 0;
  m_bMissed = false;
}
