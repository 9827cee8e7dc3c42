/*
 * Runs a context's connection from opening to release: Connect chooses by provider kind between
 * nothing to do, a server session and an error. The object holds a counted reference to its
 * description and, once opened, to its server link, and gives both back when it ends. Uses start
 * at zero, so a holder must call AddUse before it may call Release.
 */
#include "database/engine/connections/Connection.h"

#include <string>
#include <vector>

#include "database/context/DatabaseContext.h"
#include "database/context/ServerFile.h"
#include "database/engine/core/EngineCore.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ConnectionErrors.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineError.h"

CConnection::CConnection(CDatabaseContext& owner, CConnectionDescription* description, bool declared)
    : m_owner(owner), m_description(description), m_declared(declared) {
  m_description->AddRef();
}

// The copy is returned with no uses counted. The map makes connections that share a description
// share its copy too.
CConnection* CConnection::pDuplicate(CDatabaseContext& owner, CCloneMap& map) const {
  void* known = nullptr;
  CConnectionDescription* description = nullptr;
  if (map.bFind(m_description, &known)) {
    description = static_cast<CConnectionDescription*>(known);
    description->AddRef();
  } else {
    description = m_description->pCopy();
    description->contextNumber = owner.nGetNumber();
    map.Add(m_description, description);
  }
  auto* copy = new CConnection(owner, description, m_declared);
  // Both branches leave one reference held here; the constructor has taken its own, so this one
  // goes back.
  description->Release();
  copy->m_connected = m_connected;
  if (m_serverLink) {
    m_serverLink->AddRef();
    copy->m_serverLink = m_serverLink;
    copy->m_serverContextNumber = m_serverContextNumber;
  }
  copy->m_openedExplicitly = m_openedExplicitly;
  return copy;
}

// Disconnect may throw, and an exception leaving a destructor would end the program, so it is
// swallowed.
CConnection::~CConnection() {
  if (m_connected) {
    try {
      Disconnect();
    } catch (...) {
    }
  }
  m_description->Release();
}

void CConnection::Release() noexcept {
  // fetch_sub returns the count before the subtraction, so 1 marks the last use.
  if (m_uses.fetch_sub(1) == 1) delete this;
}

uint32_t CConnection::nAccessKind() const noexcept { return m_description->nGetProviderKind(); }

void CConnection::Connect(CEngineCore& core) {
  const uint32_t kind = nAccessKind();
  if (kind == kProviderServer) OpenServerSession(core);
  else if (kind != kProviderNative) ThrowConnectionError(nullptr, *m_description);  // no provider to ask
  // Reached only when nothing above threw, so a failed attempt stays unconnected and can be
  // repeated.
  m_connected = true;
}

void CConnection::Disconnect() {
  if (nAccessKind() == kProviderServer) CloseServerSession();
  m_connected = false;
}

void CConnection::OpenServerSession(CEngineCore& core) {
  if (m_description->source.empty()) {
    const std::u16string text = InternalErrorText(kModuleConnection, 1);
    throw _CXErrorModule7(text.c_str(), kErrNoServerAddress, m_description->name.c_str());
  }
  // A link already held, such as one taken over by pDuplicate, is kept with its context number.
  if (m_serverLink) return;
  try {
    m_serverLink = core.pGetFileEntry(m_description, true);
  } catch (_CXErrorModule7& error) {
    NameLockedDatabase(error.Error(), m_description->database);
    throw;
  }
  m_serverContextNumber = int32_t(m_owner.nGetNumber());
}

void NameLockedDatabase(CXError& error, const std::u16string& database) {
  const char16_t* known = nullptr;
  const bool locked = uint32_t(error.nCode) == kErrServerLocked || nGetPublicErrorCode(error) == kErrServerLocked;
  if (!locked || error.bGetInfoItem(EIT_LOCKINFO, &known)) return;
  // The server's message names what holds the lock in its second to
  // fourth pairs of angle brackets.
  const std::u16string message = error.pszMessage ? error.pszMessage : u"";
  std::vector<std::u16string> pairs;
  for (size_t at = 0; pairs.size() < 4;) {
    const size_t open = message.find(u'<', at);
    // Without an opening bracket, close becomes npos as well, so one test ends the loop in both
    // cases.
    const size_t close = open == std::u16string::npos ? open : message.find(u'>', open + 1);
    if (close == std::u16string::npos) break;
    pairs.push_back(message.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  // A message with <a>, <b>, <c> and <d> gives b, c and d joined by tabs; with only three pairs
  // the database name is used.
  const std::u16string item = pairs.size() == 4 ? pairs[1] + u'\t' + pairs[2] + u'\t' + pairs[3] : database;
  error.SetInfoItem(EIT_LOCKINFO, item.c_str());
}

// The link's last holder tells the server the session of the context ends
// there and gives the connection back.
void CConnection::CloseServerSession() noexcept {
  m_connected = false;
  CServerFile* link = m_serverLink;
  // The members are cleared before the release, so the object never points to a link it no longer
  // holds.
  m_serverLink = nullptr;
  m_serverContextNumber = -1;
  if (link) link->Release();
}
