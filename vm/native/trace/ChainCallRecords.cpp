#include "vm/native/trace/ChainCallRecords.h"

#include <algorithm>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/builtins/interception/ExecHooks.h"
#include "vm/native/trace/TraceRecords.h"
#include "vm/startup/library/TimerSource.h"
#include "vm/startup/log/Recorder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Class, format, library, thread and kind stay in clear.
constexpr size_t kClearBytes = 7;
// Working words of the request: the context's call kind and current call
// before the call, and this call's number (0 while nothing was recorded).
enum : size_t { kSavedKind = 0, kSavedCall = 1, kCallNumber = 2 };

Bytes Head(const CExecContext* context, uint8_t kind) {
  Bytes record{kTraceCallClass, kTraceFormat};
  AppendRecordU16(record, nTraceProjectLibrary(context));
  AppendRecordU16(record, nTraceThreadNumber(context));
  record.push_back(kind);
  return record;
}

// Operations 4 and 5 are always sent with an element call request.
const SElementCallRequest& CallOf(const SActionRequest* request) noexcept {
  return *reinterpret_cast<const SElementCallRequest*>(request);
}

// The call's argument slots on the stack (the object of a method left out).
Bytes ArgumentBlock(CExecContext* context, const SActionRequest* request, bool onObject) {
  const uint32_t depth = context->nStackDepth();
  const int32_t count = CallOf(request).nArgCount;
  const uint32_t slots = count < 0 ? 0 : std::min(uint32_t(count), depth);
  const uint32_t skipped = onObject && slots > 0 ? 1 : 0;
  return TraceValueBlock(context, context->m_pStackTop - slots + skipped, slots - skipped);
}

// The result slot below the arguments, when the stack holds it.
Bytes ResultBlock(CExecContext* context, const SActionRequest* request) {
  const int32_t count = CallOf(request).nArgCount;
  Bytes block;
  if (count >= 0 && uint32_t(count) < context->nStackDepth())
    SerializeTraceValue(context, block, context->m_pStackTop - count - 1);
  return block;
}

class CChainCallRecorder final : public ICallTracer {
 public:
  void CallStarted(CExecContext* context, SActionRequest* request, bool onObject) noexcept override;
  void CallEnded(CExecContext* context, SActionRequest* request, bool onObject) noexcept override;
};

void CChainCallRecorder::CallStarted(CExecContext* context, SActionRequest* request, bool onObject) noexcept {
  CRecorder* recorder = MachineTraceObject().pSink();
  if (!recorder) return;
  try {
    Bytes arguments;
    if (request->nAnalysisFlags & kCommandTraceArguments)
      arguments = ArgumentBlock(context, request, onObject);
    const uint16_t caller = nTraceCallerPosition(context);
    recorder->LinkTracedFrame(*request);
    const uint32_t number = MachineTraceObject().nNewCallId();
    request->anWork[kSavedKind] = context->m_nTraceKind;
    request->anWork[kSavedCall] = context->m_nTraceCall;
    request->anWork[kCallNumber] = number;
    if (context->m_nTraceKind == 0) context->m_nTraceKind = kTraceKindTracedCall;
    context->m_nTraceCall = number;
    const SElementCallRequest& call = CallOf(request);
    Bytes record = Head(context, kChainCallStart);
    AppendRecordU32(record, number);
    AppendRecordU64(record, request->stopwatch.Start(VmTimerSource().kind));
    record.push_back(uint8_t(context->m_nTraceKind));
    AppendRecordU16(record, uint16_t(call.nElement));
    record.push_back(uint8_t(call.nFlags));
    AppendRecordU16(record, caller);
    AppendTraceBlock(record, arguments);
    recorder->WriteRecordTo(kOutputLog, std::move(record), kClearBytes);
  } catch (...) {
    // No memory: the record is dropped.
  }
  recorder->UnlinkTracedFrame(*request);
}

void CChainCallRecorder::CallEnded(CExecContext* context, SActionRequest* request, bool) noexcept {
  if (request->anWork[kCallNumber] == 0) return;
  CRecorder* recorder = MachineTraceObject().pSink();
  // Whether the log still exists is asked under the recorder's lock, which
  // a close on another thread takes: the record goes nowhere without it.
  if (recorder && (request->nAnalysisFlags & kCommandTraced) == kCommandTraced) {
    try {
      Bytes record = Head(context, kChainCallEnd);
      AppendRecordU32(record, request->anWork[kCallNumber]);
      AppendRecordU64(record, request->stopwatch.elapsed);
      AppendTraceBlock(record, ResultBlock(context, request));
      recorder->WriteRecordTo(kOutputLog, std::move(record), kClearBytes);
    } catch (...) {
    }
  }
  context->m_nTraceKind = request->anWork[kSavedKind];
  context->m_nTraceCall = request->anWork[kSavedCall];
}

CChainCallRecorder gRecorder;
// The timing members announce their traced calls here from library start.
[[maybe_unused]] const bool gbTracerSet = (SetCallTracer(&gRecorder), true);

}  // namespace

ICallTracer& ChainCallRecorder() noexcept { return gRecorder; }
