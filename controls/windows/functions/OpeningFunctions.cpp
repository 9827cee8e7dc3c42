#include "controls/windows/functions/OpeningFunctions.h"

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

void CloseWindowByName(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CWindow* window = pFindWindow(name);
  if (!window) {
    RaiseControlsError(call.pError(), kErrWindowNotFound, name);
    return;
  }
  if (const CTypedValue* value = call.pValue(1); value && !value->bIsEmpty()) window->vReturnValue = *value;
  // The window closes once the running code has given the hand back: its
  // own code may be the caller.
  window->CloseLater();
}
