#include "database/component/EngineManager.h"

#include <new>

namespace {

CEngineManager* gManager = nullptr;

}  // namespace

void CEngineManager::Release() noexcept {
  uint32_t uses = m_uses.load();
  while (uses != 0 && !m_uses.compare_exchange_weak(uses, uses - 1)) {
  }
}

CEngineManager* CEngineManager::pHandOut() noexcept {
  m_uses.fetch_add(1);
  return this;
}

CEngineManager* pEngineManager() noexcept { return gManager; }

bool bStartEngineManager() noexcept {
  if (!gManager) gManager = new (std::nothrow) CEngineManager;
  return gManager != nullptr;
}

void EndEngineManager() noexcept {
  delete gManager;
  gManager = nullptr;
}
