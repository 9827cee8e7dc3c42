#include "controls/windows/elements/OpenElements.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/ElementCall.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"

namespace {

// The element kind of a window in the application's library containers.
constexpr uint32_t kWindowElementKind = 2;

// A failure without an error of its own reports the library's pending
// one, else that the window could not be made: never none.
void ReportFailure(CXError& error, const char16_t* name) noexcept {
  if (CXError* pending = pTakePendingError()) {
    if (!error.bIsError()) error.CopyFrom(*pending);
    pending->Release();
  }
  if (!error.bIsError()) RaiseControlsError(&error, kErrWindowNotCreated, name, u"");
}

void Open(void* call, CComponentBase* library, void** arguments, bool first) noexcept {
  const auto* record = static_cast<const MachineCallRecord*>(call);
  CXError* error = library ? library->pGetError() : nullptr;
  if (!record || !record->context || !error) return;
  const char16_t* name = pszTextArgument(arguments, 0);
  if (!name) name = u"";
  CBinaryStream description;
  if (CXError* failure = exec_context::pRequestElement(record->context, name, kWindowElementKind, &description)) {
    error->CopyFrom(*failure);
    return;
  }
  WindowOpenRequest request;
  request.description = description.pData();
  request.size = description.nSize();
  request.openName = name;
  request.machineContext = record->context;
  CApplication* application = pTheApplication();
  if (!first && application) request.parent = dynamic_cast<CWindow*>(application->pCurrentWindow());
  CTypedValue returned;
  CWindow* window = pOpenWindow(request, &returned, error);
  if (!window) {
    ReportFailure(*error, name);
    return;
  }
  window->nReleaseReference();
  exec_context::bSetCallResult(record->context, record->argumentCount, &returned, kTypeVariant);
}

}  // namespace

void OpenFirstWindowHandler(void* call, CComponentBase* library, void** arguments) {
  Open(call, library, arguments, true);
}

void OpenWindowHandler(void* call, CComponentBase* library, void** arguments) {
  Open(call, library, arguments, false);
}
