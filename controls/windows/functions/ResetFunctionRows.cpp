// The functions of the function table that put fields back to their
// initial value. The flag of the reset is accepted: the fields of this
// library restore the same value whatever it asks.
#include "common/errors/CXError.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FieldResets.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// Mode 3 by default, 2 when the flag is true; without a window the error
// is a warning.
void ResetWindowFields(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  constexpr int32_t kDefaultResetMode = 3;
  if (CWindow* window = pGetCurrentOrMainWindow())
    return window->ResetFields(call.bBoolean(0) ? kResetMode : kDefaultResetMode);
  RaiseControlsError(call.pError(), kErrNoCurrentWindow);
  call.pError()->nLevel = kErrorLevelWarning;
}

void ResetElementHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) ResetElement(call.pszText(0), call.pError());
}

constexpr uint32_t kNothing[] = {kSigNone, 0};
constexpr uint32_t kFlag[] = {kSigNone, kSigBoolean, 0};
constexpr uint32_t kElement[] = {kSigNone, kSigText, 0};
constexpr uint32_t kElementAndFlag[] = {kSigNone, kSigText, kSigBoolean, 0};

constexpr ControlsSyntaxRow kReset[] = {{ResetWindowFields, kNothing},
                                        {ResetWindowFields, kFlag},
                                        {ResetElementHandler, kElement},
                                        {ResetElementHandler, kElementAndFlag}};
constexpr ControlsSyntaxRow kResetWindow[] = {{ResetWindowFields, kNothing}};

constexpr ControlsFunctionRow kRows[] = {
    {5, u"Raz", u"Reset", kReset},
    {148, u"RazFenetre", u"ResetWindow", kResetWindow},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldResetFunctionRows() noexcept { return kRows; }
