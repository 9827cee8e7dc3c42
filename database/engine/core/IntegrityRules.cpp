// The integrity rules of links: switched for every link, for one link, or
// for one link from the side of one of its files.
#include <string>

#include "database/descriptions/AnalysisLink.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kLocationUnknownFile = 28;

bool bAllOrNone(const std::u16string& name) noexcept { return name.empty() || name == u"*"; }

}  // namespace

int32_t CEngineCore::nManageIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind,
                                      int32_t state) {
  if (bAllOrNone(link)) return bAllOrNone(file) ? nManageAllIntegrity(kind, state) : 1;
  SendIntegrityToServer(link);
  if (!bAllOrNone(file)) return nManagePairIntegrity(link, file, kind, state);
  CAnalysisLink record;
  GetLink(link, &record);
  return m_switches.bSetForLink(record.name, kind, state != 0) ? 1 : 0;
}

// The defaults keep the state as the option of the kind's number (4: the
// options 1 to 3). No connection of this engine reaches a server that
// would be told too.
int32_t CEngineCore::nManageAllIntegrity(uint32_t kind, int32_t state) {
  m_defaultSettings.nSetFileOptionNotify(kind, state);
  return m_switches.bSetDefault(kind, state != 0) ? 1 : 0;
}

int32_t CEngineCore::nManagePairIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind,
                                          int32_t state) {
  if (!bIsKnownName(file)) RaiseCoreError(kErrNotKnownName, kLocationUnknownFile, file.c_str());
  CAnalysisLink record;
  GetLink(link, &record);
  const std::u16string resolved = pszResolveAlias(file);
  const bool source = CompareFoldedName(resolved.c_str(), record.sourceFile.c_str()) == 0;
  return m_switches.bSetForLinkSide(record.name, source, kind, state != 0) ? 1 : 0;
}
