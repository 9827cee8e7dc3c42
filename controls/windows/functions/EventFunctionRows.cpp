// The language functions that attach a procedure of the program to a window
// message of a field, a window, a window's fields or a group, or of every
// window, and that take such an attachment away again.
#include <string_view>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/GlobalEventProcedures.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/events/LanguageEventProcedure.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Queue.h"

namespace {

constexpr int32_t kRefused = -1;
constexpr uint32_t kAppendProcedure = 0;

// What a designation names: an application-wide target, or one field (or
// window) of its own. False, with the error raised, when it names nothing.
bool bResolveTarget(const CFunctionCall& call, std::u16string_view name, GlobalEventTarget* target,
                    CField** field, int32_t* refusal) {
  CWindow* current = pGetCurrentOrMainWindow();
  if (name == u"*.*") {
    target->kind = kEventEveryField;
    return true;
  }
  if ((name == u".*" || name == u"*.") && current) {
    target->kind = name == u".*" ? kEventWindowFields : kEventWindowItself;
    target->window = current;
    return true;
  }
  if (name.size() > 2 && name.ends_with(u".*")) {
    const std::u16string windowName(name.substr(0, name.size() - 2));
    CWindow* window = pFindWindow(windowName.c_str());
    if (!window) {
      RaiseControlsError(call.pError(), kErrWindowNotFound, windowName.c_str());
      *refusal = kRefused;
      return false;
    }
    target->kind = kEventWindowFields;
    target->window = window;
    return true;
  }
  const std::u16string text(name);
  if (current && current->bHasGroup(text.c_str())) {
    target->kind = kEventWindowGroup;
    target->window = current;
    target->group = text;
    return true;
  }
  *field = pFindFieldInCurrentWindow(text.c_str());
  if (*field) return true;
  RaiseControlsError(call.pError(), kErrNoSuchEventTarget, text.c_str());
  *refusal = 0;
  return false;
}

// The message of the call: its number, or the number the system gives its
// name (0 when it cannot).
uint32_t nMessageOf(const CFunctionCall& call) noexcept {
  if (call.nSyntax() == 0) return uint32_t(call.nInteger(2));
  const char16_t* name = call.pszText(2);
  return name && *name ? platform::ui::RegisterWindowMessage(name) : 0;
}

int32_t nRegisterEvent(const CFunctionCall& call) {
  uint32_t numbers[3] = {};
  if (!exec_context::bFindProcedure(call.pContext(), call.pszText(0), numbers, call.pError())) return kRefused;
  const char16_t* designation = call.pszText(1);
  GlobalEventTarget target;
  CField* field = nullptr;
  int32_t refusal = kRefused;
  if (!bResolveTarget(call, designation ? designation : u"", &target, &field, &refusal)) return refusal;
  const uint32_t message = nMessageOf(call);
  if (message == 0 && call.nSyntax() != 0) return kRefused;
  auto* procedure = new (std::nothrow) CLanguageEventProcedure(call.pContext(), numbers);
  if (!procedure) return kRefused;
  const uint32_t number = nNextEventNumber();
  int32_t identifier = kRefused;
  if (field) {
    const uint32_t own = number;
    procedure->AddReference();
    auto* entry = new (std::nothrow) EventProcedureEntry{procedure, own, platform::CurrentThreadId(), nullptr};
    if (!entry) procedure->Release();
    if (entry && bRegisterEventProcedure(field, message, entry, kAppendProcedure)) identifier = int32_t(own);
  } else {
    identifier = int32_t(number | kGlobalEventBit);
    bAddGlobalEventProcedure(procedure, uint32_t(identifier), message, target);
  }
  procedure->Release();
  return identifier;
}

bool bRemoveEvent(int32_t identifier) {
  if (uint32_t(identifier) & kGlobalEventBit) return bRemoveGlobalEventProcedure(uint32_t(identifier));
  bool removed = false;
  for (CWindow* window : ApplicationWindows()) {
    removed = bRemoveEventProcedure(window, uint32_t(identifier)) != 0 || removed;
    for (CField* field : window->Fields) removed = bRemoveEventProcedure(field, uint32_t(identifier)) != 0 || removed;
  }
  return removed;
}

void RegisterEventHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnInteger(nRegisterEvent(call));
  } catch (...) {
    call.ReturnInteger(kRefused);
  }
}

void RemoveEventHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnBoolean(bRemoveEvent(call.nInteger(0)));
  } catch (...) {
    call.ReturnBoolean(false);
  }
}

// The procedure's name, the designation, then the message by number or name.
constexpr uint32_t kByNumber[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kByName[] = {kSigInteger, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kOfIdentifier[] = {kSigBoolean, kSigInteger, 0};
constexpr ControlsSyntaxRow kRegister[] = {{RegisterEventHandler, kByNumber}, {RegisterEventHandler, kByName}};
constexpr ControlsSyntaxRow kRemove[] = {{RemoveEventHandler, kOfIdentifier}};

constexpr ControlsFunctionRow kRows[] = {
    {83, u"Evenement", u"Event", kRegister},
    {84, u"FinEvenement", u"EndEvent", kRemove},
};

}  // namespace

std::span<const ControlsFunctionRow> EventFunctionRows() noexcept { return kRows; }
