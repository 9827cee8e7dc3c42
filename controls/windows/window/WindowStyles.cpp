// The styles of a window's system window, from its description's flags,
// its handheld mode and the device it runs on.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Style bits without a name of their own in the window layer.
constexpr uint32_t kNoCloseBox = 0x00010000;
constexpr uint32_t kBorderlessBits = 0x00CF0000;
constexpr uint32_t kStandardShellHandheldBits = 0x00C90000;
// Bits a window that is not bare keeps from its creation: its border and
// its two box bits.
constexpr uint32_t kKeptFromCreation = ui::WS_BORDER | kNoCloseBox | 0x00020000;
constexpr uint32_t kDoneButtonShown = 1, kDoneButtonHidden = 2;

// Border style 0 (and 3): a frame that resizes or a dialog frame.
void AddFrame(const CWindow& w, uint32_t& s, uint32_t& x) noexcept {
  if (w.bResizable) {
    s |= ui::WS_THICKFRAME;
  } else {
    s |= ui::WS_DLGFRAME;
    x |= ui::WS_EX_DLGMODALFRAME;
  }
  if (s & ui::WS_POPUP) s |= ui::WS_BORDER;
  if (!w.bResizable && !w.bTitleBar) s &= ~ui::WS_BORDER;
}

void SetBit(uint32_t& word, uint32_t bit, bool on) noexcept { word = on ? word | bit : word & ~bit; }

}  // namespace

void CWindow::ComputeStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  uint32_t& s = *style;
  uint32_t& x = *exStyle;
  const bool handheld = nHandheldMode != 0;
  const bool standardShell = bIsGenericCE();
  const bool smartphone = !standardShell && bIsSmartphone();
  const ui::Hwnd parent = hWnd() ? ui::ParentOf(hWnd()) : hGetOwnerWindow();
  s |= (parent || handheld) ? ui::WS_POPUP : ui::WS_CAPTION;
  if (bPopup) x |= ui::WS_EX_TOPMOST | ui::WS_EX_TOOLWINDOW;
  s |= ui::WS_CLIPCHILDREN;
  const bool titled = bTitleBar && !(handheld && standardShell);
  if (titled) s |= ui::WS_CAPTION;
  else s = (s & ~ui::WS_CAPTION) | ui::WS_POPUP;
  if (bSystemMenu) s |= ui::WS_SYSMENU;
  if (bHelpButton && bSystemMenu && !bMinimizeBox && !bMaximizeBox) x |= ui::WS_EX_CONTEXTHELP;
  // A menu of items and a box of the caption bring the system menu along.
  if (bMenuHasItems() && (bMaximizeBox || bMinimizeBox)) s |= ui::WS_SYSMENU;
  SetBit(x, ui::WS_EX_CAPTIONOKBTN, bDoneButton && bTitleBar);
  SetBit(s, kNoCloseBox, !bDoneButton && !bSystemMenu);
  switch (nBorderStyle) {
    case kDialogFrame: AddFrame(*this, s, x); break;
    case kThinBorder:
      if (!handheld) s |= ui::WS_POPUP | ui::WS_BORDER;
      break;
    case kNoBorder: s = (s & ~kBorderlessBits) | ui::WS_POPUP; break;
    case kSunkenFrame:
      x |= ui::WS_EX_CLIENTEDGE;
      AddFrame(*this, s, x);
      break;
    default: break;
  }
  if (bScrollAreaActive()) s |= ui::WS_VSCROLL;
  if (smartphone) {
    s &= ~(ui::WS_SYSMENU | kNoCloseBox);
    x &= ~ui::WS_EX_CAPTIONOKBTN;
  }
  if (standardShell && handheld) {
    s &= ~kStandardShellHandheldBits;
    if (bMenuHasItems()) x &= ~ui::WS_EX_CAPTIONOKBTN;
  }
  // Until the first window is shown, a Smartphone's handheld window is no popup.
  CApplication* application = pTheApplication();
  if (smartphone && handheld && application && application->Host().noticePending) s &= ~ui::WS_POPUP;
}

void CWindow::UpdateStyles() noexcept {
  const ui::Hwnd window = hWnd();
  if (!window) {
    ComputeClientSize();
    return;
  }
  const uint32_t current = ui::WindowWord(window, ui::GWL_STYLE);
  uint32_t style = current & (ui::WS_VISIBLE | ui::WS_CHILD), exStyle = 0;
  ComputeStyles(&style, &exStyle);
  if (!bIsBare()) style = (style & ~kKeptFromCreation) | (current & kKeptFromCreation);
  ui::SetWindowWord(window, ui::GWL_STYLE, style);
  ui::SetWindowWord(window, ui::GWL_EXSTYLE, exStyle);
  ui::SetWindowPosition(window, 0, 0, 0, 0, 0,
                        ui::SWP_FRAMECHANGED | ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER |
                            ui::SWP_NOACTIVATE);
  if (nHandheldMode != 0) ui::ShellDoneButton(window, bDoneButton ? kDoneButtonShown : kDoneButtonHidden);
  ComputeClientSize();
  if (bIsBare()) OnResized();
}
