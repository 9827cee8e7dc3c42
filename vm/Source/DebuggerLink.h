#pragma once
// What the interpreter asks of the development environment's debugger link:
// its request flags, the stop operation, the breakpoint lookup and the
// notices of fatal errors. The link itself lives with the debugger; the
// interpreter only reaches it through the project object.
#include <cstdint>

#include "common/errors/CXError.h"

class CExecContext;
class CRunningCode;
struct SThreadRecord;

class CDebuggerLink {
 public:
  // Stops in the debugger: false when it refuses (m_clError says why).
  virtual bool bStop(SThreadRecord* pThread, int32_t nReason, int32_t nLine, int32_t nFlag) noexcept = 0;
  // A breakpoint at the code's position: true with its line.
  virtual bool bFindBreakpoint(const CRunningCode& code, int32_t* pnLine) noexcept = 0;
  // A fatal error was raised; bHandled when the application's handling took it.
  virtual void NotifyError(bool bHandled, CXError* pError, CExecContext* pContext) noexcept = 0;

  bool m_bActive = false;
  bool m_bBreakpointsInForce = false;
  // Stop at the next line in a thread other than m_pStopAtNextLineThread
  // (null: in any thread).
  bool m_bStopAtNextLine = false;
  SThreadRecord* m_pStopAtNextLineThread = nullptr;
  // Stop at the next line of m_pStopInThread.
  bool m_bStopInThread = false;
  SThreadRecord* m_pStopInThread = nullptr;
  CXError m_clError;

 protected:
  ~CDebuggerLink() = default;
};

// Tells the link (when there is one) of a fatal error.
void DebuggerNotifyError(CDebuggerLink* pLink, bool bHandled, CXError* pError, CExecContext* pContext) noexcept;
// Asks the link to stop at the current position: false when it refuses.
bool DebuggerStopHere(CDebuggerLink* pLink, SThreadRecord* pThread, int32_t nFlag, int32_t nLine,
                      int32_t nMode) noexcept;
