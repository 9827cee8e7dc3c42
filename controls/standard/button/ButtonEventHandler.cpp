/*
 * Turns the window messages of a push button into state changes, clicks and focus moves. CButton
 * asks the table here for a handler first and uses the general field handling when there is none.
 * A press takes the mouse capture, and that capture is the mark by which the matching release
 * recognises its own press before it calls Click. For a pointer press the field that had the focus
 * is kept by reference from button down to button up, so that the focus can return to it. The
 * visual state, caption and flags live in the button, not in the handler.
 */
#include "controls/standard/button/ButtonEventHandler.h"

#include <algorithm>
#include <cstring>

#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/button/StateImageAnimator.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kMouseMove = 0x0200, kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kKeyDown = 0x0100,
                   kKeyUp = 0x0101, kSetText = 0x000C, kGetText = 0x000D, kGetTextLength = 0x000E,
                   kGetDialogCode = 0x0087, kSetStyle = 0x00F4, kSetFocus = 0x0007, kKillFocus = 0x0008,
                   kTimer = 0x0113, kShowWindow = 0x0018;
constexpr uint32_t kSpace = 0x20;
// Dialog codes: the default push button, any other push button.
constexpr uint32_t kArrowLeft = 0x25, kArrowRight = 0x27;
// Both codes share 0x2007, a button that wants the arrows, Tab and all other keys, so these reach
// OnKeyDown instead of being used up by dialog navigation. They differ in 0x10 for the default
// push button and 0x20 for any other.
constexpr int32_t kDefaultButtonCode = 0x2017, kButtonCode = 0x2027;
constexpr uint32_t kPerMille = 1000;

// A new On... method takes effect only with an entry here; a message without one goes to CField's
// handling.
constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kLeftButtonDown, CButtonEventHandler::Route<&CButtonEventHandler::OnButtonDown>},
    {kMouseMove, CButtonEventHandler::Route<&CButtonEventHandler::OnMouseMove>},
    {kLeftButtonUp, CButtonEventHandler::Route<&CButtonEventHandler::OnButtonUp>},
    {kKeyDown, CButtonEventHandler::Route<&CButtonEventHandler::OnKeyDown>},
    {kKeyUp, CButtonEventHandler::Route<&CButtonEventHandler::OnKeyUp>},
    {kSetText, CButtonEventHandler::Route<&CButtonEventHandler::OnSetText>},
    {kGetText, CButtonEventHandler::Route<&CButtonEventHandler::OnGetText>},
    {kGetTextLength, CButtonEventHandler::Route<&CButtonEventHandler::OnGetTextLength>},
    {kGetDialogCode, CButtonEventHandler::Route<&CButtonEventHandler::OnGetDialogCode>},
    {kSetStyle, CButtonEventHandler::Route<&CButtonEventHandler::OnSetStyle>},
    {kSetFocus, CButtonEventHandler::Route<&CButtonEventHandler::OnSetFocus>},
    {kKillFocus, CButtonEventHandler::Route<&CButtonEventHandler::OnKillFocus>},
    {kTimer, CButtonEventHandler::Route<&CButtonEventHandler::OnTimer>},
    {kShowWindow, CButtonEventHandler::Route<&CButtonEventHandler::OnShowWindow>},
};

bool bAcceptsInput(CField* field) { return field->nState == CField::kActive && !field->bIsDisabled(); }

// The field of the window that has the focus, among the button's window's fields.
CField* pFocusedField(CField* button) {
  const ui::Hwnd focus = ui::GetFocus();
  // The test of focus in the condition matters: a null focus would otherwise match the first field
  // that has no window.
  for (uint32_t i = 0; focus && button->pContainer && i < button->pContainer->nCount(); ++i)
    if (button->pContainer->pFieldAt(i)->hWnd() == focus) return button->pContainer->pFieldAt(i);
  return nullptr;
}

// The product is formed in 64 bits, as 5000 * 500000 would overflow 32. The result is cut toward
// zero: 333 per mille of 100 is 33.
int32_t PerMille(int32_t size, int32_t value) { return int32_t(int64_t(size) * value / kPerMille); }

}  // namespace

// Releases the field still held when a press never reached its button-up.
CButtonEventHandler::~CButtonEventHandler() { ForgetPreviousFocus(); }

WindowHandler CButtonEventHandler::GetMessageHandler(uint32_t message) noexcept {
  return pFindHandler(kHandlers, message);
}

bool CButtonEventHandler::bInside(int32_t lParam) const noexcept {
  // The halves are signed, since a captured pointer can be left of or above the button: lParam
  // 0x0014FFFB gives x = -5, y = 20, which is outside.
  const int32_t x = int16_t(lParam & 0xFFFF), y = int16_t(uint32_t(lParam) >> 16);
  return button_->bCoversPoint(x, y);
}

void CButtonEventHandler::KeepPreviousFocus() noexcept {
  // Drops the field of an earlier unfinished press, so its reference is not lost when the pointer
  // is overwritten.
  ForgetPreviousFocus();
  previousFocus_ = pFocusedField(button_);
  // The button itself is not kept, as there would be no focus to give back; this comes before the
  // reference is taken.
  if (previousFocus_ == button_) previousFocus_ = nullptr;
  if (previousFocus_) previousFocus_->nAddReference();
}

void CButtonEventHandler::ForgetPreviousFocus() noexcept {
  if (previousFocus_) previousFocus_->nReleaseReference();
  previousFocus_ = nullptr;
}

int32_t CButtonEventHandler::OnButtonDown(uint32_t, int32_t) noexcept {
  if (!bAcceptsInput(button_)) return 0;
  // Must come before bTakeFocus, after which the previous field could no longer be found.
  KeepPreviousFocus();
  if (button_->bCanTakeFocus() && button_->bClickTakesFocus()) {
    button_->bTakeFocus(CField::kReasonUser, nullptr);
    // The focus change can end with the button's window gone, and then there is nothing to capture
    // for.
    if (!button_->hWnd()) return 0;
  }
  // With the capture, moves and the release arrive even when the pointer has left the button.
  ui::SetCapture(button_->hWnd());
  button_->SetVisualState(CButton::kPressed);
  return 0;
}

// Inside, the captured pointer shows the pressed look and a free one the
// hovered look; a pressed button the pointer left shows it pressed outside.
int32_t CButtonEventHandler::OnMouseMove(uint32_t, int32_t lParam) noexcept {
  const bool captured = ui::GetCapture() == button_->hWnd();
  const int32_t state = button_->nVisualState();
  if (bInside(lParam)) button_->SetVisualState(captured ? CButton::kPressed : CButton::kHovered);
  else if (state == CButton::kPressed) button_->SetVisualState(CButton::kPressedOutside);
  return 0;
}

int32_t CButtonEventHandler::OnButtonUp(uint32_t, int32_t lParam) noexcept {
  // Without the capture the press did not start here or was broken off, so the release is no
  // click.
  if (ui::GetCapture() != button_->hWnd()) return 0;
  // The capture ends before Click, so the event's code does not run with the mouse still bound to
  // this button.
  ui::ReleaseCapture();
  const bool inside = bInside(lParam);
  // The pressed look is cleared before the click; for a toggle button Click then sets the look
  // that fits its new checked state.
  button_->SetVisualState(CButton::kNormal);
  if (inside) button_->Click();
  // The window is tested after the click because the event may have closed the previous field's
  // window.
  if (previousFocus_ && previousFocus_->hWnd() && !button_->bKeepsFocusAfterClick())
    previousFocus_->bTakeFocus(CField::kReasonEnter, nullptr);
  ForgetPreviousFocus();
  return 0;
}

int32_t CButtonEventHandler::OnKeyDown(uint32_t key, int32_t lParam) noexcept {
  if (key == kArrowLeft || key == kArrowRight) return MoveFocus(key == kArrowRight), 0;
  if (key != kSpace) return button_->nOnKey(key, lParam, kKeyDown);
  // A toggle button acts on the key press and OnKeyUp ignores it; other buttons click on release.
  // The test for kPressed keeps a repeating space key from starting the press again.
  if (button_->bToggle) {
    button_->Click();
  } else if (button_->nVisualState() != CButton::kPressed) {
    ui::SetCapture(button_->hWnd());
    button_->SetVisualState(CButton::kPressed);
  }
  return 0;
}

// The arrows move the focus on to the next or the previous field.
void CButtonEventHandler::MoveFocus(bool forward) noexcept {
  CWindowFieldList* list = button_->pContainer;
  CField* target = !list ? nullptr : forward ? list->pFocusAfter(button_) : list->pFocusBefore(button_);
  // A null target, or a search that comes round to the button itself, leaves the focus where it
  // is.
  if (target && target != button_) target->bSetFocus(CField::kReasonUser, nullptr);
}

int32_t CButtonEventHandler::OnKeyUp(uint32_t key, int32_t lParam) noexcept {
  if (key != kSpace) return button_->nDefaultProcessing(button_->hWnd(), kKeyUp, key, lParam);
  // As with the pointer, the capture proves that the space press began on this button. The
  // pointer's position plays no part here, and no focus is given back.
  if (button_->bToggle || ui::GetCapture() != button_->hWnd()) return 0;
  ui::ReleaseCapture();
  button_->SetVisualState(CButton::kNormal);
  button_->Click();
  return 0;
}

int32_t CButtonEventHandler::OnSetText(uint32_t, int32_t lParam) noexcept {
  // Going through uint32_t keeps an address above 0x7FFFFFFF from being sign-extended.
  const auto* text = reinterpret_cast<const char16_t*>(uintptr_t(uint32_t(lParam)));
  if (!text) return 0;
  button_->pszCaption = text;
  if (button_->hWnd()) button_->InvalidateField(nullptr, 0);
  return 1;
}

// A buffer of n characters takes n - 1 of them and the end mark; a buffer
// of none takes nothing. The answer is the number of characters copied.
int32_t CButtonEventHandler::OnGetText(uint32_t wParam, int32_t lParam) noexcept {
  auto* buffer = reinterpret_cast<char16_t*>(uintptr_t(uint32_t(lParam)));
  // A size of 0 must stop here, since wParam - 1 would wrap to 4294967295.
  if (!buffer || wParam == 0) return 0;
  // For the caption "Cancel" and a buffer of 4, min(3, 6) copies "Can", puts the end mark at index
  // 3 and answers 3.
  const size_t copied = std::min<size_t>(wParam - 1, button_->pszCaption.size());
  std::memcpy(buffer, button_->pszCaption.data(), copied * sizeof(char16_t));
  buffer[copied] = u'\0';
  return int32_t(copied);
}

int32_t CButtonEventHandler::OnGetTextLength(uint32_t, int32_t) noexcept {
  // The end mark is not counted: a caption of 6 characters needs a buffer of 7 in OnGetText.
  return int32_t(button_->pszCaption.size());
}

int32_t CButtonEventHandler::OnGetDialogCode(uint32_t, int32_t) noexcept {
  // Reads the plain bDefault flag, so the answer does not depend on whether the owner window is
  // enabled, unlike bIsDefaultButton.
  return button_->bDefault ? kDefaultButtonCode : kButtonCode;
}

int32_t CButtonEventHandler::OnSetStyle(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = button_->nDefaultProcessing(button_->hWnd(), kSetStyle, wParam, lParam);
  // A nonzero lParam asks for a redraw; the window is tested again after the default processing.
  if (lParam && button_->hWnd()) button_->InvalidateField(nullptr, 0);
  return result;
}

int32_t CButtonEventHandler::OnSetFocus(uint32_t wParam, int32_t lParam) noexcept {
  // The flag is set before the repaint because nStatePicture uses it to choose the focused
  // picture.
  button_->bFocused = true;
  if (button_->hWnd()) button_->InvalidateField(nullptr, 0);
  return button_->nDefaultProcessing(button_->hWnd(), kSetFocus, wParam, lParam);
}

int32_t CButtonEventHandler::OnKillFocus(uint32_t wParam, int32_t lParam) noexcept {
  button_->bFocused = false;
  if (button_->hWnd()) button_->InvalidateField(nullptr, 0);
  return button_->nDefaultProcessing(button_->hWnd(), kKillFocus, wParam, lParam);
}

// A validation button that is shown, when made visible as when its window
// is being made, becomes its window's default push button.
int32_t CButtonEventHandler::OnShowWindow(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = button_->nDefaultProcessing(button_->hWnd(), kShowWindow, wParam, lParam);
  // wParam is zero when the window is being hidden, and hiding does not hand out the default role.
  if (wParam && button_->bIsDefaultCandidate()) button_->MakeDefault();
  return result;
}

// The ticks of the state image's animation; other timers go on.
int32_t CButtonEventHandler::OnTimer(uint32_t wParam, int32_t lParam) noexcept {
  CStateImageAnimator* states = button_->pStateImages();
  // The animator gets the picture number for the present state at each tick, and its true answer
  // ends the message here.
  if (states && states->OnTimer(wParam, button_->nImageState())) return 0;
  return button_->nDefaultProcessing(button_->hWnd(), kTimer, wParam, lParam);
}

ui::Rect CButtonEventHandler::LayoutPart(const ui::Rect& part, const ui::Rect& base, uint32_t flags) noexcept {
  const int32_t width = part.right - part.left, height = part.bottom - part.top;
  // Without flags all four base values are distances from the part's left top corner. For part
  // {10, 20, 210, 120} and base {100, 200, 500, 600} that gives {110, 220, 510, 620}.
  ui::Rect out{part.left + base.left, part.top + base.top, part.left + base.right, part.top + base.bottom};
  if (flags & kProportionalTop) out.top = part.top + PerMille(height, base.top);
  // Measured from out.top, so the proportional top must be settled first. In the same example top
  // becomes 20 + 20 = 40 and bottom 40 + 40 = 80; with the top flag alone, bottom would stay 620.
  if (flags & kProportionalHeight) out.bottom = out.top + PerMille(height, base.bottom - base.top);
  if (flags & kProportionalLeftAndWidth) {
    // Here left becomes 10 + 20 = 30 and right 30 + 80 = 110.
    out.left = part.left + PerMille(width, base.left);
    out.right = out.left + PerMille(width, base.right - base.left);
  }
  // Keeps whichever left edge was settled above and scales only the width.
  if (flags & kProportionalWidth) out.right = out.left + PerMille(width, base.right - base.left);
  return out;
}
