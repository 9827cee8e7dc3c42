// The file description and the connection description behind a logical
// name: a declared file, an open query result or view, the file settings,
// or the current analysis, in that order.
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"

CFileDescription* CEngineCore::pFindDeclaredDescription(const std::u16string& name, int32_t* origin) {
  *origin = 0;
  if (CFileDescription* known = pKnownNameDescription(name)) {
    *origin = nKnownNameKind(name);
    known->AddRef();
    return known;
  }
  CDataSource* open = pFindOpenDataSource(name);
  if (open && (open->bHoldsQueryResult() || open->bIsView()) && open->pGetDescription()) {
    open->pGetDescription()->AddRef();
    return open->pGetDescription();
  }
  return nullptr;
}

CFileDescription* CEngineCore::pFindDescriptionUnlocked(const std::u16string& name, int32_t* origin) {
  if (CFileDescription* declared = pFindDeclaredDescription(name, origin)) return declared;
  if (!m_analysis) RaiseCoreError(kErrNoDescription, 15, name.c_str());
  *origin = kKnownAnalysis;
  return pGetAnalysisFileByName(*m_analysis, name);
}

CFileDescription* CEngineCore::pFindDescription(const std::u16string& name) {
  CLocked locked(*this);
  int32_t origin = 0;
  return pFindDescriptionUnlocked(name, &origin);
}

CFileDescription* CEngineCore::pDescriptionFromAnalysisOrDeclared(const std::u16string& name) {
  if (m_analysis)
    if (CFileDescription* described = m_analysis->pFindFile(name)) return described;
  if (CFileDescription* known = pKnownNameDescription(name)) {
    known->AddRef();
    return known;
  }
  RaiseCoreError(kErrNoDescription, 16, name.c_str());
}

CConnectionDescription* CEngineCore::pGetConnectionDescription(const std::u16string& name) {
  if (CDataSource* open = pFindOpenDataSource(name))
    return open->pGetDescription() ? pConnectionForFile(name, *open->pGetDescription()) : nullptr;
  CLocked locked(*this);
  SAnalysisFileRecord record;
  if (m_analysis && m_analysis->bGetFileRecord(name, &record)) {
    if (CConnectionDescription* assigned = pGetAssignedConnection(record.name)) {
      assigned->AddRef();
      return assigned;
    }
    if (record.connection.empty()) return nullptr;
    CConnectionDescription* connection = m_analysis->pFindConnection(record.connection);
    if (connection) connection->AddRef();
    return connection;
  }
  CFileDescription* description = nullptr;
  try {
    description = pFindDescription(pszResolveAlias(name));
  } catch (_CXErrorModule7&) {
    return nullptr;
  }
  CConnectionDescription* connection = pConnectionForFile(name, *description);
  description->Release();
  return connection;
}

CConnectionDescription* CEngineCore::pConnectionForFile(const std::u16string& name, CFileDescription&) {
  CConnectionDescription* assigned = pGetAssignedConnection(name);
  if (assigned) assigned->AddRef();
  return assigned;
}
