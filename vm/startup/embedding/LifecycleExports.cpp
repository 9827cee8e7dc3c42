// The embedding API's start and end: a handle's channel is made by the
// start export, which starts the machine inside the host for the first
// handle that does not attach to a running one; the end export frees the
// channel and ends the machine with the last starting handle.
#include <cstdint>
#include <mutex>
#include <new>
#include <string>

#include "common/Export.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "platform/Threads.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/HostCallbacks.h"
#include "vm/startup/embedding/ThreadChannels.h"
#include "vm/startup/embedding/TranslatedTexts.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/ProcessLocks.h"

using namespace embedding;

namespace {

constexpr uint32_t kManagerForHost = 3;
constexpr uint32_t kCodePageSystem = 1252;
// The language the host's run starts in.
constexpr int32_t kFirstLanguage = 1;
enum : uint32_t { kInitLayoutOld = 15, kInitLayoutNew = 16 };
// The thread-channel option that makes one.
constexpr int32_t kThreadChannelOpen = 0x1;

// The component folder of the start block: the 8-bit path first, else the
// wide one; none is allowed.
bool bComponentFolder(const void* block, std::u16string* folder) noexcept {
  const auto* ansi = static_cast<const char*>(pReadPointer(block, kInitAnsiFolder));
  const auto* wide = static_cast<const char16_t*>(pReadPointer(block, kInitWideFolder));
  folder->clear();
  if (ansi) {
    const size_t n = strnlen(ansi, kLongestAnsiFolder + 1);
    if (n > kLongestAnsiFolder) return false;
    CRefString text;
    if (text.nAssignMultiByte(ansi, int32_t(n), kCodePageSystem, 0) != 0) return false;
    folder->assign(text.pszGet());
  } else if (wide) {
    folder->assign(wide);
  }
  return true;
}

// A start that fails after the test link read its request forgets what the
// request set up, so that the next start runs in no test mode it did not
// ask for. An embedding start takes its first window from the request only.
void ForgetTestRequest(CVM* vm, uint32_t flagsBefore) noexcept {
  SRunRoad& run = vm->Run();
  vm->nStartFlags = flagsBefore;
  run.testOptions.reset();
  run.testMappingName.clear();
  run.firstWindow.clear();
  run.firstWindowMode = 0;
}

// The start steps that precede the project, as the launcher road takes
// them; false with the machine's error set.
uint32_t nStartMachine(CVM* vm, const void* block, SChannel* channel) noexcept {
  if (!vm->bModesSet) {
    for (uint32_t& mode : vm->nRunModes) mode = 0;
    vm->bModesSet = true;
  }
  if (!vm->bSetPaths(nullptr, nullptr)) return kApiStartFailed;
  const uint32_t flagsBeforeLink = vm->nStartFlags;
  if (!vm->bOpenTestLink()) return kApiLinkFailed;
  CApiCall call(channel);
  std::u16string folder;
  bool started = false;
  try {
    // A folder the block names but that cannot be taken (an 8-bit path too
    // long or not in the system code page) loads no component: the start
    // fails with that reason, never with an empty error.
    const bool folderTaken = bComponentFolder(block, &folder);
    if (!folderTaken) vm->Error().SetError(VmModuleInfo(), kErrComponentLoad, u"");
    started = folderTaken &&
              vm->bCreateComponentManager(folder.empty() ? nullptr : folder.c_str(), nullptr, 0, kManagerForHost) &&
              vm->bCreateMainThread() && vm->bCreateProjectObjects() &&
              vm->bLoadControlsAndEngine((vm->nStartFlags & kStartTestMode) != 0);
  } catch (...) {
  }
  if (started) {
    SetProjectLanguage(kFirstLanguage);
    return kApiOk;
  }
  ForgetTestRequest(vm, flagsBeforeLink);
  SetErrorBlock(channel->handle, vm->Error());
  return kApiStartFailed;
}

void EndMachine(CVM* vm) noexcept {
  EndThreadBindings();
  vm->Terminate();
  vm->EndComponentManager(true);
  CloseAllContainers();
  DropPendingCallbacks();
  ApiState().projectInitialised = false;
}

// The handle's channel with its flags, written into the handle, the host's
// results cleared and the error block made new; null when none can be made.
SChannel* pOpenChannel(void* handle, const void* block, uint32_t flags) noexcept {
  auto* channel = new (std::nothrow) SChannel(handle, flags);
  if (channel && !bAddLiveChannel(channel)) {
    delete channel;
    channel = nullptr;
  }
  if (!channel) return nullptr;
  const int32_t firstContainer = ApiState().firstContainer;
  try {
    if (firstContainer > 0) channel->containers.push_back(firstContainer);
  } catch (...) {
  }
  WritePointer(handle, kHandleChannel, channel);
  channel->ClearHostResults();
  ClearNewErrorBlock(handle);
  if (void* errors = pErrorBlockOf(handle)) Write(errors, kErrorDisplayMode, nReadU32(block, kInitDisplayMode));
  return channel;
}

// The error block's code and message as the gate keeps them for waiters.
void KeepStartFailure(SStartGate& gate, void* handle, uint32_t result) {
  gate.result = result;
  gate.errorCode = 0;
  gate.errorMessage.clear();
  if (const void* errors = pErrorBlockOf(handle)) {
    gate.errorCode = int32_t(nReadU32(errors, kErrorCode));
    if (const auto* message = static_cast<const char16_t*>(pReadPointer(errors, kErrorMessage)))
      gate.errorMessage = message;
  }
}

// The start of the machine by the handle that found the count at 0; the
// gate is busy meanwhile. A failed start counts for nothing: what it made
// is ended and the next start tries again; the error block keeps the
// reason, which the handles that waited for this start share.
uint32_t nStartAsFirst(CVM* vm, void* handle, const void* block) noexcept {
  SApiState& state = ApiState();
  SChannel* channel = pOpenChannel(handle, block, kChannelStartedMachine);
  const uint32_t result = channel ? nStartMachine(vm, block, channel) : kApiStartFailed;
  if (result != kApiOk && channel) {
    EndMachine(vm);
    RemoveLiveChannel(channel);
    WritePointer(handle, kHandleChannel, nullptr);
    delete channel;
  }
  SStartGate& gate = state.start;
  {
    const std::lock_guard<std::mutex> guard(gate.lock);
    gate.busy = false;
    if (result == kApiOk) {
      state.startCount.store(1);
    } else {
      ++gate.failures;
      try {
        KeepStartFailure(gate, handle, result);
      } catch (...) {
        gate.errorMessage.clear();
      }
    }
  }
  gate.settled.notify_all();
  return result;
}

}  // namespace

KP_EXPORT uint32_t nKSEInitEx(void* handle, const void* block) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm || !handle || !block) return kApiStartFailed;
  const uint32_t version = nReadU32(block, kInitVersion);
  if (version != kInitLayoutOld && version != kInitLayoutNew) return kApiStartFailed;
  // A handle started before keeps its channel: it is not counted twice.
  if (bLiveChannel(handle)) return kApiOk;
  SApiState& state = ApiState();
  const bool attach = (*(static_cast<const uint8_t*>(block) + kInitFlags) & kInitAttach) != 0;
  if (attach) {
    const uint32_t first = state.startCount.load() == 0 ? uint32_t(kChannelStartedMachine) : 0u;
    return pOpenChannel(handle, block, kChannelAttached | first) ? kApiOk : kApiStartFailed;
  }
  // Only the handle that finds the count at 0 starts the machine; one that
  // comes during a start or an end waits for it to settle.
  SStartGate& gate = state.start;
  std::unique_lock<std::mutex> lock(gate.lock);
  // A start asked from inside the start or the end this thread runs (a
  // callback of it) would wait for itself: it is refused.
  if (gate.busy && gate.busyThread == platform::CurrentThreadId()) return kApiStartFailed;
  const uint32_t failuresBefore = gate.failures;
  gate.settled.wait(lock, [&] { return !gate.busy; });
  if (gate.failures != failuresBefore) {
    ClearNewErrorBlock(handle);
    if (void* errors = pErrorBlockOf(handle)) Write(errors, kErrorDisplayMode, nReadU32(block, kInitDisplayMode));
    SetErrorBlock(handle, gate.errorCode, gate.errorMessage.c_str());
    return gate.result;
  }
  if (state.startCount.load() > 0) {
    if (!pOpenChannel(handle, block, 0)) return kApiStartFailed;
    state.startCount.fetch_add(1);
    return kApiOk;
  }
  gate.busy = true;
  gate.busyThread = platform::CurrentThreadId();
  lock.unlock();
  return nStartAsFirst(vm, handle, block);
}

KP_EXPORT uint32_t nKSEInit(void* handle, uint32_t version, uint32_t displayMode) noexcept {
  uint8_t block[kInitBlockSize] = {};
  Write(block, kInitVersion, version);
  Write(block, kInitSize, kInitBlockSize);
  Write(block, kInitDisplayMode, displayMode);
  return nKSEInitEx(handle, block);
}

KP_EXPORT uint32_t KSETerm(void* handle) noexcept {
  SApiState& state = ApiState();
  {
    // Under the API's lock: two ends of one handle, or an end during a
    // call on its channel, never free the channel twice or under the call.
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    bool attached = false;
    if (!bEndChannel(handle, &attached) || attached) return 0;
  }
  // The end runs alone, as a start does: a handle that starts meanwhile
  // waits, then starts the machine anew.
  SStartGate& gate = state.start;
  {
    std::unique_lock<std::mutex> lock(gate.lock);
    if (!(gate.busy && gate.busyThread == platform::CurrentThreadId()))
      gate.settled.wait(lock, [&] { return !gate.busy; });
    if (state.startCount.fetch_sub(1) != 1) return 0;
    gate.busy = true;
    gate.busyThread = platform::CurrentThreadId();
  }
  if (CVM* vm = CVM::pGet()) EndMachine(vm);
  {
    const std::lock_guard<std::mutex> guard(gate.lock);
    gate.busy = false;
  }
  gate.settled.notify_all();
  return 0;
}

KP_EXPORT void KSEReprise(void* handle) noexcept { ResetErrorBlock(handle); }

KP_EXPORT uint32_t nKSEOPMT(void* handle, int32_t option) noexcept {
  SProcessLocks& locks = CVM::InitLocks();
  CVM* vm = CVM::pGet();
  if (!vm) return kApiThreadRefused;
  // Under the API's lock, as the end of a handle: no call on the channel
  // runs while it is bound or unbound. The machine's main lock comes after
  // it, as in the calls whose language code takes it.
  const std::lock_guard<std::recursive_mutex> calls(ApiState().lock);
  const std::lock_guard<std::recursive_mutex> held(locks.main);
  if (option < 0) return nUnbindThreadChannel(handle);
  if (option & kThreadChannelOpen) return nBindThreadChannel(*vm, handle);
  return kApiThreadRefused;
}
