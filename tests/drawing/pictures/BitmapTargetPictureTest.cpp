// Pictures of bitmap targets: what a surface drew into the target becomes
// the picture's image through the image factory, the target's bitmap is
// selected again afterwards, and a target without a factory gives an
// empty picture.
#include <gtest/gtest.h>

#include "drawing/pictures/Picture.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/BitmapTarget.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "tests/drawing/pictures/PictureTestBase.h"

namespace {

using namespace platform::gdi;
using BitmapTargetPictureTest = PictureTestBase;

constexpr uint32_t kBlueValue = 0xFF0000;  // red in the low byte

TEST_F(BitmapTargetPictureTest, TheTargetsPixelsBecomeThePicturesImage) {
  for (const int32_t kind : {kBitmapKind24, kBitmapKindAlpha}) {
    SCOPED_TRACE(kind);
    factory->AddRef();
    CBitmapTarget* target = CBitmapTarget::pCreate(6, 4, kind, factory);
    ASSERT_NE(target, nullptr);
    target->AddRef();  // one for the surface, one kept here
    CDrawingSurface* surface = CDrawingSurface::pCreate();
    ASSERT_TRUE(surface->bAttachTarget(target));
    surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, kBlueValue, 255}, nullptr, {1, 1, 2, 2});
    const Hdc dc = target->GetDrawDC();
    const Hgdi bitmap = CurrentObject(dc, OBJ_BITMAP);

    IPicture* picture = target->CreatePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CurrentObject(dc, OBJ_BITMAP), bitmap) << "the bitmap is selected again";
    ASSERT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->nCellWidth(), 6);
    EXPECT_EQ(picture->nCellHeight(), 4);
    IPictureLock* lock = picture->LockPixels(nullptr, 0);
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->bLock());
    uint8_t pixel[4] = {};
    ASSERT_TRUE(lock->bGetLockedPixel({1, 1}, pixel));
    EXPECT_EQ(pixel[0], 255) << "blue";
    EXPECT_EQ(pixel[2], 0);
    ASSERT_TRUE(lock->bGetLockedPixel({3, 3}, pixel));
    EXPECT_EQ(pixel[0], 0) << "outside the rectangle";
    lock->Unlock();
    lock->Release();
    picture->Release();
    EXPECT_EQ(surface->Release(), 0);
    EXPECT_EQ(target->Release(), 0);
  }
}

TEST_F(BitmapTargetPictureTest, WithoutAFactoryThePictureIsEmpty) {
  CBitmapTarget* target = CBitmapTarget::pCreate(2, 2, kBitmapKind24);
  IPicture* picture = target->CreatePicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetImage(), nullptr);
  picture->Release();
  EXPECT_EQ(target->Release(), 0);
}

}  // namespace
