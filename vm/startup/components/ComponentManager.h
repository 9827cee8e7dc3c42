#pragma once
// The virtual machine's one registry of component libraries: it knows each
// component by number, loads its library on first need through the load
// protocol (attach, message commands, value bindings, element registration,
// library object), creates objects of any component for every other one and
// unloads everything at the end. All its operations run on the thread that
// runs the project; calls into components are counted so that an unload
// asked while one is in flight is refused instead of pulling the library
// from under it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/component/ProtocolRecords.h"
#include "vm/startup/components/ComponentRecord.h"

class CXError;

// Where a loaded component's elements are registered (the language
// dictionary); it also asks the component's element check (Execution 4963).
class IComponentElementRegistry {
 public:
  virtual bool bRegisterElements(CComponentRecord& record, bool quiet, CXError* error) noexcept = 0;

 protected:
  ~IComponentElementRegistry() = default;
};

// A link that keeps objects of components (the run-time compiler's link,
// the serializers' XML manager)
// is told before the components unload: it gives them back, and its next
// use asks for them again.
class IComponentUnloadNotice {
 public:
  virtual void ComponentsUnloading() noexcept = 0;

 protected:
  ~IComponentUnloadNotice() = default;
};

// Modes of the manager and of the attach block.
enum : uint32_t { kManagerForEmbedding = 1, kManagerForLauncher = 3 };
// Quiet modes of a load: 0 reports, 1 leaves no error, 2 also registers the
// elements quietly.
enum : uint32_t { kLoadReports = 0, kLoadQuiet = 1, kLoadQuietElements = 2 };
// Lookup modes by library index: 0 report, 1 no report for numbers without a
// table row, 2 registered records only.
enum : uint32_t { kLookupReport = 0, kLookupNoReport = 1, kLookupRegisteredOnly = 2 };
// Results of setting the translation file path.
enum : int32_t { kTranslationSet = 0, kTranslationMissing = 1, kTranslationUnreadable = 2 };

// The managed-code bridges, loaded in each other's place.
constexpr int32_t kBridgeVersion1 = 20, kBridgeVersion2 = 56, kBridgeVersion4 = 64;
// Attach flags of InitDLLEx: bit 2 skips the attach.
constexpr uint32_t kInitDllNoAttach = 4;

class CComponentManager final : public IComponentManager {
 public:
  CComponentManager(uint32_t mode, int32_t platformCode, IComponentElementRegistry* registry,
                    platform::ModuleHandle vmModule) noexcept;
  ~CComponentManager();
  CComponentManager(const CComponentManager&) = delete;
  CComponentManager& operator=(const CComponentManager&) = delete;

  // The manager that InitDLL, service 7 and the machine's exports use.
  static CComponentManager* pCurrent() noexcept;
  // Adds a link told before every unload (bUnloadAll); taken at library
  // start, for as long as the library lives.
  static void AddUnloadNotice(IComponentUnloadNotice& notice) noexcept;

  // ---- the operations of the interface ----
  using IComponentManager::pclCreateObject;
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                      CXError* error) noexcept override;
  platform::ModuleHandle hGetModule(uint32_t componentNumber, CXError* error) noexcept override;
  bool bGetComponentPath(uint32_t componentNumber, char16_t* buffer, CXError* error) noexcept override;
  void* pclGetLibrary(uint32_t componentNumber, bool bFresh, uint32_t lookupMode, CXError* error) noexcept override;
  bool bRequestComponent(uint32_t componentNumber) noexcept override;
  platform::ModuleHandle hGetLoadedModule(uint32_t componentNumber) noexcept override;
  void Destroy(uint32_t flags) noexcept override;
  bool bEnsureLoaded(uint32_t componentNumber, void* record, uint32_t quiet, bool bLibraryObject,
                     CXError* error) noexcept override;

  // ---- the machine's own operations ----
  // Registers the machine as component 0 (foreign, never attached).
  bool bRegisterVm(const std::u16string& fileName, QueryProxyFn queryProxy, DeclareProxyFn declareProxy,
                   InfoComposanteFn info, CXError* error) noexcept;
  // Reads a library list block (LibraryListBlock.h).
  bool bReadLibraryList(const uint8_t* block, size_t size, CXError* error) noexcept;
  bool bRegisterRecord(const std::u16string& fileName, uint32_t flags, int32_t number, int32_t libraryIndex,
                       bool foreign, bool onlyIfMissing, CXError* error) noexcept;
  // The record of a number, registered from the component table when needed;
  // errors 3005 and 3013 go to the error when bReport.
  CComponentRecord* pRecord(int32_t number, bool bReport, CXError* error) noexcept;
  CComponentRecord* pRecordByLibraryIndex(int32_t index, uint32_t lookupMode, CXError* error) noexcept;
  // The component's CommandeComposante export, bound when its library was
  // loaded (loaded now when needed); null when it has none.
  CommandeComposanteFn pGetComponentCommand(uint32_t componentNumber, CXError* error) noexcept;
  bool bRegisterForeignModule(int32_t number, const std::u16string& fileName, bool bLibrary,
                              platform::ModuleHandle module, CXError* error) noexcept;
  bool bLoadRecord(CComponentRecord& record, const std::u16string& dllFolder, const std::u16string& exeFolder,
                   const std::u16string& extraFolder, uint32_t quiet, bool bLibraryObject, CXError* error) noexcept;
  // A run without a user interface loads no control library.
  bool bLoadAtStart(CXError* error, bool bWithControlLibrary = true) noexcept;
  int32_t nSetTranslationPath(const char16_t* path) noexcept;
  const std::u16string& TranslationPath() const noexcept { return m_translationPath; }
  void NotifyAll() noexcept;
  // Every loaded component adds its own memory state to the report
  // (Execution 5238 with the report and its record).
  void ReportMemoryStates(uintptr_t report) noexcept;
  std::u16string ComponentFiles(bool bAll) const;
  std::u16string NameOf(int32_t number) const;
  // Tells the unload notices, terminates the library objects, then detaches
  // and frees each component in number order; false (nothing done) while a
  // call into a component is in flight or an unload is already running.
  bool bUnloadAll() noexcept;

  // Attaches a library loaded by someone else (InitDLLEx) and detaches it.
  bool bAttachForeign(platform::ModuleHandle module, uint32_t flags) noexcept;

  void SetFolders(std::u16string dllFolder, std::u16string exeFolder, std::u16string extraFolder);
  void SetMessageCallback(MessageCallbackFn callback) noexcept { m_messageCallback = callback; }
  void SetManagedRuntimeVersions(int32_t project, int32_t forced) noexcept;
  // The forced version when one is set, else the project's.
  int32_t nEffectiveManagedVersion() const noexcept;
  void SetVmFlags(uintptr_t flags) noexcept { m_vmFlags = flags; }
  void SetProductName(std::u16string name) { m_productName = std::move(name); }
  // The version text the launcher gives ("20.0" until then).
  void SetVersionText(std::u16string text) { m_versionText = std::move(text); }
  const std::u16string& VersionText() const noexcept { return m_versionText; }
  // The owner's end of the manager, which operation 20 asks for instead of
  // deleting the manager itself.
  void SetOwnerEnd(void (*pfnEnd)(void* owner) noexcept, void* owner) noexcept {
    m_pfnOwnerEnd = pfnEnd;
    m_owner = owner;
  }

  uint32_t nMode() const noexcept { return m_mode; }
  int32_t nPlatformCode() const noexcept { return m_platformCode; }
  size_t nRecordSlots() const noexcept { return m_records.size(); }
  size_t nLibraryIndexSlots() const noexcept { return m_libraryIndex.size(); }
  CComponentRecord* pRecordAt(int32_t number) const noexcept;
  CComponentRecord* pLibraryAt(int32_t index) const noexcept;
  int32_t nCallsInFlight() const noexcept { return m_callsInFlight; }
  CXError& Error() noexcept { return *m_error; }

  // Counts one call into a component for as long as it lives.
  class CallGuard {
   public:
    explicit CallGuard(CComponentManager& manager) noexcept : m_manager(manager) { ++m_manager.m_callsInFlight; }
    ~CallGuard() { --m_manager.m_callsInFlight; }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

   private:
    CComponentManager& m_manager;
  };

 private:
  // The record of a component whose library is loaded (now, when needed).
  CComponentRecord* pLoadedRecord(uint32_t componentNumber, CXError* error) noexcept;
  bool bTakeLibraryIndex(CComponentRecord& record, int32_t index, CXError* error) noexcept;
  bool bLoadLibraryFile(CComponentRecord& record, const std::u16string& dllFolder, const std::u16string& exeFolder,
                        const std::u16string& extraFolder, CXError* error) noexcept;
  bool bLoadBridge(CComponentRecord& record, const std::u16string& dllFolder, const std::u16string& exeFolder,
                   CXError* error) noexcept;
  bool bAttach(ExecutionFn execution) noexcept;
  void SendMessageCommands(const SComponentBinding& binding) noexcept;
  bool bBindValueOperations(platform::ModuleHandle module, const std::u16string& fileName, CXError* error) noexcept;
  CComponentBase* pNewLibraryObject(CComponentRecord& record, CXError* error) noexcept;
  void ReportUnavailable(const char16_t* fileName, CXError* error) const noexcept;
  void TerminateLibraryObjects() noexcept;

  uint32_t m_mode;
  int32_t m_platformCode;
  IComponentElementRegistry* m_registry;
  platform::ModuleHandle m_vmModule;
  int32_t m_projectManagedVersion = 0;
  int32_t m_forcedManagedVersion = 0;
  std::vector<std::unique_ptr<CComponentRecord>> m_records;
  std::vector<CComponentRecord*> m_libraryIndex;
  std::u16string m_dllFolder, m_exeFolder, m_extraFolder;
  std::u16string m_translationPath;
  std::u16string m_productName = u"Kelvara Mobile";
  std::u16string m_versionText = u"20.0";
  uintptr_t m_vmFlags = 0;
  std::unique_ptr<CXError, void (*)(CXError*)> m_error;
  MessageCallbackFn m_messageCallback = nullptr;
  void (*m_pfnOwnerEnd)(void* owner) noexcept = nullptr;
  void* m_owner = nullptr;
  int32_t m_callsInFlight = 0;
  bool m_unloading = false;
};

// Error numbers of the manager.
enum : uint32_t {
  kErrComponentNumberUnknown = 3005,  // no row for the number (3103 is a name)
  kErrComponentTaken = 3006,
  kErrLibraryListHeader = 3007,
  kErrLibraryListVersion = 3008,
  kErrComponentUnavailable = 3013,
};
// The text of a number that names no record.
inline constexpr char16_t kUnknownComponentName[] = u"<inconnue>";
