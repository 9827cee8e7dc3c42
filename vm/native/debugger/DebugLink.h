#pragma once
// The link of a run started for debugging (`CDebugLink`): it stops
// language threads at breakpoints, steps, pause requests and errors,
// reports where they stopped and serves the debugger's commands until the
// debugger lets the thread run again. A listener thread takes the messages
// that arrive while the application runs (pause, end, breakpoints). A peer
// that breaks the dialogue is dropped: the link goes inactive and the
// application goes on.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/native/debugger/ChannelOpen.h"
#include "vm/native/debugger/DebugInspection.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/native/debugger/ThreadList.h"

class CBinaryStream;
class CTypedValue;

namespace debuglink {

// Answers of nStart.
enum : int32_t { kStartFailed = 0, kStartWithoutDebugger = 1, kStartDebugged = 2 };
// Stop codes of the stop report.
enum : int32_t { kStopStep = 0, kStopBreakpoint = 1, kStopError = 2, kStopPause = 3 };
// Modes of the resume command.
enum : int32_t { kStepInto = 0, kStepOver = 1, kRunTo = 2, kStepPlain = 3, kRun = 4 };
// Answers of nReportStop.
enum : int32_t { kReportServe = 1, kReportResume = 2 };
// Answers of nWaitMessage.
enum : int32_t { kMessageRead = 0, kMessageFailed = 1, kPeerGone = 2 };
// The error reply's action that asks for a stop at the error.
inline constexpr uint32_t kActionStop = 1;

class CDebugLink final : public CDebuggerLink {
 public:
  explicit CDebugLink(uint32_t linkBit) noexcept;
  ~CDebugLink();

  // Opens the channel, waits for the first contact and starts the listener.
  int32_t nStart(SDebugLinkParams& params) noexcept;
  // Ends the link: goodbye to the peer, listener stopped.
  void Stop() noexcept;
  // Message 2: serves breakpoint and option commands until 5 arrives.
  bool bSyncBreakpoints() noexcept;
  // Message 53.
  bool SendTrace(const std::u16string& text, const SDebugCodeLocation& location) noexcept;
  // Message 53 at the statement of the context's running code.
  void TraceLine(const std::u16string& line, CExecContext* context) noexcept override;
  // Message 54: the reply's action word (0 while a stop is served).
  uint32_t pReportErrorEx(int32_t kind, CXError* error, CExecContext* context) noexcept;
  void ResumeListening() noexcept override;
  bool bPauseListening() noexcept override;
  // The breakpoint synchronisation at the link's start was served.
  bool bSynchronised() noexcept override { return m_synchronised; }
  bool bStopped() noexcept override { return m_inDebugger; }
  // Message 37: the editor steps aside before the application shows
  // itself (EditorExchanges.cpp).
  bool bMinimiseEditeur() noexcept override;
  // Message 46: a window of a kind exchanged with the peer; true when it
  // answered the same kind.
  bool bExchangeWindow(int32_t kind, const char16_t* text, uint64_t* window) noexcept override;
  // The code stores whose code the link's breakpoints patch, the project's
  // first: one that opens takes the breakpoints asked so far
  // (LinkBreakpoints.cpp).
  void AddCodeStore(CCodeStore* store) noexcept override;
  void ForgetCodeStore(CCodeStore* store) noexcept override;
  // A called procedure returned while return values are collected: its
  // record joins the list shown at the place of its call.
  void RecordReturnValue(const std::u16string& procedure, const SDebugCodeLocation& place, bool hasValue,
                         const std::u16string* valueText) noexcept;
  void ProcedureReturned(const CRunningCode& callee, const CStackEntry* result) noexcept override;
  // A function of a component returned while return values are collected:
  // its record, named by the function, joins the list.
  void ElementCallReturned(const CRunningCode& caller, uint32_t component, uint32_t element,
                           const CStackEntry& result) noexcept override;
  // A window event's code returned while return values are collected: its
  // record, named by the event, joins the list at the place of the call.
  void RecordEventReturnValue(const std::u16string& eventName, const CTypedValue* returned) noexcept;
  // Evaluates the change watches in the frame: the first entry whose value
  // text changed (it keeps the new text), or null.
  SDebugExpression* pCheckChangeWatch(const SFrame& frame) noexcept;
  // Evaluates a record in the selected frame of the stopped thread; false
  // when no thread is stopped or the frame does not know the record.
  bool bEvaluateRecord(SDebugExpression* record) noexcept;

  // The interpreter's side.
  bool bStop(SThreadRecord* thread, int32_t reason, int32_t line, int32_t flag) noexcept override;
  bool bFindBreakpoint(const CRunningCode& code, int32_t* line) noexcept override;
  void NotifyError(bool handled, CXError* error, CExecContext* context) noexcept override;
  // A language thread ended: a step it ran is over, and when it was the
  // stopped thread the parked ones run on.
  void ThreadEnded(const SThreadRecord* thread) noexcept override;

  bool bCollectingReturnValues() const noexcept { return m_collectReturns; }
  // The peer went or sent what is not a message: the link stops acting.
  bool bDropped() const noexcept { return m_dropped; }

 private:
  friend class CCommandLoop;
  bool bStartListener() noexcept;
  void ListenerLoop() noexcept;
  void OnAsyncMessage(uint32_t number, CBinaryStream& body) noexcept;
  // Message 8: the next statement run stops.
  void AskPause() noexcept;
  // Sends the message that opens a dialogue and serves it until 5 arrives.
  bool bServeDialogue(uint32_t opening) noexcept;
  int32_t nWaitMessage(uint32_t* number, CBinaryStream& body) noexcept;
  bool bSendAndWait(uint32_t number, CBinaryStream* body, uint32_t* answer, CBinaryStream& reply) noexcept;
  bool bOnStop(CExecContext* context, int32_t stopCode, int32_t line) noexcept;
  // Serves the stop of the thread (reporting it first when asked): the
  // command loop's answer.
  int32_t nServeStop(const SThreadEntry& entry, bool report) noexcept;
  // Reads the frames of the held threads; the calling thread becomes the
  // stopped, selected and requested one.
  void RefreshThreadList(CExecContext* self) noexcept;
  // Selects a thread of the list: the frames the commands work on.
  void SelectThread(size_t index) noexcept;
  int32_t nReportStop(int32_t stopCode) noexcept;
  // Message 57: the debugger learns that no expression can be evaluated
  // (no run-time compiler); false when the peer went.
  bool bTellNoCompiler() noexcept;
  bool bStepWantsStop(CExecContext* context, const SDebugCodeLocation& here) noexcept;
  // Whether the debugger asked for no stops in error handlers and the
  // context runs one.
  bool bStopsSkippedIn(CExecContext* context) const noexcept;
  void Drop() noexcept;
  void EndProgram() noexcept;
  // Records a returned value (none: no type) shown as the debugger shows
  // values.
  void RecordTypedReturn(const std::u16string& name, const CTypedValue* returned) noexcept;
  // Records the value of a result slot (none: empty) read in the context.
  void RecordSlotReturn(const std::u16string& name, const CStackEntry* result, CExecContext* context) noexcept;

  // Breakpoints, set in every code store, newest first, and kept in the
  // request list (LinkBreakpoints.cpp). False when out of memory.
  bool bSetBreakpoint(const SDebugCodeLocation& location, uint32_t value) noexcept;
  void RemoveBreakpoint(const SDebugCodeLocation& location) noexcept;
  // The one-shot stop of a run to a statement, taken away at the next stop
  // if it was not reached.
  void SetRunTo(const SDebugCodeLocation& location) noexcept;
  void ClearRunTo() noexcept;
  // Takes this link's breakpoints out of the code and forgets the stores.
  void ClearOwnBreakpoints() noexcept;
  // Replaces the code at the location from its file in every store (kind:
  // as the code store's reload). The new code takes the breakpoints asked
  // in it, and a run-to waiting there; the old code is given back clean.
  void ReloadCode(uint32_t kind, const SDebugCodeLocation& location) noexcept;
  void PutBackInto(CCodeStore& store, const SCodeLocation& code) noexcept;
  bool bAsked(const SCodeLocation& where) const noexcept;

  uint32_t m_linkBit;
  std::unique_ptr<CSocketDebugChannel> m_channel;
  std::u16string m_textB;
  std::recursive_mutex m_dialogue;

  // The step the debugger asked for: the thread it runs in, where it began
  // and at what depth.
  struct SStep {
    int32_t mode = -1;  // -1: not stepping
    int32_t depth = 0;
    const SThreadRecord* thread = nullptr;
    SDebugCodeLocation start;
  };
  // Where the step began (the place of the calls it makes).
  SDebugCodeLocation StepStart() noexcept;
  void EndStep() noexcept;

  // Guards m_returns and m_step: the threads that run code read them
  // while the dialogue changes them.
  std::mutex m_stateLock;
  // Guards the stores and the breakpoint requests: the thread that opens
  // a project adds its store while the dialogue sets breakpoints. Taken
  // before the code lock.
  std::mutex m_storesLock;
  std::vector<CCodeStore*> m_stores;
  struct SBreakpointRequest {
    SCodeLocation where;
    uint32_t value = 0;
  };
  std::vector<SBreakpointRequest> m_requests;
  // The stop of a run-to placed and not taken away yet.
  std::optional<SCodeLocation> m_runTo;
  // Break state.
  std::atomic<bool> m_breakRequested{false};
  std::atomic<bool> m_inDebugger{false};
  SStep m_step;
  SDebugCodeLocation m_here;
  SDebugCodeLocation m_previous;  // where the thread stopped before
  std::atomic<CExecContext*> m_stopped{nullptr};
  int32_t m_stopCode = kStopStep;
  CThreadList m_threads;
  size_t m_stoppedThread = 0, m_selectedThread = 0, m_requestedThread = 0;
  // The frames of the selected thread and where it stopped.
  std::vector<SFrame> m_frames;
  SDebugCodeLocation m_selectedHere;
  int32_t m_selectedFrame = 0;
  // Read by the threads whose procedures return.
  std::atomic<uint32_t> m_displayMode{0};
  // Option 2 of the debugger: 1 keeps threads that run error-handling code
  // from stopping (read by the threads that stop).
  std::atomic<uint32_t> m_noStopInHandlers{0};
  std::atomic<bool> m_collectReturns{false};
  std::atomic<bool> m_dropped{false};
  std::atomic<bool> m_synchronised{false};

  // Whether the run-time compiler can evaluate expressions: known after
  // the first stop.
  std::once_flag m_compilerChecked;
  std::atomic<bool> m_compilerAvailable{false};

  CWatchList m_watches;
  std::vector<SDebugExpression> m_variables;
  std::vector<SDebugExpression> m_automatic;
  std::vector<SReturnRecord> m_returns;
  std::u16string m_statementText;

  // Listener.
  std::mutex m_listenLock;
  std::condition_variable m_listenChanged;
  bool m_listening = false;
  bool m_listenerEnding = false;
  // The listener handles a message outside its lock.
  bool m_handling = false;
  // Messages the listener took, for a resumer that waits for one.
  uint64_t m_taken = 0;
  std::thread m_listener;
};

}  // namespace debuglink
