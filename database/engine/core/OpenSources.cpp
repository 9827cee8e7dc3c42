// The open data sources of a core by logical name: the lookup (the source
// whose triggers run, the current one, then the table), get-or-open,
// opening and reopening, registration and the current data source.
#include <algorithm>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// Gives the physical file back to the engine manager on every path.
class CFileUse {
 public:
  CFileUse(CEngineManager& manager, CPhysicalFile* file) : m_manager(manager), m_file(file) {}
  // Runs when the opening raises as well, so a file obtained for a source that was never made does
  // not stay in use.
  ~CFileUse() {
    if (m_file) m_manager.ReleasePhysicalFile(m_file);
  }
  CFileUse(const CFileUse&) = delete;
  CFileUse& operator=(const CFileUse&) = delete;

 private:
  CEngineManager& m_manager;
  CPhysicalFile* m_file;
};

}  // namespace

// The trigger source is matched by the name in its description, the others by folded logical name.
// Only the first 255 characters count for the latter, so a name of 300 is looked up by its first
// 255.
CDataSource* CEngineCore::pFindOpenDataSource(const std::u16string& name) {
  const std::u16string folded = FoldedName(name.substr(0, 255));
  // pOpenDataSource and CheckNameFree call this with the lock already held, so the lock has to
  // allow nesting.
  CLocked locked(*this);
  if (m_triggerSource && m_triggerSource->pGetDescription() &&
      CompareFoldedName(m_triggerSource->pGetDescription()->Name().c_str(), name.c_str()) == 0)
    return m_triggerSource;
  if (m_current && m_current->FoldedName() == folded) return m_current;
  const auto entry = m_openSources.find(folded);
  return entry == m_openSources.end() ? nullptr : entry->second;
}

// Null answers true. Otherwise only addresses are compared and the source itself is not read, so a
// pointer that may be stale can be asked about. The trigger source is not considered.
bool CEngineCore::bIsOpenDataSource(const CDataSource* source) {
  if (!source) return true;
  CLocked locked(*this);
  if (source == m_current) return true;
  return std::any_of(m_openSources.begin(), m_openSources.end(),
                     [source](const auto& entry) { return entry.second == source; });
}

// A source with a second name stands in the table twice, so each one is added at its first key
// only. Without this a caller walking the list would handle it twice.
std::vector<CDataSource*> CEngineCore::OpenSources() const {
  std::vector<CDataSource*> sources;
  for (const auto& [key, source] : m_openSources)
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  return sources;
}

// A second name that is already a key is given up, so the source found under that key keeps it.
// The first name has no such test and replaces the entry it finds. The table takes one reference
// and one use per source, also when two keys lead to it.
void CEngineCore::RegisterOpenDataSource(CDataSource* source) {
  m_openSources[source->FoldedName()] = source;
  const std::u16string second = source->SecondName();
  if (!second.empty() && second != source->FoldedName()) {
    if (m_openSources.count(second))
      source->ClearSecondName();
    else
      m_openSources[second] = source;
  }
  source->AddReference();
  source->AddUse();
}

// Null passes the option test and clears the current source. A source with kOptionNeverCurrent
// changes nothing: the previous one stays current and pFindOpenDataSource goes on finding it
// before the table.
void CEngineCore::SetCurrentDataSource(CDataSource* source) noexcept {
  CLocked locked(*this);
  if (m_owner.noErrorChecks()) return;
  const CFileDescription* description = source ? source->pGetDescription() : nullptr;
  if (description && (description->nOptions() & kOptionNeverCurrent)) return;
  m_current = source;
}

void CEngineCore::SetTriggerSource(CDataSource* source) noexcept {
  CLocked locked(*this);
  m_triggerSource = source;
}

// Returns the open source of that name or opens and registers one. The caller gets no use of its
// own on either path, so it must not release one.
CDataSource* CEngineCore::pGetOrOpenDataSource(const std::u16string& name, bool checkStructure,
                                               const std::u16string& password, bool storedDescription,
                                               uint32_t openFlags) {
  if (name.empty()) RaiseCoreError(kErrEmptyLogicalName, 3);
  if (CDataSource* open = pFindOpenDataSource(name)) return open;
  const std::u16string resolved = pszResolveAlias(name);
  if (resolved != name) {
    CDataSource* target = pFindOpenDataSource(resolved);
    if (target && target->bHoldsQueryResult()) {
      int32_t origin = 0;
      // The description itself is not needed, so its use goes back at once.
      pFindDescriptionUnlocked(name, &origin)->Release();
    }
  }
  CDataSource* source =
      pOpenDataSource(name, checkStructure, nullptr, password, storedDescription, openFlags | kOpenFlagRegistered);
  CLocked locked(*this);
  RegisterOpenDataSource(source);
  // Opening left one use and registering added a second. Giving back the first leaves the one that
  // belongs to the table.
  source->ReleaseUse();
  return source;
}

// Makes a new source even when one of that name is open; the open one only serves as the model for
// the password. The result is not entered in the table, and its use belongs to the caller.
CDataSource* CEngineCore::pOpenDataSource(const std::u16string& name, bool checkStructure, const std::u16string* path,
                                          const std::u16string& password, bool storedDescription,
                                          uint32_t openFlags) {
  if (name.empty()) RaiseCoreError(kErrEmptyLogicalName, 4);
  CLocked locked(*this);
  CDataSource* open = pFindOpenDataSource(name);
  if (open && (open->bHoldsQueryResult() || open->nGetKind() == kSourceQuery || open->nGetKind() == 7 ||
               open->nGetKind() == 8 || open->nGetKind() == kSourceRemote))
    RaiseCoreError(kErrNotATableKind, 5, name.c_str());  // query results are not made by this engine
  return pCreateForName(name, checkStructure, path, password, storedDescription, openFlags, open);
}

// The use added here is the one that the caller receives.
CDataSource* CEngineCore::pCreateForName(const std::u16string& name, bool checkStructure, const std::u16string* path,
                                         const std::u16string& password, bool storedDescription, uint32_t openFlags,
                                         CDataSource* model) {
  CDataSource* source = pCreateByAccess(name, checkStructure, path, password, storedDescription, openFlags);
  source->AddUse();
  if (!password.empty()) source->SetPassword(password);
  // A server table or a remote call has no physical file and gets no description at this point.
  if (source->pGetPhysicalFile()) source->SetDescription(source->pGetPhysicalFile()->pGetDescription());
  // This comes last so that the model's password replaces the one passed in.
  if (model) source->SetPassword(model->Settings().Password());
  return source;
}

// Chooses the way to the data in a fixed order: a server connection first, then the access route
// of the settings, and a physical file only for direct access. The first two return before any
// file is opened.
CDataSource* CEngineCore::pCreateByAccess(const std::u16string& name, bool checkStructure, const std::u16string* path,
                                          const std::u16string& password, bool storedDescription,
                                          uint32_t openFlags) {
  CConnectionDescription* connection = pGetConnectionDescription(name);
  const bool onServer = connection && connection->nGetProviderKind() == kProviderServer;
  // The provider kind was read above, because the description may not be used after this release.
  if (connection) connection->Release();
  if (onServer) return pCreateDataSource(name, nullptr, nullptr, kSourceServerTable, openFlags);
  CFileSettings* settings = pGetFileSettings(name, nullptr, false, true);
  if (!settings) settings = &m_defaultSettings;
  if (settings->nAccessRoute() != kAccessRouteDirect)
    return pCreateDataSource(name, nullptr, nullptr, kSourceRemoteCall, openFlags);
  CPhysicalFile* file = pGetPhysicalFileForName(name, checkStructure, path, password, 0, storedDescription);
  // Gives back the use of the file on every way out, including the refusal of kinds 2 and 3 below.
  // The data source therefore cannot live on this use.
  CFileUse use(m_manager, file);
  const int32_t physicalKind = file->nKind();
  if (physicalKind == 2 || physicalKind == 3) RaiseCoreError(kErrNotATableKind, 6, name.c_str());
  const int32_t kind = physicalKind == kPhysicalProvider ? kSourceProviderFile : kSourceFile;
  return pCreateDataSource(name, file, file->pGetDescription(), kind, openFlags);
}

// The old source is the model, so its password carries over. It is neither closed nor replaced in
// the table here; the caller has two sources afterwards and owns the use of the new one.
CDataSource* CEngineCore::pReopenDataSource(CDataSource* source, bool) {
  CLocked locked(*this);
  return pCreateForName(source->LogicalName(), true, nullptr, u"", true, 0, source);
}

CDataSource* CEngineCore::pOpenFromDescription(CFileDescription* description, const std::u16string* path) {
  return pOpenFromDescriptionObject(description, path, true);
}

// Raises for a name held by the analysis, a declared file, or an open view or query result. A
// plain file that is merely open under the name does not block it.
void CEngineCore::CheckNameFree(const std::u16string& name) {
  if (name.empty()) RaiseCoreError(kErrEmptyLogicalName, 8);
  CLocked locked(*this);
  if (bAnalysisKnowsName(name)) RaiseCoreError(kErrAnalysisHasName, 9, name.c_str());
  if (nKnownNameKind(name) == kKnownDeclared) RaiseCoreError(kErrDeclaredNameTaken, 10, name.c_str());
  CDataSource* open = pFindOpenDataSource(name);
  if (open && (open->bIsView() || open->bHoldsQueryResult())) RaiseCoreError(kErrNameIsQuery, 11, name.c_str());
}

// The position starts at 0 and null ends the walk, leaving it unchanged. The list is built anew on
// each call, so a source opened or closed in between can shift the others, and one may then be
// passed over or come twice.
CDataSource* CEngineCore::pNextOpenDataSource(size_t* position) const {
  const std::vector<CDataSource*> sources = OpenSources();
  return *position < sources.size() ? sources[(*position)++] : nullptr;
}

// Like pOpenDataSource, this hands over a source with one use and does not register it.
CDataSource* CEngineCore::pOpenFromDescriptionObject(CFileDescription* description, const std::u16string* path,
                                                     bool checkStructure) {
  CLocked locked(*this);
  if (description->Name().empty()) RaiseCoreError(kErrEmptyLogicalName, 19);
  CPhysicalFile* file = pGetPhysicalFileForDescription(description, path, checkStructure);
  CFileUse use(m_manager, file);
  CDataSource* source = pCreateDataSource(description->Name(), file, description, kSourceFile, 0);
  source->AddUse();
  // The source is created with the description passed in, then takes that of the physical file.
  source->SetDescription(file->pGetDescription());
  return source;
}

// The file lookup receives the address of the caller's pointer and may put another description
// there, so the name and the description are read through it again afterwards.
CDataSource* CEngineCore::pOpenFromDescriptionRef(CFileDescription** description, const std::u16string* path) {
  CLocked locked(*this);
  if ((*description)->Name().empty()) RaiseCoreError(kErrEmptyLogicalName, 20);
  CPhysicalFile* file = pGetPhysicalFileForDescriptionRef(description, path);
  CFileUse use(m_manager, file);
  CDataSource* source = pCreateDataSource((*description)->Name(), file, *description, kSourceFile, 0);
  source->AddUse();
  source->SetDescription(file->pGetDescription());
  return source;
}

// One open server table is enough for false; with none open there is nothing to reattach and the
// answer is true. The name plays no part.
bool CEngineCore::bReattachServerTables(const std::u16string&) {
  CLocked locked(*this);
  for (CDataSource* source : OpenSources())
    if (source->nGetKind() == kSourceServerTable) return false;  // no server link to reattach through
  return true;
}
