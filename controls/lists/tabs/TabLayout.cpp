// The layout of the tab strip: each tab's width from its caption, the rows
// the tabs are put in when they do not fit in one, the strip's thickness,
// the strip's rectangle and the area the pages cover.
#include <algorithm>

#include "controls/appearance/images/ImagePieces.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/objectmodel/text/SelectedFont.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

int32_t Width(CTab& tab) { return tab.ClientArea().Width(); }
int32_t Height(CTab& tab) { return tab.ClientArea().Height(); }
bool bHorizontal(const CTab& tab) { return tab.nOrientation == CTab::kTop || tab.nOrientation == CTab::kBottom; }

}  // namespace

int32_t CTab::nStripLength() noexcept {
  return std::max(0, (bHorizontal(*this) ? Width(*this) : Height(*this)) - nStripInset());
}

int32_t CTab::nTabHeight() noexcept {
  if (nStyle == kNoStrip) return 0;
  return bUsesTabImage() ? nDescTabHeight : nScaleForDisplay(nDescTabHeight);
}

int32_t CTab::nMeasureCaption(const std::u16string& caption) noexcept {
  if (caption.empty() || !hWnd()) return 0;
  const ui::Hdc dc = ui::ClientDc(hWnd());
  int32_t extent = 0;
  for (bool selected : {false, true}) {
    gdi::Size size{};
    const CSelectedFont font(dc, &CaptionFont(selected));
    gdi::TextExtent(dc, caption.c_str(), int32_t(caption.size()), &size);
    extent = std::max(extent, bHorizontal(*this) ? size.cx : size.cy);
  }
  ui::ReleaseDc(hWnd(), dc);
  return extent;
}

int32_t CTab::nPageImageExtent(const CPane& pane) noexcept {
  if (!pane.pLoadedImage) return 0;
  const SImageSize size = ImageSizeOf(pane.pLoadedImage);
  return bHorizontal(*this) ? size.width / Look().OtherTabStyle.nStatePictures() : size.height;
}

int32_t CTab::nImageTabLength() noexcept {
  const ImageSize& size = Look().TabImageSize;
  return Saturated(int64_t(bHorizontal(*this) ? size.width / 2 : size.height) - 2 * int64_t(nStripInset()));
}

// A tab image that may not stretch gives every tab its length; one that
// stretches is the shortest a tab may be.
int32_t CTab::nTabWidth(int32_t index) noexcept {
  CPane* pane = pPaneAt(index);
  if (!pane) return 0;
  const bool image = bHasLoadedTabImage();
  if (image && !bStretchTabImage()) return std::clamp(nImageTabLength(), 0, nStripLength());
  int64_t width = int64_t(nMeasureCaption(pane->Caption)) + nPageImageExtent(*pane) +
                  2 * (Look().nHorizontalMargin + 1) + (Look().bFrameOption ? 4 : 0) + 2 * Look().nTabSpacing +
                  nExtraSpacing;
  if (image) width = std::max<int64_t>(width, int64_t(nImageTabLength()) + 2 * (int64_t(nStripInset()) - 8));
  return int32_t(std::clamp<int64_t>(width, 0, nStripLength()));
}

bool CTab::bIsCountedTab(int32_t index) const noexcept {
  const CPane* pane = pPaneAt(index);
  return pane && pane->nState != kHidden && pane->bShown && !pane->bIsExcluded();
}

// A row always holds one tab at least.
int32_t CTab::nRowEnd(int32_t start) noexcept {
  int64_t sum = 0;
  const int32_t length = nStripLength();
  for (int32_t i = start; i < nPaneCount; ++i) {
    if (!bIsCountedTab(i)) continue;
    sum += static_cast<CTabPane*>(pPaneAt(i))->nTabWidth;
    if (sum > length && i > start) return i;
  }
  return nPaneCount;
}

void CTab::AssignRows() noexcept {
  int32_t row = 0;
  for (int32_t start = 0; start < nPaneCount; ++row) {
    const int32_t end = nRowEnd(start);
    for (int32_t i = start; i < end; ++i)
      if (auto* pane = static_cast<CTabPane*>(pPaneAt(i))) pane->nTabRow = row;
    start = end;
  }
  nRowCount = std::max(1, row);
  bBringCurrentRowToFront();
  const int32_t length = nStripLength();
  for (int32_t start = 0; start < nPaneCount;) {
    const int32_t end = nRowEnd(start);
    int64_t sum = 0;
    int32_t counted = 0;
    for (int32_t i = start; i < end; ++i)
      if (bIsCountedTab(i)) sum += static_cast<CTabPane*>(pPaneAt(i))->nTabWidth, ++counted;
    if (counted > 0) {
      const int64_t leftover = std::max<int64_t>(0, length - sum);
      const int64_t share = leftover / counted, rest = leftover % counted;
      for (int32_t i = start; i < end; ++i)
        if (auto* pane = static_cast<CTabPane*>(pPaneAt(i)))
          pane->nTabWidth = int32_t(pane->nTabWidth + share + (i < end - counted + rest ? 1 : 0));
    }
    start = end;
  }
}

// The row of the current pane swaps places with the row next to the body.
bool CTab::bBringCurrentRowToFront() noexcept {
  auto* current = static_cast<CTabPane*>(pCurrentPane());
  const int32_t front = nOrientation == kBottom ? 0 : nRowCount - 1;
  if (!current || nRowCount <= 1 || current->nTabRow == front) return false;
  const int32_t back = current->nTabRow;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (auto* pane = static_cast<CTabPane*>(pPaneAt(i)))
      pane->nTabRow = pane->nTabRow == back ? front : pane->nTabRow == front ? back : pane->nTabRow;
  return true;
}

void CTab::LayoutPaneStrip() noexcept {
  TakeTabHeightFromImage();
  const int32_t length = nStripLength();
  if (!Look().bFrameOption) {
    const int32_t oldSpacing = nExtraSpacing;
    nExtraSpacing = 0;
    int64_t total = 0;
    for (int32_t i = 0; i < nPaneCount; ++i) total += nTabWidth(i);
    if (length - total > 0 && nPaneCount > 0)
      nExtraSpacing = int32_t(std::min<int64_t>(kMostExtraSpacing, (length - total) / nPaneCount));
    if (nExtraSpacing != oldSpacing) InvalidateStrip();
  }
  if (nTabStyle() == kScrollingStrip) {
    for (int32_t i = 0; i < nPaneCount; ++i)
      if (auto* pane = static_cast<CTabPane*>(pPaneAt(i))) pane->nTabWidth = length / 2, pane->nTabRow = 0;
    nRowCount = 1;
    nStripThickness = nTabHeight();
    return;
  }
  int32_t widest = 0;
  for (int32_t i = 0; i < nPaneCount; ++i) widest = std::max(widest, nTabWidth(i));
  for (int32_t i = 0; i < nPaneCount; ++i) {
    auto* pane = static_cast<CTabPane*>(pPaneAt(i));
    if (!pane) continue;
    if (nTabsPerRow > 0) pane->nTabWidth = (length - nStripInset()) / std::min(nTabsPerRow, nPaneCount);
    else pane->nTabWidth = bWidthsFollowCaptions ? nTabWidth(i) : widest;
    pane->nTabRow = 0;
  }
  nRowCount = 1;
  if (nTabStyle() == kNormalStrip && !bFixedImageTabs() && nRowEnd(0) != nPaneCount) AssignRows();
  const int32_t thickness = int32_t(std::clamp<int64_t>(int64_t(nTabHeight()) * nRowCount, 0,
                                                        std::max(0, bHorizontal(*this) ? Height(*this) : Width(*this))));
  if (thickness == nStripThickness) return;
  const int32_t oldThickness = nStripThickness;
  nStripThickness = thickness;
  PlaceCurrentPane();
  if (thickness < oldThickness) InvalidateFreedStripEnds(thickness, oldThickness);
}

void CTab::InvalidateFreedStripEnds(int32_t thickness, int32_t oldThickness) noexcept {
  if (!hWnd()) return;
  const int32_t width = Width(*this), height = Height(*this), inset = nStripInset();
  const int32_t margin = std::max(0, Look().nHorizontalMargin);
  const int32_t across = bHorizontal(*this) ? height : width;
  // The freed band across the strip, counted from the field's edge.
  int32_t from = inset + thickness, to = inset + oldThickness;
  if (nOrientation == kBottom || nOrientation == kRight) from = across - to, to = across - inset - thickness;
  ui::Rect ends[2];
  if (bHorizontal(*this)) ends[0] = {0, from, margin, to}, ends[1] = {width - margin, from, width, to};
  else ends[0] = {from, 0, to, margin}, ends[1] = {from, height - margin, to, height};
  for (const ui::Rect& end : ends) ui::InvalidateRect(hWnd(), &end, true);
}

void CTab::PlaceCurrentPane() noexcept {
  auto* pane = static_cast<CTabPane*>(pCurrentPane());
  if (!pane || !pane->hGetPaneWindow()) return;
  const ui::Rect area = GetPaneArea();
  if (area.left != pane->rcPane.left || area.top != pane->rcPane.top || area.right != pane->rcPane.right ||
      area.bottom != pane->rcPane.bottom)
    pane->SetPaneRect(area);
}

ui::Rect CTab::GetStripRect() noexcept {
  const int32_t width = Width(*this), height = Height(*this);
  const int32_t reach = nStripThickness + nStripInset();
  switch (nOrientation) {
    case kTop: return {0, 0, width, std::min(height, reach)};
    case kBottom: return {0, std::max(0, height - reach), width, height};
    case kLeft: return {0, 0, std::min(width, reach), height};
    case kRight: return {std::max(0, width - reach), 0, width, height};
    default: return {0, 0, width, height};
  }
}

ui::Rect CTab::GetPaneArea() noexcept {
  ui::Rect area{0, 0, Width(*this), Height(*this)};
  const int32_t cut = nStripInset() + nStripThickness;
  switch (nOrientation) {
    case kTop: area.top += cut; break;
    case kBottom: area.bottom -= cut; break;
    case kLeft: area.left += cut; break;
    case kRight: area.right -= cut; break;
    default: break;
  }
  const int32_t border = nStripInset();
  area = {area.left + border, area.top + border, area.right - border, area.bottom - border};
  area.left = std::min(area.left, area.right);
  area.top = std::min(area.top, area.bottom);
  return area;
}

int32_t CTab::nVisibleTabEnd() noexcept {
  if (nTabStyle() != kScrollingStrip) return nPaneCount;
  int32_t counted = 0;
  for (int32_t i = std::max(0, nFirstVisibleTab); i < nPaneCount; ++i)
    if (bIsCountedTab(i) && ++counted == 3) return i + 1;
  return nPaneCount;
}
