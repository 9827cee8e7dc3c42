// The pointer position functions of the function table: where the pointer
// was for the message whose event code runs.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/PointerPosition.h"
#include "controls/windows/functions/WindowLookup.h"

namespace {

using PointerRead = int32_t (*)(CWindow*, int32_t, bool*) noexcept;

// The function that reads the coordinate is a template argument, so each axis gets a handler of
// the plain form the syntax table takes, while the checks are written once.
template <PointerRead read>
void PointerHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // Without an argument the position is relative to the field, which is why both syntaxes can
  // share a handler.
  const int32_t mode = call.nInteger(0, kPointerInField);
  bool badMode = false;
  // There may be no current window; the reading function then gives -1 and leaves badMode false,
  // so nothing is raised.
  const int32_t coordinate = read(pGetCurrentWindow(), mode, &badMode);
  // The error does not end the call: the -1 that comes with a bad mode is still returned.
  if (badMode) RaiseControlsError(call.pError(), kErrBadWaitPolicy, mode);
  call.ReturnInteger(coordinate);
}

constexpr uint32_t kPlain[] = {kSigInteger, 0};
constexpr uint32_t kWithMode[] = {kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kX[] = {{PointerHandler<nGetPointerX>, kPlain}, {PointerHandler<nGetPointerX>, kWithMode}};
constexpr ControlsSyntaxRow kY[] = {{PointerHandler<nGetPointerY>, kPlain}, {PointerHandler<nGetPointerY>, kWithMode}};

constexpr ControlsFunctionRow kRows[] = {
    {136, u"SourisPosX", u"MouseX", kX},
    {137, u"SourisPosY", u"MouseY", kY},
};

}  // namespace

std::span<const ControlsFunctionRow> PointerFunctionRows() noexcept { return kRows; }
