// The engine core's entries of server files and server connections: one
// per description name, made on demand and opened on their server through
// the opening exchange, each leaving the table at its last release.
#include <string>

#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/opening/OpeningExchange.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ServerFile.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

constexpr uint32_t kErrNotServerConnection = 73225;
constexpr uint32_t kNotServerLocation = 36;
constexpr uint32_t kSettingTextVariable = 93;

}  // namespace

// Returns the entry with a reference for the caller, or null for a null description. The table
// itself holds plain pointers and adds no reference.
CServerFile* CEngineCore::pGetFileEntry(CConnectionDescription* description, bool connect) {
  if (!description) return nullptr;
  CServerFile* file = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_serverFilesLock);
    const std::u16string key = FoldedName(description->name);
    const auto found = m_serverFiles.find(key);
    // An entry at its last release may still be in the table. bTryAddRef then refuses, and a new
    // entry takes over the key.
    if (found != m_serverFiles.end() && found->second->bTryAddRef()) {
      file = found->second;
    } else {
      file = new CServerFile(&m_owner, description);
      m_serverFiles[key] = file;
    }
  }
  // Connecting happens outside the table lock, so a slow server does not block other lookups. The
  // release on failure must be outside too: the entry may leave the table through ForgetFileEntry,
  // which takes this same non-recursive mutex.
  if (connect && !file->bIsOpen()) {
    try {
      ConnectServerFile(file);
    } catch (...) {
      file->Release();
      throw;
    }
  }
  return file;
}

// Never creates or connects: null means no living entry has that name.
CServerFile* CEngineCore::pFindFileEntry(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(m_serverFilesLock);
  const auto found = m_serverFiles.find(FoldedName(name));
  return found != m_serverFiles.end() && found->second->bTryAddRef() ? found->second : nullptr;
}

// An unknown connection and one that is not of the server kind raise different errors. Otherwise
// the entry comes back connected.
CServerFile* CEngineCore::pGetServerConnectionFile(const std::u16string& connection) {
  CConnectionDescription* description = pFindConnectionDescription(connection);
  if (!description) RaiseCoreError(kErrUnknownConnection, kNotServerLocation, connection.c_str());
  if (description->nGetProviderKind() != kProviderServer)
    ThrowInternalError(kModuleEngineCore, kNotServerLocation, kErrNotServerConnection, connection.c_str());
  return pGetFileEntry(description, true);
}

void CEngineCore::ForgetFileEntry(CServerFile* file) noexcept {
  std::lock_guard<std::mutex> lock(m_serverFilesLock);
  for (auto entry = m_serverFiles.begin(); entry != m_serverFiles.end(); ++entry)
    if (entry->second == file) {
      m_serverFiles.erase(entry);
      return;
    }
}

// Closed entries and the file itself are not counted, so the answer is true when no other open
// entry shares its connection.
bool CEngineCore::bIsLastEntryOnConnection(const CServerFile* file) {
  std::lock_guard<std::mutex> lock(m_serverFilesLock);
  for (const auto& [key, other] : m_serverFiles)
    if (other != file && other->bIsOpen() && other->pConnection() == file->pConnection()) return false;
  return true;
}

void CEngineCore::DetachFileEntries() noexcept {
  std::lock_guard<std::mutex> lock(m_serverFilesLock);
  // Entries are cut off from the context but not released, because their references belong to
  // their users.
  for (auto& [key, file] : m_serverFiles) file->DetachContext();
  m_serverFiles.clear();
}

void CEngineCore::NotifyServersOfContext() {
  const CRefString& setting = m_owner.Variables().Text(kSettingTextVariable);
  const std::u16string text(setting.pszGet() ? setting.pszGet() : u"", setting.nWideLength());
  CLocked locked(*this);
  for (const auto& [key, entry] : m_connections) {
    CServerFile* link = entry->bIsConnected() ? entry->pServerLink() : nullptr;
    CServerConnection* connection = link ? link->pConnection() : nullptr;
    if (!connection || !connection->bHasCapability(kCapContextSetting)) continue;
    // The try block is inside the loop so that one failing server does not keep the text from the
    // others.
    try {
      CMessageBuffer msg;
      connection->nSendContextSetting(link, m_owner.nGetNumber(), text.c_str(), msg);
    } catch (...) {
      // A server that cannot take the text goes without it.
    }
  }
}
