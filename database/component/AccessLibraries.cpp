// The access libraries of other database systems: each is loaded at the
// first use of its access kind, shared by every file and context it
// serves, and unloaded when its last use is given back.
#include "database/component/EngineManager.h"
#include "database/descriptions/ConnectionErrors.h"
#include "database/localfile/ProviderInterfaces.h"

void CEngineManager::RegisterAccessLibrary(int32_t accessKind, AccessLibraryLoader loader) {
  std::lock_guard<std::mutex> lock(m_accessLock);
  m_accessLibraries[accessKind].loader = std::move(loader);
}

IAccessProvider* CEngineManager::pGetAccessProvider(int32_t accessKind, const CConnectionDescription& connection) {
  std::lock_guard<std::mutex> lock(m_accessLock);
  const auto entry = m_accessLibraries.find(accessKind);
  if (entry == m_accessLibraries.end()) ThrowConnectionError(nullptr, connection);
  SAccessLibrary& library = entry->second;
  if (!library.provider) {
    IAccessProvider* loaded = library.loader ? library.loader() : nullptr;
    if (!loaded) ThrowConnectionError(nullptr, connection);
    // The library's own use, given back when it is unloaded.
    loaded->AddRef();
    library.provider = loaded;
    library.uses = 1;
  }
  ++library.uses;
  library.provider->AddRef();
  return library.provider;
}

void CEngineManager::ReleaseAccessProvider(IAccessProvider* provider) noexcept {
  if (!provider) return;
  std::lock_guard<std::mutex> lock(m_accessLock);
  for (auto& [kind, library] : m_accessLibraries) {
    if (library.provider != provider) continue;
    --library.uses;
    provider->Release();
    if (library.uses == 1) {
      // Only the library's own use is left: the use of its binding and
      // the one its interface came with.
      library.provider = nullptr;
      library.uses = 0;
      provider->Release();
      provider->Release();
    }
    return;
  }
}

uint32_t CEngineManager::nAccessProviderUses(int32_t accessKind) const {
  std::lock_guard<std::mutex> lock(m_accessLock);
  const auto entry = m_accessLibraries.find(accessKind);
  return entry == m_accessLibraries.end() ? 0 : entry->second.uses;
}

void CEngineManager::FreeAccessLibraries() noexcept {
  std::lock_guard<std::mutex> lock(m_accessLock);
  for (auto& [kind, library] : m_accessLibraries) {
    if (!library.provider) continue;
    for (uint32_t i = 0; i <= library.uses; ++i) library.provider->Release();
    library.provider = nullptr;
    library.uses = 0;
  }
}
