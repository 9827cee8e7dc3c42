// A new core filled from another one, for a duplicated context: the
// settings, names, aliases and folders, the analysis and, unless the copy
// is partial, the counter, the open data sources with the current one,
// the connections and the saved positions of the copied sources.
// The clone map copies every shared object once.
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "database/component/EngineManager.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/PhysicalFile.h"
#include "database/settings/FileSettings.h"

namespace {

constexpr uint32_t kPartialCopy = 0x20;

// The descriptions of the files every context shares: they are never copied.
std::set<const CFileDescription*> SharedDescriptions(CEngineManager& manager) {
  std::set<const CFileDescription*> shared;
  size_t cursor = 0;
  CPhysicalFile* file = nullptr;
  while (manager.bEnumSharedFiles(&cursor, &file)) {
    shared.insert(file->pGetDescription());
    manager.ReleasePhysicalFile(file);
  }
  return shared;
}

}  // namespace

CFileSettings* CEngineCore::pCopyOfSettings(CFileSettings* settings, CCloneMap& map) {
  void* known = nullptr;
  if (map.bFind(settings, &known)) return static_cast<CFileSettings*>(known);
  auto* copy = new CFileSettings(*settings, settings->LogicalName(), settings->ShortCode());
  map.Add(settings, copy);
  return copy;
}

void CEngineCore::CopyStateFrom(CEngineCore& source, CCloneMap& map, uint32_t flags) {
  CLocked locked(*this);
  CLocked sourceLocked(source);
  void* known = nullptr;
  if (!map.bFind(&source, &known)) map.Add(&source, this);
  const bool partial = (flags & kPartialCopy) != 0;
  if (!partial) m_uniqueNameCounter = source.m_uniqueNameCounter;
  m_defaultSettings.CopyFrom(source.m_defaultSettings);
  for (const auto& [key, settings] : source.m_settings)
    if (!m_settings.count(key)) EnterSettings(key, pCopyOfSettings(settings, map));
  m_switches = source.m_switches;
  m_folderSubstitutions = source.m_folderSubstitutions;
  if (!partial) m_aliases = source.m_aliases;
  m_knownNames.CopyFrom(source.m_knownNames, map, SharedDescriptions(m_manager));
  if (!m_analysis && source.m_analysis) {
    source.m_analysis->AddRef();
    m_analysis = source.m_analysis;
    ++m_linksGeneration;
  }
  if (partial) return;
  CopyOpenDataSourcesFrom(source, map);
  CopyOpenSourcesFrom(source, map);
  CopySavedPositionsFrom(source, map);
}

void CEngineCore::CopySavedPositionsFrom(CEngineCore& source, CCloneMap& map) {
  // A position held under two handles is copied once; one whose data
  // source stayed behind is not copied.
  std::map<const CSavedPosition*, std::shared_ptr<CSavedPosition>> copies;
  const auto copyOf = [&](const CSavedPosition& saved) -> std::shared_ptr<CSavedPosition> {
    void* copiedSource = nullptr;
    if (!saved.source || !map.bFind(saved.source, &copiedSource)) return nullptr;
    std::shared_ptr<CSavedPosition>& copy = copies[&saved];
    if (copy) return copy;
    copy = std::make_shared<CSavedPosition>(saved);
    copy->source = static_cast<CDataSource*>(copiedSource);
    if (saved.position) copy->position = std::make_shared<CFilePosition>(*saved.position);
    return copy;
  };
  std::scoped_lock locked(m_handleLock, source.m_handleLock);
  m_handleTables[kPositionTable].CopyFrom(source.m_handleTables[kPositionTable], copyOf);
}

CDataSource* CEngineCore::pDuplicateQuery(CQueryDataSource& query, CCloneMap& map) {
  void* known = nullptr;
  if (map.bFind(&query, &known)) return static_cast<CDataSource*>(known);
  auto* copy = dynamic_cast<CQueryDataSource*>(query.pDuplicate(map));
  if (copy) copy->CopyQuerySettings(query);
  return copy;
}

void CEngineCore::CopyOpenSourcesFrom(CEngineCore& source, CCloneMap& map) {
  for (const auto& [key, entry] : source.m_connections) {
    if (m_connections.count(key)) continue;
    CConnection* copy = entry->pDuplicate(m_owner, map);
    map.Add(entry, copy);
    // The settings that name the connection take the copy's description.
    EnterConnection(copy);
  }
}

void CEngineCore::CopyOpenDataSourcesFrom(CEngineCore& source, CCloneMap& map) {
  for (const auto& [key, open] : source.m_openSources) {
    // A source entered under its second name too is copied once.
    if (m_openSources.count(key) || m_openSources.count(open->FoldedName())) continue;
    // A data file's source and the query results and views are copied; a
    // provider's files stay with the source's context.
    auto* query = dynamic_cast<CQueryDataSource*>(open);
    CDataSource* copy = query                               ? pDuplicateQuery(*query, map)
                        : open->nGetKind() == kSourceFile ? open->pDuplicate(map)
                                                          : nullptr;
    if (!copy) continue;
    // As an opened source, the copy keeps its maker's reference beside the table's.
    RegisterOpenDataSource(copy);
  }
  void* current = nullptr;
  if (source.m_current && map.bFind(source.m_current, &current)) m_current = static_cast<CDataSource*>(current);
}
