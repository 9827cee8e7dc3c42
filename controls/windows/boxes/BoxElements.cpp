#include "controls/windows/boxes/BoxElements.h"

#include <algorithm>
#include <string>

#include "common/component/ArrayArgumentFace.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/modal/Waits.h"
#include "platform/controls/Dialog.h"

namespace ui = platform::ui;

namespace {

// Message box types of the language's boxes.
constexpr int32_t kTypeInfo = 0x40;
constexpr int32_t kTypeError = 0x10;
constexpr int32_t kTypeWarning = 0x30;
constexpr int32_t kTypeYesNo = 0x34;
constexpr int32_t kTypeOkCancel = 0x31;

// A further argument's text: its own, else its conversion to Unicode text.
bool bArgumentText(const CTypedValue& value, std::u16string& out) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text) {
    if (copy.nConvert(kTypeOwnWideText, 0, nullptr) != 0 || copy.nGetTextW(&text) != 0 || !text) return false;
  }
  out = text;
  return true;
}

// Appends "\r\n" and the text of each further argument from the position
// on; stops at the first missing one. False after raising 10009 with the
// (1-based) position of an argument that cannot be turned into text.
bool bAppendExtraArguments(const CFunctionCall& call, std::u16string& message, uint32_t first) {
  // Syntax s of a message element has s further arguments.
  for (uint32_t position = first; position <= std::min<uint32_t>(call.nSyntax(), 3); ++position) {
    const CTypedValue* value = call.pValue(position);
    if (!value) break;
    std::u16string text;
    if (!bArgumentText(*value, text)) {
      RaiseControlsError(call.pError(), kErrMissingFieldArgument, int32_t(position + 1));
      return false;
    }
    message += u"\r\n";
    message += text;
  }
  return true;
}

// The box's answer; -1 when no box was shown.
int32_t nShowMessage(const CFunctionCall& call, int32_t type) {
  std::u16string message = call.pszText(0);
  if (!bAppendExtraArguments(call, message, 1)) return -1;
  BoxCall box{call.pContext(), {}};
  return nShowBox(box, std::move(message), type, 0, nullptr, nullptr, nullptr);
}

template <int32_t Type>
void MessageHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    nShowMessage(call, Type);
  } catch (...) {
  }
}

template <int32_t Type, int32_t Yes>
void QuestionHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnBoolean(nShowMessage(call, Type) == Yes);
  } catch (...) {
  }
}

// Each "\r\n" line break of a caption becomes a space.
void JoinCaptionLines(CDialogRequest& request) {
  for (DialogButton& button : request.buttons) {
    for (size_t at = button.caption.find(u"\r\n"); at != std::u16string::npos; at = button.caption.find(u"\r\n", at))
      button.caption.replace(at, 2, u" ");
  }
}

// The box's answer, 0 when nothing could be shown.
int32_t nShowDialog(void* context, const char16_t* message, CDialogRequest& request) {
  JoinCaptionLines(request);
  BoxCall box{context, {}};
  const int32_t result = nShowBox(box, message, 0, 0, nullptr, &request, nullptr);
  return result < 0 ? 0 : result;
}

// The request with the captions added, finished with the default button,
// the cancel button and the icon of the call's third to fifth arguments
// (1, -1 and "@3" for those not given of its `given`), then shown.
int32_t nShowDialogOf(const CFunctionCall& call, uint32_t given, std::u16string_view captions,
                      CDialogRequest& request) {
  PrepareBox(request, captions, given > 2 ? call.nInteger(2, 1) : 1, given > 3 ? call.nInteger(3, -1) : -1,
             given > 4 ? call.pszText(4) : u"@3");
  return nShowDialog(call.pContext(), call.pszText(0), request);
}

// The dialog box from a list of values: here the lines of a text, one
// caption per line, buttons numbered 1, 2, 3... The chosen number, 0 when
// nothing could be shown.
int32_t nDialogBoxFromList(const CFunctionCall& call) {
  // The dialog element's text syntaxes come first: syntax s has s + 2 arguments.
  const uint32_t given = call.nSyntax() + 2;
  CDialogRequest request;
  return nShowDialogOf(call, given, call.pszText(1), request);
}

// The dialog box from an array of values: one caption per element in the
// array's order, buttons numbered 1, 2, 3... The chosen number; 0 when
// nothing could be shown or an element could not be read (the array's
// error raised).
int32_t nDialogBoxFromArray(const CFunctionCall& call) {
  const uint32_t given = call.nCount();
  IArrayArgument* array = call.pArray(1);
  CDialogRequest request;
  const int32_t count = array ? array->nElementCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    CTypedValue value;
    if (!array->bElementValue(i, &value, call.pError())) return 0;
    request.buttons.push_back({ValueCaption(value), {}, i + 1});
  }
  return nShowDialogOf(call, given, u"", request);
}

template <int32_t (*Dialog)(const CFunctionCall&)>
void DialogHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnInteger(Dialog(call));
  } catch (...) {
  }
}

void TakeBoxDelayHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnInteger(nTakeBoxDelay());
}

void SetBoxDelayHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnInteger(nSetBoxDelay(call.nInteger(0)));
}

void PumpMessagesHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) PumpMessages(call.nInteger(0));
}

void WaitHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t n = call.nInteger(0);
  if (call.nSyntax() == 0) {
    WaitWithMessages(n);
    return;
  }
  const int32_t policy = call.nInteger(1);
  if (WaitWithPolicy(n, policy)) return;
  RaiseControlsError(call.pError(), kErrBadWaitPolicy, policy);
}

void HourglassHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) SetHourglass(call.bBoolean(0));
}

// A message, then up to three further values, one line each.
constexpr uint32_t kMessage1[] = {kSigNone, kSigText, 0};
constexpr uint32_t kMessage2[] = {kSigNone, kSigText, kSigAnyValue, 0};
constexpr uint32_t kMessage3[] = {kSigNone, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kMessage4[] = {kSigNone, kSigText, kSigAnyValue, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kQuestion1[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kQuestion2[] = {kSigBoolean, kSigText, kSigAnyValue, 0};
template <int32_t Type>
constexpr ControlsSyntaxRow kMessage[] = {{MessageHandler<Type>, kMessage1},
                                          {MessageHandler<Type>, kMessage2},
                                          {MessageHandler<Type>, kMessage3},
                                          {MessageHandler<Type>, kMessage4}};
template <int32_t Type, int32_t Yes>
constexpr ControlsSyntaxRow kQuestion[] = {{QuestionHandler<Type, Yes>, kQuestion1},
                                           {QuestionHandler<Type, Yes>, kQuestion2}};

// The message, the captions (a text of lines or an array of values), the
// default and cancel buttons, the icon.
constexpr uint32_t kDialog2[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kDialog3[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kDialog4[] = {kSigInteger, kSigText, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kDialog5[] = {kSigInteger, kSigText, kSigText, kSigInteger, kSigInteger, kSigText, 0};
constexpr uint32_t kArrayDialog2[] = {kSigInteger, kSigText, kSigReadArray, 0};
constexpr uint32_t kArrayDialog3[] = {kSigInteger, kSigText, kSigReadArray, kSigInteger, 0};
constexpr uint32_t kArrayDialog4[] = {kSigInteger, kSigText, kSigReadArray, kSigInteger, kSigInteger, 0};
constexpr uint32_t kArrayDialog5[] = {kSigInteger, kSigText, kSigReadArray, kSigInteger, kSigInteger, kSigText, 0};
constexpr auto kListDialog = DialogHandler<nDialogBoxFromList>;
constexpr auto kArrayDialog = DialogHandler<nDialogBoxFromArray>;
constexpr ControlsSyntaxRow kDialog[] = {{kListDialog, kDialog2},       {kListDialog, kDialog3},
                                         {kListDialog, kDialog4},       {kListDialog, kDialog5},
                                         {kArrayDialog, kArrayDialog2}, {kArrayDialog, kArrayDialog3},
                                         {kArrayDialog, kArrayDialog4}, {kArrayDialog, kArrayDialog5}};

constexpr uint32_t kIntegerOfNothing[] = {kSigInteger, 0};
constexpr uint32_t kIntegerOfInteger[] = {kSigInteger, kSigInteger, 0};
constexpr uint32_t kOfInteger[] = {kSigNone, kSigInteger, 0};
constexpr uint32_t kOfIntegers[] = {kSigNone, kSigInteger, kSigInteger, 0};
constexpr uint32_t kOfBoolean[] = {kSigNone, kSigBoolean, 0};
constexpr ControlsSyntaxRow kTakeBoxDelay[] = {{TakeBoxDelayHandler, kIntegerOfNothing}};
constexpr ControlsSyntaxRow kSetBoxDelay[] = {{SetBoxDelayHandler, kIntegerOfInteger}};
constexpr ControlsSyntaxRow kPumpMessages[] = {{PumpMessagesHandler, kOfInteger}};
constexpr ControlsSyntaxRow kWait[] = {{WaitHandler, kOfInteger}, {WaitHandler, kOfIntegers}};
constexpr ControlsSyntaxRow kHourglass[] = {{HourglassHandler, kOfBoolean}};

// The boxes and waits run the windows inside the call: without the lock.
constexpr ControlsFunctionRow kRows[] = {
    {kElementInfo, u"Informe", u"Info", kMessage<kTypeInfo>, kRunsWithoutLock},
    {kElementError, u"Erreur", u"Error", kMessage<kTypeError>, kRunsWithoutLock},
    {kElementYesNo, u"OuiNon", u"YesNo", kQuestion<kTypeYesNo, ui::IDYES>, kRunsWithoutLock},
    {kElementWarning, u"Avertissement", u"Warning", kMessage<kTypeWarning>, kRunsWithoutLock},
    {kElementOkCancel, u"OKAnnuler", u"OkCancel", kQuestion<kTypeOkCancel, ui::IDOK>, kRunsWithoutLock},
    {kElementTakeBoxDelay, u"DelaiBoiteRaz", u"ResetBoxDelay", kTakeBoxDelay},
    {kElementSetBoxDelay, u"DelaiBoite", u"SetBoxDelay", kSetBoxDelay},
    {kElementPumpMessages, u"PompeMessages", u"PumpMessages", kPumpMessages, kRunsWithoutLock},
    {kElementHourglass, u"Sablier", u"Hourglass", kHourglass},
    {kElementDialog, u"Dialogue", u"Dialog", kDialog, kRunsWithoutLock},
    {kElementWait, u"Attends", u"Wait", kWait, kRunsWithoutLock},
};

}  // namespace

std::span<const ControlsFunctionRow> BoxFunctionRows() noexcept { return kRows; }
