// The entry, exit and event records of traced calls. Every record is a
// 6-byte head (class, format, library, thread) and a body; the sink gets
// both, the trace streams of the libraries the body alone.
#include "vm/native/trace/TraceRecords.h"

#include "platform/Clock.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

constexpr size_t kBlockLimit = 0xFFFF;
constexpr uint32_t kParameterCountLimit = 0xFF;

using Bytes = std::vector<uint8_t>;

uint32_t nClockMode() noexcept {
  return platform::PerformanceFrequency() != 0 ? kStopwatchCounter : kStopwatchTicks;
}

void Deliver(CExecContext* context, CRecorder& sink, ITraceLibrary* stream, uint8_t recordClass, uint16_t library,
             const Bytes& body) {
  if (stream) stream->AppendTraceRecord(body.data(), body.size());
  Bytes record{recordClass, kTraceFormat};
  AppendRecordU16(record, library);
  AppendRecordU16(record, nTraceThreadNumber(context));
  record.insert(record.end(), body.begin(), body.end());
  PostTraceRecord(sink, std::move(record));
}

// The count byte and one traced value per parameter.
Bytes ParameterBlock(CExecContext* context, const STraceNode& node) {
  return TraceValueBlock(context, context->m_pStackBase + node.nFirstParameter, node.nParameters);
}

// What follows the call ids in every entry record.
struct SEntryFields {
  uint64_t key = 0;
  uint32_t subKey = 0;
  uint64_t time = 0;
  uint16_t caller = kTraceNoCaller;
  Bytes parameters;
  uint32_t eventId = 0;
  uint8_t contextFlag = 0;
};

void AppendEntryFields(Bytes& body, const SEntryFields& fields) {
  AppendRecordU64(body, fields.key);
  AppendRecordU32(body, fields.subKey);
  AppendRecordU64(body, fields.time);
  AppendRecordU16(body, fields.caller);
  AppendTraceBlock(body, fields.parameters);
  AppendRecordU32(body, fields.eventId);
  body.push_back(fields.contextFlag);
}

void WriteEntryRecords(CExecContext* context, CRecorder& sink, STraceNode& node, const SEntryFields& fields,
                       uint16_t project) {
  ITraceLibrary* called = node.pCalledLibrary;
  if (!called || called->nTraceLibraryNumber() == project) {
    Bytes body{kTraceEntry};
    AppendRecordU32(body, node.nCallId);
    AppendEntryFields(body, fields);
    Deliver(context, sink, context->m_pTraceProject, kTraceCallClass, project, body);
    return;
  }
  node.nSecondCallId = MachineTraceObject().nNewCallId();
  Bytes inCalled{kTraceEntryInCalled};
  AppendRecordU32(inCalled, node.nCallId);
  AppendRecordU32(inCalled, node.nSecondCallId);
  AppendRecordU16(inCalled, project);
  AppendEntryFields(inCalled, fields);
  Deliver(context, sink, called, kTraceCallClass, project, inCalled);
  Bytes inProject{kTraceEntryInProject};
  AppendRecordU32(inProject, node.nSecondCallId);
  AppendRecordU32(inProject, node.nCallId);
  AppendEntryFields(inProject, fields);
  Deliver(context, sink, context->m_pTraceProject, kTraceCallClass, project, inProject);
}

void WriteEntry(CExecContext* context, CRecorder& sink, STraceNode& node, uint16_t caller) {
  CTraceObject& trace = MachineTraceObject();
  node.nCallId = trace.nNewCallId();
  context->m_nTraceKind = kTraceKindTracedCall;
  context->m_nTraceCall = node.nCallId;
  const uint16_t project = nTraceProjectLibrary(context);
  SEntryFields fields;
  fields.key = nRegisterTraceElement(sink, node.element, project);
  fields.subKey = node.element.kind;
  fields.time = node.stopwatch.start;
  fields.caller = caller;
  if (ITraceEvent* event = context->m_pTraceEvent) {
    TraceEvent(context, event, event->nTraceKind());
    fields.eventId = event->nTraceId();
  }
  if (node.bParametersTraced()) {
    fields.parameters = ParameterBlock(context, node);
    node.nResultSlot = node.nCalleeResultSlot;
  }
  fields.contextFlag = context->m_nTraceContextFlag;
  WriteEntryRecords(context, sink, node, fields, project);
}

void WriteExit(CExecContext* context, CRecorder& sink, STraceNode& node) {
  const uint64_t elapsed = node.stopwatch.nStop(nClockMode());
  Bytes result;
  if (node.nResultSlot != kTraceNoSlot && uint32_t(node.nResultSlot) < context->nStackDepth())
    SerializeTraceValue(context, result, context->m_pStackBase + node.nResultSlot);
  const uint16_t project = nTraceProjectLibrary(context);
  if (node.nSecondCallId == 0) {
    Bytes body{kTraceExit};
    AppendRecordU32(body, node.nCallId);
    AppendRecordU64(body, elapsed);
    AppendTraceBlock(body, result);
    Deliver(context, sink, context->m_pTraceProject, kTraceCallClass, project, body);
    return;
  }
  Bytes inProject{kTraceExitInProject};
  AppendRecordU32(inProject, node.nSecondCallId);
  AppendRecordU32(inProject, node.nCallId);
  AppendRecordU64(inProject, elapsed);
  AppendTraceBlock(inProject, result);
  Deliver(context, sink, context->m_pTraceProject, kTraceCallClass, project, inProject);
  Bytes inCalled{kTraceExitInCalled};
  AppendRecordU32(inCalled, node.nCallId);
  AppendRecordU32(inCalled, node.nSecondCallId);
  AppendRecordU64(inCalled, elapsed);
  AppendTraceBlock(inCalled, result);
  Deliver(context, sink, node.pCalledLibrary, kTraceCallClass, node.pCalledLibrary->nTraceLibraryNumber(), inCalled);
}

}  // namespace

uint16_t nTraceThreadNumber(const CExecContext* context) noexcept {
  const CLanguageThread* thread = pCurrentLanguageThreadRecord();
  return thread && context->m_pThread == thread ? thread->nNumber : kMainThreadNumber;
}

uint16_t nTraceProjectLibrary(const CExecContext* context) noexcept {
  if (context->m_pTraceProject) return context->m_pTraceProject->nTraceLibraryNumber();
  CVM* vm = CVM::pGet();
  if (!vm || !vm->Run().project || !vm->Run().project->bProjectLoaded()) return 0;
  return uint16_t(vm->Run().project->RecordedProject().code);
}

uint16_t nTraceCallerPosition(const CExecContext* context) noexcept {
  if (!context->m_pCodeInstance) return kTraceNoCaller;
  int32_t offset = 0, line = 0;
  context->RunningPosition(&offset, &line);
  return uint16_t(line);
}

Bytes TraceValueBlock(CExecContext* context, CStackEntry* first, uint32_t count) {
  Bytes block{0};
  uint32_t written = 0;
  for (; written < count && written < kParameterCountLimit; ++written) {
    const size_t before = block.size();
    SerializeTraceValue(context, block, first + written);
    if (block.size() > kBlockLimit) {
      block.resize(before);
      break;
    }
  }
  block[0] = uint8_t(written);
  return block;
}

void AppendTraceBlock(Bytes& body, const Bytes& block) {
  AppendRecordU16(body, uint16_t(block.size()));
  body.insert(body.end(), block.begin(), block.end());
}

void TraceProcedureEntry(CExecContext* context, STraceNode* node, ITraceLibrary* called) noexcept {
  node->savedState[0] = context->m_nTraceKind;
  node->savedState[1] = context->m_nTraceCall;
  node->pCalledLibrary = called;
  if (node->pCallee) node->pCallee->FillTraceNode(context, *node);
  const uint16_t caller = nTraceCallerPosition(context);
  CRecorder* sink = MachineTraceObject().pSink();
  if (!node->bTraced() || !sink) return;
  MachineTraceObject().Link(*node);
  node->stopwatch.Start(nClockMode());
  try {
    WriteEntry(context, *sink, *node, caller);
  } catch (...) {
    // No memory: the records are dropped.
  }
  context->m_nTraceContextFlag = 0;
  MachineTraceObject().Unlink(*node);
}

void TraceProcedureExit(CExecContext* context, STraceNode* node) noexcept {
  context->m_nTraceKind = node->savedState[0];
  context->m_nTraceCall = node->savedState[1];
  CRecorder* sink = MachineTraceObject().pSink();
  if (!node->bTraced() || !sink || node->nCallId == 0) return;
  try {
    WriteExit(context, *sink, *node);
  } catch (...) {
  }
}

int32_t TraceEvent(CExecContext* context, ITraceEvent* event, uint8_t kind) noexcept {
  if (const int32_t veto = event->nVetoRecord(kind)) return veto;
  CRecorder* sink = MachineTraceObject().pSink();
  if (!sink) return 0;
  try {
    Bytes body;
    AppendRecordU32(body, event->nTraceId());
    AppendTraceText8(body, event->TraceText());
    AppendRecordU32(body, event->nTraceWord());
    GetTimerTicks(body);
    body.push_back(event->nTraceFlags());
    AppendRecordU32(body, event->nTraceExtra(0));
    AppendRecordU32(body, event->nTraceExtra(1));
    Deliver(context, *sink, context->m_pTraceProject, kind, nTraceProjectLibrary(context), body);
    event->MarkWritten();
  } catch (...) {
  }
  return 0;
}

void TraceEventEnd(CExecContext* context, ITraceEvent* event) noexcept {
  CRecorder* sink = MachineTraceObject().pSink();
  if (!event->nEndCheck() || !sink) return;
  try {
    Bytes body;
    AppendRecordU32(body, event->nTraceId());
    GetTimerTicks(body);
    Deliver(context, *sink, context->m_pTraceProject, kTraceEventEndClass, nTraceProjectLibrary(context), body);
  } catch (...) {
  }
}
