/*
 * Carries a field from allocation on the field heap through window creation to the release of what
 * it owns. Initialisation makes the appearance object first; AfterCreate then derives the client
 * size and default colours from it and applies the described value. Messages pass through
 * PreTranslate, where the parent field, the hook, the event procedures and the window's key
 * handler can each end the handling. The geometry and colour helpers all cope with a field that
 * has no appearance.
 */
#include "controls/objectmodel/fields/Field.h"

#include <algorithm>
#include <cstdint>

#include "controls/masks/dates/LanguageSettings.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/library/FieldHeap.h"
#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "controls/objectmodel/interaction/MessageHook.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;


// Being noexcept, a null result makes the new expression skip the constructor and yield null,
// which nCreateFieldOfKind tests for.
void* CField::operator new(size_t bytes) noexcept { return CFieldHeap::pAllocateOwned(pFieldHeap(), bytes); }

void CField::operator delete(void* block) noexcept { CFieldHeap::FreeOwned(block); }

CField::CField() noexcept = default;

CField::~CField() { ReleaseParts(); }

// The window goes first, while the hook, handler and appearance still exist. Detach then acts only
// on a window that survived the destruction.
void CField::ReleaseParts() noexcept {
  CField::DestroyOwnWindow();
  CField::Detach();
  // Without this the library would keep a pointer to a freed field.
  if (pCurrentOptionField() == this) ClearCurrentOption();
  ReleaseOverlapLists();
  delete pHandler;
  pHandler = nullptr;
  ReleaseExtraHelper();
  // Owned pointers are cleared before the release call, so code that runs during it finds null and
  // cannot release the object twice.
  if (IValueChecker* checker = pValueChecker) {
    pValueChecker = nullptr;
    checker->Release();
  }
  DetachMessageHook();
  if (CLanguageSettings* settings = ownLanguageSettings_) {
    ownLanguageSettings_ = nullptr;
    settings->Release();
  }
  if (CToolTipPopup* popup = pToolTipPopup) {
    pToolTipPopup = nullptr;
    popup->nReleaseReference();
  }
  Value.Destroy();
  Value.SetType(0);
  delete pAppearance;
  pAppearance = nullptr;
  delete pEventProcedures;
  pEventProcedures = nullptr;
}

void CField::ReleaseExtraHelper() noexcept {
  if (IFieldHelper* helper = pExtraHelper) {
    pExtraHelper = nullptr;
    helper->Release();
  }
}

// The hook sees the message first; the field stays alive through a
// WM_DESTROY that ends the hook.
bool CField::bHookTakes(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept {
  nAddReference();
  // The local pointer with its own reference keeps the hook usable until the call returns, even if
  // the message detaches it from the field.
  CMessageHook* hook = pMessageHook;
  hook->AddReference();
  int32_t answer = 0;
  const bool taken = hook->HookMessage(message, wParam, lParam, 0, &answer) != 0;
  hook->Release();
  // The caller's result stays untouched when the hook declines.
  if (taken) *result = answer;
  nReleaseReference();
  return taken;
}

void CField::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                          int32_t* handled) noexcept {
  if (bRecreatingFieldWindow()) return;
  if (CField* parent = pFieldFromHwnd(ui::ParentOf(hWnd()))) {
    parent->OnChildMessage(this, message, wParam, lParam, result, handled);
    if (*handled) return;
  }
  if (pMessageHook && bHookTakes(message, wParam, lParam, result)) {
    *handled = 1;
    return;
  }
  // The tooltip only listens; it cannot end the handling.
  RelayToToolTip(message, wParam, lParam);
  RunEventProcedures(this, message, wParam, lParam, result, handled);
  // Shortcuts come last: a key-down that an event procedure marked handled never reaches the
  // window's key handler.
  if (!*handled && (message == ui::WM_KEYDOWN || message == ui::WM_SYSKEYDOWN) && bWindowTakesKeyOf(wParam, lParam)) {
    *result = 0;
    *handled = 1;
  }
}

// A key-down of the window, or of one of its fields, goes to the window's
// key handler before the field's own handling; the field stays alive
// through it.
bool CField::bWindowTakesKeyOf(uint32_t key, int32_t lParam) noexcept {
  // A field without a holding window, such as a window itself, is asked directly.
  CField* window = pWindow ? pWindow : this;
  nAddReference();
  const bool taken = window->bWindowTakesKey(key, lParam);
  nReleaseReference();
  return taken;
}

CField* pFieldOfInterface(IFieldWindowPart* part) noexcept { return part ? part->pOwningField() : nullptr; }

ILanguageObject* CField::pGetLanguageObject() noexcept {
  if (!pInterfaceObject() && !pCreateLanguageObject()) return nullptr;
  // This reference belongs to the caller and is taken only once the interface object exists.
  nAddReference();
  return this;
}

int32_t CField::nInitialise() noexcept { return nCreateAppearance(); }

// Success does not promise an appearance: a kind that reports none also answers 0 and leaves
// pAppearance null, so users of it must test. Only a null object from a kind that should have one
// fails.
int32_t CField::nCreateAppearance() noexcept {
  constexpr int32_t kFailed = int32_t(0x80004005);
  if (pAppearance) return 0;
  const MadeAppearance made = CreateAppearance();
  if (made.bNone) return 0;
  pAppearance = made.object;
  return pAppearance ? 0 : kFailed;
}

void CField::Detach() noexcept {
  if (hWnd() && ui::IsWindow(hWnd())) CWindowObject::Detach();
}

// Destroys the window when it still exists; the handle is forgotten in any case.
void CField::DestroyOwnWindow() noexcept {
  if (hWnd() && ui::IsWindow(hWnd())) CWindowObject::DestroyOwnWindow();
  // Also covers a window that was already gone before the call. A handle whose window still exists
  // is kept.
  if (hWnd() && !ui::IsWindow(hWnd())) ForgetDestroyedWindow();
}

void CField::AfterCreate(uint32_t*, uint32_t, int32_t) noexcept {
  byFlags &= uint8_t(~kFlagRedoLayout);
  if (pContainerField) pWindow = pContainerField->pWindow;
  // Both defaults are read before the value and the appearance are applied below, either of which
  // could change the colours.
  clrDefaultText = nGetAppearanceColour(kAppearanceText);
  clrDefaultBack = nGetAppearanceColour(kAppearanceBack);
  const ui::Rect client = ClientRectOf({0, 0, nWidth, nHeight});
  nClientWidth = client.Width();
  nClientHeight = client.Height();
  OnClientSize(nClientWidth, nClientHeight);
  ApplyDescribedValue();
  if (pAppearance) pAppearance->Apply(*this);
}

void CField::ApplyDescribedValue() noexcept {
  if (Value.bIsEmpty()) return;
  // SetProperty1 gets a copy, because it may overwrite Value while still reading its argument.
  CTypedValue given(Value);
  ClearNotAvailable();
  SetProperty1(&given);
  // A not-available mark left by the assignment must not reach later, unrelated calls.
  ClearNotAvailable();
}


// Intersects the appearance's inner rectangle with the given one, so the client area never extends
// outside it. The result can be inverted: a width of 3 with an inner left of 2 and right of 1
// gives a width of -1.
ui::Rect CField::ClientRectOf(ui::Rect rect) noexcept {
  if (nGetControlType() == control_types::kStaticText || !pAppearance) return rect;
  ui::Rect inner = rect;
  pAppearance->InnerRect(inner);
  return {std::max(rect.left, inner.left), std::max(rect.top, inner.top), std::min(rect.right, inner.right),
          std::min(rect.bottom, inner.bottom)};
}

// Callers must widen before adding: 2147483000 + 1000 in 64 bits becomes 2147483647 here, whereas
// a 32-bit sum would already have overflowed.
int32_t Saturated(int64_t value) noexcept { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

ui::Rect CField::DescribedRect() const noexcept {
  return {nDescX, nDescY, Saturated(int64_t(nDescX) + nDescWidth), Saturated(int64_t(nDescY) + nDescHeight)};
}

// With nX 10, nFrameDX 3 and nWidth 100, left is 7 and right is 107.
ui::Rect CField::CurrentRect() const noexcept {
  const int32_t left = Saturated(int64_t(nX) - nFrameDX), top = Saturated(int64_t(nY) - nFrameDY);
  return {left, top, Saturated(int64_t(left) + nWidth), Saturated(int64_t(top) + nHeight)};
}

bool CField::bCanTakeFocus() noexcept {
  // Before the window exists, the tab stop test alone decides.
  return bIsTabStopNow() && (!hWnd() || (ui::IsWindowVisible(hWnd()) && ui::IsWindowEnabled(hWnd())));
}

uint32_t CField::nBackgroundColour() noexcept { return nGetAppearanceColour(kAppearanceBack); }

uint32_t CField::nGetAppearanceColour(AppearanceColour which) noexcept {
  if (!pAppearance) return kNoColour;
  return which == kAppearanceText ? pAppearance->nTextColour() : pAppearance->nBackColour();
}

void CField::SetAppearanceColour(AppearanceColour which, uint32_t colour) noexcept {
  if (!pAppearance) return;
  if (which == kAppearanceText) pAppearance->SetTextColour(colour);
  else pAppearance->SetBackColour(colour);
}

// The base has no content; its background is its appearance's.
void CField::PaintContent(ui::Hdc) noexcept {}

void CField::ApplyWindowStyle() noexcept {
  if (!hWnd()) return;
  const uint32_t style = ui::WindowWord(hWnd(), ui::GWL_STYLE);
  uint32_t adjusted = style, exStyle = 0;
  // The kind may change both words, but only the normal style is written back.
  AdjustStyles(&adjusted, &exStyle);
  if (adjusted != style) ui::SetWindowWord(hWnd(), ui::GWL_STYLE, adjusted);
}
