// The route by which the core reaches each file: direct, since no
// remote-call channel runs in this engine.
#include "database/engine/core/EngineCore.h"
#include "database/settings/FileSettings.h"

int32_t CEngineCore::nSetAccessRoute(const std::u16string& name, bool remote) {
  if (remote) return 0;
  CLocked locked(*this);
  // A file whose settings exist was already on the direct route.
  CFileSettings* settings = pGetFileSettings(name, nullptr, false, true);
  const int32_t previous = settings && settings->nAccessRoute() == kAccessRouteDirect ? 0 : 1;
  pGetFileSettings(name, nullptr, true, true)->SetAccessRoute(kAccessRouteDirect);
  return previous;
}

bool CEngineCore::bSetRemoteCallsEnabled(bool enabled) noexcept {
  const bool previous = m_remoteCallsEnabled;
  m_remoteCallsEnabled = enabled;
  return previous;
}
