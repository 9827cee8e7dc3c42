#include "controls/lists/combo/FullScreenDropDown.h"

#include <algorithm>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/editor/ScreenWindow.h"
#include "controls/windows/editor/SoftKeyMenu.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CFullScreenDropDown::CFullScreenDropDown(CComboBox& combo) noexcept : combo_(combo) {
  nHandheldMode = 1;
  std::u16string caption = combo.pszCaption;
  std::erase(caption, u'&');
  pszCaption = caption;
  pszTitle = caption;
  MenuBar = pMakeSoftKeyMenu({{u"OK", kCommandOk}});
  TakeMainMenu();
}

CFullScreenDropDown::~CFullScreenDropDown() {
  if (list_) list_->nReleaseReference();
}

// The list part is the combo's: the window holds a reference on it but
// does not keep it among its fields.
bool CFullScreenDropDown::bCreate() noexcept {
  CListBox* list = combo_.pListPart();
  if (!list) return false;
  if (!bMakeScreenWindow(*this, combo_)) return false;
  if (!list_) {
    list_ = list;
    list_->nAddReference();
    if (list_->pAppearance) list_->pAppearance->ResetFramesToPlain();
  }
  if (list_->hWnd()) return true;
  ui::Rect area{};
  GetListRect(&area);
  // The list part stays a field of the combo's window (its code context
  // and database context are that window's).
  if (!list_->bCreateFieldWindow(hWnd(), true, nullptr, &area)) return false;
  list_->InitialFill(nullptr, &combo_);
  return true;
}

void CFullScreenDropDown::GetListRect(ui::Rect* out) noexcept {
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  *out = {0, 0, client.Width(), client.Height()};
}

void CFullScreenDropDown::Show() noexcept {
  bShown = 0;
  CWindow::Show();
  if (!ui::IsWindowVisible(hWnd())) ui::ShowWindow(hWnd(), ui::SW_SHOW);
  ui::SetWindowPosition(hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
  if (list_ && list_->hWnd()) ui::SetFocus(list_->hWnd());
}

void CFullScreenDropDown::Hide() noexcept {
  if (ui::IsWindow(hMenuBar)) ui::ShowWindow(hMenuBar, ui::SW_HIDE);
  ui::ShowWindow(hWnd(), ui::SW_HIDE);
  if (combo_.hWnd()) ui::SetFocus(combo_.bEditable && combo_.hNativeEdit() ? combo_.hNativeEdit() : combo_.hWnd());
}

bool CFullScreenDropDown::bIsOwnWindow(ui::Hwnd window) noexcept {
  return window && (window == hWnd() || (list_ && window == list_->hWnd()));
}

// The list's key-downs are its own: the window behind the drop-down, whose
// field the list stays, sees none of them (no shortcut, cancel or focus
// move of a window the user does not see).
void CFullScreenDropDown::OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam,
                                         int32_t* result, int32_t* handled) noexcept {
  if (child != list_ || (message != ui::WM_KEYDOWN && message != ui::WM_SYSKEYDOWN)) return;
  *handled = 1;
  *result = 0;
  if (message == ui::WM_KEYDOWN && wParam == ui::VK_RETURN) return Choose();
  WindowHandler routine = list_->pGetWindowHandlerFor(message);
  *result = routine ? routine(list_, wParam, lParam)
                    : list_->nDefaultProcessing(list_->hWnd(), message, wParam, lParam);
}

// The choice may close the combo's window, which releases this one.
void CFullScreenDropDown::Choose() noexcept {
  nAddReference();
  combo_.OnFullScreenChoice();
  nReleaseReference();
}

WindowHandler CFullScreenDropDown::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == ui::WM_COMMAND) return &CFullScreenDropDown::OnCommand;
  return CWindow::pGetWindowHandlerFor(message);
}

// The list's notifications and other commands are the window's.
int32_t CFullScreenDropDown::OnCommand(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* window = dynamic_cast<CFullScreenDropDown*>(object);
  if (!window) return 0;
  if (wParam == kCommandOk) {
    window->Choose();
    return 0;
  }
  WindowHandler base = window->CWindow::pGetWindowHandlerFor(ui::WM_COMMAND);
  return base ? base(object, wParam, lParam) : 0;
}
