#include "vm/builtins/checks/MachineCheckRoad.h"

#include "common/errors/CXError.h"
#include "platform/MessageBox.h"
#include "vm/Source/ExecContext.h"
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
  // The integer and the text are the element's two arguments; a failed
  // call leaves its error in the context.
  void CallDebugElement(CExecContext* pContext, int32_t nInteger, const std::u16string& text) noexcept override {
    if (!pContext) return;
    CXError error;
    if (!pContext->bPushInt32(nInteger, &error)) return;
    if (!pContext->bPushString(text.c_str(), &error)) return pContext->Pop();
    SElementArgs args{2, 0, nullptr, 0};
    pContext->bCallElementWithArgs(kCheckDebugComponent, kCheckDebugElement, 0, &args);
  }
  void ShowAssertion(CExecContext*, const std::u16string& text) noexcept override {
    const CVM* vm = CVM::pGet();
    platform::ShowMessageBox(0, text, vm ? std::u16string_view(vm->productName) : std::u16string_view(),
                             platform::kMessageBoxOk | platform::kMessageBoxIconError);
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
