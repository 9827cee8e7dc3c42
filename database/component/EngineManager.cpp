/*
 * Keeps the table of open physical files, in which each full name has one shared object, and the
 * lifetime of the one manager that owns it. A file enters through pOpenPhysicalFile and
 * RegisterSharedFile, holds one use for the table and one per holder, and leaves through
 * ReleasePhysicalFile once only the table's use would remain. Lookups, added uses and that final
 * check all run under m_filesLock, so a file cannot gain a holder while it is being removed. The
 * lock is not recursive, so the walks leave it before they call other code.
 */
#include "database/component/EngineManager.h"

#include <exception>
#include <iterator>
#include <new>
#include <vector>

#include "database/context/DatabaseContext.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionErrors.h"
#include "database/foundation/EngineFiles.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/ProviderFile.h"

namespace {

CEngineManager* gManager = nullptr;

// The device matches file names without regard to case: so does the table
// of open files, or one file on disk would get two physical files. A
// provider's table is named with its connection, whose password and user
// keep their case.
std::u16string SharedFileKey(const std::u16string& name, bool providerTable) {
  std::u16string key = name;
  if (!providerTable)
    for (char16_t& c : key) c = nMapCharLocale(c, kFoldingLocale, kMapIgnoreCase);
  return key;
}

// Builds the key from the file itself, so that registering and releasing it arrive at the same
// entry.
std::u16string SharedFileKey(const CPhysicalFile& file) {
  return SharedFileKey(file.FullName(), file.nKind() == kPhysicalProvider);
}

}  // namespace

// The compare-and-swap loop stops at 0, so a surplus call cannot wrap the count. Reaching 0
// deletes nothing; EndEngineManager does that.
void CEngineManager::Release() noexcept {
  uint32_t uses = m_uses.load();
  while (uses != 0 && !m_uses.compare_exchange_weak(uses, uses - 1)) {
  }
}

CEngineManager::~CEngineManager() {
  for (auto& [number, context] : m_contexts) delete context;
  for (auto& [key, analysis] : m_analyses) analysis->Release();
  ReleaseOpenFiles();
  FreeAccessLibraries();
  EndClientServer();
}

void CEngineManager::ReleaseOpenFiles() noexcept {
  std::map<std::u16string, CPhysicalFile*> files;
  {
    std::lock_guard<std::mutex> lock(m_filesLock);
    // The table is emptied under the lock and the files are released after it.
    files.swap(m_openFiles);
  }
  for (auto& [name, file] : files) file->Release();
}

CPhysicalFile* CEngineManager::pOpenPhysicalFile(CFileDescription* description, const std::u16string& path,
                                                 int32_t kind, CConnectionDescription* connection) {
  // A provider kind without a connection falls through to pCreatePhysicalFile.
  CPhysicalFile* made = kind == kPhysicalProvider && connection ? pCreateProviderFile(path, *this, *connection)
                                                                : pCreatePhysicalFile(path, kind);
  if (!made) return nullptr;
  made->AddRef();
  try {
    made->Initialize(description);
  } catch (...) {
    made->Release();
    throw;
  }
  // Registered only once initialised, so no other caller can find a half-prepared file. The answer
  // may be another object than the one made here.
  return RegisterSharedFile(made);
}

CPhysicalFile* CEngineManager::RegisterSharedFile(CPhysicalFile* made) noexcept {
  std::lock_guard<std::mutex> lock(m_filesLock);
  // try_emplace leaves an existing entry alone. A new name ends with 2 uses, the caller's and the
  // table's; for a name already listed with 2 uses, the new file loses its only one and the listed
  // file goes to 3.
  const auto [entry, added] = m_openFiles.try_emplace(SharedFileKey(*made), made);
  if (added) {
    made->AddRef();  // the making use is the caller's, this one the table's
    return made;
  }
  made->Release();
  entry->second->AddRef();
  return entry->second;
}

bool CEngineManager::ReleasePhysicalFile(CPhysicalFile* file) noexcept {
  std::lock_guard<std::mutex> lock(m_filesLock);
  const auto entry = m_openFiles.find(SharedFileKey(*file));
  // The pointer is compared too, as an unlisted file may share its name with the listed one, which
  // must then stay.
  const bool listed = entry != m_openFiles.end() && entry->second == file;
  // Two uses are the table's and the caller's: both are given back. With 3, another holder remains
  // and only the caller's use goes.
  if (listed && file->nUses() == 2) {
    m_openFiles.erase(entry);
    file->Release();
    file->Release();
    return true;
  }
  file->Release();
  return false;
}

size_t CEngineManager::nOpenFileCount() const {
  std::lock_guard<std::mutex> lock(m_filesLock);
  return m_openFiles.size();
}

CPhysicalFile* CEngineManager::pFindSharedFile(const std::u16string& fullName, bool providerTable) {
  std::lock_guard<std::mutex> lock(m_filesLock);
  const auto entry = m_openFiles.find(SharedFileKey(fullName, providerTable));
  if (entry == m_openFiles.end()) return nullptr;
  entry->second->AddRef();
  return entry->second;
}

void CEngineManager::AddRefSharedFile(CPhysicalFile* file) {
  std::lock_guard<std::mutex> lock(m_filesLock);
  file->AddRef();
}

size_t CEngineManager::nContextCount() const {
  std::lock_guard<std::mutex> lock(m_contextsLock);
  return m_contexts.size();
}

// The cursor is a position in key order. With two files open, 0 and 1 each give a file, and 2
// answers false and leaves the file pointer as it was.
bool CEngineManager::bEnumSharedFiles(size_t* cursor, CPhysicalFile** file) {
  std::lock_guard<std::mutex> lock(m_filesLock);
  if (*cursor >= m_openFiles.size()) return false;
  *file = std::next(m_openFiles.begin(), std::ptrdiff_t(*cursor))->second;
  (*file)->AddRef();
  ++*cursor;
  return true;
}

void CEngineManager::ForEachSharedFile(const std::function<void(CPhysicalFile&)>& code) {
  std::vector<CPhysicalFile*> files;
  {
    std::lock_guard<std::mutex> lock(m_filesLock);
    for (auto& [name, file] : m_openFiles) {
      file->AddRef();
      files.push_back(file);
    }
  }
  // Every use taken is given back, also after a failure.
  std::exception_ptr failure;
  for (CPhysicalFile* file : files) {
    // After a failure the remaining files are no longer passed to the code, but the loop goes on
    // to give them back.
    if (!failure) {
      try {
        code(*file);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    // Not a plain Release: if the other holders left during the walk, this is the call that takes
    // the file out of the table.
    ReleasePhysicalFile(file);
  }
  if (failure) std::rethrow_exception(failure);
}

void CEngineManager::SetDefaultLockMode(CDatabaseContext& context, uint32_t mode, uint32_t lockMethod) {
  {
    std::lock_guard<std::mutex> lock(m_filesLock);
    m_defaultLockMode = mode;
  }
  // Runs after the block above has ended, because ForEachSharedFile takes the same lock.
  ForEachSharedFile([&](CPhysicalFile& file) { context.Core().nApplyModeToPhysicalFile(&file, mode, lockMethod); });
}

// The context is answered without an added reference.
CDatabaseContext* CEngineManager::pFindContext(uint32_t number) const {
  std::lock_guard<std::mutex> lock(m_contextsLock);
  const auto entry = m_contexts.find(number);
  return entry == m_contexts.end() ? nullptr : entry->second;
}

CEngineManager* CEngineManager::pHandOut() noexcept {
  m_uses.fetch_add(1);
  return this;
}

CEngineManager* pEngineManager() noexcept { return gManager; }

// A repeated call answers true and keeps the existing manager and its budgets.
bool bStartEngineManager() noexcept {
  if (gManager) return true;
  gManager = new (std::nothrow) CEngineManager;
  if (!gManager) return false;
  SMemoryStatus memory;
  GetMemoryStatus(&memory);
  return gManager->Initialise(memory.physicalTotal);
}

// The pointer is cleared last, so pEngineManager still answers the manager while it shuts down,
// and a later start can make a new one.
void EndEngineManager() noexcept {
  if (gManager) gManager->Terminate();
  delete gManager;
  gManager = nullptr;
}
