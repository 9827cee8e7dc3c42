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
  for (auto& [key, known] : m_knownNames)
    if (known.description) known.description->Release();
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

void CEngineCore::AddKnownNameUse(const std::u16string& name, int32_t kind, CFileDescription* description) {
  if (kind == kKnownAnalysis) kind = kKnownOpened;
  SKnownName& known = m_knownNames[FoldedName(name)];
  if (known.uses == 0 || known.kind != kKnownDeclared) {
    if (description) description->AddRef();
    if (known.description) known.description->Release();
    known.description = description;
    if (known.kind != kKnownDeclared) known.kind = kind;
  }
  ++known.uses;
}

void CEngineCore::ReleaseKnownNameUse(const std::u16string& name, CFileDescription* description) noexcept {
  const auto entry = m_knownNames.find(FoldedName(name));
  if (entry == m_knownNames.end()) return;
  SKnownName& known = entry->second;
  if (description && known.description != description) return;
  if (known.uses > 0) --known.uses;
  if (known.uses == 0 && known.kind != kKnownDeclared) {
    if (known.description) known.description->Release();
    m_knownNames.erase(entry);
  }
}

int32_t CEngineCore::nKnownNameKind(const std::u16string& name) const {
  const auto entry = m_knownNames.find(FoldedName(name));
  return entry == m_knownNames.end() ? 0 : entry->second.kind;
}

CFileDescription* CEngineCore::pKnownNameDescription(const std::u16string& name) const {
  const auto entry = m_knownNames.find(FoldedName(name));
  return entry == m_knownNames.end() ? nullptr : entry->second.description;
}

uint32_t CEngineCore::nKnownNameUses(const std::u16string& name) const {
  const auto entry = m_knownNames.find(FoldedName(name));
  return entry == m_knownNames.end() ? 0 : entry->second.uses;
}

std::u16string CEngineCore::NameOrCurrent(const std::u16string& name) const {
  if (!name.empty()) return name;
  if (!m_current) RaiseCoreError(kErrNoCurrentSource, 1);
  return m_current->LogicalName();
}
