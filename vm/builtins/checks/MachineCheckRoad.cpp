#include "vm/builtins/checks/MachineCheckRoad.h"

#include "common/errors/CXError.h"
#include "platform/DebugOutput.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/errors/ErrorWindows.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

class CMachineCheckRoad final : public ICheckFailureRoad {
 public:
  bool bHasRecorder() noexcept override { return false; }
  void Record(const std::u16string&) noexcept override {}
  bool bDebugging() noexcept override {
    const CVM* vm = CVM::pGet();
    return vm && (vm->nStartFlags & kCheckDebugRunFlags) != 0;
  }
  // The integer and the text are the element's two arguments, above its
  // result slot, through the context's element call; the slots are popped
  // whatever the answer, and a failed call leaves its error in the context.
  void CallDebugElement(CExecContext* pContext, int32_t nInteger, const std::u16string& text) noexcept override {
    if (!pContext) return;
    const uint32_t nDepth = pContext->nStackDepth();
    if (pContext->bPushEmpty(&pContext->m_clError) && pContext->bPushInt32(nInteger, &pContext->m_clError) &&
        pContext->bPushString(text.c_str(), &pContext->m_clError))
      pContext->nCallElement(kCheckDebugComponent, kCheckDebugElement, kSyntaxChoose, {2, 0, nullptr});
    pContext->PopN(pContext->nStackDepth() - nDepth);
  }
  // Nothing may wait for a person in a run without user interface or in an
  // automated-test run: there the text goes to the debugger output.
  void ShowAssertion(CExecContext* pContext, const std::u16string& text) noexcept override {
    if (InterpreterHooks().bNoUserInterface || bDebugging() || !pContext)
      return platform::OutputDebugStringW(text.c_str());
    ::ShowAssertion(pContext, text);
  }
  // The language functions format the program's message with its values
  // before reporting: the text stands as it is.
  std::u16string FormatReport(CExecContext*, const std::u16string& text, int32_t, int32_t) noexcept override {
    return text;
  }
};

}  // namespace

ICheckFailureRoad& MachineCheckRoad() noexcept {
  static CMachineCheckRoad road;
  return road;
}
