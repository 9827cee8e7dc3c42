// The memory state and the program dump written into the audit: each
// capture becomes the extra of one record of the recorder, whose head
// (record kind, project code, thread number) stays in clear and whose rest
// the recorder enciphers.
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/dump/CaptureHold.h"
#include "vm/startup/dump/DumpStream.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/CodePosition.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

// The clear head: the record kind and its 4, the project code, the thread.
constexpr uint8_t kCaptureRecordKind = 13;
constexpr uint8_t kCaptureRecordMark = 4;
constexpr size_t kCaptureClearBytes = 6;
constexpr uint8_t kMemoryStateSubKind = 11;
constexpr uint8_t kDumpSubKind = 10;
constexpr uint8_t kTraceSubKind = 1;
// The filter bit of the program's trace records.
constexpr uint32_t kFilterProgramTrace = 0x40000;
constexpr uint32_t kCaptureBlockVersion = 1;

// The number of the thread the context runs on.
uint16_t nThreadNumber(const CExecContext* context) noexcept {
  const CLanguageThread* thread = pCurrentLanguageThreadRecord();
  return thread && context && context->m_pThread == thread ? thread->nNumber : kMainThreadNumber;
}

// The head and the block {1, time, code position} of a capture record.
std::vector<uint8_t> CaptureRecord(const CRecorder& recorder, uint16_t projectCode, const CExecContext* context,
                                   CCodePosition& position, uint8_t subKind) {
  std::vector<uint8_t> record{kCaptureRecordKind, kCaptureRecordMark};
  AppendRecordU16(record, projectCode);
  AppendRecordU16(record, nThreadNumber(context));
  record.push_back(subKind);
  const size_t block = nBeginLength(record);
  AppendRecordU32(record, kCaptureBlockVersion);
  recorder.AppendClock(record);
  position.Write(record);
  EndLength(record, block);
  return record;
}

std::vector<uint8_t> Bytes(const CRefString& framed) {
  const uint8_t* bytes = framed.pBytes();
  return std::vector<uint8_t>(bytes, bytes + framed.nByteLength());
}

uint16_t nProjectCode(SRunRoad& run) {
  return run.project && run.project->bProjectLoaded() ? uint16_t(run.project->RecordedProject().code) : 0;
}

// The position of the context's code, naming the element of the run's
// project description that it runs.
CCodePosition RunningCodePosition(SRunRoad& run, const CExecContext* context) {
  return CodePositionOf(context, run.project ? run.project->pDescription() : nullptr, nProjectCode(run));
}

}  // namespace

bool CVM::bWriteMemoryStateToAudit(CVisitedBlocks* visited, uint32_t mode, CRecorder& recorder, uint8_t subKind,
                                   CExecContext* context, CXError* error) noexcept {
  if (!recorder.bAuditChannelOpen(kFilterAll)) return true;
  CRefString framed;
  uint64_t total = 0;
  if (!bCollectFramedMemoryState(visited, mode, context, framed, total, error)) return false;
  try {
    CCodePosition position = RunningCodePosition(Run(), context);
    std::vector<uint8_t> record = CaptureRecord(recorder, nProjectCode(Run()), context, position, subKind);
    AppendRecordU32(record, uint32_t(framed.nByteLength() - kStreamFrameSize));
    AppendRecordU64(record, total);
    recorder.WriteRecord(std::move(record), kCaptureClearBytes, 0, position, Bytes(framed));
  } catch (...) {
    return false;  // no memory for the record
  }
  return true;
}

bool CVM::bWriteMemoryStateToAudit(uint32_t mode, CRecorder& recorder, CExecContext* context,
                                   CXError* error) noexcept {
  return bWriteMemoryStateToAudit(nullptr, mode, recorder, kMemoryStateSubKind, context, error);
}

void CVM::WriteDumpToAudit(CRecorder& recorder, CExecContext* context) noexcept {
  if (!recorder.bAuditChannelOpen(kFilterAll)) return;
  CRefString framed;
  {
    const CCaptureHold held = CaptureLock(context);
    CDumpStream dump(context, 1);
    if (!held.bHeld(dump.Error()) || nBuildDump(dump, nullptr) != 0 || !dump.bGetBytes(framed)) return;
  }
  try {
    CCodePosition position = RunningCodePosition(Run(), context);
    std::vector<uint8_t> record = CaptureRecord(recorder, nProjectCode(Run()), context, position, kDumpSubKind);
    AppendRecordU32(record, uint32_t(framed.nByteLength()));
    recorder.WriteRecord(std::move(record), kCaptureClearBytes, 0, position, Bytes(framed));
  } catch (...) {
    // No memory for the record: the dump is dropped.
  }
}

void CVM::WriteTraceToAudit(CRecorder& recorder, const std::u16string& text, CExecContext* context) noexcept {
  if (!recorder.bAuditChannelOpen(kFilterProgramTrace)) return;
  try {
    CCodePosition position = RunningCodePosition(Run(), context);
    std::vector<uint8_t> record = CaptureRecord(recorder, nProjectCode(Run()), context, position, kTraceSubKind);
    AppendRecordText(record, text);
    recorder.WriteRecord(std::move(record), kCaptureClearBytes, kFilterProgramTrace, position);
  } catch (...) {
    // No memory for the record: the trace is dropped.
  }
}
