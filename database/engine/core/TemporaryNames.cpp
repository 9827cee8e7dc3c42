// The names a context makes for a while: query results dropped by name,
// temporary declared names forgotten, and the aliases servers keep.
#include <set>
#include <string>
#include <vector>

#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"

bool CEngineCore::bDropQuery(const std::u16string& name) {
  CLocked locked(*this);
  CDataSource* source = pFindOpenDataSource(name);
  // An open source that is no query result is left open and gives false.
  if (!source || !source->bHoldsQueryResult()) return false;
  CloseDataSource(source);
  return true;
}

bool CEngineCore::bForgetTemporaryName(const std::u16string& name) {
  CLocked locked(*this);
  // The kind and uses are those of the name behind the alias. It counts as temporary if it was
  // declared, the analysis does not know it and it has fewer than two uses.
  const std::u16string resolved = pszResolveAlias(name);
  const bool temporary = m_knownNames.nKind(resolved) == kKnownDeclared && !bAnalysisKnowsName(resolved) &&
                         m_knownNames.nUses(resolved) < 2;
  if (temporary) m_knownNames.RemoveDeclared(resolved);
  // Runs even when the name is not temporary. The result tells only whether the declared name was
  // forgotten, not whether a query was dropped.
  bDropQuery(name);
  return temporary;
}

// Puts a rising number in front: for Orders it tries 0Orders, and if that is known, 1Orders. The
// name is tested but not entered, so a second call before it is used can return the same one.
std::u16string CEngineCore::MakeTemporaryName(const std::u16string& name) {
  CLocked locked(*this);
  for (uint32_t counter = 0;; ++counter) {
    const std::string digits = std::to_string(counter);
    std::u16string candidate = std::u16string(digits.begin(), digits.end()) + name;
    if (!bIsKnownName(candidate)) return candidate;
  }
}

void CEngineCore::RemoveAllAliases() {
  constexpr uint32_t kServerAliasesLocation = 76;
  CLocked locked(*this);
  std::vector<std::u16string> aliases;
  m_aliases.ForEachAlias([&](const std::u16string& alias) { aliases.push_back(alias); });
  std::set<CConnection*> servers;
  for (const std::u16string& alias : aliases) {
    if (CConnection* server = pGetServerFileConnection(alias, false)) servers.insert(server);
  }
  if (!servers.empty()) RaiseCoreError(kErrNotAvailable, kServerAliasesLocation);
}
