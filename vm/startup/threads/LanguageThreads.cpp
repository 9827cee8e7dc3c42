#include "vm/startup/threads/LanguageThreads.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProgramLockHook.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/interpreter/threads/ThreadRecordNodes.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/ExecutionState.h"
#include "vm/code/threads/ThreadContexts.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/LogRecords.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

using ListLock = std::lock_guard<std::recursive_mutex>;
constexpr char16_t kAutomaticNameFormat[] = u"Automatique - ";
// How often a stop is asked again while it is waited for (hundredths).
constexpr int32_t kStopRenewal = 1;

std::u16string_view Text(const char16_t* text) noexcept { return text ? std::u16string_view(text) : u""; }

uintptr_t nStackPosition() noexcept {
  int marker = 0;
  return reinterpret_cast<uintptr_t>(&marker);
}

// The interpreter's safe point: a language thread carries out what other
// threads asked of it. The run flag goes up again only while the state is
// running, so a stop of the context asked meanwhile keeps it down.
bool bThreadSafePoint(CExecContext* context) noexcept {
  CLanguageThread* self = pCurrentLanguageThreadRecord();
  if (!self || !context) return false;
  context->SetRunFlagFor(kStateRunning);
  if (self->bPassSafePoint()) return true;
  context->AskThreadStop();
  return false;
}

// The records of a thread's start and end in the log and the audit of the
// published machine, when either runs.
constexpr uint8_t kRecordThreadEnd = 5;
constexpr uint8_t kThreadEndMark = 2;
constexpr size_t kThreadEndClearBytes = 4;

CRecorder* pRunningRecorder() noexcept {
  CVM* vm = CVM::pGet();
  if (!vm || !vm->Run().recorder.bAuditChannelOpen(kFilterAll)) return nullptr;
  return &vm->Run().recorder;
}

SRecordedThread RecordedThread(const CLanguageThread& thread) {
  SRecordedThread recorded;
  recorded.number = thread.nNumber;
  recorded.parent = thread.pParent ? thread.pParent->nNumber : kMainThreadNumber;
  recorded.name = thread.m_name;
  return recorded;
}

std::vector<uint8_t> RecordOfThread(const CRecorder& recorder, const CLanguageThread& thread) {
  return ThreadRecord(recorder, RecordedThread(thread));
}

void RecordThreadStart(const CLanguageThread& thread) noexcept {
  CRecorder* recorder = pRunningRecorder();
  if (!recorder) return;
  try {
    recorder->WriteRecord(RecordOfThread(*recorder, thread), kThreadRecordClearBytes, 0);
  } catch (...) {
    // No memory for the record: it is dropped.
  }
}

void RecordThreadEnd(const CLanguageThread& thread) noexcept {
  CRecorder* recorder = pRunningRecorder();
  if (!recorder) return;
  try {
    std::vector<uint8_t> record{kRecordThreadEnd, kThreadEndMark};
    AppendRecordU16(record, thread.nNumber);
    recorder->WriteRecord(std::move(record), kThreadEndClearBytes, 0);
  } catch (...) {
  }
}

// The program lock's waiter of a thread the language did not start, with
// its own run signal.
struct SThreadWaiter {
  SProgramLockWaiter waiter;
  ~SThreadWaiter() {
    if (waiter.hRunSignal != platform::kNoObject) platform::CloseObject(waiter.hRunSignal);
  }
};

SProgramLockWaiter& CallerWaiter() noexcept {
  if (CLanguageThread* self = pCallerThreadRecord()) return self->LockWaiter();
  thread_local SThreadWaiter own;
  if (own.waiter.hRunSignal == platform::kNoObject) {
    own.waiter.nThreadId = platform::CurrentThreadId();
    own.waiter.hRunSignal = platform::CreateEvent(false, false);
  }
  // The thread may have become the main thread since.
  own.waiter.pStopRequested = pCallerStopRequest();
  return own.waiter;
}

// The machine whose program lock the component variables take.
std::atomic<CLanguageThreads*> gpLockOwner{nullptr};
bool bTakeInstalledLock(CExecContext*) noexcept {
  CLanguageThreads* owner = gpLockOwner.load();
  return !owner || owner->bTakeProgramLock();
}
void ReleaseInstalledLock(CExecContext*) noexcept {
  if (CLanguageThreads* owner = gpLockOwner.load()) owner->ReleaseProgramLock();
}
bool bHoldsInstalledLock() noexcept {
  CLanguageThreads* owner = gpLockOwner.load();
  return !owner || owner->bHoldsProgramLock();
}
constexpr SProgramLockHook kInstalledLock{bTakeInstalledLock, ReleaseInstalledLock, bHoldsInstalledLock};

bool bWaitForProgramLock(SProgramLockWaiter& waiter, void*) noexcept {
  return bWaitLoop(waiter.hRunSignal, kThreadWaitForever);
}

std::u16string AutomaticName(uint32_t number) {
  std::u16string name = kAutomaticNameFormat;
  char16_t digits[12];
  int count = 0;
  do {
    digits[count++] = char16_t(u'0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (int i = count; i < 3; ++i) name += u'0';
  while (count > 0) name += digits[--count];
  return name;
}

// The context a thread's context is made from: the main context for the
// project's own procedures, and for a class's when the start asks for it;
// else the caller.
CExecContext& ThreadParent(CExecContext& caller, const CCodeEntry* procedure, uint32_t flags) noexcept {
  CExecContext* main = pMainExecContext();
  if (!main || !procedure) return caller;
  const bool ofClass = procedure->source && procedure->source->nKind == kKindClass;
  return procedure->bProjectWide() || (ofClass && (flags & kStartFromMainContext)) ? *main : caller;
}

// Procedure flags of code that cannot be a thread's call: its parameters
// live in the project's globals (2), it takes more arguments than it
// declares (4). Code that binds no parameters, and methods, whose flags are
// whole values, have neither.
constexpr uint8_t kFlagsNotInThread = 0x6;
constexpr uint32_t kNotInThreadPlace = 133;

// False with error 1027 for a procedure whose code cannot run in a thread;
// code that does not load is left to the thread's call, which reports it.
bool bRunnableInThread(const CExecContext& caller, CCodeEntry* procedure, const char16_t* name,
                       CXError* error) noexcept {
  CCodeModule* module = nullptr;
  if (!caller.m_pCodeStore || caller.m_pCodeStore->nGetModule(procedure, &module, true, nullptr) != kModuleReady)
    return true;
  const uint8_t flags = module->nProcedureFlags();
  if (flags == kProcedureNoBinding || bMethodProcedureFlags(flags) || !(flags & kFlagsNotInThread)) return true;
  if (error) {
    error->SetError(VmModuleInfo(), kErrThreadProcedureMissing, name);
    error->AddFormattedText(u"UEL = %d", int(kNotInThreadPlace));
  }
  return false;
}

}  // namespace

CLanguageThread* pCallerThreadRecord() noexcept {
  CLanguageThreads* threads = gpLockOwner.load();
  return threads ? threads->pCallerRecord() : pCurrentLanguageThreadRecord();
}

void TellDebuggerThreadEnded(const SThreadRecord* thread) noexcept {
  // A debugger waiting for this thread's next stop lets the others run on.
  if (CDebuggerLink* debugger = pRunDebuggerLink()) debugger->ThreadEnded(thread);
}

void InstallThreadEndNotice() noexcept { SetThreadEndNotice(TellDebuggerThreadEnded); }

CLanguageThreads::CLanguageThreads(SProcessLocks& locks, void (*endProgram)(void*) noexcept, void* owner) noexcept
    : m_locks(locks), m_endProgram(endProgram), m_owner(owner) {
  InterpreterHooks().bThreadSafePoint = bThreadSafePoint;
  // The machine is made on the main thread, for a program not yet ended.
  SetMainThread(platform::CurrentThreadId());
  SetMainThreadStop(false);
  gpLockOwner.store(this);
  gpProgramLockHook.store(&kInstalledLock);
}

CLanguageThreads::~CLanguageThreads() {
  std::vector<ThreadEndSignal> ends;
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    for (CLanguageThread* thread : m_threads) {
      ends.push_back(thread->EndSignal());
      thread->RequestStop();
      thread->Resume();
    }
    for (CLanguageThread* thread : m_ended) ends.push_back(thread->EndSignal());
  }
  for (const ThreadEndSignal& end : ends) platform::WaitForObject(end->hHandle(), platform::kWaitForever);
  {
    // An ended parent's record goes with its last child's, under the list
    // lock, after that child's signal: the lock waits for both.
    ListLock held(m_locks.sections[kLockThreadList]);
  }
  if (m_mainSignal != platform::kNoObject) platform::CloseObject(m_mainSignal);
  // The hook goes first: no take may pass unlocked while the owner goes.
  if (gpLockOwner.load() == this) {
    gpProgramLockHook.store(nullptr);
    gpLockOwner.store(nullptr);
    // With the machine goes its main thread.
    SetMainThread(0);
    SetMainThreadStop(false);
  }
}

CLanguageThread* CLanguageThreads::pFind(const std::u16string& folded) noexcept {
  if (folded.empty()) return nullptr;
  for (CLanguageThread* thread : m_threads)
    if (thread->folded == folded) return thread;
  return nullptr;
}

CLanguageThread* CLanguageThreads::pCallerRecord() noexcept {
  if (CLanguageThread* self = pCurrentLanguageThreadRecord()) return self;
  if (bCallerIsMainThread()) return nullptr;
  const uint32_t id = platform::CurrentThreadId();
  ListLock held(m_locks.sections[kLockThreadList]);
  for (CLanguageThread* thread : m_threads)
    if (thread->bRegistered && thread->m_nThreadId == id) return thread;
  return nullptr;
}

SThreadRecord* CLanguageThreads::pMakeRecord(uint32_t threadId, uintptr_t stackLimit) noexcept {
  CLanguageThread* thread = nullptr;
  try {
    thread = new CLanguageThread(u"", u"", nullptr);
  } catch (...) {
    return nullptr;
  }
  if (!thread->bMade()) {
    delete thread;
    return nullptr;
  }
  thread->bRegistered = true;
  thread->pManager = this;
  thread->m_nThreadId = threadId;
  thread->m_nNativeStackLimit = stackLimit;
  thread->LockWaiter().nThreadId = threadId;
  ListLock held(m_locks.sections[kLockThreadList]);
  try {
    m_threads.push_back(thread);
  } catch (...) {
    delete thread;
    return nullptr;
  }
  return thread;
}

void CLanguageThreads::DestroyRecord(SThreadRecord* record) noexcept {
  auto* thread = static_cast<CLanguageThread*>(record);
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), thread), m_threads.end());
    SProgramLockWaiter& waiter = thread->LockWaiter();
    m_programLock.Remove(waiter);
    // A record that goes holding the program lock gives it back, as a
    // language thread's end does.
    m_programLock.ReleaseAll(waiter);
  }
  thread->RequestStop();
  delete thread;
}

bool CLanguageThreads::bIsSelf(const std::u16string& folded) noexcept {
  const CLanguageThread* self = pCurrentLanguageThreadRecord();
  return folded.empty() || (self && self->folded == folded);
}

void CLanguageThreads::StopThreadsOf(const CCodeEntry* procedure) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  for (CLanguageThread* thread : m_threads)
    if (thread->pProcedure == procedure) thread->RequestStop();
}

void CLanguageThreads::StopRegistered() noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  for (CLanguageThread* thread : m_threads)
    if (thread->bRegistered) thread->RequestStop();
}

void CLanguageThreads::ClearRegisteredStops() noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  for (CLanguageThread* thread : m_threads)
    if (thread->bRegistered) thread->bStopRequested.store(false);
}

int32_t CLanguageThreads::nCount() noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  return int32_t(m_threads.size());
}

bool CLanguageThreads::bWriteDumpStates(CBinaryStream& data) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  bool written = data.WriteInt32(uint32_t(m_threads.size()));
  for (const CLanguageThread* thread : m_threads) {
    if (!written) break;
    const uint32_t block = data.nBeginSizedBlock();
    written = data.WriteInt64(nObjectIdentity(thread)) && thread->bWriteDumpState(data);
    data.nEndSizedBlock(block);
  }
  return written;
}

std::vector<SRecordedThread> CLanguageThreads::RecordedThreads() const {
  ListLock held(m_locks.sections[kLockThreadList]);
  std::vector<SRecordedThread> threads;
  threads.reserve(m_threads.size());
  for (const CLanguageThread* thread : m_threads) threads.push_back(RecordedThread(*thread));
  return threads;
}

bool CLanguageThreads::bCheckProcedureFree(const char16_t* name, CCodeEntry* procedure,
                                           const char16_t* procedureName, CXError* error) noexcept {
  if (m_threadMode & kThreadModeSharedProcedures) return true;
  for (const CLanguageThread* thread : m_threads) {
    if (thread->pProcedure != procedure) continue;
    if (!error) return false;
    if (thread->m_name.empty())
      error->SetError(VmModuleInfo(), kErrProcedureInUnnamedThread, procedureName);
    else
      error->SetError(VmModuleInfo(), kErrProcedureInThread, Text(name).data(), thread->m_name.c_str(),
                      procedureName);
    return false;
  }
  return true;
}

CLanguageThread* CLanguageThreads::pMake(CExecContext* caller, CExecContext& parent, const char16_t* name,
                                         std::u16string folded, CCodeEntry* procedure, uint32_t n,
                                         CXError* error) noexcept {
  CLanguageThread* thread = nullptr;
  try {
    thread = new CLanguageThread(std::u16string(Text(name)), std::move(folded), pCurrentLanguageThreadRecord());
  } catch (...) {
  }
  auto noMemory = [&] {
    SetVmErrorNumber(error, kErrNoMemory);
    return nullptr;
  };
  if (!thread) return noMemory();
  if (!thread->bMade()) {
    delete thread;
    return noMemory();
  }
  // Counts change with interlocked operations before anything is shared.
  AddThreadRecordInUse();
  if (thread->pParent) ++thread->pParent->nChildren;
  thread->pManager = this;
  thread->pProcedure = procedure;
  thread->nArguments = n;
  auto* context = new (std::nothrow)
      CExecContext(nullptr, nullptr, nullptr, thread, kThreadContextKind, parent.pNewProjectLinkCopy());
  thread->pContext = context;
  bool made = context && context->bReserveStack();
  if (made) {
    try {
      thread->codeHost = std::make_unique<CContextCodeHost>(*context);
    } catch (...) {
      made = false;
    }
  }
  // The frame of the call: result slot, copies of the arguments, count.
  if (made) {
    // The project's data come from the parent, the code from the store the
    // procedure was found in (the caller's).
    ShareProjectData(parent, *context);
    context->m_pCodeStore = caller->m_pCodeStore;
    context->m_pError = &context->m_clError;
    context->m_pCodeHost = thread->codeHost.get();
    thread->m_pCurrentContext = context;
    made = n <= caller->nStackDepth() && context->bPushEmpty(nullptr) && context->nEnsureStackRoom(n + 1) == 0;
    if (made) {
      const CStackEntry* first = caller->m_pStackTop - n;
      for (uint32_t i = 0; i < n; ++i) context->m_pStackTop++->Duplicate(first[i]);
      made = context->bPushInt32(int32_t(n), nullptr);
    }
  }
  if (!made) {
    Destroy(thread);
    return noMemory();
  }
  return thread;
}

bool CLanguageThreads::bStart(CExecContext* caller, const char16_t* name, const char16_t* procedure, uint32_t flags,
                              uint32_t n, CXError* error) noexcept {
  return bStartOn(caller, name, nullptr, procedure, flags, n, error);
}

bool CLanguageThreads::bStartOn(CExecContext* caller, const char16_t* name, CCodeEntry* pEntry,
                                const char16_t* procedure, uint32_t flags, uint32_t n, CXError* error) noexcept {
  if (!caller) return false;
  // What the wait for the start needs, taken while the record surely lives
  // (a short thread may end and go as soon as the list lock is left).
  struct SStartWait {
    platform::ObjectHandle hStarted = platform::kNoObject;
    ThreadEndSignal end;
    ~SStartWait() {
      if (hStarted != platform::kNoObject) platform::CloseObject(hStarted);
    }
  } wait;
  {
    CLanguageThread* thread;
    ListLock held(m_locks.sections[kLockThreadList]);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    if (pFind(folded)) {
      if (error) error->SetError(VmModuleInfo(), kErrThreadNameUsed, Text(name).data());
      return false;
    }
    CCodeEntry* entry = pEntry;
    try {
      if (!entry && !caller->bFindProcedure(std::u16string(Text(procedure)), u"", &entry)) {
        if (error && caller->m_clError.bIsError()) error->CopyFrom(caller->m_clError);
        return false;
      }
    } catch (...) {
      SetVmErrorNumber(error, kErrNoMemory);
      return false;
    }
    if (!bCheckProcedureFree(name, entry, Text(procedure).data(), error) ||
        !bRunnableInThread(*caller, entry, Text(procedure).data(), error))
      return false;
    thread = pMake(caller, ThreadParent(*caller, entry, flags), name, std::move(folded), entry, n, error);
    if (!thread) return false;
    if (flags & kStartWaitsForThread) wait.hStarted = thread->hStarted = platform::CreateEvent(true, false);
    try {
      m_threads.push_back(thread);
      RecordThreadStart(*thread);
    } catch (...) {
      Destroy(thread);
      SetVmErrorNumber(error, kErrNoMemory);
      return false;
    }
    thread->hThread = platform::StartThread(&CLanguageThreads::RunThread, thread);
    if (thread->hThread == platform::kNoObject) {
      if (error) {
        error->SetError(VmModuleInfo(), kErrThreadSystemCall, 2816);
        error->SetSystemError(platform::GetLastError());
      }
      m_threads.pop_back();
      RecordThreadEnd(*thread);
      Destroy(thread);
      return false;
    }
    if (wait.hStarted != platform::kNoObject) wait.end = thread->EndSignal();
  }
  if (wait.hStarted != platform::kNoObject) {
    const platform::ObjectHandle objects[] = {wait.hStarted, wait.end->hHandle()};
    platform::WaitForObjects(2, objects, false, platform::kWaitForever);
  }
  return true;
}

bool CLanguageThreads::bStartAutomatic(CExecContext* caller, const char16_t* procedure, uint32_t flags, uint32_t n,
                                       CXError* error) noexcept {
  return bStartAutomaticOn(caller, nullptr, procedure, flags, n, error);
}

bool CLanguageThreads::bStartProcedure(CExecContext* caller, CCodeEntry* procedure, uint32_t flags, uint32_t n,
                                       CXError* error) noexcept {
  return procedure && bStartAutomaticOn(caller, procedure, procedure->name.c_str(), flags, n, error);
}

bool CLanguageThreads::bStartAutomaticOn(CExecContext* caller, CCodeEntry* entry, const char16_t* procedure,
                                         uint32_t flags, uint32_t n, CXError* error) noexcept {
  std::u16string name;
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    try {
      std::u16string folded;
      do {
        name = AutomaticName(++m_automaticNames);
        if (!bFoldSyncName(name.c_str(), folded, error)) return false;
      } while (pFind(folded));
    } catch (...) {
      SetVmErrorNumber(error, kErrNoMemory);
      return false;
    }
    // The list lock is recursive: the start takes the name before another
    // thread can.
    return bStartOn(caller, name.c_str(), entry, procedure, flags, n, error);
  }
}

uint32_t CLanguageThreads::RunThread(void* record) noexcept {
  auto* thread = static_cast<CLanguageThread*>(record);
  thread->m_nThreadId = platform::CurrentThreadId();
  thread->LockWaiter().nThreadId = thread->m_nThreadId;
  thread->m_nNativeStackLimit = nNativeStackLimit(nStackPosition());
  SetCurrentLanguageThreadRecord(thread);
  pGetThreadPools();
  CExecContext& context = *thread->pContext;
  SetThreadExecContext(&context);
  if (thread->hStarted != platform::kNoObject) platform::SetEvent(thread->hStarted);
  if (!thread->bStopRequested.load()) {
    // A thread procedure's thread is its call: it runs the procedure at
    // once, whatever other kind (queued, timer) the procedure also has.
    CCodeEntry* procedure = thread->pProcedure;
    const uint32_t n = thread->nArguments;
    const int32_t status = (nProcedureKind(*procedure) & kProcedureInThread)
                               ? context.CallProcedureNow(nullptr, procedure, n, false, 0)
                               : context.CallProcedure(nullptr, procedure, n, false, 0);
    if (status >= kCallFailed) thread->error.CopyFrom(context.m_clError);
  }
  context.PopN(context.nStackDepth());
  CLanguageThreads& threads = *thread->pManager;
  threads.End(thread);
  SetThreadExecContext(nullptr);
  SetCurrentLanguageThreadRecord(nullptr);
  FreeThreadPools();
  return 0;
}

void CLanguageThreads::End(CLanguageThread* thread) noexcept {
  TellDebuggerThreadEnded(thread);
  ListLock held(m_locks.sections[kLockThreadList]);
  SProgramLockWaiter& waiter = thread->LockWaiter();
  m_programLock.Remove(waiter);
  m_programLock.ReleaseAll(waiter);
  m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), thread), m_threads.end());
  RecordThreadEnd(*thread);
  if (thread->nChildren > 0) {
    // Its record waits for its children; its waiters go now. (A record
    // without children sets the signal as it goes, after its drop of the
    // records in use, so single-thread mode is back for its waiters.)
    if (ThreadEndSignal end = thread->EndSignal()) end->Set();
    thread->nWaitingState.store(kThreadStateEndedWithChildren);
    try {
      m_ended.push_back(thread);
      return;
    } catch (...) {
      // Without room in the list it ends now; its children forget it.
      for (CLanguageThread* other : m_threads)
        if (other->pParent == thread) other->pParent = nullptr;
    }
  }
  Destroy(thread);
}

void CLanguageThreads::Destroy(CLanguageThread* thread) noexcept {
  CLanguageThread* parent = thread->pParent;
  // The code host uses its context: it goes first.
  if (thread->pContext) thread->pContext->m_pCodeHost = nullptr;
  thread->codeHost.reset();
  if (thread->pContext) thread->pContext->Release();
  // Single-thread mode may return before the end signal wakes a waiter.
  DropThreadRecordInUse();
  delete thread;
  if (!parent || --parent->nChildren > 0) return;
  const auto ended = std::find(m_ended.begin(), m_ended.end(), parent);
  if (ended == m_ended.end()) return;
  m_ended.erase(ended);
  Destroy(parent);
}

void CLanguageThreads::StopSelf() noexcept {
  CLanguageThread* self = pCurrentLanguageThreadRecord();
  if (!self) {
    if (m_endProgram) m_endProgram(m_owner);
    return;
  }
  self->bStopRequested.store(true);
  self->pContext->AskThreadStop();
}

bool CLanguageThreads::bStop(const char16_t* name, int32_t timeout, bool* ended, CXError* error) noexcept {
  if (ended) *ended = true;
  if (Text(name) == kMainThreadName) {
    if (m_endProgram) m_endProgram(m_owner);
    return true;
  }
  ThreadEndSignal end;
  CLanguageThread* target;
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    if (bIsSelf(folded)) {
      StopSelf();
      return true;
    }
    target = pFind(folded);
    if (!target) return true;
    end = target->EndSignal();
    m_programLock.Remove(target->LockWaiter());
    target->RequestStop();
  }
  // The request is renewed at every pass: code that starts a nested run
  // sets its context's run flag again before its next safe point.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(int64_t(timeout) * 10);
  bool inTime = false;
  CLongWait longWait;
  for (;;) {
    inTime = bWaitLoop(end->hHandle(), timeout == 0 ? 0 : kStopRenewal, kThreadStateWaiting, &longWait);
    if (inTime || timeout == 0 || (timeout > 0 && Clock::now() >= deadline)) break;
    if (const std::atomic<bool>* stop = pCallerStopRequest(); stop && stop->load()) break;
    ListLock held(m_locks.sections[kLockThreadList]);
    if (std::find(m_threads.begin(), m_threads.end(), target) != m_threads.end()) target->RequestStop();
  }
  if (ended) *ended = inTime;
  return true;
}

bool CLanguageThreads::bWait(const char16_t* name, int32_t timeout, bool* ended, CXError* error) noexcept {
  if (ended) *ended = true;
  if (Text(name) == kMainThreadName) {
    if (error) error->SetError(VmModuleInfo(), kErrMainThreadWaitedFor);
    return false;
  }
  ThreadEndSignal end;
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    if (bIsSelf(folded)) {
      if (error) error->SetError(VmModuleInfo(), kErrThreadWaitsForItself);
      return false;
    }
    CLanguageThread* thread = pFind(folded);
    if (!thread) return true;
    end = thread->EndSignal();
  }
  const bool inTime = bWaitShownAsWaiting(end->hHandle(), timeout);
  if (ended) *ended = inTime;
  return true;
}

platform::ObjectHandle CLanguageThreads::hMainSignal() noexcept {
  if (m_mainSignal == platform::kNoObject) m_mainSignal = platform::CreateEvent(false, false);
  return m_mainSignal;
}

bool CLanguageThreads::bSignal(const char16_t* name, CXError* error) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  if (Text(name) == kMainThreadName) {
    platform::SetEvent(hMainSignal());
    return true;
  }
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  if (bIsSelf(folded)) {
    if (error) error->SetError(VmModuleInfo(), kErrThreadSignalsItself);
    return false;
  }
  if (CLanguageThread* thread = pFind(folded)) platform::SetEvent(thread->hOwnSignal(true));
  return true;
}

bool CLanguageThreads::bWaitForSignal(int32_t timeout, bool* signalled) noexcept {
  platform::ObjectHandle signal;
  {
    ListLock held(m_locks.sections[kLockThreadList]);
    CLanguageThread* self = pCallerRecord();
    // A thread without a record has no own signal (the main thread's is
    // not its own): nothing can signal it, so its wait ends at once, not
    // signalled.
    if (!self && !bCallerIsMainThread()) {
      if (signalled) *signalled = false;
      return true;
    }
    signal = self ? self->hOwnSignal(true) : hMainSignal();
  }
  // The signal lives as long as the calling thread's record or the machine.
  const bool set = bWaitShownAsWaiting(signal, timeout);
  if (signalled) *signalled = set;
  return true;
}

bool CLanguageThreads::bSuspend(const char16_t* name, CXError* error) noexcept {
  if (Text(name) == kMainThreadName) {
    if (error) error->SetError(VmModuleInfo(), kErrMainThreadSuspended);
    return false;
  }
  ListLock held(m_locks.sections[kLockThreadList]);
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  if (bIsSelf(folded)) {
    if (error) error->SetError(VmModuleInfo(), kErrThreadSuspendsItself);
    return false;
  }
  CLanguageThread* target = pFind(folded);
  if (!target) return true;
  target->RequestSuspension();
  // The caller goes on once the thread is suspended at its safe point (or
  // ended, or stopped); the request is renewed meanwhile.
  while (target->nStatus.load() == 0 && !target->bStopRequested.load() && target->bSuspendRequested.load()) {
    m_locks.sections[kLockThreadList].unlock();
    // The thread may be waiting for a call it posted to this (main) thread.
    RunMainThreadRequests();
    platform::Sleep(1);
    m_locks.sections[kLockThreadList].lock();
    if (std::find(m_threads.begin(), m_threads.end(), target) == m_threads.end()) break;
    target->RequestSuspension();
  }
  return true;
}

bool CLanguageThreads::bResume(const char16_t* name, CXError* error) noexcept {
  if (Text(name) == kMainThreadName) {
    if (error) error->SetError(VmModuleInfo(), kErrMainThreadResumed);
    return false;
  }
  ListLock held(m_locks.sections[kLockThreadList]);
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  if (bIsSelf(folded)) {
    if (error) error->SetError(VmModuleInfo(), kErrThreadResumesItself);
    return false;
  }
  if (CLanguageThread* thread = pFind(folded)) thread->Resume();
  return true;
}

int32_t CLanguageThreads::nPriority(const char16_t* name, int32_t priority, CXError* error) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  std::u16string folded;
  CLanguageThread* thread = bFoldSyncName(name, folded, nullptr) ? pFind(folded) : nullptr;
  if (!thread) return -1;
  const int32_t previous = thread->nPriority.load();
  if (priority == kPriorityOnlyRead) return previous;
  const int32_t given = priority == kPriorityLow || priority == kPriorityHigh ? priority : kPriorityNormal;
  if (given == previous) return previous;
  // The list lock keeps the system thread running while it is changed.
  if (!platform::SetThreadPriority(thread->hThread, nSystemPriority(given))) {
    if (error) {
      error->SetError(VmModuleInfo(), kErrThreadSystemCall);
      error->SetSystemError(platform::GetLastError());
    }
    return previous;
  }
  thread->nPriority.store(given);
  return previous;
}

int32_t CLanguageThreads::nStatus(const char16_t* name) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  std::u16string folded;
  const CLanguageThread* thread = bFoldSyncName(name, folded, nullptr) ? pFind(folded) : nullptr;
  return thread ? thread->nStatus.load() : -1;
}

int32_t CLanguageThreads::nThreadMode(int32_t option) noexcept {
  ListLock held(m_locks.sections[kLockThreadList]);
  const int32_t previous = 5 + int32_t(m_threadMode & 1) + 4 * int32_t((m_threadMode >> 1) & 1);
  if (option != -1) {
    if (option & 1) m_threadMode &= ~kThreadModeSharedProcedures;
    if (option & 2) m_threadMode |= kThreadModeSharedProcedures;
  }
  return previous;
}

bool CLanguageThreads::bTakeProgramLock() noexcept {
  SProgramLockWaiter& waiter = CallerWaiter();
  return m_programLock.bTake(waiter, bWaitForProgramLock);
}

void CLanguageThreads::ReleaseProgramLock() noexcept { m_programLock.Release(CallerWaiter()); }

bool CLanguageThreads::bHoldsProgramLock() noexcept { return m_programLock.bHeldBy(CallerWaiter()); }

int32_t CLanguageThreads::nLeaveProgramLock() noexcept { return m_programLock.nLeave(CallerWaiter()); }

void CLanguageThreads::TakeProgramLockBack(int32_t takes) noexcept {
  // A stop asked meanwhile leaves the lock to the others: the stopped
  // thread's later release finds nothing held.
  m_programLock.bTakeBack(CallerWaiter(), takes, bWaitForProgramLock);
}

CProgramLockLeft::CProgramLockLeft() noexcept {
  CLanguageThreads* owner = gpLockOwner.load();
  m_takes = owner ? owner->nLeaveProgramLock() : 0;
}

CProgramLockLeft::~CProgramLockLeft() {
  if (m_takes == 0) return;
  if (CLanguageThreads* owner = gpLockOwner.load()) owner->TakeProgramLockBack(m_takes);
}
