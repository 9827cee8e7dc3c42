// Closing a data source: out of the core's tables, its physical file given
// back to the engine manager with the known-name use of its file, and the
// object destroyed with its last reference. A source that other holders
// still use leaves the tables at once and is destroyed at its last use.
// The language's close keeps a file source in the tables without its file.
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/PhysicalFile.h"

void CEngineCore::CloseDataSource(CDataSource* source) {
  m_owner.ForgetSourceMarks(source);
  source->PrepareClose();
  DropHandlesOfSource(source);
  if (source->nUses() == 1) {
    source->ReleaseUse();  // the last use comes back here
    return;
  }
  CLocked locked(*this);
  if (m_current == source) m_current = nullptr;
  if (m_triggerSource == source) m_triggerSource = nullptr;
  if (source->nUses() > 1) {
    if (UnregisterSource(source)) source->ReleaseUse();  // the table's use
    return;
  }
  switch (source->nGetKind()) {
    case kSourceFile:
    case kSourceProviderFile:
    case 3:
      CloseFileSource(source);
      break;
    case kSourceRemoteCall:
    case kSourceServerTable:
      CloseRegisteredSource(source);
      break;
    default:
      UnregisterSource(source);
      ReleaseSourceAndSettings(source);
      break;
  }
}

bool CEngineCore::UnregisterSource(CDataSource* source) noexcept {
  bool listed = false;
  for (const std::u16string& key : {source->FoldedName(), source->SecondName()}) {
    const auto entry = m_openSources.find(key);
    if (entry == m_openSources.end() || entry->second != source) continue;
    m_openSources.erase(entry);
    listed = true;
  }
  if (listed) source->ReleaseReference();
  return listed;
}

void CEngineCore::CloseFileSource(CDataSource* source) {
  CPhysicalFile* file = source->pGetPhysicalFile();
  if (file) m_manager.AddRefSharedFile(file);
  const std::u16string name = source->LogicalName();
  try {
    UnregisterSource(source);
    ReleaseSourceAndSettings(source);
  } catch (...) {
    if (file) m_manager.ReleasePhysicalFile(file);
    throw;
  }
  if (file) ReleaseFileNameUse(file, name);
}

void CEngineCore::CloseRegisteredSource(CDataSource* source) {
  UnregisterSource(source);
  ReleaseSourceAndSettings(source);
}

void CEngineCore::ReleaseSourceAndSettings(CDataSource* source) {
  Unlock();
  source->ReleaseReference();
  Lock();
}

void CEngineCore::ReleaseFileNameUse(CPhysicalFile* file, const std::u16string& name) {
  CLocked locked(*this);
  CFileDescription* description = file->pGetDescription();
  if (description) description->AddRef();
  m_manager.ReleasePhysicalFile(file);
  m_knownNames.ReleaseUse(nKnownNameKind(name) == kKnownDeclared ? description : nullptr, name, true);
  if (description) description->Release();
}

void CEngineCore::CloseTableSources(const std::vector<CDataSource*>& table) noexcept {
  for (CDataSource* source : table) {
    try {
      CloseDataSource(source);
    } catch (...) {
    }
  }
}

void CEngineCore::CloseAllDataSources() noexcept {
  CLocked locked(*this);
  CloseTableSources(OpenSources());
  m_current = nullptr;
}

void CEngineCore::CloseSourceFile(CDataSource* source) {
  CLocked locked(*this);
  if (bCloseKeepingSource(source)) SetCurrentDataSource(source);
}

void CEngineCore::CloseAllSourceFiles() noexcept {
  CLocked locked(*this);
  for (CDataSource* source : OpenSources()) {
    try {
      bCloseKeepingSource(source);
    } catch (...) {
    }
  }
  m_current = nullptr;
}

bool CEngineCore::bCloseKeepingSource(CDataSource* source) {
  auto* file = dynamic_cast<CFileDataSource*>(source);
  if (!file) {
    CloseDataSource(source);
    return false;
  }
  m_owner.ForgetSourceMarks(source);
  // Its saved positions and bookmarks end with the file, as when it leaves.
  DropHandlesOfSource(source);
  file->Close(1);
  return true;
}

void CEngineCore::CloseSourcesOfFile(const std::u16string& name) {
  CLocked locked(*this);
  const CFileDescription* description = m_knownNames.pObject(name);
  if (!description) return;
  std::vector<CDataSource*> readers;
  for (CDataSource* source : OpenSources())
    if (source->pGetPhysicalFile() && source->pGetDescription() == description) readers.push_back(source);
  for (CDataSource* source : readers) CloseDataSource(source);
}
