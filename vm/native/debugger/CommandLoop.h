#pragma once
// The commands the debugger gives while a thread is stopped, and those of
// the breakpoint synchronisation at the start. Each handler reads its
// request from the body and writes its answer; a request that is cut short
// drops the peer.
#include <cstdint>
#include <string>

#include "vm/native/debugger/DebugInspection.h"

class CBinaryStream;

namespace debuglink {

class CDebugLink;
struct SFrame;
struct SEvaluationResult;

// Answers of nRun and nServeUntilResume.
// kLoopSwitch: the debugger asked for another stopped thread.
enum : int32_t { kLoopFailed = -1, kLoopResumed = 1, kLoopRun = 2, kLoopSwitch = 3 };

class CCommandLoop {
 public:
  explicit CCommandLoop(CDebugLink& link) noexcept : m_link(link) {}
  // Serves commands until the thread may run again.
  int32_t nRun() noexcept;
  // Serves, until 5 arrives, the commands of the dialogue that message
  // `opening` began: breakpoints (3, 4) and options (36) after the
  // breakpoint synchronisation, code location questions (29) and code
  // reloads (30) after the code exchange. Other commands are echoed.
  int32_t nServeUntilResume(uint32_t opening) noexcept;

 private:
  // false: the request was damaged.
  bool bServe(uint32_t number, CBinaryStream& request, CBinaryStream& answer, bool* noBody) noexcept;
  bool bBreakpoint(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bResume(CBinaryStream& request) noexcept;
  bool bReload(CBinaryStream& request) noexcept;
  bool bFrames(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bWatch(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bLists(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bThreads(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bThreadDescription(CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bSwitchThread(CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bSaveValue(CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bOption(CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bStatement(CBinaryStream& request, CBinaryStream& answer) noexcept;
  bool bMoveToStatement(int64_t statement) noexcept;
  void Evaluate(const std::u16string& text, SEvaluationResult* result, CompiledExpression* compiled = nullptr) noexcept;
  const SFrame* pSelectedFrame() const noexcept;
  bool bSendAnswer(uint32_t number, CBinaryStream& answer, bool noBody) noexcept;

  CDebugLink& m_link;
  bool m_done = false;
  bool m_doneAfterAnswer = false;
  int32_t m_result = kLoopResumed;
};

}  // namespace debuglink
