#include "database/engine/core/EngineCore.h"

#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"

CEngineCore::CEngineCore(CDatabaseContext& owner, CEngineManager& manager, bool runWithoutInterface)
    : m_owner(owner), m_manager(manager), m_defaultSettings(runWithoutInterface) {}

CEngineCore::~CEngineCore() {
  CloseAllDataSources();
  ReleaseAllConnections();
  for (auto& [key, settings] : m_settings) settings->Release();
  SetAnalysis(nullptr);
}

void CEngineCore::SetAnalysis(CAnalysis* analysis) noexcept {
  if (analysis) analysis->AddRef();
  if (m_analysis) m_analysis->Release();
  m_analysis = analysis;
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
