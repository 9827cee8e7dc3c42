#pragma once
// What the interpreter asks of the development environment's debugger link:
// its request flags, the stop operation, the breakpoint lookup, the notices
// of fatal errors and the objects it hands to new contexts. The link itself
// lives with the debugger; the interpreter only reaches it through the
// project object.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/frames/CallSupport.h"

class CCodeStore;
class CExecContext;
class IProjectObject;
class CRunningCode;
class CStackEntry;
struct SThreadRecord;

// A variable as the debugger lists it: a description the debugger link
// makes for a global's name.
class IDebuggerVariable {
 public:
  virtual void Release() noexcept = 0;

 protected:
  ~IDebuggerVariable() = default;
};

class CDebuggerLink : public IDebugObjectLink {
 public:
  // Stops in the debugger: false when it refuses (m_clError says why).
  virtual bool bStop(SThreadRecord* pThread, int32_t nReason, int32_t nLine, int32_t nFlag) noexcept = 0;
  // A breakpoint at the code's position: true with its line.
  virtual bool bFindBreakpoint(const CRunningCode& code, int32_t* pnLine) noexcept = 0;
  // A fatal error was raised; bHandled when the application's handling took it.
  virtual void NotifyError(bool bHandled, CXError* pError, CExecContext* pContext) noexcept = 0;
  // A link that hands no objects to contexts keeps these answers: it takes
  // no words and has nothing pending.
  bool bAccepts(uint32_t, uint32_t) noexcept override { return false; }
  bool bFetchPending(SDebugObjectPair* pOut) noexcept override {
    *pOut = SDebugObjectPair();
    return true;
  }
  // A procedure called from code returned; its result slot when the call
  // takes a result (else null).
  virtual void ProcedureReturned(const CRunningCode& callee, const CStackEntry* pResult) noexcept {}
  // A function of a component (or a method of one of its classes) called
  // from code returned: the running code that called it and the call's
  // result slot.
  virtual void ElementCallReturned(const CRunningCode& caller, uint32_t nComponent, uint32_t nElement,
                                   const CStackEntry& result) noexcept {}
  // A language thread ended.
  virtual void ThreadEnded(const SThreadRecord* pThread) noexcept {}
  // The description of the global of that name (one reference for the
  // caller); null when the link describes none.
  virtual IDebuggerVariable* pDescribeGlobal(const char16_t* pszName) noexcept { return nullptr; }
  // The development environment's editor steps aside before the
  // application shows itself; true when it did (or there is none to ask).
  virtual bool bMinimiseEditeur() noexcept { return true; }
  // Exchanges a window of a kind with the development environment: its
  // handle into *phWindow; true when the peer answered the same kind.
  virtual bool bExchangeWindow(int32_t nKind, const char16_t* pszText, uint64_t* phWindow) noexcept {
    return false;
  }
  // A trace line written by the code that runs in the context: the link
  // passes it on with where the code is.
  virtual void TraceLine(const std::u16string& line, CExecContext* pContext) noexcept {}
  // The code store of a project that opens (its breakpoints are set there)
  // and of one that closes.
  virtual void AddCodeStore(CCodeStore* pStore) noexcept {}
  virtual void ForgetCodeStore(CCodeStore* pStore) noexcept {}
  // The listener for the development environment's messages while the
  // application runs: switched off (true when it was on) and on again.
  virtual bool bPauseListening() noexcept { return false; }
  virtual void ResumeListening() noexcept {}
  // Whether the link's first exchange with the development environment
  // ended normally.
  virtual bool bSynchronised() noexcept { return false; }
  // Whether a thread is stopped in the debugger now.
  virtual bool bStopped() noexcept { return false; }

  // Set by the link's listening thread and read by the threads that run
  // code, hence atomic.
  std::atomic<bool> m_bActive{false};
  std::atomic<bool> m_bBreakpointsInForce{false};
  // The bits of the breakpoints in the code that stop now (the breakpoint
  // opcode's patches carry the bits of the links that set them).
  std::atomic<uint32_t> m_nBreakMask{0};
  // Stop at the next line in a thread other than m_pStopAtNextLineThread
  // (null: in any thread).
  std::atomic<bool> m_bStopAtNextLine{false};
  std::atomic<SThreadRecord*> m_pStopAtNextLineThread{nullptr};
  // Stop at the next line of m_pStopInThread.
  std::atomic<bool> m_bStopInThread{false};
  std::atomic<SThreadRecord*> m_pStopInThread{nullptr};
  CXError m_clError;
  // The pair fetched from the debugger and not taken by a context yet.
  SDebugObjectPair m_PendingObjects;

  // The projects the debugger watches: their debug instructions stop and
  // their debug-only code runs. Any thread may ask while the link's
  // listening thread changes the list.
  void WatchProject(const IProjectObject* pProject, bool bWatch) noexcept;
  bool bWatchesProject(const IProjectObject* pProject) const noexcept;

 protected:
  ~CDebuggerLink() { m_PendingObjects.Release(); }

 private:
  mutable std::mutex m_watchedLock;
  std::vector<const IProjectObject*> m_watched;
};

// The link of a run started for debugging: contexts whose project has no
// link of its own reach it (null: the run is not debugged).
void SetRunDebuggerLink(CDebuggerLink* pLink) noexcept;
// Written at the run's start and close, read by every thread (at every
// call that asks whether a debugger is active: one load).
extern std::atomic<CDebuggerLink*> gpRunDebuggerLink;
inline CDebuggerLink* pRunDebuggerLink() noexcept { return gpRunDebuggerLink; }
// Keeps the run's link from listening while it lives (the project's
// initialisation talks with the development environment itself), when the
// link listened.
class CListeningPause {
 public:
  CListeningPause() noexcept;
  ~CListeningPause();
  CListeningPause(const CListeningPause&) = delete;
  CListeningPause& operator=(const CListeningPause&) = delete;

 private:
  CDebuggerLink* m_pPaused;
};
// How the start road opens and ends that link; the debugger installs it at
// library start (null members: runs are never debugged).
struct SDebuggerStarter {
  // Opens the link named after the development environment's shared
  // memory: 0 failure (error set), 1 the run goes on without the debugger,
  // 2 the run is debugged.
  int32_t (*nOpen)(const char16_t* pszBaseName, const char16_t* pszSettingsPath, CXError* pError) noexcept;
  void (*Close)() noexcept;
};
SDebuggerStarter& DebuggerStarter() noexcept;

// Tells the link (when there is one) of a fatal error.
void DebuggerNotifyError(CDebuggerLink* pLink, bool bHandled, CXError* pError, CExecContext* pContext) noexcept;
// A new context takes over the objects pending at its project's debugger
// link (fetched from the link when none are), when the virtual machine's
// flags let the debugger hand objects to contexts and the link does not
// take the two words itself. False only when the fetch fails.
bool bTakeDebugObjects(CExecContext* pContext, uint32_t nFirst, uint32_t nSecond) noexcept;
// Raises the error the debugger gave with its refusal to stop, as the
// context's own.
void RaiseDebuggerRefusal(CExecContext* pContext, CDebuggerLink* pLink) noexcept;
// Asks the link to stop at the current position: false when it refuses.
bool DebuggerStopHere(CDebuggerLink* pLink, SThreadRecord* pThread, int32_t nFlag, int32_t nLine,
                      int32_t nMode) noexcept;
