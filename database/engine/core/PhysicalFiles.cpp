// The physical file of a logical name or of a description: shared by every
// context through the engine manager, under its full data-file name, and
// checked against the description in hand when it is opened.
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/ProviderFile.h"
#include "database/memoryfile/MemoryFile.h"

namespace {

// Takes over one reference that the caller already holds and gives it back when the scope ends, on
// a normal return or on a throw. It adds no reference of its own, so it must be given a counted
// pointer; null is allowed. Copying is deleted because two guards on one pointer would release it
// twice.
class CDescriptionUse {
 public:
  explicit CDescriptionUse(CFileDescription* description) : m_description(description) {}
  ~CDescriptionUse() {
    if (m_description) m_description->Release();
  }
  CDescriptionUse(const CDescriptionUse&) = delete;
  CDescriptionUse& operator=(const CDescriptionUse&) = delete;

 private:
  CFileDescription* m_description;
};

// The same guard for a connection description. In pGetPhysicalFile it outlives the opening calls,
// which still use the connection.
class CConnectionUse {
 public:
  explicit CConnectionUse(CConnectionDescription* connection) : m_connection(connection) {}
  ~CConnectionUse() {
    if (m_connection) m_connection->Release();
  }
  CConnectionUse(const CConnectionUse&) = delete;
  CConnectionUse& operator=(const CConnectionUse&) = delete;

 private:
  CConnectionDescription* m_connection;
};

// The path without the extension that follows its last backslash.
std::u16string WithoutExtension(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  const size_t dot = path.rfind(u'.');
  // A dot before the last separator belongs to a folder: C:\data.v2\orders comes back unchanged,
  // while C:\data\orders.fic gives C:\data\orders. A forward slash counts as a separator too.
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The name under which the engine manager shares the local file.
std::u16string SharedKey(const std::u16string& base, const CFileDescription& description) {
  return base + (description.Extension().empty() ? std::u16string(u".fic") : description.Extension());
}

// A description read from a data file takes the names under which the
// program knows the file.
void TakeNamesOf(const CFileDescription& known, CFileDescription& stored) {
  stored.SetName(known.Name());
  stored.SetPhysicalName(known.PhysicalName());
  stored.SetShortCode(known.ShortCode());
  stored.SetExtension(known.Extension());
  stored.SetFolder(known.Folder());
}

}  // namespace

// A memory file is tried first, and a null answer passes the path on to the general maker.
CPhysicalFile* CEngineCore::pCreatePhysicalFile(const std::u16string& path, int32_t physicalKind) {
  CLocked locked(*this);
  if (CPhysicalFile* memory = pCreateMemoryFile(path, physicalKind, m_owner.nGetNumber(), &m_manager.MemoryBudget()))
    return memory;
  // The leading :: is needed: without it the call would find this member again and recurse without
  // end.
  return ::pCreatePhysicalFile(path, physicalKind);
}

CPhysicalFile* CEngineCore::pGetPhysicalFileForName(const std::u16string& name, bool checkStructure,
                                                    const std::u16string* path, const std::u16string& password,
                                                    uint32_t access, bool storedDescription) {
  CLocked locked(*this);
  // The alias is resolved only to find the description. The name as given is still what the path,
  // the settings and the errors work with.
  const std::u16string resolved = pszResolveAlias(name);
  int32_t origin = 0;
  CFileDescription* description = pFindDescriptionUnlocked(resolved, &origin);
  CDescriptionUse use(description);
  if (description->nOptions() & kDescriptionNotOpenable) {
    try {
      RaiseCoreError(kErrNotOpenable, 13, name.c_str());
    } catch (_CXErrorModule7& error) {
      // The error is caught just to add the analysis name, then thrown on with "throw;" so that
      // the same object continues.
      if (m_analysis) error.Error().SetInfoItem(EIT_PATHKVD, m_analysis->Name().c_str());
      throw;
    }
  }
  // A caller may give the file's short code. It is then replaced by the description's name, so
  // that both spellings lead to the same path and settings; any other name, an alias included, is
  // kept.
  const std::u16string logicalName =
      FoldedName(name) == FoldedName(description->ShortCode()) ? description->Name() : name;
  bool created = false;
  CPhysicalFile* file = pGetPhysicalFile(logicalName, checkStructure, &created, description, origin, path, password,
                                         access, storedDescription);
  // A use is counted just when this call opened the file. Finding it already shared adds none.
  if (created) AddKnownNameUse(name, origin, file->pGetDescription());
  return file;
}

// The origin passed is kKnownDeclared, so pGetPhysicalFile does not read the description stored in
// the data file, although storedDescription is true: that step asks for a name that was opened or
// comes from the analysis.
CPhysicalFile* CEngineCore::pGetPhysicalFileForDescription(CFileDescription* description, const std::u16string* path,
                                                           bool checkStructure) {
  CLocked locked(*this);
  bool created = false;
  return pGetPhysicalFile(description->Name(), checkStructure, &created, description, kKnownDeclared, path, u"", 0,
                          true);
}

// Finds the shared file under its key or opens it, and sets *created to tell the two apart. The
// caller gets a reference that it gives back through ReleasePhysicalFile. A structure check runs
// on both paths: against the open file's description when it is shared, against the one read from
// disk when a local file is about to be opened.
CPhysicalFile* CEngineCore::pGetPhysicalFile(const std::u16string& name, bool checkStructure, bool* created,
                                             CFileDescription* description, int32_t origin, const std::u16string* path,
                                             const std::u16string& password, uint32_t, bool storedDescription) {
  int32_t physicalKind = kPhysicalLocal;
  CConnectionDescription* connection = pConnectionForFile(name, *description);
  CConnectionUse use(connection);
  if (connection) {
    const uint32_t access = connection->nGetProviderKind();
    // Without a connection the file stays local. With one, the native provider is local too, the
    // server provider gives the local file of a server, and any other provider gives a provider
    // file.
    physicalKind = access == kProviderNative   ? kPhysicalLocal
                   : access == kProviderServer ? kPhysicalLocalOfServer
                                               : kPhysicalProvider;
  }
  // A path from the caller wins over the one worked out from the name and description.
  const std::u16string full = path ? *path : pszFilePath(name, *description, physicalKind);
  // A provider's table is shared under its name and its connection.
  const bool provider = physicalKind == kPhysicalProvider;
  // A provider's table name may contain a dot that is no extension, so it is left whole.
  const std::u16string base = provider ? full : WithoutExtension(full);
  // Held from the search to the end of the opening. Otherwise two contexts could both miss the
  // file and open it twice.
  std::lock_guard<std::recursive_mutex> creation(m_manager.SharedFileCreationLock());
  *created = false;
  CPhysicalFile* file =
      provider ? m_manager.pFindSharedFile(ProviderFullName(base, *connection), true)
               : m_manager.pFindSharedFile(SharedKey(base, *description));
  if (!file) {
    *created = true;
    // The stored description is read only for a plain local file, when the caller wants it, while
    // no file is being made, and when the name was opened or comes from the analysis.
    const bool readStored = physicalKind == kPhysicalLocal && storedDescription && m_makingFiles == 0 &&
                            (origin == kKnownOpened || origin == kKnownAnalysis);
    if (readStored) return pCreateCheckedLocalFile(name, checkStructure, description, base, password);
    return CreatePhysicalFile(name, description, base, physicalKind, provider ? connection : nullptr);
  }
  if (checkStructure) {
    try {
      CheckStructure(*file, name, *description);
    } catch (...) {
      // The search gave this call a reference; a failed check must return it, since the caller
      // never receives the file.
      m_manager.ReleasePhysicalFile(file);
      throw;
    }
  }
  return file;
}

CPhysicalFile* CEngineCore::CreatePhysicalFile(const std::u16string& name, CFileDescription* description,
                                              const std::u16string& path, int32_t physicalKind,
                                              CConnectionDescription* connection) {
  pGetFileSettings(name, nullptr, true, true);
  CPhysicalFile* file = m_manager.pOpenPhysicalFile(description, path, physicalKind, connection);
  // A null from the manager becomes an error here, so callers can use the result without testing
  // it.
  if (!file) RaiseCoreError(kErrNotATableKind, 14, name.c_str());
  return file;
}

// Reads the description stored in the data file before the file is opened, so a structure that
// fails the check throws while there is no physical file to release yet.
CPhysicalFile* CEngineCore::pCreateCheckedLocalFile(const std::u16string& name, bool checkStructure,
                                                    CFileDescription* description, const std::u16string& base,
                                                    const std::u16string& password) {
  const std::u16string path = SharedKey(base, *description);
  CFileDescription* stored = nullptr;
  try {
    stored = pReadFileDescription(path, password, name);
  } catch (...) {
    // No readable data file there: its own open reports why.
  }
  if (!stored) return CreatePhysicalFile(name, description, base, kPhysicalLocal, nullptr);
  CDescriptionUse use(stored);
  // Must come before the check and the opening: the stored description may become the open file's
  // own, and it has to carry the names the program uses.
  TakeNamesOf(*description, *stored);
  if (checkStructure) CheckDescriptions(name, path, *description, *stored);
  // A file whose structure differs is opened, when its check lets it pass,
  // with the structure it was written with.
  const bool same = description->bCompare(*stored, kCompareItems | kCompareKeys, nullptr);
  return CreatePhysicalFile(name, same ? description : stored, base, kPhysicalLocal, nullptr);
}

// The caller's pointer may be replaced twice: first by the declared description of the same name,
// then by the one the file really holds. The caller owns one reference before and after, and still
// does if the opening throws.
CPhysicalFile* CEngineCore::pGetPhysicalFileForDescriptionRef(CFileDescription** description,
                                                              const std::u16string* path) {
  CLocked locked(*this);
  const auto moveTo = [description](CFileDescription* other) {
    if (!other || other == *description) return;
    // The new reference is taken before the old one is dropped, in case the old description was
    // all that kept the other alive.
    other->AddRef();
    (*description)->Release();
    *description = other;
  };
  int32_t origin = 0;
  if (CFileDescription* declared = pFindDeclaredDescription((*description)->Name(), &origin)) {
    moveTo(declared);
    // Drops the reference from the search; moveTo took its own, or needed none because both
    // pointers were equal.
    declared->Release();
  }
  bool created = false;
  CPhysicalFile* file =
      pGetPhysicalFile((*description)->Name(), true, &created, *description, origin, path, u"", 0, true);
  moveTo(file->pGetDescription());
  return file;
}

CFileDescription* CEngineCore::pGetDescriptionOfName(const std::u16string& name,
                                                     const std::map<std::u16string, CFileDescription*>* table) {
  // Looks in the given table first, then for a description in use, then among the known names. A
  // table entry holding null counts as missing. A description from the table gets an added
  // reference, to match what the other two searches return.
  if (table) {
    const auto entry = table->find(name);
    if (entry != table->end() && entry->second) {
      entry->second->AddRef();
      return entry->second;
    }
  }
  if (CFileDescription* inUse = pGetDescriptionInUse(name)) return inUse;
  int32_t origin = 0;
  return pFindDescriptionUnlocked(name, &origin);
}

void CEngineCore::CheckStructure(CPhysicalFile& file, const std::u16string& name, CFileDescription& description) {
  CFileDescription* held = file.pGetDescription();
  // The same object on both sides cannot differ, so the comparison is skipped; nor is there
  // anything to compare when the file holds no description.
  if (!held || held == &description) return;
  // A provider file's full name holds its connection's password: its
  // table name stands for it.
  const std::u16string& shown = file.nKind() == kPhysicalProvider ? file.Name() : file.FullName();
  CheckDescriptions(name, shown, description, *held);
}

void CEngineCore::CheckDescriptions(const std::u16string& name, const std::u16string& shown,
                                    const CFileDescription& wanted, const CFileDescription& held) {
  const CFileSettings* settings = pGetFileSettings(name, nullptr, false, true);
  // The file's own settings decide, or the core's defaults when it has none.
  const int32_t mode = (settings ? *settings : m_defaultSettings).nGetFileOption(kStructureCheckOption);
  uint32_t parts = 0;
  uint32_t code = 0;
  if (mode == kStructureCheckFull) {
    parts = kCompareNames | kCompareItems | kCompareKeys;
    code = kErrDescriptionDiffers;
  } else if (mode == kStructureCheckMode1 || mode == kStructureCheckMode3) {
    parts = kCompareItems | kCompareKeys;
    code = kErrStructureDiffers;
  } else {
    // Any other mode means no check, so files with a different structure pass.
    return;
  }
  // The error is built before the comparison because bCompare writes the differences into it. It
  // is thrown only if the two disagree.
  _CXErrorModule7 error(u"##InternalError##", code, name.c_str(), shown.c_str());
  if (wanted.bCompare(held, parts, &error.Error())) return;
  error.Error().SetInfoItem(EIT_LOGICALTABLENAME, name.c_str());
  error.Error().SetInfoItem(EIT_PATHFIC, shown.c_str());
  if (m_analysis) error.Error().SetInfoItem(EIT_PATHKVD, m_analysis->Name().c_str());
  throw error;
}

// Prefers the description held by an already open local file to the declared or analysis one, and
// opens nothing itself. The result carries a reference for the caller; null means the name is
// neither declared nor in the analysis.
CFileDescription* CEngineCore::pGetDescriptionInUse(const std::u16string& name) {
  CLocked locked(*this);
  int32_t origin = 0;
  CFileDescription* description = pFindDeclaredDescription(name, &origin);
  if (!description && m_analysis) description = m_analysis->pFindFile(name);
  if (!description) return nullptr;
  const std::u16string base = WithoutExtension(pszFilePath(name, *description, kPhysicalLocal));
  CPhysicalFile* file = m_manager.pFindSharedFile(SharedKey(base, *description));
  if (!file) return description;
  CFileDescription* inUse = nullptr;
  {
    CFileLock fileLock(*file);
    inUse = file->pGetDescription();
    // Taken under the file's lock and before the file is released, since that release could
    // otherwise end the description.
    if (inUse) inUse->AddRef();
  }
  m_manager.ReleasePhysicalFile(file);
  if (!inUse) return description;
  // Just one of the two references goes to the caller, so the one not returned is dropped.
  description->Release();
  return inUse;
}
