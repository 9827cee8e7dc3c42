// The core's use counts: a small counter per key for the objects that the
// query and data-source code share.
#include "database/engine/core/EngineCore.h"

void CEngineCore::AddUse(const void* key) {
  if (!key) return;
  std::lock_guard<std::mutex> locked(m_useLock);
  ++m_useCounts[key];
}

int32_t CEngineCore::nDropUse(const void* key) {
  if (!key) return 0;
  std::lock_guard<std::mutex> locked(m_useLock);
  const auto found = m_useCounts.find(key);
  if (found == m_useCounts.end()) return 0;
  const int32_t left = found->second - 1;
  if (left == 0)
    m_useCounts.erase(found);
  else
    found->second = left;
  return left;
}
