// The combo's drop-down: opened by keys, taps and the program (event 116
// first unless the program opens it), placed under the field (above it
// when there is no room below), and closed with a reason that decides
// whether event 117 runs and whether the highlighted row is dropped.
#include <algorithm>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/FullScreenDropDown.h"
#include "controls/lists/combo/handler/ComboHandler.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kDropMargin = 2, kDefaultDropRows = 25;
constexpr uint32_t kCodeOpens = 7, kCodeCloses = 8, kCodeEditChange = 5;
// The notices as the native control sends them (the code in both halves).
constexpr uint32_t kNoticeOpens = 0x70007, kNoticeCloses = 0x80008;
constexpr uint16_t kUsedMark = 0x100;
constexpr uint32_t kFillOnFirstDrop = CListBox::kRefillOnOpen | CListBox::kRefillNoSelection | 1;

int32_t nScreenHeight(ui::Hwnd window) {
  const ui::Hdc dc = ui::ClientDc(window);
  const int32_t height = dc ? gdi::DeviceCaps(dc, gdi::VERTRES) : 0;
  if (dc) ui::ReleaseDc(window, dc);
  return height > 0 ? height : ui::SystemMetric(ui::SM_CYSCREEN);
}

}  // namespace

bool CComboBox::bOpenDropDown(int32_t reason) noexcept {
  if (!hWnd() || !bTakesInput()) return false;
  if (bEditable ? !bOwnsWindow(ui::GetFocus()) : ui::GetFocus() != hWnd()) {
    ui::SetFocus(bEditable && hNativeEdit() ? hNativeEdit() : hWnd());
    if (!bOwnsWindow(ui::GetFocus())) return false;
  }
  if (reason != kOpenByProgram) {
    bOpenCancelled = 0;
    nAddReference();
    bRunEvent(kEventBeforeOpen);
    const bool gone = !bHasLiveWindow();
    nReleaseReference();
    if (gone || (bPopupWindowMode() && bOpenCancelled)) return false;
  }
  if (bEditable) {
    pszTextBeforeDrop = EditText();
    bTextBeforeDropSaved = 1;
  }
  if (bPopupWindowMode()) {
    ui::SendMessage(hWnd(), ui::WM_SETCURSOR, uint32_t(hWnd()), 1);
    ShowDropDown(true);
    return true;
  }
  FillListPartOnce();
  if (pList) {
    const int32_t rowHeight = pList->nGetDefaultRowHeight();
    if (rowHeight != pList->nGetRowHeight()) pList->SetRowHeight(rowHeight);
    pList->FetchRowsForHeight(bDropSizeSet ? nDropHeight : nScreenHeight(hWnd()) / 2);
  }
  ShowDropDown(true);
  return bIsDroppedDown();
}

// The first opening measures and lays out the list part's rows; a list part with a
// source that its window's creation left unbound (its rows come from the
// program's browse procedures) is filled then, the combo's row kept, or
// the value it kept selecting its row.
void CComboBox::FillListPartOnce() noexcept {
  if (!bListNotFilled || !pList) return;
  bListNotFilled = 0;
  if (pList->bKeepsCachedValue()) {
    ApplyKeptValue();
  } else if (pList->fillMode != CListBox::kFillByProgram && !pList->Content().bBound()) {
    pList->nBoundOperation(kFillOnFirstDrop, pList->pDataFileSource(), nullptr);
  }
  pList->RecomputeExtent();
  pList->nRecomputeVisibleRows();
}

// Rows not read yet are read; a kept value's row is then shown (a typed
// text without a kept value stays as it is).
void CComboBox::ApplyKeptValue() noexcept {
  if (!pList || !pList->bValueNotInList()) return;
  const bool kept = pList->bKeepsCachedValue();
  pList->ApplyCachedValue();
  if (kept) DisplaySelectedRow();
}

// A popup window opens in place of the list: the combo hears of it as of
// the native list's opening and closing.
void CComboBox::ShowDropDown(bool open) noexcept {
  if (!hWnd()) return;
  if (bPopupWindowMode()) {
    if (open && !bDroppedDownFlag) {
      ui::SendMessage(hWnd(), CComboHandler::kMsgNativeNotice, kNoticeOpens, 0);
      OpenPopupWindow(nullptr);
    } else if (!open && bDroppedDownFlag) {
      ui::SendMessage(hWnd(), CComboHandler::kMsgNativeNotice, kNoticeCloses, 0);
    }
    return;
  }
  if (bUseFullScreenDrop()) {
    if (open) return ShowFullScreenDrop();
    if (pFullScreenWindow) pFullScreenWindow->Hide();
    bDroppedDownFlag = 0;
    return;
  }
  if (open) {
    bDroppedDownFlag = 1;
    nDefaultProcessing(hWnd(), ui::CB_SHOWDROPDOWN, 1, 0);
    PlaceDropDown();
    ui::SendMessage(hWnd(), ui::WM_SETCURSOR, uint32_t(hWnd()), 1);
    // The open list holds the stylus: a press beside it closes it.
    if (pList && pList->hWnd()) ui::SetCapture(pList->hWnd());
    return;
  }
  nDefaultProcessing(hWnd(), ui::CB_SHOWDROPDOWN, 0, 0);
}

// The full-screen window covers the screen with the list part, its
// selected row current and in view.
void CComboBox::ShowFullScreenDrop() noexcept {
  if (!pFullScreenWindow || !pList) return;
  bDroppedDownFlag = 1;
  pList->ApplyCachedValue();
  // Placed once shown: the handheld shell gives the window its area then.
  pFullScreenWindow->Show();
  PlaceDropDown();
  pList->Invalidate(nullptr, 1);
  pList->UpdateScrollBars();
  if (nSelectedRow >= 0) pList->SetCurrentAndSelect(nSelectedRow);
  pList->EnsureCurrentVisible();
}

void CComboBox::OnFullScreenChoice() noexcept {
  if (!bDroppedDownFlag || !pList) return;
  nAddReference();
  bTextBeforeDropSaved = 0;
  if (bCloseDropDown(kCloseByFullScreen) && bHasLiveWindow()) OnRowChosen(pList, kChosenByKey);
  nReleaseReference();
}

bool CComboBox::bIsDroppedDown() noexcept {
  if (bPopupWindowMode() || bUseFullScreenDrop()) return bDroppedDownFlag != 0;
  return hWnd() && nDefaultProcessing(hWnd(), ui::CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool CComboBox::bCloseDropDown(int32_t reason) noexcept {
  if (!bHasLiveWindow() || !bIsDroppedDown()) return false;
  bClosing = 1;
  ShowDropDown(false);
  // The native list drops its highlighted row unless a row was chosen.
  const bool native = !bPopupWindowMode() && !bUseFullScreenDrop();
  if (native && reason != kCloseByTap && reason != kCloseByEnter && pList)
    pList->SetCurrentAndSelect(nSelectedRow);
  if (pList && pList->hWnd() && ui::GetCapture() == pList->hWnd()) ui::ReleaseCapture();
  bPressed = 0;
  Repaint();
  bClosing = 0;
  nAddReference();
  bDroppedDownFlag = bIsDroppedDown() ? 1 : 0;
  if (!bDroppedDownFlag) RunClosingEvent(reason);
  const bool alive = bHasLiveWindow();
  nReleaseReference();
  return alive;
}

int32_t CComboBox::nCloseIfOpen(int32_t reason) noexcept {
  return bDroppedDownFlag && bCloseDropDown(reason) ? 1 : 0;
}

// Reasons 0, 5 and 7 close without the closing event.
void CComboBox::RunClosingEvent(int32_t reason) noexcept {
  ui::SendMessage(hWnd(), kMsgDropClosed, uint32_t(reason), 0);
  if (!bHasLiveWindow()) return;
  if (reason == kCloseByEdit || reason == kCloseByFocus || reason == kCloseByProgram) return;
  bRunEvent(kEventAfterClose);
}

int32_t CComboBox::nGetDropDownHeight() noexcept {
  if (!pList) return 0;
  const int32_t margin = nScaleForDisplay(kDropMargin);
  int32_t max = pList->nDescHeight;
  if (max == 0) {
    const int32_t room = (ui::SystemMetric(ui::SM_CYSCREEN) - nHeight) / 2;
    max = std::min(kDefaultDropRows * pList->nGetDefaultRowHeight() + margin, room);
  }
  if (bDropSizeSet) max = nDropHeight;
  if (pList->bValueNotInList()) return max;
  if (bImageList) {
    int32_t measured = 0;
    if (!pList->bMeasureRowsHeight(max, &measured)) return max;
    return int32_t(std::min<int64_t>(int64_t(measured) + margin, max));
  }
  const int32_t rows = pList->nGetRowCount();
  if (rows == 0) return pList->nGetDefaultRowHeight();
  const int32_t step = std::max(pList->columnsPerLine, 1);
  // The history band shows above the rows.
  int64_t sum = margin + pList->nHistoryBandHeight();
  for (int32_t row = 0; row < rows && sum <= max; row += step) sum += pList->nRowExtent(row);
  return int32_t(std::min<int64_t>(sum, max));
}

void CComboBox::GetDropDownAnchorRect(ui::Rect* out) noexcept {
  ui::Point origin{0, 0};
  ui::ClientToScreen(hWnd(), &origin);
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  *out = {origin.x + client.left, origin.y + client.top, origin.x + client.right, origin.y + client.bottom};
}

void CComboBox::ComputeDropDownPosition(int32_t width, int32_t* height, int32_t* x, int32_t* y,
                                        bool* above) noexcept {
  (void)width;
  ui::Rect anchor{};
  GetDropDownAnchorRect(&anchor);
  *x = anchor.left;
  *y = anchor.bottom;
  *above = false;
  const int32_t screen = nScreenHeight(hWnd());
  if (int64_t(*y) + *height <= screen) return;
  const int32_t top = anchor.top;
  if (top - *height >= 0) {
    *y = top - *height;
    *above = true;
  } else {
    *height = std::max(screen - *y, 0);
  }
}

void CComboBox::PlaceDropDown() noexcept {
  if (bUseFullScreenDrop()) return PlaceFullScreenList();
  const ui::Hwnd list = hNativeList();
  if (!pList || !list) return;
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  int32_t width = client.Width();
  if (bDropSizeSet) width = std::max(width, nDropWidth);
  else if (bDropDownFitsList()) width = std::max(width, pList->nDescWidth);
  int32_t height = nGetDropDownHeight(), x = 0, y = 0;
  bool above = false;
  ComputeDropDownPosition(width, &height, &x, &y, &above);
  MoveListPart(list, {x - 1, y, x + width + 1, y + height});
}

void CComboBox::MoveListPart(ui::Hwnd list, const ui::Rect& rect) noexcept {
  ui::SetWindowPosition(list, 0, rect.left, rect.top, rect.Width(), rect.Height(),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  pList->nClientWidth = pList->nWidth = rect.Width();
  pList->nClientHeight = pList->nHeight = rect.Height();
  pList->nRecomputeVisibleRows();
  pList->UpdateScrollBars();
}

// The list part fills the full-screen window.
void CComboBox::PlaceFullScreenList() noexcept {
  if (!pFullScreenWindow || !pList || !pList->hWnd()) return;
  ui::Rect area{};
  pFullScreenWindow->GetListRect(&area);
  MoveListPart(pList->hWnd(), area);
}

// The native control's notices, reflected to the field: the list opens
// (the value kept for Escape), closes, or the typed text changed.
int32_t CComboBox::OnNativeNotice(uint32_t code) noexcept {
  if (code == kCodeOpens) {
    bDroppedDownFlag = 1;
    FillListPartOnce();
    if (pList && pList->hWnd()) {
      if (nSelectedRow >= 0) pList->SetCurrentAndSelect(nSelectedRow);
      pList->EnsureCurrentVisible();
    }
    // A row selected outside the band joins it; the band shows at the top.
    if (bSelectionHistoryEnabled() && nSelectedRow >= 0 && !pList->bFindInHistoryBand(nSelectedRow, nullptr)) {
      pList->ScrollToTop();
      AddToSelectionHistory();
    }
    GetValue(&valueBeforeDrop);
    return pszPopupWindow.empty() ? 0 : 1;
  }
  if (code == kCodeCloses) {
    bDroppedDownFlag = 0;
    valueBeforeDrop.m_nType |= kUsedMark;
    return 0;
  }
  if (code == kCodeEditChange) OnEditChange();
  return 0;
}

bool CComboBox::bUseFullScreenDrop() noexcept {
  return pszPopupWindow.empty() && bFullScreenDrop && bIsSmartphone();
}

void CComboBox::SetPushedState(int32_t pushed) noexcept {
  bPushedState = pushed & 1;
  if (bPushedState) bOpenCancelled = 1;
  if (!hWnd()) return;
  Invalidate(nullptr, 1);
  ui::UpdateWindow(hWnd());
}
