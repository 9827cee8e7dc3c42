/*
 * Measures, splits and draws a block made of a text and one picture out of a strip. Draw first has
 * MeasureBlock place the joint block in the style's area, then SplitBlock divides it into an image
 * and a text rectangle, and the two are painted separately. Measuring and splitting must reserve
 * the same room for the image, or the text would not fit the part left to it.
 */
#include "controls/appearance/captions/TextImageStyle.h"

#include <algorithm>

#include "controls/appearance/images/ImagePieces.h"
#include "controls/appearance/text/TextPainter.h"
#include "platform/gdi/Dc.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

enum : int32_t { kFirstPicture = 1, kGreyedPicture = 3, kDefaultPicture = 4, kHotPicture = 5 };

// Where a length starts in a room by an alignment (0 start, 1 centre, 2 end).
int32_t nAligned(uint32_t alignment, int32_t start, int32_t end, int32_t length) {
  if (alignment == 1) return start + (end - start - length) / 2;
  if (alignment == 2) return end - length;
  return start;
}

}  // namespace

int32_t CTextImageStyle::nStatePictures() const noexcept { return std::max(1, ImageSettings.nCells1); }

CTextImageStyle::SSize CTextImageStyle::ImageSize(CImageInterface* image) const noexcept {
  if (!image) return {};
  const SImageSize size = ImageSizeOf(image);
  // The strip is divided evenly; the count is at least 1, so the division cannot fail.
  return {size.width / nStatePictures(), size.height};
}

void CTextImageStyle::MeasureBlock(ui::Hdc dc, const std::u16string& text, CImageInterface* image,
                                   ui::Rect* block) noexcept {
  CTextPainter painter(*this);
  int32_t w = 0, h = 0;
  painter.CalcTextRect(dc, text, &w, &h, false);
  const SSize picture = ImageSize(image);
  int32_t width = 0, height = 0;
  if (nImagePosition == kImageLeft || nImagePosition == kImageRight) {
    // Beside the text the widths add up and the larger height wins: a 40x12 text with a 16x16
    // picture and a minimum width of 20 gives 60x16. The minimum holds without an image too, which
    // keeps the texts of captions with and without one in line.
    width = w + std::max(picture.width, nMinImageWidth);
    height = std::max(h, picture.height);
  } else if (nImagePosition == kImageAbove || nImagePosition == kImageBelow) {
    width = std::max(w, picture.width);
    height = h + picture.height;
  }
  painter.AlignTextRect(block, width, height);
}

void CTextImageStyle::SplitBlock(const ui::Rect& block, SSize image, ui::Rect* imageRect,
                                 ui::Rect* textRect) const noexcept {
  *imageRect = *textRect = block;
  const int32_t room = std::max(image.width, nMinImageWidth);
  switch (nImagePosition) {
    case kImageLeft:
      // The outer edges move to the area's before the inner ones are derived from them, so the
      // text gets all the area's width that the image leaves.
      if (bFixedImagePosition) imageRect->left = rcArea.left, textRect->right = rcArea.right;
      imageRect->right = imageRect->left + room;
      textRect->left = imageRect->right;
      break;
    case kImageRight:
      if (bFixedImagePosition) imageRect->right = rcArea.right, textRect->left = rcArea.left;
      imageRect->left = imageRect->right - room;
      textRect->right = imageRect->left;
      break;
    case kImageAbove:
      imageRect->bottom = block.top + image.height;
      textRect->top = imageRect->bottom;
      break;
    case kImageBelow:
      imageRect->top = block.bottom - image.height;
      textRect->bottom = imageRect->top;
      break;
    default:
      break;
  }
}

// A state whose picture the strip lacks falls through to the next test: hot and default together
// with four pictures give picture 4, greyed with two gives picture 1.
int32_t CTextImageStyle::nStatePicture(bool greyed, bool hot, bool isDefault) const noexcept {
  const int32_t pictures = nStatePictures();
  if (greyed && pictures >= kGreyedPicture) return kGreyedPicture;
  if (hot && pictures >= kHotPicture) return kHotPicture;
  if (isDefault && pictures >= kDefaultPicture) return kDefaultPicture;
  return kFirstPicture;
}

// The picture is cut from its place in the strip of state pictures.
void CTextImageStyle::DrawImage(const SPaintTarget& paint, CImageInterface* image, SSize size, const ui::Rect& rect,
                                int32_t picture) const noexcept {
  // A picture larger than its rectangle is cut at the right and bottom, not scaled, since source
  // and target take the same size.
  const int32_t width = std::min(size.width, rect.Width()), height = std::min(size.height, rect.Height());
  if (width <= 0 || height <= 0) return;
  const int32_t left = nAligned(nHorizontalAlignment, rect.left, rect.right, width) + paint.x;
  const int32_t top = nAligned(nVerticalAlignment, rect.top, rect.bottom, height) + paint.y;
  // Pictures count from 1: picture 3 of a strip with 16 pixel pictures starts at 32.
  const int32_t from = (picture - 1) * size.width;
  const ui::Rect source{from, 0, from + width, height};
  const ui::Rect target{left, top, left + width, top + height};
  DrawImagePiece(image, paint.dc, source, target);
}

void CTextImageStyle::Draw(const SPaintTarget& paint, const std::u16string& text, CImageInterface* image, bool greyed,
                           bool hot, bool isDefault) noexcept {
  const int32_t saved = gdi::SaveDc(paint.dc);
  ui::Rect block{};
  MeasureBlock(paint.dc, text, image, &block);
  const SSize size = ImageSize(image);
  ui::Rect imageRect{}, textRect{};
  SplitBlock(block, size, &imageRect, &textRect);
  const bool placesImage = nImagePosition >= kImageLeft && nImagePosition <= kImageBelow;
  if (image && placesImage) DrawImage(paint, image, size, imageRect, nStatePicture(greyed, hot, isDefault));
  // The extra pixel is given only while the area has room for it, so the text does not pass the
  // area's right edge.
  if (greyed && textRect.right < rcArea.right) textRect.right += 1;
  CTextPainter painter(*this);
  if (nEffect && !greyed) painter.DrawEffectText(paint, text, textRect);
  else painter.DrawTextInRect(paint, text, textRect, greyed);
  gdi::RestoreDc(paint.dc, saved);
}
