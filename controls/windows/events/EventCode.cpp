/*
 * Runs one event of a field or window in fixed stages: the observer, the hook, then the compiled
 * code on the machine's context. Both public runners end in RunEvent, which differs for them only
 * in whether arguments are still to be pushed. Observer and hook may close the window, so each
 * stage checks that before the next begins. After the code, a refused input may take the focus
 * back and the busy cursor is restored. The remaining functions find the context to run with and
 * read the answers.
 */
#include "controls/windows/events/EventCode.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The window that gives the hook context: the owning window, else the
// object itself when it is a window.
CWindow* pHookWindow(CField* object) noexcept {
  // An owner that is set but is no CWindow gives null; the object itself is not tried then.
  if (object->pWindow) return dynamic_cast<CWindow*>(object->pWindow);
  return dynamic_cast<CWindow*>(object);
}

// The hook step; false when the hook took the hook window's system window away.
bool bCallHook(CApplication* application, CField* object, uint32_t event) noexcept {
  // The application's hook switches the whole step on. Once it is set, a window with a hook of its
  // own has that one called instead.
  if (!application || !application->pEventHook) return true;
  CWindow* window = pHookWindow(object);
  void* context = window ? window->pHookContext : nullptr;
  auto hook = window && window->pEventHook ? window->pEventHook : application->pEventHook;
  // Noted before the call, since the hook may destroy the system window. An object that had none
  // beforehand is not held back by lacking one afterwards.
  const bool hadWindow = window && window->hWnd();
  hook(object->pszGetName(), event, context);
  return !hadWindow || window->bHasLiveWindow();
}

}  // namespace

namespace {

// Pushes the arguments: false when one could not be pushed.
bool bPushArguments(void* context, std::span<const CTypedValue> arguments, CXError* error) noexcept {
  for (const CTypedValue& argument : arguments)
    if (!exec_context::bPushValue(context, argument, error)) return false;
  return true;
}

void RunEvent(uint32_t event, CField* object, void* context, uint32_t parameterCount,
              std::span<const CTypedValue> arguments, CXError* error) noexcept {
  if (!object) return;
  if (IEventObserver* observer = object->pEventObserver) {
    // The observer may drop the last other reference to the object; this one keeps it valid for
    // the window check that follows.
    object->nAddReference();
    observer->OnEvent(event);
    const bool gone = !object->bHasLiveWindow();
    object->nReleaseReference();
    if (gone) return;
  }
  void* external = object->pGetCompanion();  // one reference on the object
  CApplication* application = pTheApplication();
  // The hook call stands first so that it happens even with a null context, where no code runs.
  const bool run = bCallHook(application, object, event) && context;
  if (run && bPushArguments(context, arguments, error)) {
    // The busy state before the run decides about the cursor: it is restored if this run made the
    // application busy, and left alone if an outer run already had.
    const bool wasBusy = application && application->bIsBusy();
    ILanguageObject* pendingBefore = application ? application->pInputErrorField : nullptr;
    // The event's code may close the window that holds the context, so the context is kept until
    // the pending input error has been dealt with.
    exec_context::AddRef(context);
    exec_context::SetCurrentObject(context, external);
    // The count covers both sources: RunEventCode with 2 pushed parameters gives 2 + 0,
    // RunEventCodeWith with 3 arguments gives 0 + 3.
    exec_context::bRunEventCode(context, object->pCodeOwner, object->nCodeNumber, event, error,
                                parameterCount + uint32_t(arguments.size()));
    ILanguageObject* pendingNow = application ? application->pInputErrorField : nullptr;
    // An error already pending before the run is left alone unless the event is 0 or 2. If field A
    // was pending before and after a click (18), nothing happens; after event 0, A is handled.
    if (pendingNow && (pendingNow != pendingBefore || event == kEventInitialisation || event == kEventSecond))
      HandlePendingInputError(context);
    exec_context::Release(context);
    if (application && !wasBusy && application->bIsBusy()) application->bRestoreSavedCursor();
  }
  if (external) object->nReleaseReference();
}

}  // namespace

void RunEventCode(uint32_t event, CField* object, void* context, uint32_t parameterCount, CXError* error) noexcept {
  RunEvent(event, object, context, parameterCount, {}, error);
}

void RunEventCodeWith(uint32_t event, CField* object, void* context, std::span<const CTypedValue> arguments,
                      CXError* error) noexcept {
  RunEvent(event, object, context, 0, arguments, error);
}

// The type is tested first, so an integer 0 does not refuse; a boolean whose number cannot be read
// does not either.
bool bAnswersFalse(const CTypedValue& answer) noexcept {
  int32_t number = 1;
  return answer.nLowType() == kTypeBoolean && answer.nGetInt32(&number) == 0 && number == 0;
}

// A window without a code context of its own falls through to its owning window, just as a plain
// field does.
CWindow* pCodeContextHolderOf(CField* field) noexcept {
  if (!field) return nullptr;
  if (auto* window = dynamic_cast<CWindow*>(field); window && window->pCodeContext) return window;
  auto* owner = dynamic_cast<CWindow*>(field->pWindow);
  return owner && owner->pCodeContext ? owner : nullptr;
}

void* pCodeContextOf(CField* field) noexcept {
  CWindow* holder = pCodeContextHolderOf(field);
  return holder ? holder->pCodeContextInterface() : nullptr;
}

bool bRunBindingEvent(const BindingRecord& binding, void* target, CTypedValue* value) noexcept {
  if (!target || !value || binding.first == 0 || binding.third == 0 || !binding.object) return false;
  void* context = pCodeContextOf(binding.object);
  if (!context) return false;
  exec_context::SetCurrentObject(context, target);
  exec_context::SetResultReceiver(context, value);
  // The run's errors stay in this local object; the caller learns of them through the false result
  // alone.
  CXError error;
  RunEventCode(kEventBindingValue, binding.object, context, 0, &error);
  return !error.bIsError();
}

void HandlePendingInputError(void*) noexcept {
  CApplication* application = pTheApplication();
  if (!application || !application->pInputErrorField) return;
  CField* field = dynamic_cast<CField*>(application->pInputErrorField);
  // The slot is emptied before the focus moves, because SetFocus sends messages at once and events
  // run from them would otherwise find the same field still pending.
  application->pInputErrorField = nullptr;
  if (field && field->bHasLiveWindow()) ui::SetFocus(field->hWnd());
}
