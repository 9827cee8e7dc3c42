// The language functions that act on a field or a window as a whole: a
// menu command sent to a field's window, and the window's automatic button
// (pressed when its delay runs out, the seconds left on its caption).
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// The commands a field's window takes as a menu command, as runs.
struct CommandRun {
  uint32_t first, last;
};
constexpr CommandRun kWindowCommands[] = {
    {31901, 31901}, {31904, 31906}, {31922, 31923}, {31927, 31929}, {31940, 31940}, {31973, 31973},
    {31996, 31996}, {32008, 32010}, {32012, 32016}, {32020, 32020}, {32033, 32033}, {32056, 32056},
    {32107, 32107}, {32110, 32110}, {32112, 32113},
};
// The commands the window's or the field's own code serves elsewhere: the
// call leaves them alone.
constexpr uint32_t kServedElsewhere[] = {31925, 31926, 31930};

bool bWindowCommand(uint32_t command) noexcept {
  return std::any_of(std::begin(kWindowCommands), std::end(kWindowCommands),
                     [command](const CommandRun& run) { return command >= run.first && command <= run.last; });
}

// A command the field's window takes is sent to it; another one raises
// 10042 when the field has a window.
void SendFieldCommand(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field) return RaiseControlsError(call.pError(), kErrNotAFieldObject, name, u"?");
  const uint32_t command = uint32_t(call.nInteger(1));
  if (std::find(std::begin(kServedElsewhere), std::end(kServedElsewhere), command) != std::end(kServedElsewhere))
    return;
  const ui::Hwnd window = pGetFieldHwnd(*field);
  if (!window) return;
  if (!bWindowCommand(command)) return RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(command));
  ui::SendMessage(window, ui::WM_COMMAND, command, 0);
}

// The delay is given in hundredths of a second (0 stops the count); the
// result is the previous one.
void nSetAutomaticButton(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pCallWindow(call, 0);
  if (!window) return call.ReturnInteger(0);
  constexpr int32_t kMillisecondsPerHundredth = 10;
  const int32_t previous = window->nCountdownDelay / kMillisecondsPerHundredth;
  const int64_t delay = int64_t(std::max(call.nInteger(2), 0)) * kMillisecondsPerHundredth;
  window->pszCountdownButton = call.pszText(1);
  window->nCountdownDelay = int32_t(std::min<int64_t>(delay, INT32_MAX));
  window->StopCountdown();
  window->StartCountdown();
  call.ReturnInteger(previous);
}

constexpr uint32_t kCommand[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kCommands[] = {{SendFieldCommand, kCommand}};
constexpr uint32_t kButton[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kButtonDelay[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kButtons[] = {{nSetAutomaticButton, kButton}, {nSetAutomaticButton, kButtonDelay}};

constexpr ControlsFunctionRow kRows[] = {
    {255, u"ChampExecuteCommande", u"FieldSendCommand", kCommands},
    {199, u"FenBoutonAutomatique", u"WindowAutomaticButton", kButtons},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldCommandFunctionRows() noexcept { return kRows; }
