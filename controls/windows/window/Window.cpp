/*
 * Builds and tears down a window object, keeps its fields, and answers for its names, commands,
 * position and loop owner. The Fields list holds one reference per entry: AddField takes it,
 * bRemoveField or EmptyFields gives it back. EnterWait and LeaveWait work as a pair on the loop
 * owner's counter. The destructor destroys the system window first and then releases what the
 * object holds; a destroy message goes through OnDestroyMessage to OnDestroy and on to the field
 * base.
 */
#include "controls/windows/window/Window.h"

#include <cstdio>
#include <new>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/statusbar/StatusBarHook.h"
#include "controls/windows/window/WindowInterface.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kAliasPrefix[] = u"ALIAS_";
ui::Hwnd gForcedOwner = 0;

bool bIsWindowHandle(ui::Hwnd window) noexcept { return window && ui::IsWindow(window); }

}  // namespace

void SetForcedOwnerWindow(ui::Hwnd owner) noexcept { gForcedOwner = owner; }

CWindow::CWindow() noexcept {
  nMaxWidth = kNoMaximumSize;
  nMaxHeight = kNoMaximumSize;
  ReadScreenDpi();
}

// A negative answer of either axis gives 96 for that axis only.
void CWindow::ReadScreenDpi() noexcept {
  const ui::Hwnd desktop = ui::DesktopWindow();
  const ui::Hdc dc = ui::ClientDc(desktop);
  // Without a device context both axes keep the 96 of their initialisers.
  if (!dc) return;
  const int32_t x = platform::gdi::DeviceCaps(dc, platform::gdi::LOGPIXELSX);
  const int32_t y = platform::gdi::DeviceCaps(dc, platform::gdi::LOGPIXELSY);
  nDpiX = x < 0 ? kDefaultDpi : x;
  nDpiY = y < 0 ? kDefaultDpi : y;
  ui::ReleaseDc(desktop, dc);
}

CWindow::~CWindow() {
  bDestroying = 1;
  // Comes first, while the object still is a CWindow: in a base destructor the cast in
  // OnDestroyMessage would no longer find one.
  DestroyOwnWindow();
  if (idCountdownTimer) ui::KillTimer(hWnd(), idCountdownTimer);
  idCountdownTimer = 0;
  ReleaseContextUse();
  if (pCodeContext) exec_context::Release(pCodeContext);
  pCodeContext = nullptr;
  EmptyFields();
  pActiveElement = nullptr;
  ReleaseMenus();
  ReleaseBackgroundImage();
  Images.clear();
  delete ImageFrame;
  EndGaugeMode();
  DropStatusWindow();
  if (pStatusHook) pStatusHook->Release();
}

void CWindow::EmptyFields() noexcept {
  std::vector<CField*> fields;
  // The list is emptied before the first release, so a release that leads back to bRemoveField
  // finds no entry and cannot disturb this loop.
  fields.swap(Fields);
  for (CField* field : fields) field->nReleaseReference();
  pCurrentField = pPreviousField = nullptr;
  ClearFields();
}

MadeAppearance CWindow::CreateAppearance() noexcept {
  auto* description = new (std::nothrow) CImagePairStyleDesc;
  if (!description) return nullptr;
  auto* appearance = new (std::nothrow) CDescAppearance(description);
  if (!appearance) delete description;
  return appearance;
}

const char16_t* CWindow::pszExternalName() noexcept {
  // The search from position 0 matches only at the start: ALIAS_7 gives the window's own name,
  // while MY_ALIAS_7 is used as the alias.
  const bool useAlias = !pszAliasName.empty() && pszAliasName.rfind(kAliasPrefix, 0) != 0;
  return useAlias ? pszAliasName.c_str() : pszGetName();
}

const char16_t* CWindow::pAliasOrName() noexcept {
  return pszAliasName.empty() ? pszGetName() : pszAliasName.c_str();
}

void CWindow::GetDisplayName(std::u16string& name) {
  const char16_t* shown = pAliasOrName();
  name = shown ? shown : u"";
}

CTypedValue CWindow::GetTitleValue() const noexcept {
  CTypedValue title;
  title.SetString(pTitleText());
  return title;
}

void CWindow::EnterWait() noexcept {
  if (bNotRegistered || !pLoopOwner) return;
  // A window that is its own loop owner takes no reference, which would keep it alive through
  // itself; the counter goes up in both cases.
  if (pLoopOwner != this) pLoopOwner->nAddReference();
  ++pLoopOwner->nWaitCount;
}

void CWindow::LeaveWait() noexcept {
  if (bNotRegistered || !pLoopOwner) return;
  CWindow* owner = pLoopOwner;
  --owner->nWaitCount;
  // The counter goes down before the release, since that may delete the owner. pLoopOwner and
  // bNotRegistered must be as they were in EnterWait, or counter and references drift apart.
  if (owner != this) owner->nReleaseReference();
  if (hWnd()) ui::PostMessage(hWnd(), kMsgLoopOwnerClosed, 0, 0);
}

ui::Hwnd CWindow::hGetOwnerWindow() noexcept {
  if (gForcedOwner) return gForcedOwner;
  return pParentWindow ? pParentWindow->hWnd() : 0;
}

// The application's switched-off features count for every window not bare.
bool CWindow::bCommandAllowed(uint32_t code) const noexcept {
  const CFlagSet& mask = pGetAutoFeatureMask(code);
  CApplication* application = bIsBare() ? nullptr : pTheApplication();
  for (int i = 0; i < 4; ++i) {
    const uint32_t words = Styles.words[i] | (application ? application->DisabledFeatures().Words().words[i] : 0);
    // One common bit is enough to refuse: mask 0x6 against a word of 0x2 leaves 0x2.
    // SetCommandAllowed changes only the window's words, so it cannot lift a bit the application
    // has set.
    if (words & mask.words[i]) return false;
  }
  return true;
}

void CWindow::SetCommandAllowed(uint32_t code, bool allowed) noexcept {
  const CFlagSet& mask = pGetAutoFeatureMask(code);
  for (int i = 0; i < 4; ++i)
    Styles.words[i] = allowed ? Styles.words[i] & ~mask.words[i] : Styles.words[i] | mask.words[i];
}

// (width + 10 x height) x 1000 + the object id + the word after it + 9.
std::u16string CWindow::FormatSignature() noexcept {
  // For 640 x 480 with identities 12 and 3: (640 + 4800) x 1000 + 12 + 3 + 9 = 5440024. The sum is
  // formed in 64 bits and cut to 32 for the text.
  const int64_t number = (int64_t(nWidth) + 10 * int64_t(nHeight)) * 1000 + nObjectId() + nSecondIdentity() + 9;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%d", int32_t(number));
  return std::u16string(text, text + (length > 0 ? length : 0));
}

void CWindow::RefreshAll() noexcept {
  if (!bIsWindowHandle(hWnd())) return;
  ui::UpdateWindow(hWnd());
  for (CField* field : Fields) {
    // UpdateWindow paints synchronously, and code run by that painting may destroy the window, so
    // the handle is tested again before each field.
    if (!bIsWindowHandle(hWnd())) return;
    if (field->hWnd()) ui::UpdateWindow(field->hWnd());
  }
}

void CWindow::MoveTo(int32_t x, int32_t y) noexcept {
  if (bIsWindowHandle(hWnd())) {
    ui::SetWindowPosition(hWnd(), 0, x, y, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
    return;
  }
  nX = x;
  nY = y;
}

void CWindow::SetFreeze(bool frozen) noexcept {
  byFlags = frozen ? uint8_t(byFlags | kFlagFrozen) : uint8_t(byFlags & ~kFlagFrozen);
  for (CField* field : Fields)
    field->byFlags = frozen ? uint8_t(field->byFlags | kFlagFrozen) : uint8_t(field->byFlags & ~kFlagFrozen);
}

void CWindow::AddField(CField* field, uint32_t flags) noexcept {
  CWindowFieldList::AddField(field, flags);
  field->nAddReference();
  Fields.push_back(field);
}

bool CWindow::bRemoveField(CField* field, uint32_t flags) noexcept {
  for (auto it = Fields.begin(); it != Fields.end(); ++it) {
    if (*it != field) continue;
    Fields.erase(it);
    // The window's pointers to the field are cleared before the release, which may delete it.
    if (pCurrentField == field) pCurrentField = nullptr;
    if (pPreviousField == field) pPreviousField = nullptr;
    if (pFocusField == field) pFocusField = nullptr;
    if (pPreviousFocusField == field) pPreviousFocusField = nullptr;
    field->nReleaseReference();
    break;
  }
  return CWindowFieldList::bRemoveField(field, flags);
}

// The window's own destruction, then the field base forgets its window.
int32_t CWindow::OnDestroyMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* window = dynamic_cast<CWindow*>(object);
  if (window && !window->bDestroyed) window->OnDestroy();
  // The qualified call passes over CWindow's override to the field base's handler; an object that
  // is no CWindow gets 0.
  WindowHandler base = window ? window->CField::pGetWindowHandlerFor(ui::WM_DESTROY) : nullptr;
  return base ? base(object, wParam, lParam) : 0;
}

int32_t nCreateWindowObject(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CWindow>(out); }
