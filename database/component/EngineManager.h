#pragma once
// The engine manager ("NDManager", class 76): the one object through which
// the machine and the control library reach the database engine. It lives
// from the library's start to its end; each hand-out adds a use that the
// holder gives back with Release.
#include <atomic>
#include <functional>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "common/component/DatabaseManager.h"
#include "database/component/RecentQueryLog.h"
#include "database/localfile/PageCache.h"
#include "database/memoryfile/MemoryBudget.h"

class CAnalysis;
class CClientServerEngine;
class CServerManager;
class CXError;
class CConnectionDescription;
class IAccessProvider;
class CDatabaseContext;
class CFileDescription;
class CPhysicalFile;

class CEngineManager final : public IDatabaseManager {
 public:
  ~CEngineManager();

  void Release() noexcept override;
  void SetVirtualMachine(void* vm) noexcept override { m_vm.store(vm); }
  // Non-zero while the engine lets the user interface run (PumpMessages).
  uintptr_t nPumpingMessages() noexcept override;
  // The copy of one of this engine's contexts; null for any other face.
  IDatabaseContextFace* pDuplicateContext(IDatabaseContextFace* source, uint32_t flags,
                                          CXError* error) noexcept override;

  // One more use, for a holder.
  CEngineManager* pHandOut() noexcept;
  uint32_t nUses() const noexcept { return m_uses.load(); }
  void* pVirtualMachine() const noexcept { return m_vm.load(); }

  // The physical file of a table at the path (without extension): an open
  // file of the same full name is shared; otherwise a new one of the kind
  // is initialised with the description and entered in the table of open
  // files, which holds one use. The caller gets one use; null for a kind
  // the engine does not build. Errors of the initialisation are raised.
  // A provider file (kind 13) is made for the connection.
  CPhysicalFile* pOpenPhysicalFile(CFileDescription* description, const std::u16string& path, int32_t kind,
                                   CConnectionDescription* connection = nullptr);
  // Gives one use back; when only the table's use is left, the file leaves
  // the table and is destroyed. True when it was removed.
  bool ReleasePhysicalFile(CPhysicalFile* file) noexcept;
  // Enters a new file (with one use, the maker's) in the table of open
  // files, which takes a use of its own; when the table already holds a
  // file of the same full name, the new one is dropped and the listed one
  // answered with a use for the caller.
  CPhysicalFile* RegisterSharedFile(CPhysicalFile* made) noexcept;
  // Runs the code on each open file, outside the table's lock, each file
  // held for the time of the call. A failure stops the walk and is passed
  // on once every file is given back.
  void ForEachSharedFile(const std::function<void(CPhysicalFile&)>& code);
  size_t nOpenFileCount() const;
  // The open file at the cursor (0 first; it moves on) with one use for
  // the caller, who gives it back with ReleasePhysicalFile; false at the end.
  bool bEnumSharedFiles(size_t* cursor, CPhysicalFile** file);
  // The open file of the full name (a local file's without regard to case)
  // with one more use for the caller, or null.
  CPhysicalFile* pFindSharedFile(const std::u16string& fullName, bool providerTable = false);
  // One more use of a file the table holds.
  void AddRefSharedFile(CPhysicalFile* file);
  // The mode and lock method now set for every file of the context: each
  // open file of the table hears it through the context's data source that
  // uses it.
  void SetDefaultLockMode(CDatabaseContext& context, uint32_t mode, uint32_t lockMethod);
  uint32_t nDefaultLockMode() const noexcept { return m_defaultLockMode; }
  // The flag last given to item option 15 by any context (1 at the start).
  void SetItemOption15(uint32_t flag) noexcept { m_itemOption15 = flag; }
  uint32_t nItemOption15() const noexcept { return m_itemOption15; }
  // The default of the files opened from now on (1030 or 1031).
  void SetDefaultAccessMode(uint32_t mode) noexcept { m_defaultLockMode = mode; }
  // Held while a file is looked up and, when missing, made, so that two
  // contexts never make the same file twice.
  std::recursive_mutex& SharedFileCreationLock() noexcept { return m_sharedFileCreation; }
  // The access library of an access kind: its loader binds the library
  // and answers its interface (null when it cannot); the library is loaded
  // at its first use and unloaded when its last use is given back.
  using AccessLibraryLoader = std::function<IAccessProvider*()>;
  void RegisterAccessLibrary(int32_t accessKind, AccessLibraryLoader loader);
  // The access provider that serves the access kind (nProviderAccessKind)
  // for the connection, with one more use; a kind without a library is
  // refused with the connection's error.
  IAccessProvider* pGetAccessProvider(int32_t accessKind, const CConnectionDescription& connection);
  // Gives one use back; the last one unloads the library.
  void ReleaseAccessProvider(IAccessProvider* provider) noexcept;
  // The uses of the kind's loaded library (its own included), 0 when none.
  uint32_t nAccessProviderUses(int32_t accessKind) const;

  // Once, at the library's start: the memory ceiling (80 % of the memory),
  // which bounds the memory budget, and the cache budget (2 MB below 70 MB,
  // else a tenth of what passes 50 MB, at most 200 MB) from the device's
  // physical memory. Always true.
  bool Initialise(uint64_t physicalMemory) noexcept;
  // The contexts are deleted whatever their references, then the access
  // libraries are unloaded.
  void Terminate() noexcept;
  uint32_t nCacheBudget() const noexcept { return m_cacheBudget; }
  uint64_t nMemoryCeiling() const noexcept { return m_memoryCeiling; }

  // A new context numbered after the last one (72330 once the numbers have
  // wrapped), kept in the table until its last reference is given back.
  CDatabaseContext* pCreateContext();
  // A new context that starts from the source's settings and, unless the
  // flags hold 0x20, from its state and open files. A failure is given in
  // the error (72319 out of memory, 72326 any failure that is no engine
  // error) and answers null.
  CDatabaseContext* pDuplicateContext(CDatabaseContext& source, uint32_t flags, CXError* error) noexcept;
  void AddRefContext(CDatabaseContext* context) noexcept;
  // Answers the references left; the context is deleted at 0.
  uint32_t nReleaseContext(CDatabaseContext* context) noexcept;
  void ReleaseContext(CDatabaseContext* context) noexcept { nReleaseContext(context); }
  void RemoveContext(CDatabaseContext* context) noexcept;
  // The number the next context gets.
  void SetNextContextNumber(uint32_t number) noexcept { m_nextContextNumber = number; }

  // Handles: 32-bit numbers from 1 naming engine objects, each with a kind
  // byte that every lookup repeats. A null object gets 0.
  uint32_t nRegisterHandle(void* object, uint8_t kind);
  // Null for handle 0; 72357 for a handle of another kind or none.
  void* pGetHandleObject(uint32_t handle, uint8_t kind) const;
  void UnregisterHandle(uint32_t handle) noexcept;
  void SetNextHandle(uint32_t handle) noexcept { m_nextHandle = handle; }

  // The analysis of the file, shared by the contexts under its name and
  // number, with one reference for the caller; its reader's error is raised.
  CAnalysis* pAcquireAnalysis(const std::u16string& path, const std::u16string& password);
  // Gives a reference back; the last one besides the table's removes it.
  void ReleaseAnalysis(CAnalysis* analysis) noexcept;
  size_t nSharedAnalysisCount() const;

  // The string pool: equal texts share one stored copy, counted.
  const char16_t* pInternString(const char16_t* text);
  void AddRefPooledString(const char16_t* text) noexcept;
  void ReleasePooledString(const char16_t* text) noexcept;
  size_t nContextCount() const;
  // The context of the number, null when there is none.
  CDatabaseContext* pFindContext(uint32_t number) const;
  // Contexts built from now on run without a user interface (run mode 30).
  void SetRunWithoutInterface(bool without) noexcept { m_runWithoutInterface = without; }
  bool bRunsWithoutInterface() const noexcept { return m_runWithoutInterface; }
  // Lets the user interface repaint and react during a long operation, at
  // most once every 1000 ms: only paint, background, activation and the
  // engine's own messages are taken, so that a quit or a dialog's input
  // stays for the control library's loops. Nothing in a run without user
  // interface.
  void PumpMessages() noexcept;
  // While a ticket is waited for: at most `most` paint, background and
  // engine messages, at once (nothing in a run without user interface).
  void PumpPaintMessages(uint32_t most) noexcept;
  // The client/server protocol's shared parts, made on first use
  // (database/clientserver/engine), and its manager: created by the first
  // acquire, destroyed when the last use is given back.
  CClientServerEngine& ClientServer();
  CServerManager* AcquireServerManager();
  void ReleaseServerManager() noexcept;
  CServerManager* pCurrentServerManager() noexcept;
  // The index page cache, made at start with a budget of 0.
  CPageCache& PageCache() noexcept { return m_pageCache.Cache(); }
  // What the client/server layer reads: its buffer size, a mode from 0
  // to 3 and the two words sent to the servers (each 50 at the start).
  int32_t& ServerBufferSize() noexcept { return m_serverBufferSize; }
  int32_t& ServerMode() noexcept { return m_serverMode; }
  int32_t& ServerWord(uint32_t which) noexcept { return m_serverWords[which & 1]; }
  // The bytes that memory files charge and their limit.
  SMemoryBudget& MemoryBudget() noexcept { return m_memoryBudget; }
  // The queries run in the last minute, for the audit, and the audit sink
  // of the running code (none: no audit).
  CRecentQueryLog& RecentQueries() noexcept { return m_recentQueries; }
  void SetAuditSink(IAuditSink* sink) noexcept { m_auditSink.store(sink); }
  IAuditSink* pAuditSink() const noexcept { return m_auditSink.load(); }

 private:
  CRecentQueryLog m_recentQueries;
  std::atomic<IAuditSink*> m_auditSink{nullptr};
  SMemoryBudget m_memoryBudget;
  int32_t m_serverBufferSize = 10240;
  int32_t m_serverMode = 0;
  int32_t m_serverWords[2] = {50, 50};
  CPageCacheHolder m_pageCache{0, 1, 100, 4000};
  std::recursive_mutex m_sharedFileCreation;
  bool m_initialised = false;
  uint32_t m_defaultLockMode = 1030;
  std::atomic<uint32_t> m_itemOption15{1};
  uint32_t m_cacheBudget = 0;
  uint64_t m_memoryCeiling = 0;
  mutable std::mutex m_handlesLock;
  std::map<uint32_t, std::pair<void*, uint8_t>> m_handles;
  uint32_t m_nextHandle = 1;
  mutable std::mutex m_analysesLock;
  std::map<std::u16string, CAnalysis*> m_analyses;  // by folded "name_number"
  std::mutex m_stringsLock;
  std::map<std::u16string, uint32_t> m_strings;  // text -> count; the key is the stored copy
  uint32_t m_nextContextNumber = 1;
  mutable std::mutex m_contextsLock;
  std::map<uint32_t, CDatabaseContext*> m_contexts;  // by number
  bool m_runWithoutInterface = false;
  std::mutex m_pumpLock;
  std::atomic<uint32_t> m_lastPumpTick{0};  // when the last pump ended
  std::atomic<uint32_t> m_pumpDepth{0};
  struct SAccessLibrary {
    AccessLibraryLoader loader;
    IAccessProvider* provider = nullptr;  // while loaded
    uint32_t uses = 0;                    // the library's own use and one per holder
  };
  mutable std::mutex m_accessLock;
  std::map<int32_t, SAccessLibrary> m_accessLibraries;  // by access kind
  void FreeAccessLibraries() noexcept;
  // Gives back the table's use of every shared file still open.
  void ReleaseOpenFiles() noexcept;
  mutable std::mutex m_filesLock;
  std::map<std::u16string, CPhysicalFile*> m_openFiles;  // by full name, a local file's case folded
  std::atomic<uint32_t> m_uses{0};
  std::atomic<void*> m_vm{nullptr};
  void EndClientServer() noexcept;
  std::mutex m_clientServerLock;
  CClientServerEngine* m_clientServer = nullptr;
  CServerManager* m_serverManager = nullptr;
};

// The library's manager (null before the start and after the end).
CEngineManager* pEngineManager() noexcept;
bool bStartEngineManager() noexcept;
// The library's manager pumps messages, when there is one (long loops).
void PumpEngineMessages() noexcept;
void EndEngineManager() noexcept;
