#include "controls/windows/exports/WindowExports.h"

#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/opening/ModelessWindows.h"
#include "controls/windows/window/Window.h"

namespace ui = platform::ui;

namespace {

// What the exports hand out lives until the next opening call; one host
// thread at a time.
CXError* lastError = nullptr;
std::u16string lastText;

void DropLastError() noexcept {
  if (lastError) lastError->Release();
  lastError = nullptr;
}

void HandOut(HostWindowCall& call, CXError* error) noexcept {
  DropLastError();
  lastError = error;
  call.error = error;
}

void ResetRecord(HostWindowCall& call) noexcept {
  call.resultKind = kHostResultNone;
  call.error = nullptr;
  call.integer = 0;
  lastText.clear();
  call.text = lastText.c_str();
  DropLastError();
}

bool bIsNumericType(uint8_t type) noexcept { return type >= 2 && type <= 15; }
bool bIsTextType(uint8_t type) noexcept {
  return (type >= 16 && type <= 23) || type == kTypeWideChar || type == kTypeOwnWideText || type == 134;
}

// The window's return value into the record: a number as an integer, a
// text as the library's text; any other value (a boolean among them) as none.
void WriteResult(HostWindowCall& call, const CTypedValue& returned) noexcept {
  call.resultKind = kHostResultNone;
  CTypedValue value(returned);
  const uint8_t type = value.nLowType();
  if (bIsNumericType(type)) {
    int32_t number = 0;
    if (value.nConvert(kTypeInt32, 0, nullptr) != 0 || value.nGetInt32(&number) != 0) return;
    call.integer = number;
    call.resultKind = kHostResultInteger;
  } else if (bIsTextType(type)) {
    const char16_t* text = nullptr;
    if (value.nGetTextW(&text) != 0 || !text)
      if (value.nConvert(kTypeOwnWideText, 0, nullptr) != 0 || value.nGetTextW(&text) != 0 || !text) return;
    try {
      lastText = text;
    } catch (...) {
      return;
    }
    call.text = lastText.c_str();
    call.resultKind = kHostResultText;
  }
}

// The library window of the handle, else the window of the field that owns
// it; else none, and the handle becomes the owner of the window about to
// open. A popup window is no parent.
CWindow* pParentFor(ui::Hwnd handle) noexcept {
  CWindow* window = handle ? pWindowFromHwnd(handle) : nullptr;
  if (!window && handle)
    if (CField* field = pFieldFromHwnd(handle)) window = dynamic_cast<CWindow*>(field->pWindow);
  if (!window) SetForcedOwnerWindow(handle);
  return window && !window->bPopup ? window : nullptr;
}

// The modal run of an open window: its return value into the record, or
// the run's error handed out.
bool bRunForHost(HostWindowCall& call, CWindow& window) noexcept {
  if (window.hWnd()) window.RunModal();
  if (CXError* failure = pTakePendingError()) {
    HandOut(call, failure);
    return false;
  }
  WriteResult(call, window.vReturnValue);
  return true;
}

}  // namespace

void ReleaseWindowExportsState() noexcept {
  DropLastError();
  lastText.clear();
  lastText.shrink_to_fit();
}

CWindow* pFindOpenWindowByName(const char16_t* name) noexcept {
  if (!name || !*name) return nullptr;
  const std::vector<CWindow*> windows = ApplicationWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    CWindow* window = *it;
    if (!window->hWnd() || window->bBareWindow || window->bDestroyed) continue;
    if (bNamed(window, name)) return window;
  }
  return nullptr;
}

KP_EXPORT int32_t KSE_bOuvre(HostWindowCall* call, const char16_t* name, ui::Hwnd parent) noexcept {
  return KSE_bOuvre2(call, name, parent, 1);
}

KP_EXPORT int32_t KSE_bOuvre2(HostWindowCall* call, const char16_t* name, ui::Hwnd parent, int32_t modal) noexcept {
  if (!call) return 0;
  ResetRecord(*call);
  call->parameters = nullptr;
  CApplication* application = pTheApplication();
  if (!name || !application) return 0;
  // Without a machine of its own the host opens below the application's.
  void* machine = call->machine ? call->machine : application->Host().vmInterface;
  if (!machine) return 0;
  CXError failure;
  CWindow* window = pOpenWindowForHost(machine, name, pParentFor(parent), &failure);
  // A failed opening is not reported to the host.
  if (CXError* pending = pTakePendingError()) {
    pending->Release();
    if (window) {
      window->DestroyOwnWindow();
      window->nReleaseReference();
    }
    return 0;
  }
  if (!window) return 0;
  if (!modal) {
    window->bHostReference = 1;
    KeepModelessWindow(window);
    return 1;
  }
  const bool ran = bRunForHost(*call, *window);
  window->nReleaseReference();
  return ran ? 1 : 0;
}

KP_EXPORT HostWindowCall* KSE_DoModal(HostWindowCall* call, const char16_t* name) noexcept {
  if (!call || !pTheApplication()) return call;
  CWindow* window = pFindOpenWindowByName(name);
  // Only a window the host holds runs here, once: another one would be run
  // by a caller that holds nothing of it.
  if (!window || !window->bHostReference) {
    auto* error = new (std::nothrow) CXError;
    if (error) RaiseControlsError(error, window ? kErrOperationNotSupported : kErrWindowNotFound, name ? name : u"");
    HandOut(*call, error);
    return call;
  }
  window->bHostReference = 0;
  window->nAddReference();
  bRunForHost(*call, *window);
  window->nReleaseReference();
  return call;
}

KP_EXPORT ui::Hwnd KSE_hHandle(uint32_t, const char16_t* name) noexcept {
  if (!pTheApplication()) return 0;
  CWindow* window = pFindOpenWindowByName(name);
  return window ? window->hWnd() : 0;
}
