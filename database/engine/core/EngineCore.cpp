/*
 * Builds and tears down a context's core and switches its current analysis. Both SetAnalysis forms
 * secure a use of the new analysis, run CloseAll to drop what belonged to the old one, then store
 * the pointer. Each change also raises the links generation, so links kept by callers are known to
 * be stale.
 */
#include "database/engine/core/EngineCore.h"

#include "database/component/EngineManager.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"

CEngineCore::CEngineCore(CDatabaseContext& owner, CEngineManager& manager, bool runWithoutInterface)
    : m_owner(owner), m_manager(manager), m_defaultSettings(runWithoutInterface) {}

CEngineCore::~CEngineCore() {
  CloseAllDataSources();
  ClearHandleTable(kPositionTable);
  ClearHandleTable(kBookmarkTable);
  ReleaseAllConnections();
  DetachFileEntries();
  ReleaseAllSettings();
  m_manager.ReleaseAnalysis(m_analysis);
}

void CEngineCore::ReleaseAllSettings() noexcept {
  // Each key holds its own use, so settings entered under both a name and a short code are
  // released twice.
  for (auto& [key, settings] : m_settings) settings->Release();
  m_settings.clear();
}

void CEngineCore::SetAnalysis(const std::u16string& path, const std::u16string& password) {
  CLocked locked(*this);
  // Acquired before anything closes, so a failure here leaves the current analysis and its sources
  // untouched.
  CAnalysis* analysis = m_manager.pAcquireAnalysis(path, password);
  try {
    CloseAll();
  } catch (...) {
    m_manager.ReleaseAnalysis(analysis);
    throw;
  }
  m_analysis = analysis;
  ++m_linksGeneration;
}

void CEngineCore::SetAnalysis(CAnalysis* analysis) {
  CLocked locked(*this);
  // The use is taken first because CloseAll gives back the current analysis, which may be this
  // same object.
  if (analysis) analysis->AddRef();
  CloseAll();
  m_analysis = analysis;
  ++m_linksGeneration;
}

void CEngineCore::CloseAll() {
  CLocked locked(*this);
  m_current = nullptr;
  CloseAllDataSources();
  // What the program set for the files of this analysis goes with it.
  ReleaseAllSettings();
  m_knownNames.ForgetDeclared();
  m_switches.Clear();
  m_declaredLinks.clear();
  m_manager.ReleaseAnalysis(m_analysis);
  m_analysis = nullptr;
  ++m_linksGeneration;
  ReleaseAllConnections();
}

bool CEngineCore::bAnalysisKnowsName(const std::u16string& name) const {
  if (!m_analysis || name.empty()) return false;
  SAnalysisFileRecord record;
  return m_analysis->bGetFileRecord(name, &record);
}

std::u16string CEngineCore::NameOrCurrent(const std::u16string& name) const {
  if (!name.empty()) return name;
  if (!m_current) RaiseCoreError(kErrNoCurrentSource, 1);
  return m_current->LogicalName();
}
