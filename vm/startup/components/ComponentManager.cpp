/*
 * Maps component numbers to records, loads a component's library on first use or at start, and
 * hands out the objects it makes. A request finds its record, or registers one from the component
 * table, then bEnsureLoaded passes it to bLoadRecord, which binds the library, attaches it, sends
 * the message settings and registers its elements. m_records owns the records, while
 * m_libraryIndex only points at those that carry elements. Library objects have to go before the
 * libraries whose code they run, so both ways of unloading start with TerminateLibraryObjects.
 * Destroy and bUnloadAll refuse while m_callsInFlight is above zero.
 */
#include "vm/startup/components/ComponentManager.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "common/component/ComponentBase.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "vm/startup/components/ComponentTable.h"
#include "vm/startup/messages/MessageFileReader.h"

namespace {

// The manager made last, not owned. The destructor clears it only when it still names the object
// being destroyed, so ending an older manager leaves a newer one current.
CComponentManager* gpCurrentManager = nullptr;

// The links told before the components unload.
struct SUnloadNotices {
  std::mutex lock;
  // Borrowed pointers. No function here takes a link out, and the list outlives any one manager,
  // so a registered link must stay valid as long as an unload can happen.
  std::vector<IComponentUnloadNotice*> links;
};
SUnloadNotices& UnloadNotices() noexcept {
  static SUnloadNotices notices;
  return notices;
}

void TellUnloadNotices() noexcept {
  SUnloadNotices& notices = UnloadNotices();
  // The lock is held during the calls, and std::mutex is not recursive: ComponentsUnloading must
  // not call AddUnloadNotice on the same thread.
  std::lock_guard<std::mutex> hold(notices.lock);
  for (IComponentUnloadNotice* link : notices.links) link->ComponentsUnloading();
}

constexpr char16_t kPlatformText[] = u"Windows CE ARM";
// Records arrays grow past the number asked for by this many slots.
constexpr size_t kRecordGrowth = 100;
// Components that the start-up walk leaves to their first use.
constexpr int32_t kNotLoadedAtStart[] = {48, 54, 56, 64};

// Deleter for m_error: the error object is given back through Release, not deleted directly.
void ReleaseError(CXError* error) {
  if (error) error->Release();
}

// Turns an empty folder into null, the form in which the path functions are told that there is no
// such folder.
const std::u16string* pFolder(const std::u16string& folder) { return folder.empty() ? nullptr : &folder; }

template <class T>
void GrowTo(std::vector<T>& slots, size_t index) {
  // New slots are null. Index 7 on an empty array makes 107 slots, so indexes up to 106 then fit
  // without another resize. Growth moves the slots but not the records, which live on the heap, so
  // CComponentRecord pointers and references survive it.
  if (index >= slots.size()) slots.resize(index + kRecordGrowth);
}

bool bIsBridge(int32_t number) {
  return number == kBridgeVersion1 || number == kBridgeVersion2 || number == kBridgeVersion4;
}

}  // namespace

// The error object is allocated without throwing because the constructor is noexcept, so m_error
// is null when memory runs out.
CComponentManager::CComponentManager(uint32_t mode, int32_t platformCode, IComponentElementRegistry* registry,
                                     platform::ModuleHandle vmModule) noexcept
    : m_mode(mode), m_platformCode(platformCode), m_registry(registry), m_vmModule(vmModule),
      m_error(new (std::nothrow) CXError(VmModuleInfo()), ReleaseError) {
  gpCurrentManager = this;
}

CComponentManager::~CComponentManager() {
  // Library objects run code from the component libraries, so they are ended while those are still
  // loaded and attached. After a successful bUnloadAll both arrays are empty and the steps here
  // find nothing to do.
  TerminateLibraryObjects();
  // Every component is detached before any is freed.
  for (auto& record : m_records)
    if (record && record->bLoaded() && record->execution) record->execution(kExecDetach, 0, 0);
  m_records.clear();
  if (gpCurrentManager == this) gpCurrentManager = nullptr;
}

CComponentManager* CComponentManager::pCurrent() noexcept { return gpCurrentManager; }

void CComponentManager::AddUnloadNotice(IComponentUnloadNotice& notice) noexcept {
  SUnloadNotices& notices = UnloadNotices();
  std::lock_guard<std::mutex> hold(notices.lock);
  // push_back may throw, and an exception leaving a noexcept function would end the process. On
  // failure the link is simply not registered.
  try {
    notices.links.push_back(&notice);
  } catch (...) {
  }
}

// Does nothing unless bit 0 of flags is set. Otherwise the manager may be gone on return, so the
// caller must not touch it again. Without an owner callback it deletes itself, which requires that
// it was made with new.
void CComponentManager::Destroy(uint32_t flags) noexcept {
  // Refused while a call into a component runs: the caller's code would
  // return into a library already freed.
  if (m_callsInFlight > 0 || m_unloading || !(flags & 1)) return;
  if (m_pfnOwnerEnd) m_pfnOwnerEnd(m_owner);  // the owner ends it (and deletes it)
  else delete this;
}

// Null for a negative number, a number past the array and an empty slot alike. The sign is tested
// before the cast, since -1 as size_t would be a huge index. Nothing is registered or loaded.
CComponentRecord* CComponentManager::pRecordAt(int32_t number) const noexcept {
  return number >= 0 && size_t(number) < m_records.size() ? m_records[size_t(number)].get() : nullptr;
}

CComponentRecord* CComponentManager::pLibraryAt(int32_t index) const noexcept {
  return index >= 0 && size_t(index) < m_libraryIndex.size() ? m_libraryIndex[size_t(index)] : nullptr;
}

std::u16string CComponentManager::NameOf(int32_t number) const {
  const CComponentRecord* record = pRecordAt(number);
  return record ? record->fileName : std::u16string(kUnknownComponentName);
}

void CComponentManager::SetFolders(std::u16string dllFolder, std::u16string exeFolder, std::u16string extraFolder) {
  m_dllFolder = std::move(dllFolder);
  m_exeFolder = std::move(exeFolder);
  m_extraFolder = std::move(extraFolder);
}

void CComponentManager::SetManagedRuntimeVersions(int32_t project, int32_t forced) noexcept {
  m_projectManagedVersion = project;
  m_forcedManagedVersion = forced;
}

// A forced version other than 0 wins over the project's: project 2 with forced 4 gives 4, project
// 2 with forced 0 gives 2. bLoadBridge takes a result of 0 or less as any version.
int32_t CComponentManager::nEffectiveManagedVersion() const noexcept {
  return m_forcedManagedVersion ? m_forcedManagedVersion : m_projectManagedVersion;
}

// ---- records ----

bool CComponentManager::bTakeLibraryIndex(CComponentRecord& record, int32_t index, CXError* error) noexcept {
  try {
    if (index < 0) return false;
    GrowTo(m_libraryIndex, size_t(index));
    if (m_libraryIndex[size_t(index)]) {
      // The holder of the index is the other party of the conflict.
      if (error)
        error->SetError(VmModuleInfo(), kErrComponentTaken, m_libraryIndex[size_t(index)]->fileName.c_str(),
                        record.fileName.c_str(), index);
      return false;
    }
    m_libraryIndex[size_t(index)] = &record;
    return true;
  } catch (...) {
    return false;
  }
}

// Adds a record without loading anything. A number already taken is a success when onlyIfMissing
// is set and a reported conflict otherwise. libraryIndex counts only for flags with
// kComponentHasElements.
bool CComponentManager::bRegisterRecord(const std::u16string& fileName, uint32_t flags, int32_t number,
                                        int32_t libraryIndex, bool foreign, bool onlyIfMissing,
                                        CXError* error) noexcept {
  if (number < 0) return false;
  if (onlyIfMissing && pRecordAt(number)) return true;
  try {
    GrowTo(m_records, size_t(number));
    if (CComponentRecord* present = m_records[size_t(number)].get()) {
      if (error) error->SetError(VmModuleInfo(), kErrComponentTaken, present->fileName.c_str(), fileName.c_str(), number);
      return false;
    }
    auto record = std::make_unique<CComponentRecord>(fileName, flags, number, this, foreign);
    // Taken before the move, because record is null afterwards. The object itself stays at the
    // same address, so the pointer kept in m_libraryIndex remains good.
    CComponentRecord& stored = *record;
    m_records[size_t(number)] = std::move(record);
    return !(flags & kComponentHasElements) || bTakeLibraryIndex(stored, libraryIndex, error);
  } catch (...) {
    return false;
  }
}

void CComponentManager::ReportUnavailable(const char16_t* fileName, CXError* error) const noexcept {
  if (!error) return;
  // Joining the strings can throw, which must not leave this noexcept function. In that case the
  // caller still gets its failure, but without this error text.
  try {
    std::u16string platform = m_productName + u" " + kPlatformText;
    error->SetError(VmModuleInfo(), kErrComponentUnavailable, fileName, platform.c_str());
  } catch (...) {
  }
}

// Finds the record or registers it from the component table, still unloaded. A component marked
// unavailable gets no record, so each new request consults the table again. With bReport false,
// failures are silent because a null error is passed on.
CComponentRecord* CComponentManager::pRecord(int32_t number, bool bReport, CXError* error) noexcept {
  if (CComponentRecord* present = pRecordAt(number)) return present;
  CXError* report = bReport ? error : nullptr;
  const gstComponentDefRow* row = pFindComponentRow(number, m_platformCode, m_vmFlags);
  if (!row) {
    if (report) report->SetError(VmModuleInfo(), kErrComponentUnknown, number);
    return nullptr;
  }
  if (row->flags & kComponentUnavailable) {
    ReportUnavailable(row->fileName, report);
    return nullptr;
  }
  if (!bRegisterRecord(row->fileName, row->flags, number, number, false, false, report)) return nullptr;
  return pRecordAt(number);
}

// Looks up by library index, which for components from the table equals the component number.
// kLookupRegisteredOnly stops before the table is read. kLookupNoReport silences only the
// unknown-component error below, while an unavailable component or a registration conflict is
// still reported.
CComponentRecord* CComponentManager::pRecordByLibraryIndex(int32_t index, uint32_t lookupMode,
                                                           CXError* error) noexcept {
  if (CComponentRecord* present = pLibraryAt(index)) return present;
  if (lookupMode == kLookupRegisteredOnly) return nullptr;
  if (pRecordAt(index)) return nullptr;  // known, but carries no elements
  const gstComponentDefRow* row = pFindComponentRow(index, m_platformCode, m_vmFlags);
  if (row && (row->flags & kComponentUnavailable)) {
    ReportUnavailable(row->fileName, error);
    return nullptr;
  }
  if (row && (row->flags & kComponentHasElements)) {
    if (!bRegisterRecord(row->fileName, row->flags, index, index, false, false, error)) return nullptr;
    return pRecordAt(index);
  }
  if (error && lookupMode != kLookupNoReport) error->SetError(VmModuleInfo(), kErrComponentUnknown, index);
  return nullptr;
}

// Enters the machine itself as component 0, so that it is reached through a record like any other
// component. Its module is already in memory: the entry points are passed in or looked up, and no
// file is loaded and no attach call made.
bool CComponentManager::bRegisterVm(const std::u16string& fileName, QueryProxyFn queryProxy,
                                    DeclareProxyFn declareProxy, InfoComposanteFn info, CXError* error) noexcept {
  if (!bRegisterRecord(fileName, kComponentHasElements, 0, 0, true, false, error)) return false;
  CComponentRecord& record = *pRecordAt(0);
  auto binding = std::unique_ptr<SComponentBinding>(new (std::nothrow) SComponentBinding);
  if (!binding) return false;
  binding->module = m_vmModule;
  binding->queryProxy = queryProxy;
  binding->declareProxy = declareProxy;
  binding->command = reinterpret_cast<CommandeComposanteFn>(platform::GetModuleExport(m_vmModule, "CommandeComposante"));
  if (declareProxy) declareProxy(&record.provided, &record.providedCount, &record.required, &record.requiredCount);
  record.info = info;
  if (binding->command) {
    // The request carries only its size, with no buffer for a text, and the answer is not read.
    // SendMessageCommands opens with the same request for loaded components.
    MessageTextRequest query{sizeof(MessageTextRequest), 0, nullptr, 0, 0};
    binding->command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&query));
  }
  record.binding = std::move(binding);
  return true;
}

// Records a module that is already in memory, so it neither searches for a file nor calls bAttach.
// An existing record under this number is reused and its entry points are replaced.
bool CComponentManager::bRegisterForeignModule(int32_t number, const std::u16string& fileName, bool bLibrary,
                                               platform::ModuleHandle module, CXError* error) noexcept {
  if (number < 0 || !module) return false;
  if (!pRecordAt(number) && !bRegisterRecord(fileName, bLibrary ? uint32_t(kComponentHasElements) : 0u, number, number, true,
                                             false, error))
    return false;
  CComponentRecord& record = *pRecordAt(number);
  record.foreign = true;
  auto binding = std::unique_ptr<SComponentBinding>(new (std::nothrow) SComponentBinding);
  if (!binding) return false;
  // Entry points are bound by name and may be absent, so every user of them tests for null before
  // calling.
  auto bind = [module](const char* name) { return platform::GetModuleExport(module, name); };
  binding->module = module;
  binding->queryProxy = reinterpret_cast<QueryProxyFn>(bind("pQueryProxy"));
  binding->queryProxyEx = reinterpret_cast<QueryProxyExFn>(bind("pQueryProxyEx"));
  binding->declareProxy = reinterpret_cast<DeclareProxyFn>(bind("DeclareProxy"));
  binding->command = reinterpret_cast<CommandeComposanteFn>(bind("CommandeComposante"));
  record.execution = reinterpret_cast<ExecutionFn>(bind("Execution"));
  record.info = reinterpret_cast<InfoComposanteFn>(bind("InfoComposante"));
  record.binding = std::move(binding);
  constexpr int32_t kLastRegisteredNumber = 255;
  // Elements are registered only for numbers up to 255: component 255 goes to the registry, while
  // 256 is recorded and answers true without it.
  if (number <= kLastRegisteredNumber && m_registry && (record.flags & kComponentHasElements))
    return m_registry->bRegisterElements(record, false, error);
  return true;
}

// ---- loading ----

bool CComponentManager::bLoadBridge(CComponentRecord& record, const std::u16string& dllFolder,
                                    const std::u16string& exeFolder, CXError* error) noexcept {
  const int32_t version = nEffectiveManagedVersion();
  const bool anyVersion = version <= 0;
  const struct {
    int32_t number;
    int32_t version;
  } kBridges[] = {{kBridgeVersion4, 4}, {kBridgeVersion2, 2}, {kBridgeVersion1, 1}};
  for (const auto& bridge : kBridges) {
    if (bridge.number != kBridgeVersion4 && record.componentNumber > bridge.number) continue;
    if (!anyVersion && version != bridge.version) continue;
    const gstComponentDefRow* row = pFindComponentRow(bridge.number, kPlatformUnfiltered, m_vmFlags);
    if (!row || (row->flags & kComponentUnavailable)) continue;
    // The bridge about to be tried also gets a record of its own. A failure here is ignored
    // because the load below does not depend on it.
    if (!pRecordAt(bridge.number)) bRegisterRecord(row->fileName, row->flags, bridge.number, bridge.number, false,
                                                   false, nullptr);
    if (bLoadComponentDll(record.binding.get(), row->fileName, error, pFolder(dllFolder), pFolder(exeFolder)))
      return true;
  }
  return false;
}

bool CComponentManager::bLoadLibraryFile(CComponentRecord& record, const std::u16string& dllFolder,
                                         const std::u16string& exeFolder, const std::u16string& extraFolder,
                                         CXError* error) noexcept {
  // A record with its own folder is searched there instead of in both the DLL and EXE folders:
  // noFolder is empty, and pFolder turns it into null.
  const bool ownFolder = !record.ownFolder.empty();
  const std::u16string& dll = ownFolder ? record.ownFolder : dllFolder;
  const std::u16string noFolder;
  const std::u16string& exe = ownFolder ? noFolder : exeFolder;
  if (bIsBridge(record.componentNumber)) return bLoadBridge(record, dll, exe, error);
  if (bLoadComponentDll(record.binding.get(), record.fileName, error, pFolder(dll), pFolder(exe))) return true;
  if (extraFolder.empty()) return false;
  // Clears the first attempt's error, so that a success in the extra folder does not come back
  // with an error still set.
  if (error) error->Reset();
  return bLoadComponentDll(record.binding.get(), record.fileName, error, &extraFolder, pFolder(exe));
}

// Offers the full attach block first. When the component answers 0, the older code is tried with
// just the machine's module, and the attach fails only if both are refused. The block lives on
// this stack frame, so a component may not keep its address after the call.
bool CComponentManager::bAttach(ExecutionFn execution) noexcept {
  AttachBlock block{sizeof(AttachBlock), m_vmModule, m_mode, uint32_t(m_platformCode), this};
  if (execution(kExecAttach, reinterpret_cast<uintptr_t>(&block), m_mode)) return true;
  return execution(kExecAttachLegacy, reinterpret_cast<uintptr_t>(m_vmModule), 0) != 0;
}

// The caller must have checked that binding.command is not null. The translation path is passed as
// a pointer into m_translationPath, or null when none is set; nSetTranslationPath sends the
// pointer again when the path changes.
void CComponentManager::SendMessageCommands(const SComponentBinding& binding) noexcept {
  MessageTextRequest query{sizeof(MessageTextRequest), 0, nullptr, 0, 0};
  binding.command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&query));
  binding.command(kCommandManagerText,
                  reinterpret_cast<uintptr_t>(m_translationPath.empty() ? nullptr : m_translationPath.c_str()));
  binding.command(kCommandMessageCallback, reinterpret_cast<uintptr_t>(m_messageCallback));
}

bool CComponentManager::bBindValueOperations(platform::ModuleHandle module, const std::u16string& fileName,
                                             CXError* error) noexcept {
  constexpr uint32_t kBindingLevel = 2, kBindingSubLevel = 1;
  // Both exports are optional and a library without them passes. One that is present and answers
  // false fails the load, and the second is then not asked.
  for (const char* name : {"bInitKSConvFromVM", "bInitKSCalcFromVM"}) {
    auto bind = reinterpret_cast<InitValueBindingFn>(platform::GetModuleExport(module, name));
    if (bind && !bind(m_vmModule, kBindingLevel, kBindingSubLevel)) {
      if (error) error->SetError(VmModuleInfo(), kErrValueBindingRefused, fileName.c_str());
      return false;
    }
  }
  return true;
}

// Makes a new library object that the caller must keep or release. The manager is set before
// bInit, so the object already has it while it initialises.
CComponentBase* CComponentManager::pNewLibraryObject(CComponentRecord& record, CXError* error) noexcept {
  if (!record.binding || !record.binding->queryProxy) return nullptr;
  auto* object = static_cast<CComponentBase*>(record.binding->queryProxy(kClassLibraryObject));
  object = static_cast<CComponentBase*>(pclWrapLibrary(object, 0, 3, 1, u"KSLibrary", error));
  if (!object) return nullptr;
  object->SetManager(static_cast<IComponentManager*>(this));
  if (object->bInit(0, 0)) return object;
  // Copied before Release, which may destroy the object together with its error.
  if (error && object->pGetError()) error->CopyFrom(*object->pGetError());
  object->Release();
  return nullptr;
}

// Loads and attaches one component, undoing its own steps on failure. The order matters: the
// binding must exist before the file loader fills it, the attach comes before any command, and
// elements are registered before a library object is made.
bool CComponentManager::bLoadRecord(CComponentRecord& record, const std::u16string& dllFolder,
                                    const std::u16string& exeFolder, const std::u16string& extraFolder,
                                    uint32_t quiet, bool bLibraryObject, CXError* error) noexcept {
  CallGuard call(*this);
  record.binding.reset(new (std::nothrow) SComponentBinding);
  if (!record.binding) return false;
  if (!bLoadLibraryFile(record, dllFolder, exeFolder, extraFolder, error)) {
    // Only kLoadReports lets the caller see why the file did not load; other modes return false
    // with the error cleared.
    if (error && quiet != kLoadReports) error->Reset();
    record.Unload();
    return false;
  }
  SComponentBinding& binding = *record.binding;
  if (binding.declareProxy)
    binding.declareProxy(&record.provided, &record.providedCount, &record.required, &record.requiredCount);
  auto execution = reinterpret_cast<ExecutionFn>(platform::GetModuleExport(binding.module, "Execution"));
  if (execution && !bAttach(execution)) {
    record.Unload();
    return false;
  }
  // Stored only once the attach was accepted, so that refuse sends the detach code to a component
  // that really is attached. The failures above just unload.
  record.execution = execution;
  // From here a refusal detaches the component again and frees its library,
  // so that nothing stays half loaded.
  auto refuse = [&record]() {
    if (record.execution) record.execution(kExecDetach, 0, 0);
    record.Unload();
    return false;
  };
  if (binding.command) SendMessageCommands(binding);
  if (!bBindValueOperations(binding.module, record.fileName, error)) return refuse();
  if (record.flags & kComponentHasElements) {
    record.info = reinterpret_cast<InfoComposanteFn>(platform::GetModuleExport(binding.module, "InfoComposante"));
    if (m_registry && !m_registry->bRegisterElements(record, quiet == kLoadQuietElements, error)) return refuse();
    if (bLibraryObject) {
      record.libraryObject = pNewLibraryObject(record, error);
      if (!record.libraryObject) return refuse();
    }
  }
  return true;
}

// A component already loaded answers true at once, without making a library object even when
// bLibraryObject is set. pclGetLibrary therefore checks for a missing object itself.
bool CComponentManager::bEnsureLoaded(uint32_t, void* record, uint32_t quiet, bool bLibraryObject,
                                      CXError* error) noexcept {
  auto* target = static_cast<CComponentRecord*>(record);
  if (!target) return false;
  return target->bLoaded() ||
         bLoadRecord(*target, m_dllFolder, m_exeFolder, m_extraFolder, quiet, bLibraryObject, error);
}

// Loads the registered components flagged for start-up in number order, passing over those already
// loaded or without a file name. The first failure ends the walk with its error reported;
// components loaded before it stay loaded.
bool CComponentManager::bLoadAtStart(CXError* error, bool bWithControlLibrary) noexcept {
  // By index: a load may register further records and grow the array.
  for (size_t number = 0; number < m_records.size(); ++number) {
    CComponentRecord* record = m_records[number].get();
    if (!record || record->bLoaded() || !(record->flags & kComponentLoadAtStart) || record->fileName.empty()) continue;
    if (!bWithControlLibrary && record->componentNumber == int32_t(kControlsComponent)) continue;
    if (std::ranges::find(kNotLoadedAtStart, record->componentNumber) != std::end(kNotLoadedAtStart)) continue;
    if (!bLoadRecord(*record, m_dllFolder, m_exeFolder, m_extraFolder, kLoadReports, true, error)) return false;
  }
  return true;
}

// ---- the interface ----

void* CComponentManager::pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t*,
                                       CXError* error) noexcept {
  CallGuard call(*this);
  CComponentRecord* record = pRecord(int32_t(componentNumber), true, error);
  if (!record || !bEnsureLoaded(componentNumber, record, kLoadReports, true, error)) return nullptr;
  const SComponentBinding& binding = *record->binding;
  void* object = nullptr;
  if (binding.queryProxyEx) object = binding.queryProxyEx(classId, m_mode);
  if (!object && binding.queryProxy) object = binding.queryProxy(classId);
  return object;
}

CComponentRecord* CComponentManager::pLoadedRecord(uint32_t componentNumber, CXError* error) noexcept {
  CComponentRecord* record = pRecord(int32_t(componentNumber), true, error);
  return record && bEnsureLoaded(componentNumber, record, kLoadReports, true, error) ? record : nullptr;
}

platform::ModuleHandle CComponentManager::hGetModule(uint32_t componentNumber, CXError* error) noexcept {
  CallGuard call(*this);
  const CComponentRecord* record = pLoadedRecord(componentNumber, error);
  return record ? record->pModule() : nullptr;
}

CommandeComposanteFn CComponentManager::pGetComponentCommand(uint32_t componentNumber, CXError* error) noexcept {
  CallGuard call(*this);
  const CComponentRecord* record = pLoadedRecord(componentNumber, error);
  return record && record->binding ? record->binding->command : nullptr;
}

// Unlike hGetModule, this neither registers nor loads anything.
platform::ModuleHandle CComponentManager::hGetLoadedModule(uint32_t componentNumber) noexcept {
  const CComponentRecord* record = pRecordAt(int32_t(componentNumber));
  return record ? record->pModule() : nullptr;
}

// Needs no loaded component and loads none. The buffer must hold kComponentPathLength units; a
// longer path is cut to one unit less, leaving room for the closing zero. True means that the
// component is known, not that its file was found.
bool CComponentManager::bGetComponentPath(uint32_t componentNumber, char16_t* buffer, CXError*) noexcept {
  if (!buffer) return false;
  std::u16string fileName;
  if (const CComponentRecord* record = pRecordAt(int32_t(componentNumber))) {
    fileName = record->fileName;
  } else if (const gstComponentDefRow* row = pFindComponentRow(int32_t(componentNumber), m_platformCode, m_vmFlags)) {
    fileName = row->fileName;
  } else {
    return false;
  }
  std::u16string path;
  bFindComponentDllPath(&path, fileName, pFolder(m_dllFolder), pFolder(m_exeFolder));
  size_t n = std::min<size_t>(path.size(), kComponentPathLength - 1);
  std::copy_n(path.data(), n, buffer);
  buffer[n] = 0;
  return true;
}

void* CComponentManager::pclGetLibrary(uint32_t componentNumber, bool bFresh, uint32_t lookupMode,
                                     CXError* error) noexcept {
  CallGuard call(*this);
  CComponentRecord* record = pRecordByLibraryIndex(int32_t(componentNumber), lookupMode, error);
  if (!record || !bEnsureLoaded(componentNumber, record, lookupMode, true, error)) return nullptr;
  // Covers a component that was loaded without its library object, for which bEnsureLoaded had
  // nothing left to do.
  if (!record->libraryObject && (record->flags & kComponentHasElements)) {
    record->libraryObject = pNewLibraryObject(*record, error);
    if (!record->libraryObject) return nullptr;
  }
  // A fresh object belongs to the caller. The other one is shared and stays with the record until
  // TerminateLibraryObjects releases it, so callers must not keep it past an unload.
  return bFresh ? pNewLibraryObject(*record, error) : record->libraryObject;
}

// Marks the component as asked for without loading it. The record may be created here from the
// table, and an unknown or unavailable component gives false with no error text.
bool CComponentManager::bRequestComponent(uint32_t componentNumber) noexcept {
  CComponentRecord* record = pRecord(int32_t(componentNumber), false, nullptr);
  if (!record) return false;
  if (!record->bLoaded()) record->state = kRecordAsked;
  return true;
}

// ---- messages, notices and listings ----

int32_t CComponentManager::nSetTranslationPath(const char16_t* path) noexcept {
  m_translationPath.clear();
  if (path && *path) {
    platform::HostPath host;
    if (!platform::ResolveDevicePath(path, &host) || !host.exists) return kTranslationMissing;
    CMessageFileReader reader;
    if (!reader.bOpen(path) || !reader.bLoadIndex()) return kTranslationUnreadable;
    m_translationPath = path;
  }
  const char16_t* sent = m_translationPath.empty() ? nullptr : m_translationPath.c_str();
  for (size_t number = 0; number < m_records.size(); ++number) {
    CComponentRecord* record = m_records[number].get();
    if (record && record->bLoaded() && record->binding->command)
      record->binding->command(kCommandManagerText, reinterpret_cast<uintptr_t>(sent));
  }
  return kTranslationSet;
}

void CComponentManager::NotifyAll() noexcept {
  CallGuard call(*this);
  // Walks by index because a component may cause others to be registered while it handles the
  // call, and growing m_records would invalidate an iterator.
  for (size_t number = 0; number < m_records.size(); ++number) {
    CComponentRecord* record = m_records[number].get();
    if (record && record->bLoaded() && record->execution) record->execution(kExecChange, 0, 0);
  }
}

void CComponentManager::ReportMemoryStates(uintptr_t report) noexcept {
  CallGuard call(*this);
  for (size_t number = 0; number < m_records.size(); ++number) {
    CComponentRecord* record = m_records[number].get();
    if (record && record->bLoaded() && record->execution)
      record->execution(kExecSaveState, report, reinterpret_cast<uintptr_t>(record));
  }
}

// Builds one entry per named component, each ending in a tab, with CR LF between entries: files a
// and b in folder /x give /x/a, tab, CR LF, /x/b, tab. Component 0 is listed whatever its flags;
// the others need bAll or the used-by-project flag. The folder is the machine's own for every
// entry.
std::u16string CComponentManager::ComponentFiles(bool bAll) const {
  std::filesystem::path vmFile(platform::ModuleFilePath(m_vmModule));
  std::u16string folder = Utf8ToUtf16(vmFile.parent_path().string());
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  std::u16string list;
  for (const auto& record : m_records) {
    if (!record || record->fileName.empty()) continue;
    if (record->componentNumber != 0 && !bAll && !(record->flags & kComponentUsedByProject)) continue;
    if (!list.empty()) list += u"\r\n";
    list += folder + record->fileName + u"\t";
  }
  return list;
}

// ---- unloading ----

void CComponentManager::TerminateLibraryObjects() noexcept {
  for (CComponentRecord*& slot : m_libraryIndex) {
    if (slot && slot->libraryObject) {
      slot->libraryObject->Term(0, 0);
      slot->ReleaseLibraryObject();
    }
    slot = nullptr;
  }
  m_libraryIndex.clear();
}

bool CComponentManager::bUnloadAll() noexcept {
  if (m_callsInFlight > 0 || m_unloading) return false;
  // Set before any outside code runs: a link or component that calls back into bUnloadAll gets
  // false, and Destroy returns without deleting the manager in the middle of the loop.
  m_unloading = true;
  // Nothing a component made may be held by a link once it unloads.
  TellUnloadNotices();
  TerminateLibraryObjects();
  for (auto& record : m_records) {
    if (!record) continue;
    // The detach call runs the component's own code, so it must come before reset frees the
    // record. The manager itself survives and can take new registrations afterwards.
    if (record->bLoaded() && record->execution) record->execution(kExecDetach, 0, 0);
    record.reset();
  }
  m_records.clear();
  m_unloading = false;
  return true;
}

// Prepares a module loaded by someone else, without making a record for it. kInitDllNoAttach skips
// only the attach call; the message settings and the value binding are still sent. A module
// without an Execution export is accepted.
bool CComponentManager::bAttachForeign(platform::ModuleHandle module, uint32_t flags) noexcept {
  if (!module) return false;
  if (!(flags & kInitDllNoAttach)) {
    auto execution = reinterpret_cast<ExecutionFn>(platform::GetModuleExport(module, "Execution"));
    if (execution && !bAttach(execution)) return false;
  }
  // A temporary used only to hold the command entry; its module is left unset, and nothing of it
  // remains after the call.
  SComponentBinding binding;
  binding.command = reinterpret_cast<CommandeComposanteFn>(platform::GetModuleExport(module, "CommandeComposante"));
  if (binding.command) {
    binding.command(kCommandManagerText,
                    reinterpret_cast<uintptr_t>(m_translationPath.empty() ? nullptr : m_translationPath.c_str()));
    binding.command(kCommandMessageCallback, reinterpret_cast<uintptr_t>(m_messageCallback));
  }
  return bBindValueOperations(module, u"", nullptr);
}
