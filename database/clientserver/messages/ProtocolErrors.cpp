/*
 * Builds the error for a damaged frame or message, with the peer's address as parameter, and
 * either copies it into a given error or throws it.
 */
#include "database/clientserver/messages/ProtocolErrors.h"

#include <string>

#include "common/errors/CXError.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"

const char16_t* pszAddressOf(const IServerPeer* peer) noexcept {
  const char16_t* address = peer ? peer->pszGetAddress() : nullptr;
  return address && *address ? address : u"?";
}

void SetFrameError(CXError& error, const IServerPeer* peer, uint32_t line, bool withFunction) {
  const char16_t* address = pszAddressOf(peer);
  _CXErrorModule7 raised(InternalErrorText(kModuleProtocol, line).c_str(), kErrBadFrame, address);
  // The address is set as the function only on request; ThrowFrameError always asks for it.
  if (withFunction) raised.Error().SetInfoItem(EIT_SERVEURCS, address);
  error.CopyFrom(raised.Error());
}

void ThrowFrameError(const IServerPeer* peer, uint32_t line) {
  _CXErrorModule7 raised;
  SetFrameError(raised.Error(), peer, line, true);
  throw raised;
}
