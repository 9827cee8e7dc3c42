#include "controls/standard/edit/EditEventHandler.h"

#include <cmath>
#include <string>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/contextmenu/MenuCommands.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/windows/editor/FullScreenEditing.h"
#include "platform/Clock.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kGetText = 0x000D, kSetFocus = 0x0007, kKillFocus = 0x0008, kPaint = 0x000F, kContextMenu = 0x007B,
                   kCommand = 0x0111, kTimer = 0x0113, kMouseMove = 0x0200, kLeftButtonDown = 0x0201,
                   kLeftButtonUp = 0x0202, kDoubleTap = 0x0203, kCut = 0x0300, kCopy = 0x0301, kPaste = 0x0302, kClear = 0x0303, kUndo = 0x0304,
                   kNativeNotification = 1741, kKeyDown = 0x0100, kChar = 0x0102, kHorizontalScroll = 0x0114;
// The native control's scroll notices, and the repaint reasons of a scroll.
constexpr uint32_t kScrolledHorizontally = 0x0601, kScrolledVertically = 0x0602, kTextFull = 0x0501;
constexpr uint32_t kRedrawDragged = 0x0008, kRedrawScrolled = 0x2000, kRedrawHorizontalNotice = 0x0100,
                   kRedrawVerticalNotice = 0x2100;
// The numeric keypad's plus and minus.
constexpr uint32_t kKeypadPlus = 0x6B, kKeypadMinus = 0x6D;
constexpr uint32_t kChange = 0x0300;
// The left button's flag in a mouse message's key word.
constexpr uint32_t kLeftButtonHeld = 0x01;
constexpr uint32_t kEndOfMenu = 0xFFFFFFFF;
constexpr int32_t kEndOfMenuMark = 0xFFFF;
constexpr int32_t kHintLeft = 2, kHintTop = 1;

// Messages the native control answers as they come.
template <uint32_t kMessage>
int32_t ToNative(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return object->nDefaultProcessing(object->hWnd(), kMessage, wParam, lParam);
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kGetText, CEditEventHandler::Route<&CEditEventHandler::OnGetText>},
    {kKeyDown, CEditEventHandler::Route<&CEditEventHandler::OnKeyDown>},
    {kChar, CEditEventHandler::Route<&CEditEventHandler::OnChar>},
    {kSetFocus, CEditEventHandler::Route<&CEditEventHandler::OnSetFocus>},
    {kKillFocus, CEditEventHandler::Route<&CEditEventHandler::OnKillFocus>},
    {kPaint, CEditEventHandler::Route<&CEditEventHandler::OnPaint>},
    {kContextMenu, CEditEventHandler::Route<&CEditEventHandler::OnContextMenu>},
    {kCommand, CEditEventHandler::Route<&CEditEventHandler::OnCommand>},
    {kTimer, CEditEventHandler::Route<&CEditEventHandler::OnTimer>},
    {kMouseMove, CEditEventHandler::Route<&CEditEventHandler::OnMouseMove>},
    {kLeftButtonDown, CEditEventHandler::Route<&CEditEventHandler::OnTap>},
    {kLeftButtonUp, CEditEventHandler::Route<&CEditEventHandler::OnTapRelease>},
    {kDoubleTap, CEditEventHandler::Route<&CEditEventHandler::OnDoubleTap>},
    {kCut, CEditEventHandler::Route<&CEditEventHandler::OnCut>},
    {CEditEventHandler::kMsgCompositionStart, CEditEventHandler::Route<&CEditEventHandler::OnCompositionStart>},
    {CEditEventHandler::kMsgCompositionEnd, CEditEventHandler::Route<&CEditEventHandler::OnCompositionEnd>},
    {kCopy, ToNative<kCopy>},
    {kPaste, CEditEventHandler::Route<&CEditEventHandler::OnPaste>},
    {kClear, ToNative<kClear>},
    {kUndo, ToNative<kUndo>},
    {kNativeNotification, CEditEventHandler::Route<&CEditEventHandler::OnNotify>},
    {kHorizontalScroll, CEditEventHandler::Route<&CEditEventHandler::OnHorizontalScroll>},
    {ui::WM_WINDOWPOSCHANGED, CEditEventHandler::Route<&CEditEventHandler::OnPositionChanged>},
    {CEditEventHandler::kMsgIgnoredRequest, CEditEventHandler::Route<&CEditEventHandler::OnIgnoredRequest>},
    {CEditEventHandler::kMsgSetControlText, CEditEventHandler::Route<&CEditEventHandler::OnSetControlText>},
    {CEditEventHandler::kMsgTakeBackFocus, CEditEventHandler::Route<&CEditEventHandler::OnTakeBackFocus>},
};

int32_t X(int32_t lParam) { return int16_t(lParam & 0xFFFF); }
int32_t Y(int32_t lParam) { return int16_t(uint32_t(lParam) >> 16); }

std::u16string ClipboardText(ui::Hwnd owner) {
  std::u16string text;
  if (!ui::ClipboardText(owner, &text)) text.clear();
  return text;
}

// Shift+End in a long single-line text selects from the caret to the end
// here: the control would stop at the end of the line it lays out.
constexpr int32_t kLongSingleLine = 1025;

bool bSelectedToLongEnd(CEdit& edit) {
  INativeEdit* native = edit.pGetControlInterface();
  if (edit.bMultiline || ui::KeyState(ui::VK_SHIFT) >= 0 || !native) return false;
  const int32_t length = native->nTextLength();
  if (length < kLongSingleLine) return false;
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  native->SetSelection(start, length, true);
  return true;
}

}  // namespace

int32_t CEditEventHandler::DefaultProcessing(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  return edit_->CallDefaultProc(message, wParam, lParam);
}

WindowHandler CEditEventHandler::GetMessageHandler(uint32_t message) noexcept {
  return pFindHandler(kHandlers, message);
}

int32_t CEditEventHandler::OnSetFocus(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = edit_->CInteractiveField::OnSetFocus(wParam, lParam);
  INativeEdit* native = edit_->pGetControlInterface();
  if ((edit_->pMask() || edit_->bValueIsNull()) && edit_->bShowsDisplayForm()) edit_->ShowValue(true);
  if (edit_->bSelectAllOnFocus && native) native->SetSelection(0, -1, false);
  edit_->StartHintFade();
  return result;
}

// Leaving for another window of the application checks the text; a
// refused text keeps the focus, an accepted one is shown in its display
// form.
int32_t CEditEventHandler::OnKillFocus(uint32_t wParam, int32_t lParam) noexcept {
  INativeEdit* native = edit_->pGetControlInterface();
  if (edit_->bSelectAllOnFocus && native) native->SetSelection(0, 0, false);
  edit_->StopHintFade();
  edit_->CloseHistoryList(CEdit::kClosedByFocus);
  const int32_t result = edit_->CInteractiveField::OnKillFocus(wParam, lParam);
  if (wParam == 0 || (edit_->pWindow && (edit_->pWindow->byFlags & CField::kFlagClosing))) return result;
  if (!edit_->bValidateOnExit()) {
    // The focus is taken back once the change that took it has ended.
    ui::PostMessage(edit_->hWnd(), kMsgTakeBackFocus, 0, 0);
    return result;
  }
  if (edit_->pMask() || edit_->bValueIsNull()) edit_->ShowValue(false);
  edit_->AddToHistory();
  return result;
}

// The control paints its text; an empty field shows its hint over it,
// and the button area is drawn last.
int32_t CEditEventHandler::OnPaint(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = DefaultProcessing(kPaint, wParam, lParam);
  const ui::Hdc dc = ui::ClientDc(edit_->hWnd());
  if (!dc) return result;
  if (edit_->bHintVisible()) {
    const int32_t mode = gdi::SetBackMode(dc, 1);
    const uint32_t previous = gdi::SetTextColour(dc, edit_->nHintColour());
    gdi::TextOut(dc, kHintLeft, kHintTop, edit_->HintText.c_str(), int32_t(edit_->HintText.size()));
    gdi::SetTextColour(dc, previous);
    gdi::SetBackMode(dc, mode);
  }
  edit_->PaintButtonArea(dc);
  edit_->PaintContentFrame(dc);
  ui::ReleaseDc(edit_->hWnd(), dc);
  return result;
}

int32_t CEditEventHandler::OnContextMenu(uint32_t wParam, int32_t lParam) noexcept {
  const std::u16string& name = edit_->pszBaseText9;
  if (name == kNoContextMenu) return 0;
  if (name == kNoAutoMenu) return DefaultProcessing(kContextMenu, wParam, lParam);
  // A field converting currencies offers its amount in each currency first.
  if (edit_->bShowCurrencyMenu(X(lParam), Y(lParam))) return 0;
  menuOpen_ = true;
  if (!name.empty()) {
    bContextMenuFromMessage(edit_, ui::Hwnd(wParam), lParam);
  } else if (const ui::Hmenu menu = edit_->BuildContextMenu()) {
    ui::TrackPopupMenu(menu, ui::TPM_LEFTBUTTON, X(lParam), Y(lParam), edit_->hWnd());
    ui::DestroyMenu(menu);
  }
  ui::PostMessage(edit_->hWnd(), kCommand, kEndOfMenu, kEndOfMenuMark);
  return 0;
}

int32_t CEditEventHandler::OnCommand(uint32_t wParam, int32_t lParam) noexcept {
  if (wParam == kEndOfMenu && lParam == kEndOfMenuMark) {
    menuOpen_ = false;
    return 0;
  }
  return nRunMenuCommand(edit_, wParam, lParam);
}

int32_t CEditEventHandler::OnTimer(uint32_t wParam, int32_t lParam) noexcept {
  if (wParam != CEdit::kHintTimer) return DefaultProcessing(kTimer, wParam, lParam);
  edit_->HintFadeStep();
  return 0;
}

// A press on the button area is the button's. A third tap soon after a
// double tap and near it selects the whole text.
int32_t CEditEventHandler::OnTap(uint32_t wParam, int32_t lParam) noexcept {
  if (edit_->bPressButtonArea(X(lParam), Y(lParam))) return 0;
  const uint32_t since = platform::TickCount() - doubleTapTime_;
  const double distance = std::hypot(double(X(lParam) - doubleTapX_), double(Y(lParam) - doubleTapY_));
  const bool third = doubleTapTime_ != 0 && edit_->bHasFocus() && since < ui::kDoubleTapMs &&
                     int32_t(distance) <= kTripleTapSlack;
  doubleTapTime_ = 0;
  if (third) {
    if (INativeEdit* native = edit_->pGetControlInterface()) native->SetSelection(0, -1, true);
    return 0;
  }
  if (!edit_->bTakeFocusForPress()) return 0;
  return DefaultProcessing(kLeftButtonDown, wParam, lParam);
}

// The open history list takes the stylus back once the text's press ends.
int32_t CEditEventHandler::OnTapRelease(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = DefaultProcessing(kLeftButtonUp, wParam, lParam);
  edit_->RetakeHistoryCapture();
  return result;
}

int32_t CEditEventHandler::OnDoubleTap(uint32_t wParam, int32_t lParam) noexcept {
  if ((wParam & kLeftButtonHeld) && edit_->bTakesFocusOnTap()) {
    doubleTapTime_ = platform::TickCount();
    if (doubleTapTime_ == 0) doubleTapTime_ = 1;
    doubleTapX_ = X(lParam);
    doubleTapY_ = Y(lParam);
  }
  return DefaultProcessing(kDoubleTap, wParam, lParam);
}

// A date or time is copied and cleared rather than cut.
int32_t CEditEventHandler::OnCut(uint32_t wParam, int32_t lParam) noexcept {
  if (edit_->nInputKind == CEdit::kDate || edit_->nInputKind == CEdit::kTime) {
    DefaultProcessing(kCopy, 0, 0);
    return DefaultProcessing(kClear, 0, 0);
  }
  return DefaultProcessing(kCut, wParam, lParam);
}

int32_t CEditEventHandler::OnCompositionStart(uint32_t wParam, int32_t lParam) noexcept {
  compositionText_ = edit_->GetControlText(0);
  if (INativeEdit* native = edit_->pGetControlInterface()) native->GetSelection(&compositionStart_, &compositionEnd_);
  composing_ = true;
  return DefaultProcessing(kMsgCompositionStart, wParam, lParam);
}

int32_t CEditEventHandler::OnCompositionEnd(uint32_t wParam, int32_t lParam) noexcept {
  if (composing_ && edit_->GetControlText(0) != compositionText_)
    edit_->CheckComposedText(compositionText_, compositionStart_, compositionEnd_);
  composing_ = false;
  compositionText_.clear();
  return DefaultProcessing(kMsgCompositionEnd, wParam, lParam);
}

// The clipboard's text, through the mask's filter, replaces the selection
// directly: the user's clipboard is read, never replaced.
int32_t CEditEventHandler::OnPaste(uint32_t wParam, int32_t lParam) noexcept {
  if (edit_->nState != CField::kActive || edit_->bIsDisabled()) return 0;
  if (edit_->bRichInk || (edit_->bMultiline && edit_->nInputKind == CEdit::kText))
    return DefaultProcessing(kPaste, wParam, lParam);
  const std::u16string text = ClipboardText(edit_->hWnd());
  if (text.empty()) return 0;
  edit_->PasteText(text);
  return 0;
}

// The keypad's plus and minus step a date field's day (their characters
// are then not typed); the delete key goes to a mask that wants it.
int32_t CEditEventHandler::OnKeyDown(uint32_t wParam, int32_t lParam) noexcept {
  edit_->bKeypadMinus = wParam == kKeypadMinus;
  swallowChar_ = false;
  if ((wParam == kKeypadPlus || wParam == kKeypadMinus) && edit_->StepDate(wParam == kKeypadPlus ? 1 : -1)) {
    swallowChar_ = true;
    return 0;
  }
  if (wParam == ui::VK_DELETE && edit_->OnMaskDelete(false)) return 0;
  if (edit_->bHistoryKey(wParam)) return 0;
  if (wParam == ui::VK_RETURN && bOpenFullScreenEditor(*edit_)) return 0;
  if (wParam == ui::VK_END && bSelectedToLongEnd(*edit_)) return 0;
  return DefaultProcessing(kKeyDown, wParam, lParam);
}

int32_t CEditEventHandler::OnChar(uint32_t wParam, int32_t lParam) noexcept {
  if (swallowChar_) {
    swallowChar_ = false;
    return 0;
  }
  if (edit_->OnMaskChar(char16_t(wParam))) return 0;
  return DefaultProcessing(kChar, wParam, lParam);
}

int32_t CEditEventHandler::OnNotify(uint32_t wParam, int32_t) noexcept {
  const uint32_t code = wParam >> 16;
  if (code == kChange && !edit_->bSettingText()) edit_->OnModified(true);
  if (code == kTextFull) edit_->Refuse();
  if (code == kScrolledHorizontally && edit_->bRepaintsScrolledContents())
    edit_->InvalidateField(nullptr, kRedrawHorizontalNotice);
  if (code == kScrolledVertically && edit_->bRepaintsScrolledContents())
    edit_->InvalidateField(nullptr, kRedrawVerticalNotice);
  return 0;
}

int32_t CEditEventHandler::OnPositionChanged(uint32_t wParam, int32_t lParam) noexcept {
  const auto* position = reinterpret_cast<const ui::WindowPos*>(uintptr_t(uint32_t(lParam)));
  if (position && (position->flags & ui::SWP_SHOWWINDOW) && bIsSmartphone() && edit_->bHasFocus()) {
    ui::SetFocus(0);
    ui::SetFocus(edit_->hWnd());
  }
  const WindowHandler base = edit_->CInteractiveField::GetMessageHandler(ui::WM_WINDOWPOSCHANGED);
  return base ? base(edit_, wParam, lParam) : DefaultProcessing(ui::WM_WINDOWPOSCHANGED, wParam, lParam);
}

// The hover look first; then the control sees the move, so that a held
// button extends the selection. A see-through field repaints what the
// moving selection uncovers.
int32_t CEditEventHandler::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  const bool held = ui::KeyState(ui::VK_LBUTTON) < 0;
  edit_->CInteractiveField::OnMouseMove(wParam, lParam);
  const int32_t result = DefaultProcessing(kMouseMove, wParam, lParam);
  if (held && edit_->bIsTransparent()) edit_->InvalidateField(nullptr, kRedrawDragged);
  return result;
}

int32_t CEditEventHandler::OnHorizontalScroll(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = DefaultProcessing(kHorizontalScroll, wParam, lParam);
  if (edit_->bRepaintsScrolledContents()) edit_->InvalidateField(nullptr, kRedrawScrolled);
  return result;
}

// Only a text that a sender of the library registered is taken: the word
// could come from anywhere.
int32_t CEditEventHandler::OnSetControlText(uint32_t wParam, int32_t) noexcept {
  if (!wParam || !LivePrivateRequests().bContains(wParam)) return 0;
  edit_->SetControlText(reinterpret_cast<const char16_t*>(uintptr_t(wParam)), false);
  return 0;
}

int32_t CEditEventHandler::OnTakeBackFocus(uint32_t, int32_t) noexcept {
  if (edit_->bTakesFocusOnTap()) ui::SetFocus(edit_->hWnd());
  return 0;
}

int32_t CEditEventHandler::OnGetText(uint32_t wParam, int32_t lParam) noexcept {
  INativeEdit* native = edit_->pGetControlInterface();
  return native ? native->nGetText(reinterpret_cast<char16_t*>(uintptr_t(uint32_t(lParam))), wParam) : 0;
}
