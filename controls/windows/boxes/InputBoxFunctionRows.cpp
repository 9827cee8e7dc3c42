// The input box of the language: a message, the caller's variable (passed
// by reference) edited in the box's input field, and buttons from a list
// of captions or the two message buttons. The value goes back into the
// variable when a button is pressed; the answer is the button's number.
#include <string_view>

#include "common/errors/CXError.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "controls/windows/boxes/InputVariable.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/functions/FunctionCall.h"

namespace {

constexpr uint32_t kElementInputBox = 283;
// The variable's parameter: the argument's own stack slot, by reference.
constexpr uint32_t kSigVariable = 0x4000 | 0x4a;
// The variable is the second argument.
constexpr uint32_t kVariablePosition = 2;

// The buttons of the box: the captions' lines numbered from 1; an empty
// list gives the two message buttons numbered 1 and 0; no list the two
// message buttons numbered 1 and 2, the first the default one.
void PrepareButtons(CDialogRequest& request, const CFunctionCall& call, uint32_t given) {
  if (given <= 2) {
    PrepareBox(request, u"", 1, -1, u"@1");
    return;
  }
  const std::u16string_view captions = call.pszText(2);
  if (captions.empty())
    AddMessageButtons(request, 0);
  else
    AddCaptions(request, captions);
  PlaceDefaultAndCancel(request, given > 3 ? call.nInteger(3, 1) : 1, given > 4 ? call.nInteger(4, -1) : -1);
  SetIcon(request, given > 5 ? call.pszText(5) : u"@1");
}

// The chosen button's number; 0 after 10204 when the argument is no
// variable of a simple type, or when no box could be shown.
int32_t nInputBox(const CFunctionCall& call, uint32_t given) {
  void* context = call.pContext();
  BoxInput input;
  CXError readError;
  if (!input_variable::bRead(context, kVariablePosition, given, &input.value, &readError) ||
      !bIsInputTypeSupported(input.value.nType())) {
    RaiseControlsError(call.pError(), kErrUnsupportedInput);
    return 0;
  }
  CDialogRequest request;
  PrepareButtons(request, call, given);
  request.input = &input;
  BoxCall box{context, {}};
  const int32_t result = nShowBox(box, call.pszText(0), 0, 0, nullptr, &request, nullptr);
  // A value the variable refuses is dropped.
  CXError writeError;
  if (input.readBack) input_variable::bWrite(context, kVariablePosition, given, input.value, &writeError);
  return result < 0 ? 0 : result;
}

void InputBoxHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnInteger(nInputBox(call, static_cast<const MachineCallRecord*>(record)->argumentCount));
  } catch (...) {
  }
}

// The message, the variable, the captions, the default and cancel buttons,
// the icon.
constexpr uint32_t kInput2[] = {kSigInteger, kSigText, kSigVariable, 0};
constexpr uint32_t kInput3[] = {kSigInteger, kSigText, kSigVariable, kSigText, 0};
constexpr uint32_t kInput4[] = {kSigInteger, kSigText, kSigVariable, kSigText, kSigInteger, 0};
constexpr uint32_t kInput5[] = {kSigInteger, kSigText, kSigVariable, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kInput6[] = {kSigInteger, kSigText, kSigVariable, kSigText, kSigInteger, kSigInteger, kSigText, 0};
constexpr ControlsSyntaxRow kInput[] = {{InputBoxHandler, kInput2}, {InputBoxHandler, kInput3},
                                        {InputBoxHandler, kInput4}, {InputBoxHandler, kInput5},
                                        {InputBoxHandler, kInput6}};

// The box runs its window inside the call: without the lock.
constexpr ControlsFunctionRow kRows[] = {
    {kElementInputBox, u"Saisie", u"Input", kInput, kRunsWithoutLock},
};

}  // namespace

std::span<const ControlsFunctionRow> InputBoxFunctionRows() noexcept { return kRows; }
