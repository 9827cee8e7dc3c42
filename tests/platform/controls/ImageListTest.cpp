// Image lists: a picture added with a key colour is drawn without its key
// pixels, which leave the target as it was; one added without is drawn
// whole; indices count up from 0; a list
// that is gone, or an index outside it, draws nothing.
#include <gtest/gtest.h>

#include "platform/controls/CommonControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

constexpr uint32_t kKey = 0xFF00FF, kRed = 0x0000FF, kGreen = 0x00FF00;  // COLORREFs

// A memory context holding a bitmap of 4 by 4 pixels of one colour.
struct Canvas {
  explicit Canvas(uint32_t colour) {
    Hdc screen = ClientDc(0);
    bitmap = gdi::CreateCompatibleBitmap(screen, 4, 4);
    dc = gdi::CreateMemoryDc(screen);
    ReleaseDc(0, screen);
    old = gdi::SelectObject(dc, bitmap);
    Hgdi brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, gdi::Rect{0, 0, 4, 4}, brush);
    gdi::DeleteObject(brush);
  }
  ~Canvas() {
    gdi::SelectObject(dc, old);
    gdi::DeleteDc(dc);
    gdi::DeleteObject(bitmap);
  }
  Hgdi bitmap = 0, old = 0;
  Hdc dc = 0;
};

class ImageListTest : public UiTest {};

TEST_F(ImageListTest, APictureIsDrawnWithoutItsKeyColour) {
  const uint32_t list = CreateImageList(4, 4, ILC_COLORDDB | ILC_MASK, 0, 2);
  ASSERT_NE(list, 0u);
  Canvas picture(kRed);
  gdi::SetPixel(picture.dc, 0, 0, kKey);
  gdi::SelectObject(picture.dc, picture.old);  // the list reads the bitmap itself
  EXPECT_EQ(AddMaskedToImageList(list, picture.bitmap, kKey), 0);
  EXPECT_EQ(AddMaskedToImageList(list, picture.bitmap, kKey), 1);
  EXPECT_EQ(ImageListCount(list), 2);
  picture.old = gdi::SelectObject(picture.dc, picture.bitmap);

  Canvas target(kGreen);
  ASSERT_TRUE(DrawFromImageList(list, 1, target.dc, 0, 0));
  EXPECT_EQ(gdi::GetPixel(target.dc, 0, 0), kGreen) << "the key pixel leaves the target";
  EXPECT_EQ(gdi::GetPixel(target.dc, 3, 3), kRed);
  EXPECT_FALSE(DrawFromImageList(list, 2, target.dc, 0, 0)) << "one past the last";
  EXPECT_FALSE(DrawFromImageList(list, -1, target.dc, 0, 0));

  EXPECT_TRUE(DestroyImageList(list));
  EXPECT_FALSE(DrawFromImageList(list, 0, target.dc, 0, 0)) << "a list that is gone";
  EXPECT_EQ(ImageListCount(list), 0);
  EXPECT_EQ(AddMaskedToImageList(list, picture.bitmap, kKey), -1);
  EXPECT_EQ(CreateImageList(0, 4, ILC_MASK, 0, 2), 0u) << "no empty pictures";
}

TEST_F(ImageListTest, APictureAddedWithoutMaskIsDrawnWhole) {
  const uint32_t list = CreateImageList(4, 4, ILC_COLORDDB | ILC_MASK, 0, 2);
  ASSERT_NE(list, 0u);
  Canvas picture(kRed);
  gdi::SetPixel(picture.dc, 0, 0, kKey);
  gdi::SelectObject(picture.dc, picture.old);
  EXPECT_EQ(AddMaskedToImageList(list, picture.bitmap, kKey), 0);
  EXPECT_EQ(AddToImageList(list, picture.bitmap), 1);
  picture.old = gdi::SelectObject(picture.dc, picture.bitmap);

  Canvas target(kGreen);
  ASSERT_TRUE(DrawFromImageList(list, 1, target.dc, 0, 0));
  EXPECT_EQ(gdi::GetPixel(target.dc, 0, 0), kKey) << "no pixel is transparent";
  EXPECT_EQ(gdi::GetPixel(target.dc, 3, 3), kRed);
  EXPECT_EQ(AddToImageList(list, 0), -1) << "no bitmap";
  EXPECT_TRUE(DestroyImageList(list));
  EXPECT_EQ(AddToImageList(list, picture.bitmap), -1) << "a list that is gone";
}

}  // namespace
}  // namespace platform::ui
