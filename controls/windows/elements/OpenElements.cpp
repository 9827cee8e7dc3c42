/*
 * Turns an open text into a window: the text is parsed, the window's description is fetched from
 * the machine by name, and the request is handed to pOpenWindow. The language elements come in
 * through OpenHandler, popups through OpenPopupWindow or bOpenPopupForField, and the library and a
 * host through their own two functions; all of these meet in pOpenDescribedWindow. The variants
 * differ in the parent, the modal flag and who ends up with the window's reference. The entry
 * points turn exceptions from parsing the text into an error in the error object they were given.
 */
#include "controls/windows/elements/OpenElements.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/opening/ModelessWindows.h"
#include "controls/windows/opening/OpenText.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"

namespace {


// A failure without an error of its own reports the library's pending
// one, else that the window could not be made: never none.
void ReportFailure(CXError& error, const char16_t* name) noexcept {
  bTakePendingErrorInto(&error);
  if (!error.bIsError()) RaiseControlsError(&error, kErrWindowNotCreated, name, u"");
}

// The window's description asked of the machine by the text's name, then
// opened as the request asks.
CWindow* pOpenDescribedWindow(void* machine, const ParsedOpenText& text, WindowOpenRequest& request,
                              CTypedValue* returned, CXError& error) noexcept {
  // The request borrows this pointer and the address of text.parameters, so the parsed text has to
  // outlive the opening.
  const char16_t* name = text.name.c_str();
  // The description's bytes belong to this local stream. The pointer left in the request is
  // therefore good until this function returns, and the request cannot be opened a second time
  // from it.
  CBinaryStream description;
  // The fetch has already put its own error in place, so ReportFailure is not needed on this path.
  if (!bRequestWindowDescription(machine, name, &description, &error)) return nullptr;
  request.description = description.pData();
  request.size = description.nSize();
  request.openName = name;
  request.machineContext = machine;
  request.parameters = &text.parameters;
  CWindow* window = pOpenWindow(request, returned, &error);
  if (!window) ReportFailure(error, name);
  return window;
}

enum class OpenMode { kModal, kSister, kChild, kPopup };

// A popup of the opener's window, opened for the opener field and run
// modally: whether it opened, its return value in `returned`.
bool bRunPopupWindow(void* machine, const ParsedOpenText& text, CField& opener, uint32_t flags,
                     const std::vector<CTypedValue>* arguments, CTypedValue* returned, CXError& error) noexcept {
  // An opener that is itself a window becomes the parent; any other field gives its owning window.
  // The opener's name is passed on in both cases.
  auto* openerWindow = dynamic_cast<CWindow*>(&opener);
  WindowOpenRequest request;
  request.parent = openerWindow ? openerWindow : dynamic_cast<CWindow*>(opener.pWindow);
  request.popup = true;
  request.modal = false;  // its own run follows, once it is open
  request.popupFlags = flags;
  request.arguments = arguments;
  request.openerField = opener.pszGetName();
  CWindow* window = pOpenDescribedWindow(machine, text, request, returned, error);
  if (!window) return false;
  // A window that has no system window after the opening is not run, yet its return value is still
  // read and the popup counts as opened.
  if (window->hWnd()) window->RunModal();
  *returned = window->vReturnValue;
  // The return value is copied out first, because this release may end the window.
  window->nReleaseReference();
  return true;
}

// The values after the open text go to the window's parameters.
void OpenWindowFromText(const CFunctionCall& call, const ParsedOpenText& text, OpenMode mode,
                        const std::vector<CTypedValue>* arguments = nullptr, CField* opener = nullptr,
                        uint32_t popupFlags = 0) noexcept {
  // The error pointer is dereferenced at once, so the call must have passed bUsable or come from a
  // caller that knows it has an error object.
  CXError& error = *call.pError();
  // A window's code run while the application closes all its windows
  // opens no modal window that would hold the closing up.
  if (CApplication* application = pTheApplication();
      mode == OpenMode::kModal && application && application->bClosingAllWindows())
    return call.ReturnValue(CTypedValue());
  // This mode dereferences the opener, so the opener must not be null here. When the popup fails
  // the call gets no return value and the error object tells why.
  if (mode == OpenMode::kPopup) {
    CTypedValue returned;
    if (bRunPopupWindow(call.pContext(), text, *opener, popupFlags, arguments, &returned, error))
      call.ReturnValue(returned);
    return;
  }
  CWindow* current = pGetCurrentWindow();
  // A sister takes its parent from the current window and cannot do without one. The modal and
  // child modes go on with a null parent.
  if (mode == OpenMode::kSister && !current) {
    RaiseControlsError(&error, kErrNoCurrentWindow);
    return;
  }
  WindowOpenRequest request;
  // With a current window C whose parent is P, a sister is opened below P, while a child or modal
  // window is opened below C.
  request.parent = mode == OpenMode::kSister ? current->pParentWindow : current;
  request.child = mode == OpenMode::kChild;
  request.modal = mode == OpenMode::kModal;
  request.arguments = arguments;
  CTypedValue returned;
  CWindow* window = pOpenDescribedWindow(call.pContext(), text, request, &returned, error);
  if (!window) return;
  // The modal window has had its run inside pOpenDescribedWindow, so its reference is dropped and
  // its value becomes the call's result. The sister and child modes set no result.
  if (request.modal) {
    window->nReleaseReference();
    call.ReturnValue(returned);
  } else if (window->hWnd()) {
    // This is the one branch without a release: the reference from the opening stays with the kept
    // window.
    KeepModelessWindow(window);
  } else {
    // The window lost its system window while it was being opened, so there is nothing to keep
    // open.
    window->nReleaseReference();
  }
}

// The mode is a template argument, so each instance keeps the plain three-parameter form of the
// element handlers.
template <OpenMode mode>
void OpenHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    std::vector<CTypedValue> arguments;
    // Argument 0 is the open text, so the window's values are read from argument 1 on. When they
    // cannot be read, no window is opened.
    if (!call.bFurtherValues(1, &arguments)) return;
    OpenWindowFromText(call, ParseWindowOpenText(call.pszText(0)), mode, &arguments);
  } catch (...) {
    // OpenWindowFromText is noexcept, so what arrives here comes from reading the values or
    // parsing the text, before any window exists.
    RaiseControlsError(call.pError(), kErrWindowNotCreated, call.pszText(0), u"");
  }
}

}  // namespace

void OpenWindowModal(void* call, CComponentBase* library, void** arguments) {
  OpenHandler<OpenMode::kModal>(call, library, arguments);
}

void OpenSisterWindow(void* call, CComponentBase* library, void** arguments) {
  OpenHandler<OpenMode::kSister>(call, library, arguments);
}

void OpenChildWindow(void* call, CComponentBase* library, void** arguments) {
  OpenHandler<OpenMode::kChild>(call, library, arguments);
}

// No separate values are passed, so the popup's parameters come from the open text alone.
void OpenPopupWindow(const CFunctionCall& call, const char16_t* text, CField& opener, uint32_t flags) noexcept {
  try {
    OpenWindowFromText(call, ParseWindowOpenText(text), OpenMode::kPopup, nullptr, &opener, flags);
  } catch (...) {
    RaiseControlsError(call.pError(), kErrWindowNotCreated, text, u"");
  }
}

bool bOpenPopupForField(void* machine, const char16_t* openText, CField& opener, const CTypedValue& value,
                        CTypedValue* returned, CXError* error) noexcept {
  try {
    // The request takes a vector, so the single value is wrapped in one that lives until the
    // popup's run is over.
    const std::vector<CTypedValue> arguments{value};
    return bRunPopupWindow(machine, ParseWindowOpenText(openText), opener, 0, &arguments, returned, *error);
  } catch (...) {
    RaiseControlsError(error, kErrWindowNotCreated, openText, u"");
    return false;
  }
}

// A null answer from the machine means success. Otherwise the machine's message is placed inside
// the library's own error, with an empty text standing in for a null message, and the detail text
// is added after it.
bool bRequestWindowDescription(void* machine, const char16_t* name, CBinaryStream* description,
                               CXError* error) noexcept {
  CXError* failure = exec_context::pRequestElement(machine, name, exec_context::kWindowElementKind, description);
  if (!failure) return true;
  RaiseControlsError(error, kErrDescriptionNotLoaded, name, failure->pszMessage ? failure->pszMessage : u"");
  if (error) error->AddText(failure->pszDebug);
  return false;
}

bool bOpenWindowModally(void* machine, const char16_t* name, const std::vector<CTypedValue>& arguments,
                        CTypedValue* returned, CXError* error) noexcept {
  try {
    const ParsedOpenText text = ParseWindowOpenText(name);
    // The modal flag is not set here, so this function depends on the default in
    // WindowOpenRequest; pOpenWindowForHost has to clear it explicitly.
    WindowOpenRequest request;
    request.parent = pGetCurrentWindow();
    request.arguments = &arguments;
    CWindow* window = pOpenDescribedWindow(machine, text, request, returned, *error);
    if (!window) return false;
    window->nReleaseReference();
    return true;
  } catch (...) {
    RaiseControlsError(error, kErrWindowNotCreated, name, u"");
    return false;
  }
}

CWindow* pOpenWindowForHost(void* machine, const char16_t* openText, CWindow* parent, CXError* error) noexcept {
  try {
    const ParsedOpenText text = ParseWindowOpenText(openText);
    WindowOpenRequest request;
    request.parent = parent;
    request.modal = false;
    CTypedValue returned;
    // The reference is passed on to the caller unreleased, and the local return value is discarded
    // because no modal run takes place.
    return pOpenDescribedWindow(machine, text, request, &returned, *error);
  } catch (...) {
    RaiseControlsError(error, kErrWindowNotCreated, openText, u"");
    return nullptr;
  }
}
