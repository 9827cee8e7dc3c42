// The connections of a context by name: found or made on demand for a
// file, described or opened by the program, closed with the data sources
// they serve, and given to the file settings that name them.
#include <iterator>
#include <memory>
#include <string>

#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"

namespace {

bool bSameName(const std::u16string& a, const std::u16string& b) {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// Keys are folded names, so the lookup must fold too. No use is added for the caller.
CConnection* CEngineCore::pFindConnection(const std::u16string& name) const {
  const auto entry = m_connections.find(FoldedName(name));
  return entry == m_connections.end() ? nullptr : entry->second;
}

// Appends 1, 2 and so on until neither the table nor the analysis has the name: with Conn and
// Conn1 taken, the result is Conn2. The description is not entered in the table, so the name is
// not reserved, and the caller owns the returned reference.
CConnectionDescription* CEngineCore::pNewConnection(const std::u16string& base) {
  CLocked locked(*this);
  const auto taken = [&](const std::u16string& name) {
    return pFindConnection(name) || (m_analysis && m_analysis->pFindConnection(name));
  };
  SConnectionParameters parameters;
  parameters.name = base;
  for (uint32_t counter = 1; taken(parameters.name); ++counter) {
    const std::string digits = std::to_string(counter);
    parameters.name = base + std::u16string(digits.begin(), digits.end());
  }
  return pMakeConnectionDescription(parameters);
}

// Adds the table's use and points settings that name this connection to its description. The name
// must be free beforehand, because the assignment overwrites an earlier pointer without releasing
// its use.
void CEngineCore::EnterConnection(CConnection* entry) {
  entry->AddUse();
  m_connections[FoldedName(entry->pGetDescription()->name)] = entry;
  ApplyConnectionToSettings(entry->pGetDescription()->name, entry->pGetDescription());
}

CConnection* CEngineCore::pGetConnection(CConnectionDescription* description, bool connect, bool noCheck) {
  if (!description) return nullptr;
  CLocked locked(*this);
  CConnection* entry = pFindConnection(description->name);
  if (!entry) {
    entry = new CConnection(m_owner, description, false);
    // Entered before connecting: if Connect throws, the entry stays in the table unconnected and a
    // later call tries again.
    EnterConnection(entry);
  }
  if (!connect) return entry;
  (void)noCheck;  // a local connection stays alive; server and provider links are never held here
  if (!entry->bIsConnected()) entry->Connect(*this);
  return entry;
}

void CEngineCore::RegisterConnection(CConnectionDescription* description, bool replace, bool declared) {
  CLocked locked(*this);
  if (CConnection* existing = pFindConnection(description->name)) {
    if (!replace) return;
    // The old entry must leave the table first, since the new one goes under the same folded key.
    // Its open sources are closed along with it.
    CloseConnectionEntry(existing, true, true);
  }
  EnterConnection(new CConnection(m_owner, description, declared));
}

// The table comes before the analysis, so a description registered by the program hides one of the
// same name in the analysis. No reference is added.
CConnectionDescription* CEngineCore::pFindConnectionDescription(const std::u16string& name) const {
  const CConnection* entry = pFindConnection(name);
  if (entry) return entry->pGetDescription();
  return m_analysis ? m_analysis->pFindConnection(name) : nullptr;
}

void CEngineCore::OpenConnectionByName(const std::u16string& name) {
  constexpr uint32_t kUnknownLocation = 25;
  CLocked locked(*this);
  CConnectionDescription* description = pFindConnectionDescription(name);
  if (!description) RaiseCoreError(kErrUnknownConnection, kUnknownLocation, name.c_str());
  pGetConnection(description, true, false);
}

void CEngineCore::OpenConnection(CConnectionDescription* description) {
  CLocked locked(*this);
  // The unique_ptr owns the entry until it has connected, so a failing Connect destroys it and the
  // table never sees it, unlike in pGetConnection.
  auto entry = std::make_unique<CConnection>(m_owner, description, true);
  entry->SetOpenedExplicitly();
  entry->Connect(*this);
  EnterConnection(entry.release());
}

// The result carries its creation reference, which the caller must release after handing it to a
// connection.
CConnectionDescription* CEngineCore::pMakeConnectionDescription(const SConnectionParameters& parameters) const {
  auto* description = new CConnectionDescription();
  description->name = parameters.name;
  description->user = parameters.user;
  description->password = parameters.password;
  description->source = parameters.source;
  description->database = parameters.database;
  description->provider = parameters.provider;
  description->extended = parameters.extended;
  description->access = parameters.access;
  description->contextNumber = m_owner.nGetNumber();
  return description;
}

void CEngineCore::OpenConnectionWithParameters(const SConnectionParameters& parameters) {
  CLocked locked(*this);
  if (pFindConnection(parameters.name)) {
    const std::u16string text = InternalErrorText(kModuleEngineCore, 24);
    throw _CXErrorModule7(text.c_str(), kErrConnectionOpen, parameters.name.c_str());
  }
  CConnectionDescription* description = pMakeConnectionDescription(parameters);
  try {
    OpenConnection(description);
  } catch (...) {
    // The connection takes and drops its own reference, so the creation reference has to be
    // released on failure as well as on success.
    description->Release();
    throw;
  }
  description->Release();
}

void CEngineCore::DescribeConnection(const SConnectionParameters& parameters) {
  CConnectionDescription* description = pMakeConnectionDescription(parameters);
  try {
    RegisterConnection(description, true, true);
  } catch (...) {
    description->Release();
    throw;
  }
  description->Release();
}

// Settings are matched by connection name, not by object, so those holding an older description of
// the name move to the new one.
void CEngineCore::ApplyConnectionToSettings(const std::u16string& name, CConnectionDescription* description) {
  const auto refers = [&name](const CFileSettings& settings) {
    return settings.pGetConnection() && bSameName(settings.pGetConnection()->name, name);
  };
  if (refers(m_defaultSettings)) m_defaultSettings.SetConnection(description);
  for (auto& [key, settings] : m_settings) {
    if (!refers(*settings)) continue;
    // Server settings that already hold this very object are left alone; for other providers
    // SetConnection runs again even with the same object.
    if (settings->pGetConnection() == description && description->nGetProviderKind() == kProviderServer) continue;
    settings->SetConnection(description);
  }
}

// Sources are matched by the folded KeyText of their connection, so a source holding a different
// description object with the same key is closed too.
void CEngineCore::CloseConnectionSources(const CConnectionDescription& description, bool clear, bool keep) {
  CLocked locked(*this);
  for (CDataSource* source : OpenSources()) {
    CConnectionDescription* serving = pGetConnectionDescriptionOf(source);
    if (!serving) continue;
    const bool served = FoldedName(serving->KeyText()) == FoldedName(description.KeyText());
    // The comparison is finished before this release, because serving may not outlive it.
    serving->Release();
    if (!served) continue;
    // Must come before the close, which may destroy the source.
    if (clear && !keep) source->Settings().SetConnection(nullptr);
    CloseDataSource(source);
  }
}

// Sources are closed while the connection still stands, then it is disconnected. Without remove,
// the entry stays in the table and can be connected again.
void CEngineCore::CloseConnectionEntry(CConnection* entry, bool remove, bool clear) {
  CLocked locked(*this);
  CloseConnectionSources(*entry->pGetDescription(), clear, false);
  if (entry->bIsConnected()) entry->Disconnect();
  if (!remove) return;
  // The key is read from the entry's description, so the erase has to precede the release that may
  // delete the entry.
  m_connections.erase(FoldedName(entry->pGetDescription()->name));
  entry->Release();
}

void CEngineCore::CloseConnectionByName(const std::u16string& name) {
  CLocked locked(*this);
  // Only explicitly opened entries leave the table; others are just disconnected. An unknown name
  // is ignored.
  if (CConnection* entry = pFindConnection(name)) CloseConnectionEntry(entry, entry->bIsOpenedExplicitly(), false);
}

void CEngineCore::ReleaseAllConnections() noexcept {
  CLocked locked(*this);
  std::map<std::u16string, CConnection*> entries;
  // Emptying the table first means that lookups made while sources close find none of these
  // entries, and the loop walks a map that nothing else changes.
  entries.swap(m_connections);
  for (auto& [key, entry] : entries) {
    try {
      CloseConnectionSources(*entry->pGetDescription(), false, false);
      if (entry->bIsConnected()) entry->Disconnect();
    } catch (...) {
    }
    // Outside the try, so the table's use is given back even when closing failed; if that was the
    // last use, the destructor attempts the disconnect again.
    entry->Release();
  }
}

// Prefers the description held by the table's entry of the same name; otherwise the argument comes
// back unchanged, null included.
CConnectionDescription* CEngineCore::pConnectionInUse(CConnectionDescription* description) const {
  const CConnection* entry = description ? pFindConnection(description->name) : nullptr;
  return entry ? entry->pGetDescription() : description;
}

// Start with *position at 0 and call until null: two entries are returned at positions 0 and 1,
// and the third call ends the walk. Positions count in key order, so entering or erasing a
// connection between calls can skip or repeat one.
CConnection* CEngineCore::nNextConnection(size_t* position) const {
  if (*position >= m_connections.size()) return nullptr;
  auto entry = m_connections.begin();
  std::advance(entry, *position);
  ++*position;
  return entry->second;
}

// An empty name stands for the current source. Null means that the file has no description or is
// not served by a server; other kinds of exception pass through.
CConnection* CEngineCore::pGetServerFileConnection(const std::u16string& name, bool connect) {
  constexpr uint32_t kNoCurrentLocation = 7;
  if (name.empty() && !m_current) RaiseCoreError(kErrNoCurrentSource, kNoCurrentLocation);
  const std::u16string file = name.empty() ? m_current->LogicalName() : name;
  CConnectionDescription* description = nullptr;
  try {
    description = pGetConnectionDescription(file);
  } catch (const _CXErrorModule7&) {
    description = nullptr;  // a file nothing describes has no connection
  }
  if (!description) return nullptr;
  CConnection* entry = nullptr;
  try {
    if (description->nGetProviderKind() == kProviderServer) entry = pGetConnection(description, connect, true);
  } catch (...) {
    description->Release();
    throw;
  }
  // The entry holds its own reference to the description, so the one obtained here can go.
  description->Release();
  return entry;
}

std::vector<SFileNameRecord> CEngineCore::CollectFileNames() {
  CLocked locked(*this);
  std::vector<SFileNameRecord> records;
  if (!m_analysis) return records;
  for (std::u16string& name : m_analysis->FileNames()) {
    // Asked for without connecting, so listing names opens no server session, though it may add
    // entries to the table. It must precede the move, which empties name.
    CConnection* server = pGetServerFileConnection(name, false);
    records.push_back({std::move(name), server});
  }
  return records;
}

bool CEngineCore::bIsServerFile(const std::u16string& name) noexcept {
  try {
    CConnectionDescription* description = pGetConnectionDescription(name);
    const bool served = description && description->nGetProviderKind() == kProviderServer;
    if (description) description->Release();
    return served;
  } catch (...) {
    // Any failure to find the description counts as not being a server file, which also keeps
    // exceptions inside this noexcept method.
    return false;
  }
}
