// The functions of the function table that register an event procedure
// for a window message and remove it again.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/EventRegistrations.h"
#include "controls/windows/functions/FunctionCall.h"
#include "platform/ui/Queue.h"

namespace {

constexpr int32_t kNoEvent = -1;

// The message by its number (1st form) or by a name registered with the
// system (2nd form).
void RegisterEvent(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    uint32_t message = uint32_t(call.nInteger(2));
    if (call.nSyntax() == 1) {
      const char16_t* name = call.pszText(2);
      message = name && *name ? platform::ui::RegisterWindowMessage(name) : 0;
      if (message == 0) return call.ReturnInteger(kNoEvent);
    }
    call.ReturnInteger(nRegisterEvent(call, call.pszText(0), call.pszText(1), message));
  } catch (...) {
  }
}

void RemoveEvent(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnBoolean(bRemoveEvent(call.nInteger(0)));
}

constexpr uint32_t kByNumber[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kByName[] = {kSigInteger, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kOfId[] = {kSigBoolean, kSigInteger, 0};
constexpr ControlsSyntaxRow kRegister[] = {{RegisterEvent, kByNumber}, {RegisterEvent, kByName}};
constexpr ControlsSyntaxRow kRemove[] = {{RemoveEvent, kOfId}};

constexpr ControlsFunctionRow kRows[] = {
    {83, u"Evenement", u"Event", kRegister},
    {84, u"FinEvenement", u"EndEvent", kRemove},
};

}  // namespace

std::span<const ControlsFunctionRow> EventFunctionRows() noexcept { return kRows; }
