#pragma once
// A debugger link that tells whether a thread is stopped in it.
#include "vm/interpreter/debugging/DebuggerLink.h"

class CStoppedLink final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  bool bStopped() noexcept override { return bHeld; }
  bool bHeld = false;
};
