/*
 * Lays out and draws a header: its frame, its caption and up to three small images for sorting,
 * moving and searching. DrawHeader loads the images needed, then reserves their room, places the
 * caption in what is left, and draws the images last, over the text. The images come from one skin
 * picture or, failing that, from bitmaps of the library recoloured for the caption's font colour;
 * bSkinImages tells which source every later size and drawing step uses.
 */
#include "controls/appearance/captions/HeaderStyle.h"

#include <algorithm>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/RecolouredImages.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/ImageComponents.h"

using platform::ui::Point;
using platform::ui::Rect;

namespace {

// The skin image's fixed sizes, by slot.
constexpr Point kSkinSizes[CHeaderStyle::kSlots] = {{11, 9}, {9, 8}, {11, 11}, {11, 14}, {0, 0}};
// Indexed by slot, so the order must match that of the slot constants.
constexpr int32_t kBitmaps[3] = {CHeaderStyle::kSortBitmap, CHeaderStyle::kMoveBitmap, CHeaderStyle::kSearchBitmap};
constexpr int32_t kNoResolution = 0;

bool bHolds(const std::u16string& text, char16_t c) { return text.find(c) != std::u16string::npos; }

}  // namespace

// The negative position makes the base class's layout leave the caption area alone, except for a
// middle line, so the area set by this class's LayoutCaption survives.
CHeaderStyle::CHeaderStyle() noexcept { nCaptionPosition = -1; }

CHeaderStyle::~CHeaderStyle() {
  ReleaseSkin();
  for (int32_t slot = 0; slot < kSlots; ++slot) ReleaseBitmap(slot);
}

void CHeaderStyle::ReleaseBitmap(int32_t slot) noexcept {
  if (pBitmaps[slot]) pBitmaps[slot]->Release();
  // Cleared so that a second release of the slot does nothing.
  pBitmaps[slot] = nullptr;
}

void CHeaderStyle::ReleaseSkin() noexcept {
  if (pSkinImage) pSkinImage->Release();
  pSkinImage = nullptr;
}

void CHeaderStyle::LoadSkinImage() noexcept {
  ReleaseSkin();
  bSkinImages = 0;
  if (pszSkinName.empty() || !pOwner) return;
  ImageSize size;
  pOwner->LoadImageFile(pszSkinName.c_str(), &pSkinImage, &size, nullptr);
  // Success is judged by the pointer alone; without an image the flag stays 0 and LoadImage turns
  // to the library's bitmaps.
  bSkinImages = pSkinImage ? 1 : 0;
}

void CHeaderStyle::LoadResourceImage(int32_t slot, int32_t bitmap) noexcept {
  if (slot < 0 || slot >= kSlots) return;
  ReleaseBitmap(slot);
  // A system or transparent colour code leaves the bitmap's black as it is.
  const RecolourColours colours = {0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FFFF, 0x00FF00, 0x0000FF,
                                   CaptionStyle.nFontColour >> 24 ? 0 : CaptionStyle.nFontColour};
  pBitmaps[slot] = new (std::nothrow) CRecolouredBitmap(LibraryRecolourCaches(), bitmap, colours);
  if (pBitmaps[slot]) pBitmaps[slot]->LoadData();
  // The picture is decoded into pixels of its own. If that fails it stays unloaded, and the next
  // LoadImage for the slot tries again.
  Images[slot] = pBitmaps[slot] ? HeaderImageFromBitmap(pBitmaps[slot]->Bytes(), nHeaderBitmapFrames(bitmap))
                                : CHeaderImage{};
}

void CHeaderStyle::LoadImage(int32_t slot) noexcept {
  // Once the skin is loaded it serves all slots, so nothing more is loaded. The corner has no
  // bitmap to fall back on and is refused here.
  if (bSkinImages || slot < 0 || slot > kSearchIcon || Images[slot].bLoaded()) return;
  if (!pszSkinName.empty()) LoadSkinImage();
  if (!bSkinImages) LoadResourceImage(slot, kBitmaps[slot]);
}

Point CHeaderStyle::ImageExtent(int32_t slot) noexcept {
  // Loads on demand, and must do so before the flag is read, because loading may switch to the
  // skin and its fixed sizes.
  LoadImage(slot);
  if (bSkinImages) return kSkinSizes[slot];
  return {Images[slot].nFrameWidth(), Images[slot].height};
}

int32_t CHeaderStyle::SearchImageWidth() noexcept {
  return bSkinImages ? kSkinSearchWidth : ImageExtent(kSearchIcon).x;
}

// Places an image by its slot's two alignments; a width of 11 centred in 0 to 100 starts at 44.
// The shift beside the search icon depends on equal alignments alone, not on whether that icon is
// being shown.
Rect CHeaderStyle::PlaceImage(int32_t slot, const Rect& rect) noexcept {
  const Point size = ImageExtent(slot);
  int32_t x = 0, y = 0;
  switch (nHorizontal[slot]) {
    case kCentre: x = rect.left + (rect.Width() - size.x) / 2; break;
    case kFar: x = rect.right - size.x; break;
    case -1: case kNear: case 3: x = rect.left; break;
    default: break;
  }
  switch (nVertical[slot]) {
    case kCentre: y = rect.top + (rect.Height() - size.y) / 2; break;
    case kFar: y = rect.bottom - size.y; break;
    case -1: case kNear: y = rect.top; break;
    default: break;
  }
  // Beside the search icon when both would take the same place.
  if (slot != kSearchIcon && nHorizontal[slot] == nHorizontal[kSearchIcon] &&
      nVertical[slot] == nVertical[kSearchIcon])
    x += nHorizontal[slot] == kFar ? -SearchImageWidth() : SearchImageWidth();
  return {x, y, x + size.x, y + size.y};
}

void CHeaderStyle::SortImageRect(const Rect& rect, Rect* out) noexcept { *out = PlaceImage(kSortArrow, rect); }

void CHeaderStyle::SearchImageRect(const Rect& rect, Rect* out) noexcept { *out = PlaceImage(kSearchIcon, rect); }

Rect CHeaderStyle::ImagesRoom(bool showMove, bool showSort, bool showSearch) noexcept {
  // Listed in slot order (sort, move, search), which differs from the order of the parameters.
  const bool shown[3] = {showSort, showMove, showSearch};
  // Not a rectangle but four amounts to take off the sides. Images at the left or right add up, as
  // they stand side by side, while centred ones count by the tallest.
  Rect room{};
  for (int32_t slot = 0; slot < 3; ++slot) {
    if (!shown[slot]) continue;
    const Point size = ImageExtent(slot);
    if (nHorizontal[slot] == kNear) room.left += size.x;
    if (nHorizontal[slot] == kFar) room.right += size.x;
    if (nHorizontal[slot] == kCentre && nVertical[slot] == kNear) room.top = std::max(room.top, size.y);
    if (nHorizontal[slot] == kCentre && nVertical[slot] == kFar) room.bottom = std::max(room.bottom, size.y);
  }
  return room;
}

void CHeaderStyle::LayoutCaption(const SPaintTarget& paint, const std::u16string& caption, bool showMove,
                                 bool showSort, bool showSearch) noexcept {
  const Rect room = ImagesRoom(showMove, showSort, showSearch);
  int32_t width = 0, height = 0;
  MeasureCaptionText(paint.dc, caption, &width, &height);
  const int32_t leftMargin = nMarginLeft + room.left, rightMargin = nMarginRight + room.right;
  // With an outer width of 100, margins of 20 and 10 and a text of 80, the overflow is 10; a
  // centred caption then starts at 10 instead of 20 and just fits.
  const int32_t overflow = leftMargin + width + rightMargin - rcOuter.Width();
  // A centred caption that overflows gives up its left margin first.
  Rect r = rcOuter;
  const bool centred = CaptionStyle.nHorizontalAlignment == 1 && overflow > 0;
  r.left = rcOuter.left + (centred ? std::max(leftMargin - overflow, 0) : leftMargin);
  r.right = rcOuter.right - rightMargin;
  // The room above and below is taken only when the text is at least as high as what would remain.
  // A lower text keeps the full height for its vertical alignment.
  if (height >= r.Height() - room.top - room.bottom) r.top += room.top, r.bottom -= room.bottom;
  // Kept apart from the style's area, which DrawCaptionIn overwrites for each piece of text.
  rcCaption = r;
  CaptionStyle.rcArea = r;
}

// The skin picture stacks its images in bands: the move marker from row 0, the arrows from 8, the
// search icons from 17 and the corner from 28. Frames lie 11 pixels apart, so the second arrow
// covers columns 11 to 22, the right edge excluded.
Rect CHeaderStyle::SkinSource(int32_t slot, int32_t frame) noexcept {
  const Point size = kSkinSizes[slot];
  Point at{0, 0};
  if (slot == kSortArrow) at = {11 * (frame - 1), 8};
  if (slot == kSearchIcon) at = {11 * (frame - 1), 17};
  if (slot == kCorner) at = {0, 28};
  return {at.x, at.y, at.x + size.x, at.y + size.y};
}

void CHeaderStyle::DrawImage(const SPaintTarget& paint, int32_t slot, int32_t frame, const Rect& rect) noexcept {
  if (!bSkinImages) return Images[slot].DrawFrame(paint.dc, frame, rect.left + paint.x, rect.top + paint.y);
  const Rect source = SkinSource(slot, frame);
  // The destination takes the size of the source, so the skin is not stretched.
  const Rect destination{rect.left + paint.x, rect.top + paint.y, rect.left + paint.x + source.Width(),
                         rect.top + paint.y + source.Height()};
  pSkinImage->SetSourceRect(&source);
  pSkinImage->SetDestRect(&destination);
  pSkinImage->bDraw(paint.dc);
}

void CHeaderStyle::DrawImages(const SPaintTarget& paint, bool showSort, bool direction, int32_t state,
                              bool showMove, int32_t searchFrame) noexcept {
  // The sort arrow takes precedence: a sorted header shows no move marker, and the room reserved
  // in DrawHeader follows the same rule.
  if (showMove && !showSort) DrawImage(paint, kMoveMarker, 1, PlaceImage(kMoveMarker, rcOuter));
  // The icon is drawn only in state 0, but DrawHeader reserves its room in every state, so the
  // caption does not jump when the state changes.
  if (searchFrame > 0 && state == 0) DrawImage(paint, kSearchIcon, searchFrame, PlaceImage(kSearchIcon, rcOuter));
  if (showSort) DrawImage(paint, kSortArrow, direction ? 1 : 2, PlaceImage(kSortArrow, rcOuter));
}

void CHeaderStyle::DrawHeader(const SPaintTarget& paint, const std::u16string& caption, bool showSort,
                              bool direction, int32_t state, bool showMove, int32_t searchFrame,
                              const SHeaderColumns* table) noexcept {
  if (!table || !table->bHasColumnModel) return;
  if (showSort) LoadImage(kSortArrow);
  if (showMove && !showSort) LoadImage(kMoveMarker);
  if (searchFrame > 0) LoadImage(kSearchIcon);
  LayoutCaption(paint, caption, showMove && !showSort, showSort, searchFrame > 0);
  // The header's state chooses its images, not a greyed caption.
  constexpr bool disabled = false;
  // Tested before the tab, so a caption with markup is never split into column titles.
  if (bHolds(caption, kEscape)) {
    // The empty text makes this call draw only the frame; the caption follows in rcCaption.
    DrawWithCaption(paint, u"", disabled);
    CTextPainter(CaptionStyle).DrawMarkupText(paint, caption, kNoResolution, rcCaption, disabled, pOwner);
  } else if (bHolds(caption, u'\t') && table->bSpansColumns) {
    DrawColumnTitles(paint, caption, state, *table);
  } else {
    DrawWithCaption(paint, u"", disabled);
    DrawCaptionIn(paint, caption, rcCaption);
  }
  DrawImages(paint, showSort, direction, state, showMove, searchFrame);
}

// The text placed in the area by the caption style's alignments.
void CHeaderStyle::DrawCaptionIn(const SPaintTarget& paint, const std::u16string& text, const Rect& area) noexcept {
  CaptionStyle.rcArea = area;
  CTextPainter(CaptionStyle).DrawText(paint, text, false);
}

void CHeaderStyle::DrawColumnTitles(const SPaintTarget& paint, const std::u16string& caption, int32_t,
                                    const SHeaderColumns& table) noexcept {
  // Only the last line holds column titles. In "Sales\r\nQ1\tQ2" the first line is drawn over the
  // whole caption area, then "Q1" and "Q2" go into the first two extents.
  const size_t lastBreak = caption.rfind(u"\r\n");
  const size_t start = lastBreak == std::u16string::npos ? 0 : lastBreak + 2;
  DrawWithCaption(paint, u"", false);
  if (start > 0) DrawCaptionIn(paint, caption.substr(0, start), rcCaption);
  size_t from = start;
  for (const SHeaderColumns::SExtent& extent : table.extents) {
    // Ends at the end mark or when the titles run out: after the last title, from lies one past
    // the size. A trailing tab leaves it equal to the size and still yields one empty title.
    if (extent.column == SHeaderColumns::kEndMark || from > caption.size()) break;
    // A title without a tab after it runs to the end of the caption.
    const size_t tab = std::min(caption.find(u'\t', from), caption.size());
    const Rect place{extent.left, rcCaption.top, extent.right, rcCaption.bottom};
    DrawCaptionIn(paint, caption.substr(from, tab - from), place);
    from = tab + 1;
  }
}

// The corner image stands in the middle of the header.
void CHeaderStyle::DrawImageOnly(const SPaintTarget& paint, int32_t) noexcept {
  DrawWithCaption(paint, u"", false);
  // The corner exists only in the skin, and this call does not load it; without a loaded skin just
  // the frame appears.
  if (!bSkinImages) return;
  const Point size = kSkinSizes[kCorner];
  const int32_t x = rcOuter.left + (rcOuter.Width() - size.x) / 2, y = rcOuter.top + (rcOuter.Height() - size.y) / 2;
  DrawImage(paint, kCorner, 1, {x, y, x + size.x, y + size.y});
}
