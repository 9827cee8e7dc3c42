#pragma once
// Running the code of an element because something happened (a window
// opens, a control is clicked, a handler has to run): the code is named by
// numbers, runs in a message frame on top of whatever the context was doing
// with the arguments its caller pushed, and its outcome comes back as run,
// no code, failed or cannot run here.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

// Outcomes of a run of element code.
// (the call statuses of the code store's answers).
enum : int32_t {
  kElementCodeRun = kCallDone,
  kElementCodeNone = kCallNothingRun,            // no code for this event: not an error
  kElementCodeFailed = kCallFailed,          // the error is in the context's error object
  kElementCodeStoreFailed = kCallStoreFailed,  // the code store answered a failure of its own
  kElementCodeCannotRun = kCallCannotRun,    // error 1185
};

// Why code runs (m_nRunReason).
enum : int32_t {
  kRunReasonNone = 0,
  kRunReasonSetupProcedure = 6,
};

// Event families whose runs set bit 0 of the event flags.
constexpr uint32_t kFirstIsolatedFamily = 23;
constexpr uint32_t kLastIsolatedFamily = 26;
constexpr uint32_t kEventFlagIsolatedRun = 0x1;
// Bit 2 of the options: an event runs in the context.
constexpr uint32_t kOptionEventRunning = 0x4;

// Whether a thread is stopped in the connected debugger of the context's
// project: element code and window opens wait meanwhile.
bool bDebuggerHoldsThreads(const CExecContext* p) noexcept;

// One run of element code: the three numbers of its code, what it runs
// for and the arguments (the top nCount slots of the stack).
struct SElementCodeRun {
  CExecContext::SCallSetup setup;  // the caller's call set-up, taken over
  uint32_t nElement = 0;
  uint32_t nCodeNumber = 0;
  uint32_t nEvent = 0;
  // The object the code runs on (a class instance), or null.
  const SObjectHolder* pObject = nullptr;
  void* pEventSource = nullptr;
  void* pRunElement = nullptr;    // null: the context's current element
  void* pOwnerElement = nullptr;  // null: the context's owner element
  void* pEventElement = nullptr;
  uint32_t nCount = 0;
  uint32_t nFlags = 0;  // the caller's run options, kept for the run
};

// A procedure named by numbers (what a name resolves into).
struct SProcedureRecord {
  uint32_t nElement = 0;
  uint32_t nCodeNumber = 0;
  uint32_t nEvent = 0;
  void* pOwnerElement = nullptr;
  SObjectHolder self{};  // kind 0: no object
};

// What a context runs for a procedure reference it found: the code's
// numbers, the owner element and a method's object (the reference keeps it).
template <class Reference>
SProcedureRecord RunRecordOf(const Reference& reference) noexcept {
  SProcedureRecord record;
  record.nElement = reference.anNumbers[0];
  record.nCodeNumber = reference.anNumbers[1];
  record.nEvent = reference.anNumbers[2];
  record.pOwnerElement = reference.pOwnerElement;
  record.self = reference.object;
  return record;
}

