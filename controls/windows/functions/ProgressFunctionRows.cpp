// The function of the function table that shows progress in a window's
// status bar.
#include <optional>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowProgress.h"

namespace {

// Serves all four syntaxes and tells them apart by the arguments passed: a lone value of 40 goes
// out with a maximum of 100, the default for an omitted second argument.
void ProgressHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // Stays empty with three arguments or fewer, so an omitted colour remains distinct from a colour
  // of 0.
  std::optional<uint32_t> colour;
  if (call.nCount() > 3) colour = uint32_t(call.nInteger(3));
  SetWindowProgress(call.nInteger(0), call.nInteger(1, 100), call.pszText(2), colour);
}

// A signature starts with the kind of the result, none here, then lists the arguments and ends
// with 0.
constexpr uint32_t kValue[] = {kSigNone, kSigInteger, 0};
constexpr uint32_t kValueAndMaximum[] = {kSigNone, kSigInteger, kSigInteger, 0};
constexpr uint32_t kValueMaximumAndText[] = {kSigNone, kSigInteger, kSigInteger, kSigText, 0};
constexpr uint32_t kValueMaximumTextAndColour[] = {kSigNone, kSigInteger, kSigInteger, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kProgress[] = {{ProgressHandler, kValue},
                                           {ProgressHandler, kValueAndMaximum},
                                           {ProgressHandler, kValueMaximumAndText},
                                           {ProgressHandler, kValueMaximumTextAndColour}};

constexpr ControlsFunctionRow kRows[] = {
    {75, u"FenJauge", u"WindowProgress", kProgress},
};

}  // namespace

// The span views an array with static storage, so it stays valid after the return.
std::span<const ControlsFunctionRow> ProgressFunctionRows() noexcept { return kRows; }
