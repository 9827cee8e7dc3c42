// The remote-call route of the context and of one file, switched through
// the core (which keeps every file on the direct route here).
#include "database/context/DatabaseContext.h"

bool CDatabaseContext::SetRemoteCallsEnabled(uint32_t* out, bool enabled) {
  return bRunFramed({}, [&] {
    const bool previous = m_core.bSetRemoteCallsEnabled(enabled);
    if (out) *out = previous ? 1 : 0;
    return true;
  });
}

bool CDatabaseContext::SetFileRemoteAccess(int32_t* out, const std::u16string& name, bool remote) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const int32_t answer = m_core.nSetAccessRoute(name, remote);
    if (out) *out = answer;
    return true;
  });
}
