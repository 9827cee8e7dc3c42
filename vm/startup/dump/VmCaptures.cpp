// What the machine puts into its memory state and its program dump, and
// where they go: a file or a buffer value.
#include <memory>
#include <new>

#include "common/datetime/DateTime.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/project/ExecutionState.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/dump/CaptureHold.h"
#include "vm/startup/dump/ContextState.h"
#include "vm/startup/dump/DumpStream.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/dump/MemoryStateGlobals.h"
#include "vm/startup/dump/MemoryStateProject.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/LogRecords.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

constexpr char16_t kMemoryStateExtension[] = u"kmem";
constexpr char16_t kDumpExtension[] = u"kdump";
// The title and prompt of the question where the memory state goes.
constexpr uint32_t kMsgMemoryFileTitle = 6381;
constexpr uint32_t kMsgMemoryFilePrompt = 6382;
constexpr uint32_t kDumpChunkKind = 8;
constexpr uint32_t kDumpChunkVersion = 7;
// Identities the machine writes before its threads: itself, its project
// base, its second base and its environment interface.
constexpr int kBaseIdentities = 4;
// Identities after the threads: the main library, the project's service
// object, the environment's owner and the main context.
constexpr int kRunIdentities = 4;

// Packs the local date into the low 32 bits and the milliseconds since midnight into the high 32.
// 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004; a whole day is 86400000, well
// within 32 bits.
uint64_t nCaptureTime() noexcept {
  const platform::SystemTime now = platform::CurrentLocalTime();
  const SPackedDate date{uint8_t(now.day), uint8_t(now.month), now.year};
  const uint32_t ms = ((uint32_t(now.hour) * 60 + now.minute) * 60 + now.second) * 1000 + now.milliseconds;
  return uint64_t(nPackedDateWord(date)) | uint64_t(ms) << 32;
}

// The file created anew (shared for reading and writing); false with the
// system error noted.
bool bWriteNewFile(const char16_t* path, CXError& error, bool (*write)(platform::FileHandle, void*), void* what) {
  const platform::FileHandle file =
      platform::OpenFile(path ? path : u"", platform::kFileAccessWrite,
                         platform::kFileShareRead | platform::kFileShareWrite, platform::kCreateAlways, 0);
  // The writer runs with a valid handle only; a null path was turned into an empty one above, so
  // it ends as a failed open.
  bool written = file != platform::kInvalidFileHandle && write(file, what);
  // An error the writer has noted itself is kept. The system error is read before the file is
  // closed, as closing could replace it.
  if (!written && !error.bIsError()) NoteSystemError(error);
  // The file is closed after a failed write too, which is why written is tested last. A failed
  // close turns a successful write into a failure.
  if (file != platform::kInvalidFileHandle && !platform::CloseFile(file) && written) {
    NoteSystemError(error);
    written = false;
  }
  return written;
}

}  // namespace

// The lock is kept as long as the returned object lives, so callers must give it a name. It may
// have failed to take the lock: each caller asks bHeld before it captures anything.
CCaptureHold CVM::CaptureLock(CExecContext* context) noexcept { return CCaptureHold(m_captureLock, context); }

// The hold spans all the recording steps. True means that the steps ran, not that they went well:
// failures on the way are left in the report's error, which the caller has to look at.
bool CVM::CollectMemoryState(CMemoryReport& report) noexcept {
  const CCaptureHold held = CaptureLock(report.pContext());
  report.Open();
  if (!held.bHeld(report.Error())) return false;
  RecordProjectObjects(report, pRunningProject(*this));
  RecordProjectGlobals(report);
  RecordOtherContextsGlobals(report);
  RecordRunningLocals(report);
  // Converted to the interface before it becomes a number, so the number is the address of the
  // IMemoryReport part; it has to be turned back into that very type.
  if (m_manager) m_manager->ReportMemoryStates(reinterpret_cast<uintptr_t>(static_cast<IMemoryReport*>(&report)));
  return true;
}

// With a table from the caller, blocks marked in it by earlier reports count as met; without one,
// a table made for this call starts empty. The total is set on success alone.
bool CVM::bCollectFramedMemoryState(CVisitedBlocks* visited, uint32_t mode, CExecContext* context, CRefString& framed,
                                    uint64_t& total, CXError* error) noexcept {
  // Declared before the report, so it is destroyed after the report that refers to it.
  std::unique_ptr<CVisitedBlocks> own;
  if (!visited) {
    own.reset(new (std::nothrow) CVisitedBlocks);
    if (!own) {
      SetVmErrorNumber(error, kErrNoMemory);
      return false;
    }
    visited = own.get();
  }
  CMemoryReport report(*visited, mode, context);
  if (!CollectMemoryState(report) || report.Error().bIsError()) {
    if (error) error->CopyFrom(report.Error());
    return false;
  }
  if (!report.bGetBytes(framed)) {  // the framed copy could not be made
    SetVmErrorNumber(error, kErrNoMemory);
    return false;
  }
  total = report.nTotal();
  return true;
}

bool CVM::bWriteMemoryStateToFile(CVisitedBlocks* visited, uint32_t mode, const char16_t* path, CExecContext* context,
                                  CXError* error) noexcept {
  CRefString framed;
  uint64_t total = 0;
  // Collected before the file is opened: opening creates the file anew, so a failed collection
  // leaves an existing file as it was.
  if (!bCollectFramedMemoryState(visited, mode, context, framed, total, error)) return false;
  CXError fileError(VmModuleInfo());
  // The lambda captures nothing, as it must convert to a plain function pointer; the bytes reach
  // it through the untyped argument.
  const bool written = bWriteNewFile(path, fileError, [](platform::FileHandle file, void* bytes) {
    const auto& text = *static_cast<CRefString*>(bytes);
    uint32_t count = 0;
    return platform::WriteFile(file, text.pBytes(), text.nByteLength(), &count);
  }, &framed);
  if (!written && error) error->CopyFrom(fileError);
  return written;
}

// A pattern that begins with kAskTemplate goes to the active audit or to a file the user names;
// any other pattern, null included, is made into a file name.
bool CVM::bSaveMemoryState(const char16_t* pattern, CExecContext* context, CXError* error) noexcept {
  // A save asked while one runs (inside it or on another thread) does
  // nothing.
  if (bSavingMemoryState.exchange(true)) return true;
  bool saved = false;
  char16_t path[kFileNameBuffer];
  if (pattern && pattern[0] == kAskTemplate) {
    // Into the audit when it runs, else to a file the user names.
    CRecorder& recorder = Run().recorder;
    if (recorder.pAudit() && recorder.pAudit()->nMode() == kOutputActive) {
      saved = bWriteMemoryStateToAudit(kReportWriteOnce, recorder, context, error);
    } else {
      // Building the name string can throw, and an exception leaving this noexcept function would
      // end the process.
      try {
        BuildLogFileName(path, u"", kMemoryStateExtension);
        std::u16string name = path;
        const int32_t answer =
            nAskFileName(kMsgMemoryFileTitle, kMsgMemoryFilePrompt, name, kMemoryStateExtension);
        // An empty answer counts as saved though nothing is written; an answer that is neither
        // empty nor a chosen name gives false.
        saved = answer == kFileNameEmpty ||
                (answer == kFileNameChosen &&
                 bWriteMemoryStateToFile(nullptr, kReportWriteOnce, name.c_str(), context, error));
      } catch (...) {
        saved = false;
      }
    }
  } else {
    BuildLogFileName(path, pattern, kMemoryStateExtension);
    saved = bWriteMemoryStateToFile(nullptr, kReportWriteOnce, path, context, error);
  }
  // Each path past the exchange comes through here. A return added above would leave the flag set,
  // and later saves would do nothing yet report success.
  bSavingMemoryState = false;
  return saved;
}

CExecContext* CVM::pMainContext() noexcept { return Run().project ? Run().project->pMainContext() : nullptr; }

// The identity is written even without a main thread, and the state after it is left out. The
// block is ended after a failed write as well, so the blocks around it still close in order.
bool CVM::bWriteMainThreadState(CBinaryStream& data) noexcept {
  const SThreadRecord* thread = Run().project ? Run().project->pMainThread() : nullptr;
  const uint32_t block = data.nBeginSizedBlock();
  bool written = data.WriteInt64(nObjectIdentity(thread));
  // The main thread runs unsuspended at the normal priority, with no parent.
  if (thread)
    written = written && bWriteThreadDumpState(data, {thread->m_name, 0, kThreadStateRunning, kPriorityNormal,
                                                      nullptr, pMainContext(), thread});
  data.nEndSizedBlock(block);
  return written;
}

// Gives 0 on success. After the first failed write, written skips the writes that follow, but each
// block that was begun is still ended, from the innermost out. The caller must hold the capture
// lock.
int32_t CVM::nBuildDump(CDumpStream& dump, const SDumpErrorRecord* errorRecord) noexcept {
  SDumpHeader& header = dump.Header();
  header.error = errorRecord;
  try {
    header.texts[0] = Run().programName;
  } catch (...) {
    // No block is open yet, so returning here leaves none unfinished.
    return 1;
  }
  header.captureTime = nCaptureTime();

  CBinaryStream& data = dump.Data();
  const uint32_t outer = data.nBeginSizedBlock();
  bool written = data.WriteChunkHeader(kDumpChunkKind, kDumpChunkVersion);
  data.nEndSizedBlock(data.nBeginSizedBlock());  // the inner record: empty
  const uint32_t threads = data.nBeginSizedBlock();
  written = written && data.WriteInt64(nObjectIdentity(this));
  // Together with the machine's own identity this makes kBaseIdentities entries: one real and
  // three zeros.
  for (int i = 1; i < kBaseIdentities; ++i) written = written && data.WriteInt64(0);
  written = written && bWriteMainThreadState(data) && Threads().bWriteDumpStates(data);
  // The main context closes the run's identities.
  for (int i = 1; i < kRunIdentities; ++i) written = written && data.WriteInt64(0);
  written = written && data.WriteInt64(nObjectIdentity(pMainContext()));
  const uint32_t project = data.nBeginSizedBlock();
  // Without a running project the block stays empty, and that is no failure.
  written = written && (!Run().project || Run().project->bWriteDumpState(nObjectIdentity(this), data));
  data.nEndSizedBlock(project);
  data.nEndSizedBlock(threads);
  CContextDumpItems contexts;
  written = written && contexts.bAddTo(dump);
  // The items are written while the outer block is still open, so they fall inside it.
  int32_t result = written ? dump.nWriteItems() : 1;
  data.nEndSizedBlock(outer);
  // Callers copy the dump's error after a failure, so one that noted none is given the memory
  // error.
  if (result != 0 && !dump.Error().bIsError())
    SetVmErrorNumber(&dump.Error(), kErrNoMemory);
  return result;
}

bool CVM::bWriteDumpFile(CDumpStream& dump, const char16_t* path) noexcept {
  const bool written = bWriteNewFile(path, dump.Error(), [](platform::FileHandle file, void* what) {
    return static_cast<CDumpStream*>(what)->nWriteFile(file) == 0;
  }, &dump);
  // The file's failure was noted in the dump, which the callers own, so it is copied to the
  // machine's error to outlast it.
  if (!written) Error().CopyFrom(dump.Error());
  return written;
}

bool CVM::bDumpToBuffer(CRefString& out, CExecContext* context, const SDumpErrorRecord* errorRecord) noexcept {
  CDumpStream dump(context, 0);
  bool built;
  {
    const CCaptureHold held = CaptureLock(context);
    built = held.bHeld(dump.Error()) && nBuildDump(dump, errorRecord) == 0;
  }
  // The earlier value of out is dropped even when the build has failed.
  out.Release();
  if (built && dump.bGetBytes(out)) return true;
  Error().CopyFrom(dump.Error());
  return false;
}

bool CVM::bSaveDump(const char16_t* pattern, CExecContext* context, uint32_t mode,
                    const SDumpErrorRecord* errorRecord) noexcept {
  char16_t path[kFileNameBuffer];
  BuildLogFileName(path, pattern, kDumpExtension);
  // Unlike the buffer road, the lock is kept until the file is written, since the hold lives to
  // the end of the function.
  const CCaptureHold held = CaptureLock(context);
  CDumpStream dump(context, mode);
  if (!held.bHeld(dump.Error()) || nBuildDump(dump, errorRecord) != 0) {
    Error().CopyFrom(dump.Error());
    return false;
  }
  return bWriteDumpFile(dump, path);
}

// Hands the built dump to the caller, who owns it and writes it later without the capture lock.
// Null stands for each kind of failure: no memory, no lock or a failed build.
std::unique_ptr<CDumpStream> CVM::pCreateDump(CExecContext* context,
                                              const SDumpErrorRecord* errorRecord) noexcept {
  const CCaptureHold held = CaptureLock(context);
  std::unique_ptr<CDumpStream> dump(new (std::nothrow) CDumpStream(context, 1));
  if (!dump || !held.bHeld(dump->Error()) || nBuildDump(*dump, errorRecord) != 0) return nullptr;
  return dump;
}
