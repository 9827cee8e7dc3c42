#include "vm/startup/library/VmInterfaces.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/Threads.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/startup/components/SmallInterface.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/MessageLanguage.h"
#include "vm/startup/messages/TypeCodeNames.h"
#include "vm/startup/queries/VmQueries.h"
#include "vm/startup/requests/ElementRequests.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

std::atomic<uint32_t> gOptionBits{0};
std::atomic<uint32_t> gReportOption{0};

CVM& Machine(IVirtualMachine* self) noexcept { return *static_cast<CVM*>(self); }
CVM& Machine(IVmHost* self) noexcept { return *static_cast<CVM*>(self); }
CVM& Machine(IVmEnvironment* self) noexcept { return *static_cast<CVM*>(self); }

// The records of components' threads that registered themselves, by
// thread.
struct SForeignThreads {
  std::mutex lock;
  std::unordered_map<uint32_t, SThreadRecord*> records;
};
SForeignThreads& ForeignThreads() noexcept {
  static SForeignThreads* threads = new SForeignThreads;  // outlives the statics' destruction
  return *threads;
}

const void* ThreadKey(uint32_t thread) noexcept { return reinterpret_cast<const void*>(uintptr_t(thread)); }

// Whether the machine holds the thread's registration: an entry the map
// keeps from a machine that ended meanwhile is not this machine's.
bool bHeldBy(CVM& vm, uint32_t thread) noexcept {
  return vm.nThreadRecordUses(kForeignComponentThreadSlot, ThreadKey(thread)) > 0;
}

uint32_t nRegisterForeignThread(CVM& vm) noexcept {
  pGetThreadPools();
  CVM::InitLocks();
  const uint32_t thread = platform::CurrentThreadId();
  SForeignThreads& threads = ForeignThreads();
  std::lock_guard<std::mutex> hold(threads.lock);
  if (const auto found = threads.records.find(thread); found != threads.records.end()) {
    if (bHeldBy(vm, thread)) return 1;
    threads.records.erase(found);
  }
  SThreadRecord* record = vm.pAcquireThreadRecord(kForeignComponentThreadSlot, ThreadKey(thread));
  if (!record) return 0;
  try {
    threads.records.emplace(thread, record);
  } catch (...) {
    vm.bReleaseThreadRecord(record);
    return 0;
  }
  return 1;
}

// Drops the registration of the calling thread; 0 when it had none.
uint32_t nUnregisterForeignThread(CVM& vm) noexcept {
  uint32_t answer = 0;
  {
    SForeignThreads& threads = ForeignThreads();
    std::lock_guard<std::mutex> hold(threads.lock);
    const uint32_t thread = platform::CurrentThreadId();
    const auto found = threads.records.find(thread);
    if (found != threads.records.end()) {
      answer = bHeldBy(vm, thread) && vm.bReleaseThreadRecord(found->second) ? 1 : 0;
      threads.records.erase(found);
    }
  }
  FreeThreadPools();
  return answer;
}

// The window queries of the debugger link: the window of a name, and its
// current window.
enum : int32_t { kDebuggerWindowOfName = 1, kDebuggerCurrentWindow = 2 };

// 1 with the window the debugger link answers; 0 (no window) without an
// active link or when it does not answer that query.
uintptr_t nExchangeDebuggerWindow(int32_t query, const char16_t* name, uintptr_t* window) noexcept {
  uint64_t handle = 0;
  CDebuggerLink* debugger = pCurrentDebuggerLink();
  const bool answered = debugger && debugger->bExchangeWindow(query, name, &handle);
  if (window) *window = answered ? uintptr_t(handle) : 0;
  return answered ? 1 : 0;
}

}  // namespace

void SetVmOptionBits(uint32_t bits) noexcept { gOptionBits.store(bits, std::memory_order_relaxed); }
uint32_t nVmReportOption() noexcept { return gReportOption.load(std::memory_order_relaxed); }

uint32_t nVmOptionBits() noexcept { return gOptionBits.load(std::memory_order_relaxed); }

uint32_t IVirtualMachine::nOptionBits() noexcept { return nVmOptionBits(); }

CXError* IVirtualMachine::pRequestElement(const char16_t* logicalName, const char16_t* physicalName,
                                          CBinaryStream* destination, uint32_t kind, uint32_t flags) noexcept {
  CVM& vm = Machine(this);
  CProject* project = pRunningProject(vm);
  return pRequestElementByNames(project, vm.nNation, vm.Error(), logicalName, physicalName, destination, kind, flags);
}

CXError* IVirtualMachine::pRequestElementEx(const char16_t* logicalName, const char16_t* physicalName,
                                            CBinaryStream* destination, uint32_t kind, uint32_t,
                                            uint32_t flags) noexcept {
  return pRequestElement(logicalName, physicalName, destination, kind, flags);
}

uint32_t IVirtualMachine::nTypeCodeName(uint32_t typeCode, CRefString* name) noexcept {
  return bTypeCodeName(typeCode, name) ? 1 : 0;
}

uintptr_t IVirtualMachine::pNumberedQuery(uint32_t number, uintptr_t argument) noexcept {
  return Machine(this).pQuery(number, argument);
}

uint32_t IVirtualMachine::nThreadNotice(uint32_t notice) noexcept {
  switch (notice) {
    case kThreadNoticePools:
      pGetThreadPools();
      return 1;
    case kThreadNoticePoolsEnd:
      FreeThreadPools();
      return 1;
    case kThreadNoticeForeign:
      return nRegisterForeignThread(Machine(this));
    case kThreadNoticeForeignEnd:
      return nUnregisterForeignThread(Machine(this));
    default:
      return 0;
  }
}

uint32_t IVirtualMachine::nCurrentNation() noexcept { return Machine(this).nNation; }

void* IVirtualMachine::pSmallInterface() noexcept { return &VmSmallInterface(); }

const char16_t* IVmHost::pszProgramPath() noexcept { return Machine(this).Run().programPath.c_str(); }

const char16_t* IVmHost::pszProgramSettings() noexcept { return Machine(this).Run().settingsPath.c_str(); }

uintptr_t IVmHost::nDebuggerWindow(const char16_t* name, uintptr_t* window) noexcept {
  return nExchangeDebuggerWindow(kDebuggerWindowOfName, name, window);
}

uintptr_t IVmHost::nDebuggerCurrentWindow(uintptr_t* window) noexcept {
  return nExchangeDebuggerWindow(kDebuggerCurrentWindow, nullptr, window);
}

uint32_t IVmEnvironment::nCallSubProjects(uintptr_t) noexcept { return 1; }
uint32_t IVmEnvironment::nVisitProjects(uintptr_t) noexcept { return 1; }

bool IVmEnvironment::bEnvStartLog(const char16_t* pattern, uint32_t flags, CXError* error) noexcept {
  return Machine(this).bStartLog(pattern, flags, error);
}

bool IVmEnvironment::bEnvStartAudit(const char16_t* pattern, uint32_t flags, CXError* error) noexcept {
  return Machine(this).bStartAudit(pattern, flags, error);
}

bool IVmEnvironment::bEnvSetNation(uint32_t nation, bool* changed, uintptr_t extra) noexcept {
  return bSetMessageLanguage(Machine(this), nation, changed, extra);
}

bool IVmEnvironment::bEnvSetCharacterSet(uint32_t characterSet, uint32_t languageId, uint32_t* previousSet,
                                         uint32_t* previousId, uintptr_t passOn) noexcept {
  return Machine(this).bSetCharacterSet(characterSet, languageId, previousSet, previousId, passOn);
}

void IVmEnvironment::SetReportOption(uint32_t option, uint32_t) noexcept {
  gReportOption.store(option, std::memory_order_relaxed);
}
