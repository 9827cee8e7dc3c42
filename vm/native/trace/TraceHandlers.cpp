#include "vm/native/trace/TraceHandlers.h"

#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/native/trace/TraceRecords.h"
#include "vm/startup/log/Recorder.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

// The operand layout of the call instructions (read without moving the
// instruction pointer): code versions from 300 carry a flag word; without
// a user interface the extended form carries its kind mark.
constexpr uint32_t kVersionWithCallFlags = 300;
constexpr uint32_t kRunModeWithoutInterface = 30;

// The called language function: it fills the node with its flags, its
// element and the stack places of its parameters and result.
struct SFunctionCallee final : ITraceCallee {
  uint8_t nComponent = 0;
  uint16_t nElement = 0;
  uint8_t nOverload = 0;
  bool bResultWanted = false;

  void FillTraceNode(CExecContext* p, STraceNode& node) noexcept override;
};

void SFunctionCallee::FillTraceNode(CExecContext* p, STraceNode& node) noexcept {
  const CRecorder* sink = MachineTraceObject().pSink();
  if (!bTraceSinkTakesCalls(sink)) return;
  node.nFlags = kTraceNodeTraced;
  if (sink->nUnionFilter() & kTraceParameterFilter) node.nFlags |= kTraceNodeParameters;
  node.element.identifier[0] = uint32_t(nComponent) << 16 | nElement;
  node.element.identifier[1] = nOverload;
  char16_t* pszName = nullptr;
  if (p->m_pElementTable &&
      p->m_pElementTable->bGetComponentFunctionName(&pszName, nComponent, nElement, p->m_pElementManager) &&
      pszName) {
    try {
      node.element.name = pszName;
    } catch (...) {
    }
  }
  HStrFree(&pszName);
  // The count on top, the arguments below it, the result slot below them;
  // a count the stack cannot hold is left to the call to refuse.
  const uint32_t depth = p->nStackDepth();
  if (depth < 2) return;
  const int32_t count = Top(p).Get<int32_t>();
  if (count < 0 || uint32_t(count) + 2 > depth) return;
  node.nParameters = uint32_t(count);
  node.nFirstParameter = int32_t(depth) - 1 - count;
  if (bResultWanted) node.nCalleeResultSlot = node.nFirstParameter - 1;
}

// Reads the operands the plain handler will read, then puts the
// instruction pointer back.
template <class Decode>
SFunctionCallee Peek(CExecContext* p, Decode decode) noexcept {
  const uint8_t* ip = p->m_pCodeInstance->m_pIp;
  SFunctionCallee callee;
  decode(callee);
  p->m_pCodeInstance->m_pIp = ip;
  return callee;
}

void ReadElement(CExecContext* p, SFunctionCallee& callee) noexcept {
  callee.nComponent = ReadU8(p);
  callee.nElement = ReadU16(p);
  callee.nOverload = ReadU8(p);
}

// A call this instruction records is not recorded again by the timing
// member of the chain it is sent along.
void RunTraced(CExecContext* p, OpcodeFn plain, SFunctionCallee& callee) noexcept {
  STraceNode node;
  node.pCallee = &callee;
  TraceProcedureEntry(p, &node, nullptr);
  if (node.nCallId != 0) p->m_nActionFlags |= kActionCallRecorded;
  plain(p);
  p->m_nActionFlags &= ~kActionCallRecorded;
  TraceProcedureExit(p, &node);
}

bool bTracing() noexcept { return bTraceSinkTakesCalls(MachineTraceObject().pSink()); }

}  // namespace

KP_OPCODE_CALL void OpTracedCallFunction(CExecContext* p) noexcept {
  if (!bTracing()) return OpCallFunction(p);
  SFunctionCallee callee = Peek(p, [p](SFunctionCallee& c) {
    ReadElement(p, c);
    c.bResultWanted = ReadU8(p) != 0;
  });
  RunTraced(p, OpCallFunction, callee);
}

KP_OPCODE_CALL void OpTracedCallFunctionEx(CExecContext* p) noexcept {
  if (!bTracing()) return OpCallFunctionEx(p);
  SFunctionCallee callee = Peek(p, [p](SFunctionCallee& c) {
    SkipOperand(p, 1);
    c.bResultWanted = ReadU8(p) != 0;
    if (nRunningCodeVersion(p) >= kVersionWithCallFlags) SkipOperand(p, 4);
    SkipOperand(p, 1);
    if (InterpreterHooks().nRunMode == kRunModeWithoutInterface) SkipOperand(p, 5);
    ReadElement(p, c);
  });
  RunTraced(p, OpCallFunctionEx, callee);
}

KP_OPCODE_CALL void OpTracedCallFunctionResult(CExecContext* p) noexcept {
  if (!bTracing()) return OpCallFunctionResult(p);
  SFunctionCallee callee = Peek(p, [p](SFunctionCallee& c) {
    ReadElement(p, c);
    c.bResultWanted = true;
  });
  RunTraced(p, OpCallFunctionResult, callee);
}

KP_OPCODE_CALL void OpTracedCallFunctionNoResult(CExecContext* p) noexcept {
  if (!bTracing()) return OpCallFunctionNoResult(p);
  SFunctionCallee callee = Peek(p, [p](SFunctionCallee& c) { ReadElement(p, c); });
  RunTraced(p, OpCallFunctionNoResult, callee);
}

void InstallTraceHandlers() noexcept {
  InstallTracedCalls(OpTracedCallFunction, OpTracedCallFunctionEx);
  InstallTracedBaseCalls(OpTracedCallFunctionResult, OpTracedCallFunctionNoResult);
}

namespace {
// Opening a trace sink installs the tracing forms.
[[maybe_unused]] const bool gbInstallerSet = (SetTraceHandlerInstaller(InstallTraceHandlers), true);
}  // namespace
