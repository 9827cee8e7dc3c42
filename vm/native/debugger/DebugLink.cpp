#include "vm/native/debugger/DebugLink.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/native/calldescriptions/CallDescription.h"
#include "vm/native/debugger/CommandLoop.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/native/debugger/DebugValueText.h"
#include "vm/startup/identity/ProjectElementWalk.h"

namespace debuglink {

namespace {

constexpr uint32_t kSliceMs = 100;
constexpr uint32_t kStopVersion = 1;
constexpr uint32_t kErrorReportVersion = 2;
constexpr int32_t kLevelLink = 3;

// The procedure's name: the last part of its code module's full name, else
// the name of its element.
std::u16string ProcedureName(const CRunningCode& code) {
  CCodeModule* module = code.m_pInstance ? code.m_pInstance->pModule() : nullptr;
  if (!module) return code.m_pBlock->elementName;
  const std::u16string& full = module->FullName();
  const size_t dot = full.rfind(u'.');
  return dot == std::u16string::npos ? full : full.substr(dot + 1);
}

// Whether the run's compiler that evaluates expressions can be had (loaded
// now or before, or being loaded).
bool bRunCompilerAvailable() noexcept {
  CProject* project = pRunningProject();
  CXError error;
  return project && bEnsureRuntimeCompiler(*project, error);
}

}  // namespace

CDebugLink::CDebugLink(uint32_t linkBit) noexcept : m_linkBit(linkBit) { m_nBreakMask = linkBit; }

CDebugLink::~CDebugLink() { Stop(); }

int32_t CDebugLink::nStart(SDebugLinkParams& params) noexcept {
  const int32_t opened = nOpenDebugChannel(params, m_clError);
  if (opened != kOpenConnected) {
    m_clError.AddText(u"Echec de l'initialisation du dialogue DBG");
    return params.noSharedMemory ? kStartWithoutDebugger : kStartFailed;
  }
  m_channel = std::move(params.channel);
  // The first contact: 39 or 1.
  for (;;) {
    const int32_t waited = m_channel->nWaitArrival(kSliceMs);
    if (waited == kWaitTimedOut) continue;
    if (waited == kChannelBroken) {
      m_channel->Close();
      m_channel.reset();
      return kStartWithoutDebugger;
    }
    if (m_channel->bWaitFirstMessage()) break;
    m_clError.CopyFrom(m_channel->m_clError);
    m_clError.AddText(u"Echec de la synchronisation du dialogue DBG");
    m_channel->Close();
    m_channel.reset();
    return kStartFailed;
  }
  m_textB = params.textB;
  m_bActive = true;
  if (!bStartListener()) {
    m_bActive = false;
    return kStartFailed;
  }
  return kStartDebugged;
}

void CDebugLink::Stop() noexcept {
  m_bActive = false;
  m_collectReturns = false;
  m_threads.End();
  {
    std::lock_guard<std::mutex> hold(m_listenLock);
    m_listenerEnding = true;
    m_listening = false;
  }
  m_listenChanged.notify_all();
  // Closed first: a listener waiting for an answer of a silent peer sees the
  // peer gone and ends.
  if (m_channel) m_channel->CloseWithGoodbye();
  if (m_listener.joinable()) m_listener.join();
  {
    // A sender that took the dialogue before the end still uses it.
    std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
    m_channel.reset();
  }
  ClearOwnBreakpoints();
}

void CDebugLink::Drop() noexcept {
  m_dropped = true;
  m_threads.End();
  m_bActive = false;
  m_bStopAtNextLine = false;
  EndStep();
}

void CDebugLink::EndProgram() noexcept {
  if (const auto end = InterpreterHooks().EndProgram) end(0);
}

bool CDebugLink::bStartListener() noexcept {
  try {
    m_listening = true;
    m_listener = std::thread(&CDebugLink::ListenerLoop, this);
  } catch (...) {
    m_listening = false;
    return false;
  }
  return true;
}

// A message is taken only while listening, under the listener's lock, so
// that a sender that paused listening gets its answer itself; it is handled
// outside the lock (handling may wait for the dialogue).
void CDebugLink::ListenerLoop() noexcept {
  std::unique_lock<std::mutex> hold(m_listenLock);
  while (!m_listenerEnding) {
    m_listenChanged.wait(hold, [this] { return m_listening || m_listenerEnding; });
    if (m_listenerEnding) break;
    hold.unlock();
    const int32_t waited = m_channel->nWaitArrival(kSliceMs);
    hold.lock();
    if (!m_listening || m_listenerEnding || waited == kWaitTimedOut) continue;
    // A sender that paused listening may have taken the message seen above
    // and resumed since: only what is still there now is the listener's.
    const int32_t now = waited == kArrived ? m_channel->nWaitArrival(0) : waited;
    if (now == kWaitTimedOut) continue;
    CBinaryStream body;
    uint32_t number = 0;
    const bool read = now != kChannelBroken && m_channel->bRead(&number, body);
    // A pause is asked before a resumer waiting for this message goes on.
    if (read && number == kMsgPause) AskPause();
    ++m_taken;
    m_listenChanged.notify_all();
    if (!read) {
      Drop();
      break;
    }
    if (number == kMsgPause) continue;
    m_handling = true;
    hold.unlock();
    OnAsyncMessage(number, body);
    hold.lock();
    m_handling = false;
  }
}

void CDebugLink::AskPause() noexcept {
  m_breakRequested = true;
  m_bStopAtNextLine = true;
  m_pStopAtNextLineThread = nullptr;
}

void CDebugLink::OnAsyncMessage(uint32_t number, CBinaryStream& body) noexcept {
  switch (number) {
    case kMsgSyncBreakpoints:
      bSyncBreakpoints();
      break;
    case kMsgCodeExchange:
      bServeDialogue(kMsgCodeExchange);
      break;
    case kMsgEndByForward:
    case kMsgGoodbye:
    case kMsgEndProgram:
    case kMsgEndOther:
      bPauseListening();
      EndProgram();
      // Threads parked behind a step whose thread may never stop again
      // run on and see the end.
      m_threads.ResumeAll();
      break;
    default:
      break;  // read and dropped
  }
}

// A message that arrived while listening rested is taken before the caller
// goes on, so that a pause asked meanwhile stops the caller's next
// statement. Not waited for on the listener's own thread, nor while the
// listener handles a message (the handling may wait for the caller's
// dialogue).
void CDebugLink::ResumeListening() noexcept {
  std::unique_lock<std::mutex> hold(m_listenLock);
  if (m_listening || !m_bActive) return;
  m_listening = true;
  m_listenChanged.notify_all();
  if (m_handling || !m_channel || std::this_thread::get_id() == m_listener.get_id()) return;
  if (m_channel->nWaitArrival(0) != kArrived) return;
  const uint64_t taken = m_taken;
  m_listenChanged.wait(hold, [&] { return m_taken != taken || !m_listening || m_listenerEnding; });
}

bool CDebugLink::bPauseListening() noexcept {
  bool was = false;
  {
    std::lock_guard<std::mutex> hold(m_listenLock);
    was = m_listening;
    m_listening = false;
  }
  m_listenChanged.notify_all();
  return was;
}

int32_t CDebugLink::nWaitMessage(uint32_t* number, CBinaryStream& body) noexcept {
  if (!m_channel || m_dropped) return kPeerGone;
  for (;;) {
    const int32_t waited = m_channel->nWaitArrival(kSliceMs);
    if (waited == kWaitTimedOut) continue;
    if (waited == kArrived && m_channel->bRead(number, body)) return kMessageRead;
    Drop();
    if (waited == kArrived) {
      m_clError.SetError(VmModuleInfo(), kErrDialogue);
      m_clError.nLevel = kLevelLink;
      m_clError.AddText(u"Dialogue DBG : commande recue mais echec a la lecture");
      return kMessageFailed;
    }
    return kPeerGone;
  }
}

bool CDebugLink::bSendAndWait(uint32_t number, CBinaryStream* body, uint32_t* answer,
                              CBinaryStream& reply) noexcept {
  if (!m_channel || m_dropped) return false;
  if (!m_channel->bSend(number, body)) {
    Drop();
    return false;
  }
  return nWaitMessage(answer, reply) == kMessageRead;
}

bool CDebugLink::bTellNoCompiler() noexcept {
  CBinaryStream reply;
  uint32_t answer = 0;
  return bSendAndWait(kMsgNoCompiler, nullptr, &answer, reply);
}

bool CDebugLink::bSyncBreakpoints() noexcept {
  const bool served = bServeDialogue(kMsgSyncBreakpoints);
  if (served) m_synchronised = true;
  return served;
}

bool CDebugLink::bServeDialogue(uint32_t opening) noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (!m_channel || m_dropped) return false;
  const bool wasListening = bPauseListening();
  bool served = false;
  if (m_channel->bSend(opening, nullptr)) {
    CCommandLoop loop(*this);
    served = loop.nServeUntilResume(opening) != kLoopFailed;
  }
  if (wasListening) ResumeListening();
  return served;
}

bool CDebugLink::SendTrace(const std::u16string& text, const SDebugCodeLocation& location) noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (!m_bActive) return false;
  const bool wasListening = bPauseListening();
  CBinaryStream body, reply;
  uint32_t answer = 0;
  const bool sent = body.WriteInt32(1) && WriteText(body, text) && WriteCodeLocation(body, location) &&
                    bSendAndWait(kMsgTrace, &body, &answer, reply);
  if (wasListening) ResumeListening();
  return sent;
}

void CDebugLink::TraceLine(const std::u16string& line, CExecContext* context) noexcept {
  const CRunningCode* code = context ? context->m_pCodeInstance : nullptr;
  if (code) SendTrace(line, LocationOf(*code->m_pBlock, nStatementOf(*code)));
}

uint32_t CDebugLink::pReportErrorEx(int32_t kind, CXError* error, CExecContext* context) noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (!m_bActive || m_inDebugger || !error) return 0;
  const bool wasListening = bPauseListening();
  CBinaryStream body, reply, serialised;
  SCallDescription call;
  DescribeCall(&call, kind, context, false, error);
  call.error.WriteToStream(serialised);
  serialised.nGetEncoded();
  std::vector<uint8_t> errorBytes(serialised.pData(), serialised.pData() + serialised.nSize());
  uint32_t answer = 0;
  uint32_t action = 0;
  const bool written = body.WriteInt32(kErrorReportVersion) && body.WriteInt32(uint32_t(kind)) &&
                       body.WriteInt32(0) && body.WriteInt32(0) &&
                       WriteText(body, call.error.pszMessage ? call.error.pszMessage : u"") &&
                       WriteBytesField(body, errorBytes) && WriteCodeLocation(body, call.current) &&
                       WriteLocationList(body, call.chain);
  if (written && bSendAndWait(kMsgErrorReport, &body, &answer, reply) && answer == kMsgErrorReport) {
    SErrorReply parsed;
    if (ReadErrorReply(reply, &parsed))
      action = parsed.words[2];
    else
      Drop();
  }
  if (wasListening) ResumeListening();
  return action;
}

void CDebugLink::NotifyError(bool handled, CXError* error, CExecContext* context) noexcept {
  if (handled || !m_bActive || !context || !context->m_pCodeInstance) return;
  if (pReportErrorEx(1, error, context) == kActionStop)
    bOnStop(context, kStopError, nStatementOf(*context->m_pCodeInstance));
}

void CDebugLink::RecordReturnValue(const std::u16string& procedure, const SDebugCodeLocation& place, bool hasValue,
                                   const std::u16string* valueText) noexcept {
  if (!m_collectReturns) return;
  try {
    SReturnRecord record;
    record.name = procedure + u"()";
    record.place = place;
    record.state = !hasValue ? 0 : valueText ? 2 : 1;
    if (valueText) record.value = *valueText;
    std::lock_guard<std::mutex> hold(m_stateLock);
    m_returns.push_back(std::move(record));
  } catch (...) {
  }
}

void CDebugLink::RecordTypedReturn(const std::u16string& name, const CTypedValue* returned) noexcept {
  const bool hasValue = returned && !returned->bIsEmpty();
  std::u16string shown;
  uint32_t flags = 0;
  const bool readable = hasValue && FormatValueForDebugger(*returned, &shown, kDefaultMaximum, &flags, m_displayMode);
  // The place of the call: the statement the step began at.
  RecordReturnValue(name, StepStart(), hasValue, readable ? &shown : nullptr);
}

void CDebugLink::ProcedureReturned(const CRunningCode& callee, const CStackEntry* result) noexcept {
  if (!m_collectReturns) return;
  std::u16string name;
  try {
    name = ProcedureName(callee);
  } catch (...) {
    return;
  }
  RecordSlotReturn(name, result, callee.m_pContext);
}

void CDebugLink::ElementCallReturned(const CRunningCode& caller, uint32_t component, uint32_t element,
                                     const CStackEntry& result) noexcept {
  if (!m_collectReturns) return;
  CExecContext* context = caller.m_pContext;
  if (!context || !context->m_pElementTable) return;
  char16_t* found = nullptr;
  if (!context->m_pElementTable->bGetComponentFunctionName(&found, int32_t(component), element,
                                                           context->m_pElementManager))
    return HStrFree(&found);
  std::u16string name;
  try {
    name = found ? found : u"";
  } catch (...) {
  }
  HStrFree(&found);
  if (!name.empty()) RecordSlotReturn(name, &result, context);
}

void CDebugLink::RecordSlotReturn(const std::u16string& name, const CStackEntry* result,
                                  CExecContext* context) noexcept {
  if (!result || result->nKind() == 0) return RecordTypedReturn(name, nullptr);
  // The returned value as a typed value, read from a copy of its slot.
  CStackEntry copy{};
  copy.SetEmpty();
  copy.Duplicate(*result);
  CTypedValue value;
  CXError error;
  if (copy.bToTypedValue(&value, 0, context, &error))
    RecordTypedReturn(name, &value);
  else
    RecordReturnValue(name, StepStart(), true, nullptr);
  if (copy.m_nOwns) copy.Clear(context);
}

void CDebugLink::RecordEventReturnValue(const std::u16string& eventName, const CTypedValue* returned) noexcept {
  if (!m_collectReturns) return;
  RecordTypedReturn(eventName, returned);
}

SDebugExpression* CDebugLink::pCheckChangeWatch(const SFrame& frame) noexcept {
  return m_watches.pAt(m_watches.nCheckChangeWatch(frame));
}

bool CDebugLink::bEvaluateRecord(SDebugExpression* record) noexcept {
  const int32_t index = m_selectedFrame;
  if (index < 0 || size_t(index) >= m_frames.size()) return false;
  return bEvaluateExpression(m_frames[size_t(index)], record);
}

// The link's breakpoints are in the code (the breakpoint opcode): none to
// look up besides.
bool CDebugLink::bFindBreakpoint(const CRunningCode&, int32_t*) noexcept { return false; }

bool CDebugLink::bStepWantsStop(CExecContext* context, const SDebugCodeLocation& here) noexcept {
  int32_t mode, stepDepth;
  bool sameStatement;
  {
    // Every line of every thread comes here: the frames are counted only
    // for the stepping thread.
    std::lock_guard<std::mutex> hold(m_stateLock);
    if (m_step.mode < 0 || context->m_pThread != m_step.thread) return false;
    mode = m_step.mode;
    stepDepth = m_step.depth;
    sameStatement = bSameStatement(here, m_step.start);
  }
  const int32_t depth = int32_t(FramesOf(context).size()) + context->m_nCallDepth;
  if (sameStatement && depth == stepDepth) return false;
  return mode != kStepOver || depth <= stepDepth;
}

SDebugCodeLocation CDebugLink::StepStart() noexcept {
  std::lock_guard<std::mutex> hold(m_stateLock);
  try {
    return m_step.start;
  } catch (...) {
    return {};
  }
}

void CDebugLink::EndStep() noexcept {
  std::lock_guard<std::mutex> hold(m_stateLock);
  m_step = SStep();
}

void CDebugLink::ThreadEnded(const SThreadRecord* thread) noexcept {
  {
    // A later thread may get the same record: it is not the stepping one.
    std::lock_guard<std::mutex> hold(m_stateLock);
    if (m_step.thread == thread) {
      m_step = SStep();
      m_collectReturns = false;
    }
  }
  m_threads.ThreadEnded(thread);
}

bool CDebugLink::bStop(SThreadRecord* thread, int32_t reason, int32_t line, int32_t) noexcept {
  if (!m_bActive) return true;
  CExecContext* context = thread ? thread->m_pCurrentContext : nullptr;
  if (!context || !context->m_pCodeInstance) return true;
  if (reason != kStopStep) return bOnStop(context, reason, line);
  const SFrame frame{context->m_pCodeInstance, context};
  const bool changed = m_watches.bChangeWatchActive() && pCheckChangeWatch(frame);
  const bool paused = m_breakRequested.exchange(false);
  const SDebugCodeLocation here = LocationOf(*context->m_pCodeInstance->m_pBlock, line);
  if (!changed && !paused && !bStepWantsStop(context, here)) return true;
  return bOnStop(context, paused ? kStopPause : changed ? kStopBreakpoint : kStopStep, line);
}

bool CDebugLink::bStopsSkippedIn(CExecContext* context) const noexcept {
  if (m_noStopInHandlers != 1) return false;
  for (const SFrame& frame : FramesOf(context))
    if (frame.code->m_bInHandler) return true;
  return false;
}

bool CDebugLink::bOnStop(CExecContext* context, int32_t stopCode, int32_t line) noexcept {
  if (bStopsSkippedIn(context)) {
    // A pause asked for stops the thread once it has left the handler.
    if (stopCode == kStopPause) m_breakRequested = true;
    return true;
  }
  // The stopped thread running code for the debugger does not stop again.
  if (!m_bActive || (m_inDebugger && m_stopped == context)) return true;
  // Asked once, before the dialogue is taken: loading the compiler may take
  // long and must not hold up the other threads' messages.
  try {
    std::call_once(m_compilerChecked, [this] { m_compilerAvailable = bRunCompilerAvailable(); });
  } catch (...) {
  }
  SThreadEntry entry;
  entry.context = context;
  entry.thread = context->m_pThread;
  entry.stopCode = stopCode;
  entry.here = LocationOf(*context->m_pCodeInstance->m_pBlock, line);
  entry.frames = FramesOf(context);
  try {
    if (context->m_pThread) entry.name = context->m_pThread->m_name;
  } catch (...) {
  }
  // Another thread that stops meanwhile parks until it is selected or
  // every thread runs.
  int32_t held = m_threads.nHold(entry);
  while (held != kHoldRun) {
    const int32_t served = nServeStop(entry, held == kHoldServe);
    if (served == kLoopSwitch) {
      held = m_threads.nSwitchTo(context, m_requestedThread);
      continue;
    }
    // A step runs this thread alone; the others wait for its next stop.
    if (served == kLoopResumed)
      m_threads.Leave(context);
    else
      m_threads.ResumeAll();
    held = kHoldRun;
  }
  return true;
}

int32_t CDebugLink::nServeStop(const SThreadEntry& entry, bool report) noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (!m_bActive) return kLoopRun;
  bPauseListening();
  m_bStopAtNextLine = false;
  m_breakRequested = false;
  m_stopped = entry.context;
  m_stopCode = entry.stopCode;
  if (report) m_previous = m_here;
  m_here = entry.here;
  EndStep();
  RefreshThreadList(entry.context);
  int32_t result = kLoopRun;
  if (!report || nReportStop(entry.stopCode) == kReportServe) {
    CCommandLoop loop(*this);
    result = loop.nRun();
  }
  m_stopped = nullptr;
  m_frames.clear();
  if (result == kLoopSwitch) return result;
  m_inDebugger = false;
  ResumeListening();
  return result;
}

void CDebugLink::RefreshThreadList(CExecContext* self) noexcept {
  m_stoppedThread = m_threads.nRefresh(self);
  m_requestedThread = m_stoppedThread;
  SelectThread(m_stoppedThread);
}

void CDebugLink::SelectThread(size_t index) noexcept {
  std::optional<SThreadEntry> entry = m_threads.Entry(index);
  if (!entry) return;
  m_selectedThread = index;
  m_frames = std::move(entry->frames);
  // The stopped thread may have been moved on to another statement since.
  m_selectedHere = index == m_stoppedThread ? m_here : entry->here;
  m_selectedFrame = 0;
}

int32_t CDebugLink::nReportStop(int32_t stopCode) noexcept {
  if (!m_compilerAvailable && !bTellNoCompiler()) return kReportResume;
  CBinaryStream body, reply;
  uint32_t answer = 0;
  const bool written = body.WriteInt32(kStopVersion) && WriteCodeLocation(body, m_here) && body.WriteInt64(0) &&
                       body.WriteInt32(uint32_t(stopCode)) && body.WriteInt32(0) && WriteText(body, m_statementText);
  if (!written || !bSendAndWait(kMsgStop, &body, &answer, reply)) return kReportResume;
  if (answer != kMsgStop) return kReportResume;
  // The focus data: word, location, window, two words, text.
  SDebugCodeLocation focus;
  std::u16string text;
  reply.ReadInt32();
  const bool read = ReadCodeLocation(reply, &focus) && (reply.ReadInt64(), reply.ReadInt32(), reply.ReadInt32(),
                                                        bReadsComplete(reply)) &&
                    bReadText(reply, &text);
  if (!read) {
    Drop();
    return kReportResume;
  }
  m_inDebugger = true;
  ClearRunTo();
  if (!m_channel->bSend(kMsgStop, nullptr)) {
    Drop();
    return kReportResume;
  }
  return kReportServe;
}

}  // namespace debuglink
