// Owner-drawn menu items: their size, and their painting in the style of
// their state (bar or drop-down, selected or not), with the shortcut
// column, the check mark, the separator line, a bar item's image and an
// image given as caption markup.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/appearance/utilities/CheckMark.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/standard/menus/Menu.h"
#include "drawing/pictures/PictureInterface.h"
#include "controls/windows/window/Window.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kSeparatorExtent = 10, kKeyGap = 10, kArrowWidth = 8, kArrowGap = 8;
constexpr int32_t kCheckMargin = 8, kImageMargin = 25, kBarImageMargin = 16;
constexpr int32_t kImageOnlyWidth = 22, kImageOnlyHeight = 21, kImageFrame = 2;
// The column a bar item's image or an image markup is drawn in.
constexpr int32_t kImageColumn = 22;
constexpr uint32_t kImageCentred = 2;
constexpr uint32_t kButtonShadow = 0xF3000000;
constexpr int32_t kHighDpi = 192;

// A style with its colours resolved to those it shows.
CTextStyle ShownStyle(const CMenuItem& item, int32_t n) noexcept {
  // Works on a copy, so the item itself keeps its colours marked as not set.
  CTextStyle style = item.Appearance.StyleOf(n);
  style.nFontColour = item.nTextColour(n);
  style.nBackColour = item.nBackgroundColour(n);
  return style;
}

// The larger size of a text in the fonts of styles 3 and 4.
gdi::Size TextSize(ui::Hdc dc, const CMenuItem& item, const std::u16string& text) noexcept {
  // Width and height are maximised separately, so the item has room in either state: 60 x 14 and
  // 55 x 16 give 60 x 16.
  gdi::Size most{};
  for (int32_t n : {CMenuItemAppearance::kDropDown, CMenuItemAppearance::kDropDownSelected}) {
    CTextStyle style = ShownStyle(item, n);
    CTextPainter painter(style);
    gdi::Size size{};
    painter.MeasureText(dc, text, 0, 0, &size);
    most = {std::max(most.cx, size.cx), std::max(most.cy, size.cy)};
  }
  return most;
}

// The caption without its shortcut part: "Save", a tab and "Ctrl+S" give "Save". A caption that
// does not split, as with bar items, comes back whole.
std::u16string LabelOf(const CMenuItem& item) {
  std::u16string label, key;
  return item.bSplitCaption(&label, &key) ? label : item.Caption;
}

std::u16string KeyTextOf(const CMenuItem& item) {
  std::u16string label, key;
  return item.bSplitCaption(&label, &key) ? key : u"";
}

// The widest key text among the visible items of the parent (or the item).
int32_t KeyColumnWidth(ui::Hdc dc, CMenuItem& item) noexcept {
  int32_t widest = 0;
  auto measure = [&](CMenuItem& each) {
    const std::u16string key = KeyTextOf(each);
    if (!key.empty()) widest = std::max(widest, TextSize(dc, each, key).cx);
  };
  // Measuring the siblings gives items of one menu the same column width, whichever of them is
  // being measured; hidden ones do not widen it.
  if (!item.pParent) measure(item);
  else
    for (CMenuItem* each : item.pParent->Items)
      if (each->bItemVisible) measure(*each);
  return widest;
}

// Space kept free left of the text. A drop-down item gets 8, or 16 at high resolution, and 25 once
// any item of its parent has an image, so that the texts line up. A bar item gets 16 only when it
// names an image itself, otherwise 0.
int32_t LeftMargin(CMenuItem& item) noexcept {
  if (!item.pParent) return 0;
  int32_t margin = item.bIsBarItem() ? 0 : (item.bIsHighResolution() ? 2 * kCheckMargin : kCheckMargin);
  if (item.pParent->bAnyItemHasImage()) {
    if (!item.bIsBarItem()) margin = std::max(margin, kImageMargin);
    else if (!item.ImageName.empty()) margin = std::max(margin, kBarImageMargin);
  }
  return margin;
}

// Room for the submenu arrow, which only a menu inside a drop-down needs. Measure adds it and Draw
// keeps the text out of it.
int32_t ArrowWidth(const CMenuItem& item) noexcept { return item.bIsMenu() && !item.bIsBarItem() ? kArrowWidth : 0; }

void FillSolid(ui::Hdc dc, const ui::Rect& rect, uint32_t colour) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  // A colour that cannot be resolved paints nothing and leaves what is already there.
  if (rgb == kColourUnresolved) return;
  const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
  gdi::FillRect(dc, rect, brush);
  gdi::DeleteObject(brush);
}

}  // namespace

int32_t CMenuItem::nResolution() noexcept {
  // Climbs from the item through its parents; the first one attached to a CWindow decides. If none
  // is, the design resolution applies.
  for (CMenuItem* item = this; item; item = item->pParent)
    if (auto* window = dynamic_cast<CWindow*>(item->pWindow)) return window->nDpiX;
  return CCaptionRenderer::kDesignResolution;
}

bool CMenuItem::bIsHighResolution() noexcept { return nResolution() >= kHighDpi; }

void CMenuItem::LoadImageIfNeeded() noexcept {
  // A name equal to failedImage_ is not tried again, which matters because both measuring and
  // painting come through here.
  if (!image_ && !ImageName.empty() && ImageName != failedImage_) LoadImage();
}

// With labelOnly the shortcut column, arrow and gaps are left out; Draw uses that width to place
// the shortcuts. Example for an enabled drop-down item that is no submenu: margin 8, label 60 and
// keys 40 make 108, the arrow gap 116 and the key gap 126, while labelOnly gives 68.
void CMenuItem::Measure(ui::Hdc dc, int32_t* width, int32_t* height, bool labelOnly) noexcept {
  *width = *height = 0;
  // A separator has an extent along one axis only, width in the bar and height in a drop-down; the
  // other stays 0.
  if (bSeparator) {
    (bIsBarItem() ? *width : *height) = kSeparatorExtent;
    return;
  }
  LoadImageIfNeeded();
  const gdi::Size text = TextSize(dc, *this, LabelOf(*this));
  if (bIsImageOnlyBarItem()) {
    // An image-only bar item has a fixed size that ignores its text: 22 x 21, or 44 x 42 at high
    // resolution.
    const int32_t scale = bIsHighResolution() ? 2 : 1;
    *width = kImageOnlyWidth * scale, *height = kImageOnlyHeight * scale;
    return;
  }
  const int32_t keys = labelOnly ? 0 : KeyColumnWidth(dc, *this);
  const bool disabled = bIsDisabled();
  *width = LeftMargin(*this) + text.cx + keys + (disabled ? 1 : 0);
  if (!labelOnly) *width += ArrowWidth(*this) + kArrowGap;
  if (keys > 0) *width += kKeyGap;
  *height = text.cy + 4 + (disabled ? 1 : 0);
  // A drop-down item is as high as its image and its frame.
  if (!bIsBarItem() && image_) *height = std::max(*height, image_->nCellHeight() + kImageFrame);
}

void CMenuItem::MeasureForWindow(CField* window, int32_t* width, int32_t* height) noexcept {
  const ui::Hwnd hwnd = window ? window->hWnd() : 0;
  // Measuring needs a device context even when nothing is being painted; it is released with the
  // same window handle it was obtained for.
  const ui::Hdc dc = ui::ClientDc(hwnd);
  Measure(dc, width, height, false);
  ui::ReleaseDc(hwnd, dc);
}

void CMenuItem::Measure(uint32_t* width, uint32_t* height) noexcept {
  int32_t w = 0, h = 0;
  MeasureForWindow(pWindow, &w, &h);
  *width = uint32_t(w), *height = uint32_t(h);
}

void CMenuItem::Draw(uint32_t dc, const int32_t rect[4], bool selected) noexcept {
  Draw(ui::Hdc(dc), ui::Rect{rect[0], rect[1], rect[2], rect[3]}, selected);
}

void CMenuItem::Draw(ui::Hdc dc, const ui::Rect& rect, bool selected) noexcept {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const bool bar = bIsBarItem();
  if (bSeparator) {
    const int32_t n = bar ? CMenuItemAppearance::kBar : CMenuItemAppearance::kDropDown;
    FillSolid(dc, rect, nBackgroundColour(n));
    // The line is one pixel thick, in the middle, and stops 2 pixels short of both ends: a bar
    // separator of 10 x 20 at the origin gets x 5 to 6 and y 2 to 18.
    const ui::Rect line = bar ? ui::Rect{(rect.left + rect.right) / 2, rect.top + 2, (rect.left + rect.right) / 2 + 1,
                                         rect.bottom - 2}
                              : ui::Rect{rect.left + 2, (rect.top + rect.bottom) / 2, rect.right - 2,
                                         (rect.top + rect.bottom) / 2 + 1};
    FillSolid(dc, line, nTextColour(n));
    return;
  }
  const int32_t n = bar ? (selected ? CMenuItemAppearance::kBarSelected : CMenuItemAppearance::kBar)
                        : (selected ? CMenuItemAppearance::kDropDownSelected : CMenuItemAppearance::kDropDown);
  FillSolid(dc, rect, nBackgroundColour(n));
  CTextStyle style = ShownStyle(*this, n);
  // The background has just been filled, so the text is drawn over it without one of its own.
  style.nBackColour = kColourNone;
  const bool disabled = bIsDisabled();
  // A disabled item under the selection shows its text in the shadow colour instead of the
  // painter's disabled look, hence drawnDisabled is false for it.
  if (selected && disabled) style.nFontColour = kButtonShadow;
  CTextPainter painter(style);
  const SPaintTarget paint{dc, 0, 0};
  const int32_t margin = LeftMargin(*this);
  ui::Rect text{rect.left + margin, rect.top, rect.right - ArrowWidth(*this), rect.bottom};
  std::u16string label, key;
  const bool drawnDisabled = disabled && !selected;
  if (bSplitCaption(&label, &key)) {
    // The shortcuts start after the widest visible label, so they form one column. With a widest
    // label width of 68 they begin at rect.left + 78.
    int32_t widest = 0;
    for (CMenuItem* each : pParent ? pParent->Items : std::vector<CMenuItem*>{this}) {
      if (!each->bItemVisible) continue;
      int32_t w = 0, h = 0;
      each->Measure(dc, &w, &h, true);
      widest = std::max(widest, w);
    }
    painter.DrawTextInRect(paint, label, text, drawnDisabled);
    painter.DrawTextInRect(paint, key, {rect.left + widest + kKeyGap, text.top, text.right, text.bottom},
                           drawnDisabled);
  } else {
    painter.DrawTextInRect(paint, Caption, text, drawnDisabled);
  }
  LoadImageIfNeeded();
  // The check mark uses the left margin, so an item that names an image shows none. Without a
  // parent the margin is 0 and the mark is 1 pixel wide.
  if (bChecked && !bar && ImageName.empty()) {
    const int32_t width = bIsHighResolution() ? 2 * kCheckMargin : kCheckMargin;
    const ui::Rect mark{rect.left, rect.top + 2, rect.left + std::min(width, std::max(margin, 1)), rect.bottom - 2};
    DrawColouredCheckMark(dc, mark.left, mark.top, mark.right, mark.bottom, style.nFontColour, nBackgroundColour(n));
  }
  // Takes disabled, not drawnDisabled: the image looks disabled even while the item is selected.
  DrawImage(dc, rect, painter, disabled);
}

// An image markup in the image column; a bar item's image centred there,
// or over the whole rectangle of an image-only bar item.
void CMenuItem::DrawImage(ui::Hdc dc, const ui::Rect& rect, CTextPainter& painter, bool disabled) noexcept {
  const ui::Rect column{rect.left, rect.top, std::min(rect.right, rect.left + kImageColumn), rect.bottom};
  // Without a loaded image, the name may itself be markup; it is drawn only if it contains the
  // markup escape.
  if (!image_) {
    if (ImageName.find(kMarkupEscape) != std::u16string::npos)
      painter.DrawMarkupText({dc, 0, 0}, ImageName, nResolution(), column, false, pWindow);
    return;
  }
  CImageInterface* image = bIsBarItem() ? image_->GetImage() : nullptr;
  if (!image) return;
  if (CImageSettings* settings = image->pSettings()) {
    settings->SetDisplayMode(kImageCentred);
    // The settings are released here once the display mode is set; the image is still used below.
    settings->Release();
  }
  const ui::Rect area = bIsImageOnlyBarItem() ? rect : column;
  if (!disabled) return DrawImageClipped(image, dc, area, area);
  const gdi::Rect destination{area.left, area.top, area.right, area.bottom};
  // DrawDisabled takes no rectangle, so the destination must be set on the image first.
  image->SetDestRect(&destination);
  image->DrawDisabled(dc);
}
