#pragma once
// CTextImageStyle: a text style that also places an image beside its text
// (left, right, above or below it), for captions that carry a picture such
// as the tabs'. The image may hold several state pictures side by side, as
// many as the style's image settings count; one of them is shown at a time.
#include <cstdint>
#include <string>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/objectmodel/text/TextStyle.h"

class CImageInterface;

class CTextImageStyle : public CTextStyle {
 public:
  enum : int32_t { kImageLeft = 0, kImageRight = 1, kImageAbove = 2, kImageBelow = 3 };

  // The block of the text and the image together, placed in the style's
  // area by its alignment; an image position outside 0..3 gives an empty
  // block.
  void MeasureBlock(platform::ui::Hdc dc, const std::u16string& text, CImageInterface* image,
                    platform::ui::Rect* block) noexcept;
  // Draws the image and the text in the block. A greyed caption shows
  // state picture 3, else a hot one picture 5, else a default one picture
  // 4, each when the image has that many; otherwise the first picture.
  void Draw(const SPaintTarget& paint, const std::u16string& text, CImageInterface* image, bool greyed, bool hot,
            bool isDefault) noexcept;

  // The state pictures the image settings count, 1 at least.
  int32_t nStatePictures() const noexcept;

  int32_t nImagePosition = kImageBelow;
  CImageSettings ImageSettings;
  int32_t nMinImageWidth = 0;
  int32_t bFixedImagePosition = 0;  // the image at the edge of the area, not beside the text

 private:
  struct SSize {
    int32_t width = 0;
    int32_t height = 0;
  };
  // One state picture's size (none without an image).
  SSize ImageSize(CImageInterface* image) const noexcept;
  int32_t nStatePicture(bool greyed, bool hot, bool isDefault) const noexcept;
  // The image and text rectangles in the block, by the image position.
  void SplitBlock(const platform::ui::Rect& block, SSize image, platform::ui::Rect* imageRect,
                  platform::ui::Rect* textRect) const noexcept;
  void DrawImage(const SPaintTarget& paint, CImageInterface* image, SSize size, const platform::ui::Rect& rect,
                 int32_t picture) const noexcept;
};
