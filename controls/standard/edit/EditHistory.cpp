// The edit field's input history: the texts left in the field, kept in its
// saved state across runs ("\n" between them, newest first) and offered in
// a drop-down list while the user types.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text/WideText.h"
#include "controls/lists/combo/InputHistory.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The first three names are the keys of the saved state: changing one loses what was stored under
// it.
constexpr char16_t kRememberName[] = u"MemoriserHistoriqueSaisie";
constexpr char16_t kHistoryName[] = u"ListeHistoriqueSaisie";
constexpr char16_t kDropSizeName[] = u"TailleDD";
constexpr char16_t kPopupClassName[] = u"KelvaraHistoryPopup";
// A table's cell editor and a combo's edit part keep no history of their
// own: their owner does.
constexpr int32_t kMaximumListHeight = 200, kMaximumFitWidth = 1024, kFrame = 2;
constexpr size_t kMaximumEntryLength = 4096;
constexpr uint32_t kKeyF4 = 0x73;

int32_t PopupProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

// "width,height" with two numbers above 0.
bool bParseDropSize(const std::u16string& text, int32_t* width, int32_t* height) {
  // "300,150" gives 300 and 150, while "300" and "0,150" are refused. The outputs are written only
  // once both numbers pass.
  const size_t comma = text.find(u',');
  if (comma == std::u16string::npos) return false;
  const std::string w(text.begin(), text.begin() + ptrdiff_t(comma)), h(text.begin() + ptrdiff_t(comma) + 1, text.end());
  char* wEnd = nullptr;
  char* hEnd = nullptr;
  const long wide = std::strtol(w.c_str(), &wEnd, 10), high = std::strtol(h.c_str(), &hEnd, 10);
  if (wEnd == w.c_str() || hEnd == h.c_str() || wide <= 0 || high <= 0 || wide > INT32_MAX || high > INT32_MAX)
    return false;
  *width = int32_t(wide);
  *height = int32_t(high);
  return true;
}

// The entry is cut to the typed length before comparing, so "par" matches "Paris", and an empty
// text matches every entry.
bool bStartsIgnoringCase(const std::u16string& entry, const std::u16string& typed) {
  return entry.size() >= typed.size() && nWideCompareNoCase(entry.substr(0, typed.size()).c_str(), typed.c_str()) == 0;
}

}  // namespace

// With regardless set, the field's state is not looked at: loading and storing entries ask this
// way, while typing and opening the list need an active, enabled field.
bool CEdit::bHistoryApplies(bool regardless) noexcept {
  if (bMultiline || bRichInk) return false;
  if (!(nInputKind == kNumeric || (nInputKind == kText && !bPassword))) return false;
  if (!bIsAutoFeatureEnabled(this, kCommandKeepHistory)) return false;
  if (!regardless && (nState != kActive || bIsDisabled())) return false;
  const uint32_t owner = pContainerField ? pContainerField->nGetControlType() : 0;
  return owner != control_types::kTable && owner != control_types::kCombo && owner != control_types::kTableCombo;
}

void CEdit::LoadHistory() noexcept {
  const std::u16string key = GetStateKey();
  std::u16string saved;
  // The remember flag is read first because it decides whether a list is made at all; with nothing
  // saved, the field's present setting stands.
  if (!key.empty() && bLoadState(key.c_str(), kRememberName, &saved))
    bRememberHistory = std::strtol(std::string(saved.begin(), saved.end()).c_str(), nullptr, 10) != 0;
  // An existing list ends the load here, so calling this again neither makes a second popup nor
  // replaces the texts in memory.
  if (!bRememberHistory || !bHistoryApplies(true) || historyList_) return;
  CreateHistoryList();
  if (!key.empty() && bLoadState(key.c_str(), kHistoryName, &saved)) historyText_ = saved;
  LoadDropDownSize();
}

void CEdit::SaveHistory() noexcept {
  const std::u16string key = GetStateKey();
  // Without a key nothing is written and the changed flags stay set.
  if (key.empty()) return;
  if (historyChanged_) SaveState(key.c_str(), kHistoryName, historyText_.c_str());
  historyChanged_ = false;
  SaveDropDownSize();
}

void CEdit::LoadDropDownSize() noexcept {
  const std::u16string key = GetStateKey();
  std::u16string saved;
  int32_t width = 0, height = 0;
  // All three members change together, and only for a size that was found and parsed.
  if (key.empty() || !bLoadState(key.c_str(), kDropSizeName, &saved) || !bParseDropSize(saved, &width, &height)) return;
  dropSizeSet_ = true;
  dropWidth_ = width;
  dropHeight_ = height;
}

void CEdit::SaveDropDownSize() noexcept {
  const std::u16string key = GetStateKey();
  if (!dropSizeChanged_ || key.empty()) return;
  // Two 32-bit numbers take at most 11 characters each, so with the comma and the final zero 24 of
  // the 32 are used.
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", int(dropWidth_), int(dropHeight_));
  const std::string ascii(text);
  SaveState(key.c_str(), kDropSizeName, std::u16string(ascii.begin(), ascii.end()).c_str());
  dropSizeChanged_ = false;
}

// The list lives in a popup of its own, hidden until it is opened; it
// takes the field's font and tells the field which row was chosen.
void CEdit::CreateHistoryList() noexcept {
  // The class is registered once per process and the result kept, for all edit fields.
  static const bool registered = bRegisterWindowClass(kPopupClassName, PopupProc, ControlsModuleHandle());
  IFieldWindowPart* part = nullptr;
  if (!registered || nCreateFieldOfKind<CListBox>(&part) < 0 || !part) return;
  auto* list = static_cast<CListBox*>(part);
  list->owningCombo = this;
  const ui::Hwnd owner = pWindow && pWindow->hWnd() ? pWindow->hWnd() : hWnd();
  const int32_t width = std::max(nWidth, dropSizeSet_ ? dropWidth_ : 0);
  historyPopup_ = ui::CreateWindow(0, kPopupClassName, u"", ui::WS_POPUP | ui::WS_BORDER, 0, 0, width + kFrame,
                                   kMaximumListHeight + kFrame, owner, 0, ControlsModuleHandle(), nullptr);
  const ui::Rect place{0, 0, width, kMaximumListHeight};
  // A failure undoes each step in turn, leaving historyList_ null, which the other history methods
  // take as having no list.
  if (!historyPopup_ || !list->bCreateFieldWindow(historyPopup_, true, nullptr, &place)) {
    if (historyPopup_) ui::DestroyWindow(historyPopup_);
    historyPopup_ = 0;
    list->owningCombo = nullptr;
    list->nReleaseReference();
    return;
  }
  if (hWnd()) ui::SendMessage(list->hWnd(), ui::WM_SETFONT, uint32_t(ui::SendMessage(hWnd(), ui::WM_GETFONT, 0, 0)), 0);
  // Set only when both windows exist. The field holds the list's reference from here until
  // ReleaseHistoryList gives it back.
  historyList_ = list;
  if (INativeEdit* native = pGetControlInterface()) native->SetFormatRect();
  InvalidateField(nullptr, 0);
}

void CEdit::ReleaseHistoryList() noexcept {
  if (!historyList_) return;
  // The list's pointer to this field is cut first, since the list may outlive the release if
  // something else holds a reference.
  historyList_->owningCombo = nullptr;
  historyList_->Detach();
  historyList_->nReleaseReference();
  historyList_ = nullptr;
  // Windows destroys an owned popup along with its owner, so the handle may already be dead here.
  if (historyPopup_ && ui::IsWindow(historyPopup_)) ui::DestroyWindow(historyPopup_);
  historyPopup_ = 0;
  historyOpen_ = false;
}

void CEdit::FillHistoryList(int32_t prefixMode) noexcept {
  if (!historyList_) return;
  historyList_->DeleteAll();
  const std::u16string typed = GetControlText(0);
  // Mode 1 keeps only the entries that start with the field's text; other modes list them all.
  for (const std::u16string& entry : HistoryLines(historyText_))
    if (prefixMode != 1 || bStartsIgnoringCase(entry, typed)) historyList_->nAddRowText(entry);
}

void CEdit::PlaceHistoryList(bool fitContent) noexcept {
  if (!historyList_ || !historyPopup_) return;
  int32_t width = nWidth;
  // A kept width counts only when it is at least the field's own, whereas a kept height replaces
  // the computed one below.
  if (dropSizeSet_ && dropWidth_ >= width) width = dropWidth_;
  if (fitContent) {
    int32_t widest = 0;
    for (int32_t row = 0; row < historyList_->nGetRowCount(); ++row)
      if (const std::u16string* text = historyList_->pszGetRowText(row))
        widest = std::max(widest, historyList_->nTextWidth(*text));
    width = std::min(widest, kMaximumFitWidth) + kFrame;
  }
  // Five rows of 20 pixels give 100 and, with the frame, 102; fifteen rows are held to 200 in all.
  // The product is taken in 64 bits so that a long list cannot overflow it.
  const int64_t content = int64_t(historyList_->nGetRowCount()) * historyList_->nGetRowHeight();
  int32_t height = int32_t(std::min<int64_t>(content, kMaximumListHeight)) + kFrame;
  height = std::min(height, kMaximumListHeight);
  if (dropSizeSet_) height = dropHeight_;
  const ui::Rect field = FieldRectToScreen({0, 0, nWidth, nHeight});
  int32_t top = field.bottom;
  // The list goes above the field only when it would pass the bottom of the screen and fits above.
  // On a 320-pixel screen, a field from 280 to 300 with a 102-pixel list gets its top at 178; with
  // no room on either side it stays below.
  if (int64_t(top) + height > ui::SystemMetric(ui::SM_CYSCREEN) && field.top - height >= 0) top = field.top - height;
  historyRect_ = {field.left, top, field.left + width, top + height};
  ui::SetWindowPosition(historyPopup_, 0, field.left, top, width, height, ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  ui::SetWindowPosition(historyList_->hWnd(), 0, 0, 0, std::max(width - kFrame, 0), std::max(height - kFrame, 0),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  // The list's own size members must be set before the visible rows are counted again, as that
  // call is given no size.
  historyList_->nClientWidth = historyList_->nWidth = std::max(width - kFrame, 0);
  historyList_->nClientHeight = historyList_->nHeight = std::max(height - kFrame, 0);
  historyList_->nRecomputeVisibleRows();
}

void CEdit::OpenHistoryList() noexcept {
  if (!historyList_ || !historyPopup_) return;
  historyOpen_ = true;
  PlaceHistoryList(false);
  // Shown without being activated, so the focus stays in the field and the user can go on typing.
  ui::SetWindowPosition(historyPopup_, ui::HWND_TOPMOST, 0, 0, 0, 0,
                        ui::SWP_NOOWNERZORDER | ui::SWP_SHOWWINDOW | ui::SWP_NOACTIVATE | ui::SWP_NOMOVE |
                            ui::SWP_NOSIZE);
  // With the capture, presses outside the popup reach the list too, which is how it can be closed
  // by them or hand them to the text.
  ui::SetCapture(historyList_->hWnd());
}

void CEdit::CloseHistoryList(int32_t reason) noexcept {
  if (!historyOpen_) return;
  // Held until the end because the event run below may drop the last other reference to the field.
  nAddReference();
  // Only a click or Enter takes the entry, and it is taken while the list still has its current
  // row; every other reason just hides the popup.
  if (reason == kClosedByClick || reason == kClosedByEnter) {
    TakeHistoryEntry();
    bRunEvent(kEventHistoryChosen);
  }
  // Cleared before the capture is let go, so that RetakeHistoryCapture cannot take it back during
  // the close.
  historyOpen_ = false;
  if (historyList_ && historyList_->hWnd() && ui::GetCapture() == historyList_->hWnd()) ui::ReleaseCapture();
  if (historyPopup_) ui::ShowWindow(historyPopup_, ui::SW_HIDE);
  nReleaseReference();
}

void CEdit::TakeHistoryEntry() noexcept {
  if (!historyList_) return;
  const std::u16string* entry = historyList_->pszGetRowText(historyList_->nGetValidCurrentRow());
  if (!entry) return;
  // While this is set, OnHistoryTyping ignores the change of text made here, which would otherwise
  // filter the list again as if the user had typed.
  takingEntry_ = true;
  SetControlText(entry->substr(0, kMaximumEntryLength), true);
  if (INativeEdit* native = pGetControlInterface()) native->SetSelection(-1, -1, false);
  OnModified(true);
  takingEntry_ = false;
}

// While typing: the entries that start with the text typed, shown under
// the field, or the list closed when none does.
void CEdit::OnHistoryTyping() noexcept {
  if (takingEntry_ || !bRememberHistory || !historyList_ || !bHistoryApplies(false)) return;
  FillHistoryList(1);
  if (historyList_->nGetRowCount() > 0) {
    if (historyOpen_) PlaceHistoryList(false);
    else OpenHistoryList();
    // The first match is selected at once, so Enter takes it without an arrow key.
    historyList_->SetCurrentAndSelect(0);
  } else {
    CloseHistoryList(kClosedNoMatch);
  }
}

// The text left in the field joins the history, written at once.
void CEdit::AddToHistory() noexcept {
  CloseHistoryList(kClosedByFocus);
  if (!bRememberHistory || !historyList_ || !bHistoryApplies(true)) return;
  // Typing may have left only the matching entries in the list, so it is filled with the whole
  // history before the new text is added.
  FillHistoryList(0);
  if (!bAddTextToInputHistory(GetControlText(0), *historyList_, historyText_)) return;
  historyChanged_ = true;
  SaveHistory();
}

void CEdit::ClearHistory() noexcept {
  if (!bRememberHistory) return;
  CloseHistoryList(kClosedByEscape);
  if (historyList_) historyList_->DeleteAll();
  historyText_.clear();
  // Marked as changed so that the empty text overwrites the saved one; otherwise the old entries
  // would return at the next load.
  historyChanged_ = true;
  SaveHistory();
}

void CEdit::ToggleKeptHistory() noexcept {
  bRememberHistory = bRememberHistory ? 0 : 1;
  const std::u16string key = GetStateKey();
  // Must be saved before LoadHistory, which reads the flag back from the state and would otherwise
  // restore the old setting.
  if (!key.empty()) SaveState(key.c_str(), kRememberName, bRememberHistory ? u"1" : u"0");
  if (bRememberHistory) LoadHistory();
  else CloseHistoryList(kClosedByEscape);
  if (INativeEdit* native = pGetControlInterface()) native->SetFormatRect();
  InvalidateField(nullptr, 0);
}

// False means that nothing was opened, for instance with an empty history, and bHistoryKey then
// leaves the key to the field.
bool CEdit::bOpenWholeHistoryList() noexcept {
  if (!historyList_ || !bRememberHistory || !bHistoryApplies(false)) return false;
  FillHistoryList(0);
  if (historyList_->nGetRowCount() == 0) return false;
  OpenHistoryList();
  historyList_->SetCurrentAndSelect(0);
  return true;
}

bool CEdit::bHistoryKey(uint32_t key) noexcept {
  if (!historyList_ || !bRememberHistory) return false;
  // With the list closed, only Down and F4 are of interest, and they open it unfiltered.
  if (!historyOpen_) return (key == ui::VK_DOWN || key == kKeyF4) && bOpenWholeHistoryList();
  const int32_t row = historyList_->nGetValidCurrentRow(), count = historyList_->nGetRowCount();
  switch (key) {
    // The moves stop at the ends: with five rows, Down on row 4 stays on 4 and Up on row 0 stays
    // on 0.
    case ui::VK_DOWN: historyList_->SetCurrentAndSelect(std::min(row + 1, count - 1)); return true;
    case ui::VK_UP: historyList_->SetCurrentAndSelect(std::max(row - 1, 0)); return true;
    case ui::VK_RETURN: CloseHistoryList(row >= 0 ? kClosedByEnter : kClosedByEscape); return true;
    case ui::VK_ESCAPE: CloseHistoryList(kClosedByEscape); return true;
    // Other keys go on to the text with the list left open.
    default: return false;
  }
}

void CEdit::OnRowChosen(CListBox* list, int32_t) noexcept {
  if (list == historyList_) CloseHistoryList(kClosedByClick);
}

// A press on the text while the list is open is the text's: the caret
// moves and the list stays. The drop-down button's press closes it.
bool CEdit::bOnHistoryPress(ui::Point screen, uint32_t keys) noexcept {
  ui::Point point = screen;
  ui::Rect client{};
  if (!historyOpen_ || !hWnd() || !ui::ScreenToClient(hWnd(), &point) || !ui::ClientRect(hWnd(), &client) ||
      !client.Contains(point) || ButtonArea().Contains(point))
    return false;
  // The list gives up the capture before the press is sent on in client coordinates;
  // RetakeHistoryCapture takes it back later.
  if (historyList_ && historyList_->hWnd() && ui::GetCapture() == historyList_->hWnd()) ui::ReleaseCapture();
  ui::SendMessage(hWnd(), ui::WM_LBUTTONDOWN, keys, ui::MakeLParam(point.x, point.y));
  return true;
}

void CEdit::RetakeHistoryCapture() noexcept {
  // Taken back only when no window of the thread holds it, so a selection being dragged in the
  // text is not cut short.
  if (historyOpen_ && historyList_ && historyList_->hWnd() && !ui::GetCapture()) ui::SetCapture(historyList_->hWnd());
}

void CEdit::OnPressedOutside(CListBox* list) noexcept {
  // Closed as by Escape: the field's text stays and no entry is taken.
  if (list == historyList_) CloseHistoryList(kClosedByEscape);
}
