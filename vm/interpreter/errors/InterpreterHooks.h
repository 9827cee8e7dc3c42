#pragma once
// What the interpreter needs of the virtual machine around it when an error
// ends the program or must be shown: the start-up code installs its own
// services; until then the program's end is only recorded and nothing is
// shown.
#include <atomic>
#include <cstdint>

#include "vm/types/sequences/ThreadCheckerHints.h"

class CExecContext;
class CXError;
class IProjectObject;
struct SHostCallback;
struct SActionRequest;
struct SKeyHandler;
struct SKeyHandlerRecord;
struct SThreadRecord;

// The element events told to the embedding host.
enum : uint32_t { kElementCodeStarts = 1, kElementCodeEnds = 2 };

struct SInterpreterHooks {
  // Ends the program; exit value 1 asks the launcher for a restart.
  void (*EndProgram)(uint32_t nExitValue) noexcept;
  // Ends the application with that end value and message (may be null).
  void (*EndApplication)(uint32_t nCode, const char16_t* pszText) noexcept;
  // Asks the machine to open that window as the first window once the
  // current opening is over (may be null).
  void (*ReopenFirstWindow)(const char16_t* pszWindow) noexcept;
  // Shows a fatal error: kFatalShownDebugger when the user asked for the
  // debugger, kFatalShownRestart for a restart, else 1.
  int (*nShowFatalError)(CExecContext* pContext, CXError* pError, bool bAllowRestart, bool bIsolated) noexcept;
  // Told of every fatal error and whether it was handled (may be null).
  void (*NotifyFatalError)(CXError* pError, bool bHandled) noexcept;
  // Receives the errors of runs made for an embedding caller (may be null).
  void (*PassErrorToEmbedder)(CXError* pError) noexcept;
  // The machine runs without user interface: nothing is shown.
  bool bNoUserInterface;
  // Errors of embedded runs go to the application's handling first.
  bool bHandleEmbeddedErrors;
  // The conditional-code mask that OP_JUMP_UNLESS_CODE_MASK tests.
  uint32_t nConditionalCodeMask;
  // The process runs more than one thread: code blocks, the error path,
  // element calls and the main lock are then locked. Switched with
  // single-thread mode while threads run: read it through bMultiThreadMode.
  bool bMultiThreaded;
  // The project that new child contexts run for, null when none is in
  // force (may be null). Installed once and read by any thread.
  IProjectObject* (*pCurrentProject)() noexcept;
  // Frees a resource a context registered by id (may be null).
  void (*FreeRegisteredHandle)(int32_t nId, int32_t nValue) noexcept;
  // Sends the fatal-error event to its subscribers: the error, whether no
  // handler took it and the project named when there is no code position
  // (may be null).
  void (*ReportFatalErrorEvent)(CExecContext* pContext, CXError* pError, bool bUnhandled,
                                const char16_t* pszProject) noexcept;
  // Hands over the counted key-handler record the virtual machine keeps for
  // the next context of kinds 1, 2, 4, 8 and 11 (its slot becomes empty);
  // null when it has none (may be null), and the extra value of a record
  // without one.
  SKeyHandlerRecord* (*pTakePendingKeyHandler)() noexcept;
  void* pDefaultKeyExtra;
  // Runs a key handler for a key reported in a context (may be null).
  void (*RunKeyHandler)(CExecContext* pContext, void* pElement, const SKeyHandler& handler,
                        const char16_t* pszKey) noexcept;
  // Hands over the embedding host's pending callback for the next context of
  // those kinds (the virtual machine's slot becomes empty); false when none
  // is pending (may be null), and the host record that goes with it.
  bool (*bTakePendingHostCallback)(SHostCallback* pCallback) noexcept;
  void* pDefaultHostRecord;
  // Hands over the embedding host's pending compatibility callback, with
  // the channel current now as its host record (the virtual machine's slot
  // becomes empty); false when none is pending (may be null).
  bool (*bTakePendingCompatCallback)(SHostCallback* pCallback) noexcept;
  // Calls an embedding host's callback with a text the context hands to
  // the host, the element reported naming where it comes from (may be
  // null: nothing is called).
  void (*DeliverHostText)(CExecContext* pContext, void* pElement, const SHostCallback& callback,
                          const char16_t* pszText) noexcept;
  // The same with a notice of a number, a text and a second number.
  void (*DeliverHostNotice)(CExecContext* pContext, void* pElement, const SHostCallback& callback, uint32_t nFirst,
                            const char16_t* pszText, uint32_t nSecond) noexcept;
  // Tells the embedding host's element-event callback that the element's
  // code starts (1) or ends (2) in the context; false when nothing was told
  // (no callback, not the main thread, a start already told for the
  // context). May be null.
  bool (*bTellElementEvent)(CExecContext* pContext, void* pElement, const char16_t* pszName,
                            uint32_t nEvent) noexcept;
  // The ending use of a context waits for the language threads it started
  // (through the thread record's wait) when this is set.
  void (*WaitForThread)(SThreadRecord* pThread, uint32_t nThread) noexcept;
  // True when {code, code block, line} is not in the virtual machine's
  // record of reported positions yet (added when bRecord is set); null:
  // every position is new.
  bool (*bFirstAtPosition)(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept;
  // The virtual machine's run mode (30: functions that need the user
  // interface are refused).
  uint32_t nRunMode;
  // Whether the language's assertion switch is on (null: off).
  bool (*bAssertionsOn)() noexcept;
  // The virtual machine's option word: bit 6 runs assertions only in
  // contexts that force them, bit 8 runs the code kept for debugging.
  uint32_t nOptionWord;
  // The safe point of a language thread: its loop was left because another
  // thread cleared the context's run flag. Carries out what was asked (a
  // suspension waits here, a stop raises the context's state) and answers
  // true when the loop is to go on (may be null).
  bool (*bThreadSafePoint)(CExecContext* pContext) noexcept;
  // The two global hooks a component hands the machine through its
  // context (null until one is given).
  void* apGlobalHooks[2];
  // Writes a line to the language's trace output for the context; false
  // with pError filled when the output refused it (may be null: nothing is
  // written).
  bool (*bWriteTraceLine)(CExecContext* pContext, const char16_t* pszLine, CXError* pError) noexcept;
  // Puts the timing filter in front of the context's action chain when its
  // project asks for analysis; the context then sets bit 1 of its action
  // flags and is not asked again (may be null: no filter).
  void (*EnsureActionFilter)(CExecContext* pContext) noexcept;
  // Carries out an access node's property command that reached the end of
  // a context's action chain: a read (operation 8, into the command's
  // entry when it names one) or a write (operation 10); the requests of
  // those operations are always such commands (may be null: refused as
  // not supported).
  uint32_t (*nCarryOutPropertyCommand)(bool bWrite, SActionRequest* pRequest) noexcept;
};
enum : int { kFatalShownDebugger = 2, kFatalShownRestart = 3 };
enum : uint32_t {
  kOptionShareResolvedNames = 0x2,  // the context keeps the names its code resolves too
  kOptionKeys = 0x10,               // a key no handler takes closes the window (ESC) or is traced
  kOptionForcedAssertionsOnly = 0x40,
  kOptionDebugCode = 0x100,
};

// The services in force (never null).
SInterpreterHooks& InterpreterHooks() noexcept;
// The hooks' multithread flag, read and switched by any thread. What the
// last thread did before the switch back happens before what a thread does
// unlocked once it read the flag off.
inline bool bMultiThreadMode() noexcept {
  bool& bFlag = InterpreterHooks().bMultiThreaded;
  const bool bOn = std::atomic_ref<bool>(bFlag).load(std::memory_order_acquire);
  if (!bOn) KP_HAPPENS_AFTER(&bFlag);
  return bOn;
}
inline void SetMultiThreadMode(bool bOn) noexcept {
  bool& bFlag = InterpreterHooks().bMultiThreaded;
  if (!bOn) KP_HAPPENS_BEFORE(&bFlag);
  std::atomic_ref<bool>(bFlag).store(bOn, std::memory_order_release);
}
// Whether the program has been ended, and with which exit value.
bool bProgramEnded(uint32_t* pnExitValue = nullptr) noexcept;
// Forgets a recorded end (tests run many programs in one process).
void ResetProgramEnd() noexcept;
