// The multi-format picture: the answers without an inner picture, loads
// that keep the first picture kind that reads the source, and copies that
// share the inner picture until one of them changes it.
#include "drawing/pictures/MultiFormatPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/pictures/Picture.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using MultiFormatPictureTest = PictureTestBase;

// Checks the answers of a multi-format picture that holds no inner picture; the tests call it on a
// new picture, after a failed load and on the copy of an empty one. The other tests load a bitmap,
// look at the inner picture it yields and follow that inner picture through copying. A copy starts
// out with the inner picture of its original, marked as shared, and a pixel lock or a load ends
// the sharing for that copy. The drawing calls here return the outer picture itself, as there is
// no inner one to return.
void ExpectEmptyDefaults(CMultiFormatPicture* picture) {
  EXPECT_EQ(picture->GetInner(), nullptr);
  EXPECT_EQ(picture->nBitsPerPixel(), 32);
  EXPECT_EQ(std::u16string(picture->GetFormatName()), u"");
  EXPECT_EQ(picture->nFormatClass(0, 0), 2);
  EXPECT_EQ(picture->nImageCount(), 1);
  EXPECT_EQ(picture->nPictureQueryA(), 1);
  EXPECT_EQ(picture->nPictureQueryB(), 1);
  EXPECT_TRUE(picture->bIsTransparent());
  EXPECT_TRUE(picture->bSecondTest());
  EXPECT_EQ(picture->nCellWidth(), 0);
  EXPECT_EQ(picture->GetImage(), nullptr);
  EXPECT_EQ(picture->DrawAt(nullptr, nullptr, 0), picture);
  EXPECT_EQ(picture->DrawWithSettings(nullptr, nullptr, nullptr, nullptr, nullptr), picture);
  EXPECT_EQ(picture->FreeNumbers(0, nullptr), picture);
  PictureRect out;
  EXPECT_EQ(picture->GetCellRect(nullptr, &out, nullptr), picture);
  EXPECT_EQ(picture->LockPixels(nullptr, 0), nullptr);
  EXPECT_FALSE(picture->bSaveToStream(nullptr, nullptr, nullptr));
}

TEST_F(MultiFormatPictureTest, WithoutAnInnerPictureItAnswersTheDefaults) {
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, false);
  ExpectEmptyDefaults(picture);
  // Two bytes that are no image make the load fail with every candidate. The second check of the
  // defaults shows that the failed attempts left no inner picture behind.
  EXPECT_FALSE(picture->bLoadFromFile(Write("x.bmp", Bytes{'n', 'o'}).c_str(), 0, nullptr));
  ExpectEmptyDefaults(picture);
  EXPECT_EQ(picture->Release(), 0);
}

TEST_F(MultiFormatPictureTest, ARasterFileBecomesARasterInnerPicture) {
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, false);
  const Bytes bmp = MakeBmp(24, 3, 2);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", bmp).c_str(), 0, nullptr));
  ASSERT_NE(dynamic_cast<CPicture*>(picture->GetInner()), nullptr);
  EXPECT_EQ(std::u16string(picture->GetFormatName()), u"BMP");
  EXPECT_EQ(picture->nBitsPerPixel(), 24);
  EXPECT_EQ(picture->nCellWidth(), 3);
  // Every load form goes through the candidates; a failure drops the inner picture.
  const PictureMemory memory{0, bmp.data(), uint32_t(bmp.size())};
  EXPECT_TRUE(picture->bLoadFromMemory(&memory, 0, nullptr));
  EXPECT_NE(picture->GetInner(), nullptr);
  // The picture still holds the bitmap from memory at this point, so the null inner picture
  // afterwards shows that a failed load does not fall back to the earlier one.
  EXPECT_FALSE(picture->bLoadFromResourceId(0, nullptr, 7, nullptr, nullptr));
  EXPECT_EQ(picture->GetInner(), nullptr);
  picture->Release();
}

TEST_F(MultiFormatPictureTest, ACopySharesTheInnerPictureUntilItIsChanged) {
  CMultiFormatPicture* original = CMultiFormatPicture::pCreate(factory, false);
  ASSERT_TRUE(original->bLoadFromFile(Write("a.bmp", MakeBmp(24, 2, 2)).c_str(), 0, nullptr));
  // Despite its name, this call is what makes the copy; the result comes back as the general
  // interface and is cast to reach GetInner and bShared.
  auto* copy = static_cast<CMultiFormatPicture*>(original->ConvertForIconAuto2(0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetInner(), original->GetInner());
  EXPECT_TRUE(copy->bShared());
  // Asking for the lock already counts as a change: the copy gets an inner picture of its own
  // before any pixel is locked or written.
  IPictureLock* lock = copy->LockPixels(nullptr, 0);
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(copy->bShared());
  EXPECT_NE(copy->GetInner(), original->GetInner());
  ASSERT_TRUE(lock->bLock());
  const uint8_t white[4] = {255, 255, 255, 255};
  ASSERT_TRUE(lock->bSetLockedPixel({0, 0}, white));
  lock->Release();
  IPictureLock* originalLock = original->LockPixels(nullptr, 0);
  ASSERT_TRUE(originalLock->bLock());
  uint8_t pixel[4];
  ASSERT_TRUE(originalLock->bGetLockedPixel({0, 0}, pixel));
  // Pixel bytes run blue, green, red, so index 2 is compared with the top byte of the 0xRRGGBB
  // fixture colour. The fixture's red at (0, 0) must differ from 255, or the white written to the
  // copy would pass unnoticed.
  EXPECT_EQ(pixel[2], (FixtureColour(0, 0, 24) >> 16) & 0xFF) << "the original keeps its pixels";
  originalLock->Release();
  // A load clears the flag too.
  IPicture* again = original->ConvertForIconAuto2(0, 0);
  // The file is the one written at the start of this test. The load goes into the second copy,
  // which replaces its inner picture instead of touching the original's.
  EXPECT_TRUE(static_cast<CMultiFormatPicture*>(again)->bLoadFromFile(Path("a.bmp").c_str(), 0, nullptr));
  EXPECT_FALSE(static_cast<CMultiFormatPicture*>(again)->bShared());
  again->Release();
  copy->Release();
  original->Release();
}

TEST_F(MultiFormatPictureTest, ACopyOfAnEmptyPictureIsEmptyAndUnshared) {
  // The second argument comes back from bVector, and the copy has to take it over even though
  // there is no inner picture to share.
  CMultiFormatPicture* empty = CMultiFormatPicture::pCreate(factory, true);
  auto* copy = static_cast<CMultiFormatPicture*>(empty->ConvertForIconAuto2(0, 0));
  EXPECT_FALSE(copy->bShared());
  EXPECT_TRUE(copy->bVector());
  ExpectEmptyDefaults(copy);
  copy->Release();
  empty->Release();
}

}  // namespace
