#include "controls/windows/boxes/BoxElements.h"

#include <algorithm>
#include <string>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/ElementCall.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/modal/Waits.h"
#include "platform/controls/Dialog.h"

namespace ui = platform::ui;

namespace {

// Type codes of the signatures.
constexpr uint32_t kBoolean = 1;
constexpr uint32_t kInteger = 8;
constexpr uint32_t kText = 122;

// Message box types of the language's boxes.
constexpr int32_t kTypeInfo = 0x40;
constexpr int32_t kTypeError = 0x10;
constexpr int32_t kTypeWarning = 0x30;
constexpr int32_t kTypeYesNo = 0x34;
constexpr int32_t kTypeOkCancel = 0x31;

// The first text argument, then further ones.
constexpr uint32_t kMessage1[] = {kBoolean, kText, 0};
constexpr uint32_t kMessage2[] = {kBoolean, kText, kText, 0};
constexpr uint32_t kMessage3[] = {kBoolean, kText, kText, kText, 0};
constexpr uint32_t kMessage4[] = {kBoolean, kText, kText, kText, kText, 0};
constexpr uint32_t kDialog2[] = {kInteger, kText, kText, 0};
constexpr uint32_t kDialog3[] = {kInteger, kText, kText, kInteger, 0};
constexpr uint32_t kDialog4[] = {kInteger, kText, kText, kInteger, kInteger, 0};
constexpr uint32_t kDialog5[] = {kInteger, kText, kText, kInteger, kInteger, kText, 0};
constexpr uint32_t kIntegerOfNothing[] = {kInteger, 0};
constexpr uint32_t kIntegerOfInteger[] = {kInteger, kInteger, 0};
constexpr uint32_t kBooleanOfInteger[] = {kBoolean, kInteger, 0};
constexpr uint32_t kBooleanOfIntegers[] = {kBoolean, kInteger, kInteger, 0};
constexpr uint32_t kBooleanOfBoolean[] = {kBoolean, kBoolean, 0};

const MachineCallRecord* pCall(void* call) noexcept {
  const auto* record = static_cast<const MachineCallRecord*>(call);
  return record && record->context ? record : nullptr;
}

void ReturnValue(const MachineCallRecord& call, int32_t value, uint32_t type) noexcept {
  exec_context::bSetCallResult(call.context, call.argumentCount, &value, type);
}

// Appends "\r\n" and each further argument from the position on (the
// machine hands them as texts); stops at the first missing one.
bool bAppendExtraArguments(const MachineCallRecord& call, void** arguments, std::u16string& message,
                           uint32_t first) {
  // Syntax s of a message element has s + 1 texts.
  for (uint32_t position = first; position <= std::min<uint32_t>(call.syntax, 3); ++position) {
    const char16_t* extra = pszTextArgument(arguments, position);
    if (!extra) break;
    message += u"\r\n";
    message += extra;
  }
  return true;
}

int32_t nShowMessage(const MachineCallRecord& call, void** arguments, int32_t type) {
  const char16_t* text = pszTextArgument(arguments, 0);
  std::u16string message = text ? text : u"";
  bAppendExtraArguments(call, arguments, message, 1);
  BoxCall box{call.context, {}};
  return nShowBox(box, std::move(message), type, 0, nullptr, nullptr, nullptr);
}

template <int32_t Type>
void MessageHandler(void* call, CComponentBase*, void** arguments) {
  const MachineCallRecord* record = pCall(call);
  if (!record) return;
  try {
    nShowMessage(*record, arguments, Type);
    ReturnValue(*record, 1, kBoolean);
  } catch (...) {
  }
}

template <int32_t Type, int32_t Yes>
void QuestionHandler(void* call, CComponentBase*, void** arguments) {
  const MachineCallRecord* record = pCall(call);
  if (!record) return;
  try {
    ReturnValue(*record, nShowMessage(*record, arguments, Type) == Yes ? 1 : 0, kBoolean);
  } catch (...) {
  }
}

// The dialog box from a list of values: here the lines of a text, one
// caption per line, buttons numbered 1, 2, 3... The chosen number, 0 when
// nothing could be shown.
int32_t nDialogBoxFromList(void* context, const char16_t* message, const char16_t* captions, int32_t defaultButton,
                           int32_t cancelButton, const char16_t* icon) {
  CDialogRequest request;
  PrepareBox(request, captions ? captions : u"", defaultButton, cancelButton, icon ? icon : u"@3");
  BoxCall box{context, {}};
  const int32_t result = nShowBox(box, message ? message : u"", 0, 0, nullptr, &request, nullptr);
  return result < 0 ? 0 : result;
}

void DialogHandler(void* call, CComponentBase*, void** arguments) {
  const MachineCallRecord* record = pCall(call);
  if (!record) return;
  try {
    // Syntax s of the dialog element has s + 2 arguments.
    const uint32_t given = record->syntax + 2;
    const int32_t chosen = nDialogBoxFromList(
        record->context, pszTextArgument(arguments, 0), pszTextArgument(arguments, 1),
        given > 2 ? nIntegerArgument(arguments, 2, 1) : 1, given > 3 ? nIntegerArgument(arguments, 3, -1) : -1,
        given > 4 ? pszTextArgument(arguments, 4) : nullptr);
    ReturnValue(*record, chosen, kInteger);
  } catch (...) {
  }
}

void TakeBoxDelayHandler(void* call, CComponentBase*, void**) {
  if (const MachineCallRecord* record = pCall(call)) ReturnValue(*record, nTakeBoxDelay(), kInteger);
}

void SetBoxDelayHandler(void* call, CComponentBase*, void** arguments) {
  if (const MachineCallRecord* record = pCall(call))
    ReturnValue(*record, nSetBoxDelay(nIntegerArgument(arguments, 0, 0)), kInteger);
}

void PumpMessagesHandler(void* call, CComponentBase*, void** arguments) {
  PumpMessages(nIntegerArgument(arguments, 0, 0));
  if (const MachineCallRecord* record = pCall(call)) ReturnValue(*record, 1, kBoolean);
}

void WaitHandler(void* call, CComponentBase* library, void** arguments) {
  const MachineCallRecord* record = pCall(call);
  const int32_t n = nIntegerArgument(arguments, 0, 0);
  if (!record || record->syntax == 0) {
    WaitWithMessages(n);
  } else {
    const int32_t policy = nIntegerArgument(arguments, 1, 0);
    if (!WaitWithPolicy(n, policy)) {
      CXError* error = library ? library->pGetError() : nullptr;
      const std::string text = std::to_string(policy);
      const std::u16string parameter(text.begin(), text.end());
      if (error) RaiseControlsError(error, kErrBadWaitPolicy, parameter.c_str());
      return;
    }
  }
  if (record) ReturnValue(*record, 1, kBoolean);
}

void HourglassHandler(void* call, CComponentBase*, void** arguments) {
  SetHourglass(nIntegerArgument(arguments, 0, 0) != 0);
  if (const MachineCallRecord* record = pCall(call)) ReturnValue(*record, 1, kBoolean);
}

// The boxes run modally inside the call: without the component's lock.
constexpr uint32_t kOne = 1, kTwo = 2, kThree = 3, kFour = 4, kFive = 5;
constexpr ControlsElementRow kRows[] = {
    {kElementInfo, MessageHandler<kTypeInfo>, kMessage1, kOne, kRecordWithoutLock},
    {kElementInfo, MessageHandler<kTypeInfo>, kMessage2, kTwo, kRecordWithoutLock},
    {kElementInfo, MessageHandler<kTypeInfo>, kMessage3, kThree, kRecordWithoutLock},
    {kElementInfo, MessageHandler<kTypeInfo>, kMessage4, kFour, kRecordWithoutLock},
    {kElementError, MessageHandler<kTypeError>, kMessage1, kOne, kRecordWithoutLock},
    {kElementError, MessageHandler<kTypeError>, kMessage2, kTwo, kRecordWithoutLock},
    {kElementError, MessageHandler<kTypeError>, kMessage3, kThree, kRecordWithoutLock},
    {kElementError, MessageHandler<kTypeError>, kMessage4, kFour, kRecordWithoutLock},
    {kElementWarning, MessageHandler<kTypeWarning>, kMessage1, kOne, kRecordWithoutLock},
    {kElementWarning, MessageHandler<kTypeWarning>, kMessage2, kTwo, kRecordWithoutLock},
    {kElementWarning, MessageHandler<kTypeWarning>, kMessage3, kThree, kRecordWithoutLock},
    {kElementWarning, MessageHandler<kTypeWarning>, kMessage4, kFour, kRecordWithoutLock},
    {kElementOkCancel, QuestionHandler<kTypeOkCancel, ui::IDOK>, kMessage1, kOne, kRecordWithoutLock},
    {kElementOkCancel, QuestionHandler<kTypeOkCancel, ui::IDOK>, kMessage2, kTwo, kRecordWithoutLock},
    {kElementYesNo, QuestionHandler<kTypeYesNo, ui::IDYES>, kMessage1, kOne, kRecordWithoutLock},
    {kElementYesNo, QuestionHandler<kTypeYesNo, ui::IDYES>, kMessage2, kTwo, kRecordWithoutLock},
    {kElementTakeBoxDelay, TakeBoxDelayHandler, kIntegerOfNothing, 0, 0},
    {kElementSetBoxDelay, SetBoxDelayHandler, kIntegerOfInteger, kOne, 0},
    {kElementPumpMessages, PumpMessagesHandler, kBooleanOfInteger, kOne, kRecordWithoutLock},
    {kElementHourglass, HourglassHandler, kBooleanOfBoolean, kOne, 0},
    {kElementDialog, DialogHandler, kDialog2, kTwo, kRecordWithoutLock},
    {kElementDialog, DialogHandler, kDialog3, kThree, kRecordWithoutLock},
    {kElementDialog, DialogHandler, kDialog4, kFour, kRecordWithoutLock},
    {kElementDialog, DialogHandler, kDialog5, kFive, kRecordWithoutLock},
    {kElementWait, WaitHandler, kBooleanOfInteger, kOne, kRecordWithoutLock},
    {kElementWait, WaitHandler, kBooleanOfIntegers, kTwo, kRecordWithoutLock},
};

}  // namespace

std::span<const ControlsElementRow> BoxElementRows() noexcept { return kRows; }

const char16_t* pszBoxElementName(uint32_t number) noexcept {
  switch (number) {
    case kElementInfo: return u"Info";
    case kElementError: return u"Error";
    case kElementWarning: return u"Warning";
    case kElementOkCancel: return u"OkCancel";
    case kElementYesNo: return u"YesNo";
    case kElementTakeBoxDelay: return u"ResetBoxDelay";
    case kElementSetBoxDelay: return u"SetBoxDelay";
    case kElementPumpMessages: return u"PumpMessages";
    case kElementHourglass: return u"Hourglass";
    case kElementDialog: return u"Dialog";
    case kElementWait: return u"Wait";
    default: return nullptr;
  }
}
