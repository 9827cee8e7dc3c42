// The file description and the connection description behind a logical
// name: a declared file, an open query result or view, the file settings,
// or the current analysis, in that order.
#include "database/component/DatabaseModule.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"

// The caller gets one use in either case, so each branch adds a reference to an object owned
// elsewhere. The origin is the known name's kind, and stays 0 both for a query result or view and
// when nothing is found, so only the returned pointer tells these apart.
CFileDescription* CEngineCore::pFindDeclaredDescription(const std::u16string& name, int32_t* origin) {
  *origin = 0;
  if (CFileDescription* known = pKnownNameDescription(name)) {
    *origin = nKnownNameKind(name);
    known->AddRef();
    return known;
  }
  CDataSource* open = pFindOpenDataSource(name);
  // An open data file's source is passed over here: only results and views are described by the
  // source itself.
  if (open && (open->bHoldsQueryResult() || open->bIsView()) && open->pGetDescription()) {
    open->pGetDescription()->AddRef();
    return open->pGetDescription();
  }
  return nullptr;
}

// Takes no lock itself; pFindDescription holds it around the call. The origin tells the caller
// which step answered, and error 15 is raised only when there is no analysis to ask.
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

// The order is the reverse of pFindDescription: the analysis comes first, so a declared name
// cannot hide what the analysis knows. pReadFileDescription relies on this when it merges links
// into a description read from a data file. Open query results are not considered.
CFileDescription* CEngineCore::pDescriptionFromAnalysisOrDeclared(const std::u16string& name) {
  if (m_analysis)
    if (CFileDescription* described = m_analysis->pFindFile(name)) return described;
  if (CFileDescription* known = pKnownNameDescription(name)) {
    known->AddRef();
    return known;
  }
  RaiseCoreError(kErrNoDescription, 16, name.c_str());
}

// An open source answers from the description it is using; only a name that is not open goes
// through the settings and the analysis. pGetSourceDescription skips that first step.
CConnectionDescription* CEngineCore::pGetConnectionDescription(const std::u16string& name) {
  if (CDataSource* open = pFindOpenDataSource(name)) return pGetConnectionDescriptionOf(open);
  CLocked locked(*this);
  return pLoadConnectionDescription(name);
}

CConnectionDescription* CEngineCore::pLoadConnectionDescription(const std::u16string& name) {
  SAnalysisFileRecord record;
  // The name is tried in the analysis as written, and its alias is resolved only when no record is
  // found.
  if (m_analysis && m_analysis->bGetFileRecord(name, &record)) return pConnectionFromAnalysisRecord(record);
  CFileDescription* description = nullptr;
  try {
    description = pFindDescription(pszResolveAlias(name));
  } catch (_CXErrorModule7&) {
    // A name without a description is an ordinary answer here, so this error type becomes null;
    // any other exception passes on.
    return nullptr;
  }
  // The caller's name, not the resolved one, is passed on, so a connection assigned under that
  // name is found first.
  CConnectionDescription* connection = pConnectionForFile(name, *description);
  description->Release();
  return connection;
}

CConnectionDescription* CEngineCore::pConnectionFromAnalysisRecord(const SAnalysisFileRecord& record) {
  if (CConnectionDescription* assigned = pGetAssignedConnection(record.name)) {
    assigned->AddRef();
    return assigned;
  }
  return pAnalysisConnection(record.connection);
}

CConnectionDescription* CEngineCore::pAnalysisConnection(const std::u16string& connection) {
  CConnectionDescription* described =
      m_analysis && !connection.empty() ? m_analysis->pFindConnection(connection) : nullptr;
  if (!described) return nullptr;
  // pConnectionInUse gives back its argument when the context has no entry of that name, so a
  // different pointer means the context already holds its own description, which is shared instead
  // of copied.
  if (CConnectionDescription* inUse = pConnectionInUse(described); inUse != described) {
    inUse->AddRef();
    return inUse;
  }
  // The analysis can be shared by several contexts, so the number is written on a copy, never on
  // the analysis's object. The copy's first use goes to the caller.
  CConnectionDescription* copy = described->pCopy();  // this context's own, with its number in the key
  copy->contextNumber = m_owner.nGetNumber();
  return copy;
}

CConnectionDescription* CEngineCore::pGetConnectionDescriptionOf(CDataSource* source) {
  return source->pGetDescription() ? pConnectionForFile(source->LogicalName(), *source->pGetDescription()) : nullptr;
}

CConnectionDescription* CEngineCore::pGetSourceDescription(const std::u16string& name) {
  CLocked locked(*this);
  return pLoadConnectionDescription(name);
}

CConnectionDescription* CEngineCore::pConnectionForFile(const std::u16string& name, CFileDescription& description) {
  if (CConnectionDescription* assigned = pGetAssignedConnection(name)) {
    assigned->AddRef();
    return assigned;
  }
  // Settings are only looked up, not created, so asking for a connection leaves the table as it
  // was.
  const CFileSettings* settings = pGetFileSettings(name, nullptr, false, true);
  if (settings && !settings->pszGetFolder().empty()) return nullptr;
  // A declared file has no record in the analysis, even under a name it has.
  SAnalysisFileRecord record;
  // The record is sought under the description's name, which may differ from the name asked for,
  // as with an alias.
  if (!m_analysis || nKnownNameKind(description.Name()) == kKnownDeclared ||
      !m_analysis->bGetFileRecord(description.Name(), &record))
    return nullptr;
  return pAnalysisConnection(record.connection);
}

std::u16string CEngineCore::pszConnectionFolder(const std::u16string& name, CFileDescription& description) {
  CConnectionDescription* connection = pConnectionForFile(name, description);
  if (!connection) return {};
  // The folder text is copied before the release, which may destroy the connection. Any provider
  // but the native one gives an empty folder.
  std::u16string folder = connection->nGetProviderKind() == kProviderNative ? connection->source : u"";
  connection->Release();
  return folder;
}

CFileDescription* CEngineCore::pLoadDescriptionFile(const std::u16string& name, const std::u16string& path,
                                                    const std::u16string& password, bool assignLocal) {
  uint32_t version = 0;
  if (!bReadAnalysisVersion(path.c_str(), &version)) {
    const std::u16string text = InternalErrorText(kModuleEngineCore, 21);
    _CXErrorModule7 error(text.c_str(), kErrDescriptionHeader, name.c_str(), path.c_str(), u"7");
    throw error;
  }
  // Refused versions must be tested before the range: 1281 lies below the oldest version read and
  // would otherwise give null instead of an error. DeclareFromDescriptionFile turns such a null
  // into an error of its own.
  if (version == 1281 || version == 1282 || bIsRefusedAnalysisVersion(version)) {
    const std::u16string text = InternalErrorText(kModuleEngineCore, 22);
    throw _CXErrorModule7(text.c_str(), kErrFileHeader, path.c_str(), name.c_str());
  }
  if (version < kTemporaryAnalysisOldest || version > kTemporaryAnalysisNewest) return nullptr;
  CFileDescription* description = pReadAnalysisFormatDescription(name, path, password);
  const CConnectionDescription* assigned = assignLocal && description ? pGetAssignedConnection(name) : nullptr;
  // Only an assignment to another provider is replaced; a native one, or none, stays.
  if (assigned && assigned->nGetProviderKind() != kProviderNative) {
    CConnectionDescription* local = new CConnectionDescription;
    local->provider = pszGetProviderName(kProviderNative, nullptr);
    try {
      AssignConnection(name, local);
    } catch (...) {
      // The description has not reached the caller yet, so it is given back here together with the
      // new connection.
      local->Release();
      description->Release();
      throw;
    }
    local->Release();
  }
  return description;
}

CFileDescription* CEngineCore::pReadAnalysisFormatDescription(const std::u16string& name, const std::u16string& path,
                                                              const std::u16string&) {
  CXError error;
  CAnalysis* reader = CAnalysis::pOpen(path.c_str(), &error, true);
  if (!reader) {
    _CXErrorModule7 failure(kErrAnalysisUnreadable, path.c_str());
    failure.Error().CopyFrom(error);
    throw failure;
  }
  // The description is returned after its reader is released, so it must hold its own use; null
  // means the file does not describe the name.
  CFileDescription* description = reader->pFindFile(name);
  reader->Release();
  return description;
}

void CEngineCore::ListDescriptionFileNames(const std::u16string& path, const std::u16string&, uint32_t,
                                           std::u16string* out) {
  out->clear();
  uint32_t version = 0;
  if (!bReadAnalysisVersion(path.c_str(), &version)) {
    const std::u16string text = InternalErrorText(kModuleEngineCore, 23);
    throw _CXErrorModule7(text.c_str(), kErrDescriptionHeader, u"", path.c_str(), u"7");
  }
  if (version < kTemporaryAnalysisOldest || version > kTemporaryAnalysisNewest) return;
  CXError error;
  CAnalysis* reader = CAnalysis::pOpen(path.c_str(), &error, true);
  // Unlike pReadAnalysisFormatDescription, a file that cannot be opened gives an empty list and no
  // error.
  if (!reader) return;
  // The separator goes before every name but the first, so A and B give A, a line break, then B,
  // with none at the end.
  for (const std::u16string& name : reader->FileNames()) *out += (out->empty() ? u"" : u"\r\n") + name;
  reader->Release();
}
