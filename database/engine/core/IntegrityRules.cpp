// The integrity rules of links: switched for every link, for one link, or
// for one link from the side of one of its files.
#include <string>

#include "database/descriptions/Analysis.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kLocationUnknownFile = 28, kLocationNoAnalysis = 22, kLocationNoLink = 21,
                   kLocationBetweenServers = 97, kLocationServerAndLocal = 98, kLocationServerRules = 137;

bool bAllOrNone(const std::u16string& name) noexcept { return name.empty() || name == u"*"; }

bool bOnServer(const CConnectionDescription* description) noexcept {
  return description && description->nGetProviderKind() == kProviderServer;
}

// The descriptions' uses are released on every path.
struct SLinkConnections {
  CConnectionDescription* source = nullptr;
  CConnectionDescription* target = nullptr;
  ~SLinkConnections() {
    if (source) source->Release();
    if (target) target->Release();
  }
};

}  // namespace

int32_t CEngineCore::nManageIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind,
                                      int32_t state) {
  if (bAllOrNone(link)) return bAllOrNone(file) ? nManageAllIntegrity(kind, state) : 1;
  SendIntegrityToServer(link);
  if (!bAllOrNone(file)) return nManagePairIntegrity(link, file, kind, state);
  CAnalysisLink record;
  GetLink(link, &record);
  return m_switches.nSetForLink(record.name, kind, state);
}

// The defaults keep the state as the option of the kind's number (4: the
// options 1 to 3). No connection of this engine reaches a server that
// would be told too.
int32_t CEngineCore::nManageAllIntegrity(uint32_t kind, int32_t state) {
  m_defaultSettings.nSetFileOptionNotify(kind, state);
  return m_switches.nSetGlobal(kind, state);
}

int32_t CEngineCore::nManagePairIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind,
                                          int32_t state) {
  if (!bIsKnownName(file)) RaiseCoreError(kErrNotKnownName, kLocationUnknownFile, file.c_str());
  CAnalysisLink record;
  GetLink(link, &record);
  const std::u16string resolved = pszResolveAlias(file);
  const bool source = CompareFoldedName(resolved.c_str(), record.sourceFile.c_str()) == 0;
  return m_switches.nSetForLinkSide(record.name, source, kind, state);
}

void CEngineCore::GetLink(const std::u16string& name, CAnalysisLink* out) const {
  if (!m_analysis) RaiseCoreError(kErrUnknownLink, kLocationNoAnalysis, name.c_str());
  for (uint32_t i = 0; m_analysis->bGetLink(i, out); ++i)
    if (CompareFoldedName(out->name.c_str(), name.c_str()) == 0 && !out->bSkipped()) return;
  RaiseCoreError(kErrUnknownLink, kLocationNoLink, name.c_str());
}

void CEngineCore::SendIntegrityToServer(const std::u16string& link) {
  CAnalysisLink record;
  GetLink(link, &record);
  SLinkConnections connections;
  connections.source = pGetConnectionDescription(record.sourceFile);
  connections.target = pGetConnectionDescription(record.targetFile);
  if (bIsServerLink(record.name, connections.source, connections.target))
    RaiseCoreError(kErrNotAvailable, kLocationServerRules, record.name.c_str());
}

bool CEngineCore::bIsServerLink(const std::u16string& name, const CConnectionDescription* source,
                                const CConnectionDescription* target) const {
  const bool sourceServed = bOnServer(source), targetServed = bOnServer(target);
  if (!sourceServed && !targetServed) return false;
  if (sourceServed != targetServed) RaiseCoreError(kErrLinkServerAndLocal, kLocationServerAndLocal, name.c_str());
  if (!bSameServer(*source, *target)) RaiseCoreError(kErrLinkBetweenServers, kLocationBetweenServers, name.c_str());
  return true;
}
