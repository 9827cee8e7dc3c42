// The history band of a drop-down list: recently chosen rows shown above
// the scrolling rows, newest first, with a separator below them. A row
// already in the band is only chosen again; a new one goes in at its
// position. A list scrolled past its first row hides the band until it is
// back at the top. A browsing list keeps the band rows' records itself, so
// they show while the cache holds other rows.
#include <algorithm>

#include "controls/lists/listbox/ListBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

bool CListBox::bFindInHistoryBand(int32_t row, int32_t* index) noexcept {
  const auto found = std::find(historyBand_.rows.begin(), historyBand_.rows.end(), row);
  if (found == historyBand_.rows.end()) return false;
  if (index) *index = int32_t(found - historyBand_.rows.begin());
  return true;
}

bool CListBox::bHistoryBandShown() const noexcept { return !historyBand_.rows.empty() && firstVisible_ <= 0; }

int32_t CListBox::nHistoryBandHeight() const noexcept { return bHistoryBandShown() ? historyBand_.nTotalHeight() : 0; }

int32_t CListBox::nHistoryBandRowAt(int32_t x, int32_t y) noexcept {
  if (!bHistoryBandShown()) return -1;
  const int32_t entry = historyBand_.nHitTest(x, y);
  return entry < 0 ? -1 : historyBand_.rows[size_t(entry)];
}

void CListBox::AddToHistoryBand(int32_t row, int32_t position) noexcept {
  if (columnsPerLine > 1 || row < 0 || row >= nGetRowCount()) return;
  int32_t index = -1;
  if (!bFindInHistoryBand(row, &index)) {
    std::vector<int32_t>& rows = historyBand_.rows;
    index = std::clamp<int32_t>(position, 0, int32_t(rows.size()));
    if (bBrowsing()) {
      CRowPin pin;
      pin.Set(row, pGetRowRecord(row));
      historyBand_.pins.insert(historyBand_.pins.begin() + index, pin);
    }
    rows.insert(rows.begin() + index, row);
    if (hWnd() && ui::IsWindowVisible(hWnd())) UpdateScrollBars();
  }
  ScrollToTop();
  nSelectRow(row);
  SetCurrentRow(row);
  historyBand_.current = index;
  nRecomputeVisibleRows();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::RemoveFromHistoryBand(int32_t index) noexcept {
  std::vector<int32_t>& rows = historyBand_.rows;
  if (index < 0 || index >= int32_t(rows.size())) return;
  if (size_t(index) < historyBand_.pins.size()) {
    historyBand_.pins[size_t(index)].Reset();
    historyBand_.pins.erase(historyBand_.pins.begin() + index);
  }
  rows.erase(rows.begin() + index);
  if (historyBand_.current == index) historyBand_.current = -1;
  else if (historyBand_.current > index) --historyBand_.current;
  nRecomputeVisibleRows();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::ReleaseHistoryBand() noexcept {
  for (CRowPin& pin : historyBand_.pins) pin.Reset();
  historyBand_.pins.clear();
  historyBand_.rows.clear();
  historyBand_.current = -1;
}

CListRow* CListBox::pPinnedBandRecord(int32_t row) noexcept {
  for (const CRowPin& pin : historyBand_.pins)
    if (pin.row == row) return pin.record;
  return nullptr;
}

void CListBox::ClearHistoryBand() noexcept {
  ReleaseHistoryBand();
  nRecomputeVisibleRows();
  if (!hWnd()) return;
  UpdateScrollBars();
  ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::ShiftHistoryBand(int32_t row, int32_t delta) noexcept {
  if (historyBand_.rows.empty()) return;
  if (delta < 0) {
    int32_t index = -1;
    if (bFindInHistoryBand(row, &index)) RemoveFromHistoryBand(index);
  }
  for (int32_t& entry : historyBand_.rows)
    if (entry > row || (delta > 0 && entry == row)) entry += delta;
  for (CRowPin& pin : historyBand_.pins)
    if (pin.row > row || (delta > 0 && pin.row == row)) pin.row += delta;
}
