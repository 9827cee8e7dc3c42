#include "controls/windows/opening/OpenWindow.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/events/WindowAttachment.h"
#include "controls/windows/opening/OpenText.h"
#include "controls/windows/window/Window.h"

namespace {

// A new window object, or the one made beforehand for a box window (one
// more reference on it; the application forgets it).
CWindow* pNewWindow() noexcept {
  CApplication* application = pTheApplication();
  if (auto* made = application ? dynamic_cast<CWindow*>(application->pPreCreatedBoxWindow) : nullptr) {
    application->pPreCreatedBoxWindow = nullptr;
    made->nAddReference();
    return made;
  }
  return pMakeWindowObject();
}

// What a failed step leaves: no system window, no current window, no object.
void Discard(CWindow* window) noexcept {
  DetachWindowFromCode(*window);
  window->DestroyOwnWindow();
  CApplication* application = pTheApplication();
  if (application && application->pCurrentWindow() == window) application->SetCurrentWindow(nullptr);
  window->nReleaseReference();
}

bool bLoad(CWindow& window, const WindowOpenRequest& request) {
  CBinaryStream stream;
  if (request.size && !stream.WriteBytes(request.description, request.size)) return false;
  stream.bSetPosition(0);
  window.Load(stream);
  if (bHasPendingError()) return false;
  if (request.parameters) ApplyWindowOpenParameters(window, *request.parameters);
  if (request.arguments) window.OpenArguments = *request.arguments;
  return true;
}

// The code context the request gives, else one made for the loaded
// window; the window is attached to it.
bool bBind(CWindow& window, const WindowOpenRequest& request, CXError* error) noexcept {
  if (!request.codeContext && request.machineContext &&
      !window.bCreateCodeContext(request.machineContext, request.child, error))
    return false;
  AttachWindowToCode(window);
  return true;
}

// A new window built from the request's description, the open text's
// parameters applied; null (and no window left) when it cannot be read.
CWindow* CreateWindowFromDescription(const WindowOpenRequest& request) noexcept {
  CWindow* window = pNewWindow();
  if (!window) return nullptr;
  if (request.openName) window->pszOpenName = request.openName;
  window->SetDatabaseContext(request.databaseContext);
  window->pParentWindow = request.parent;
  window->bOpenedAsChild = request.child ? 1 : 0;
  window->bPopup = request.popup;
  window->nPopupFlags = request.popupFlags;
  if (request.openerField) window->pszOpenerField = request.openerField;
  if (request.codeContext) {
    exec_context::AddRef(request.codeContext);
    window->pCodeContext = request.codeContext;
  }
  bool loaded = false;
  try {
    loaded = bLoad(*window, request);
  } catch (...) {
    loaded = false;
  }
  if (loaded) return window;
  Discard(window);
  return nullptr;
}

// The initialisation code of the fields and the window.
bool RunWindowInitialisation(CWindow& window, CXError* error) noexcept { return window.RunInitCode(error); }

// The window gets its code context and its system window, runs its
// initialisation and opens; a failed step leaves no window.
bool FinishWindowOpen(CWindow& window, const WindowOpenRequest& request, CXError* error) noexcept {
  if (!bBind(window, request, error) || !window.CreateSystemWindow(request.modal) ||
      !RunWindowInitialisation(window, error)) {
    Discard(&window);
    return false;
  }
  if (window.hWnd()) window.RunOpening();
  return true;
}

}  // namespace

CWindow* pMakeWindowObject() noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CWindow::kControlType, &made) != 0 || !made) return nullptr;
  auto* window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
  if (!window) made->Release();
  return window;
}

CWindow* pOpenWindow(const WindowOpenRequest& request, CTypedValue* returned, CXError* error) noexcept {
  CWindow* window = CreateWindowFromDescription(request);
  if (!window || !FinishWindowOpen(*window, request, error)) return nullptr;
  if (request.modal) {
    window->RunModal();
    if (returned) *returned = window->vReturnValue;
  }
  return window;
}
