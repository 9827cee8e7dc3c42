// Pixel access through a picture's lock: the view over the rows, its
// bounds, the fourth byte, and pixels that other images share.
#include "drawing/pictures/PictureLock.h"

#include <gtest/gtest.h>

#include "drawing/pictures/Picture.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using PictureLockTest = PictureTestBase;

// Four bytes are handed over even for 24-bit and 8-bit pictures, since the lock also answers a
// fourth byte.
struct Pixel {
  uint8_t b[4] = {0, 0, 0, 0};
};

TEST_F(PictureLockTest, ReadsAndWritesPixelsTopDownWithinTheView) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 3, 2)).c_str(), 0, nullptr));
  // LockPixels gives an object that is not locked yet. Pixels can be reached only after bLock,
  // which the refused read below shows.
  IPictureLock* lock = picture->LockPixels(nullptr, 0);
  ASSERT_NE(lock, nullptr);
  Pixel pixel;
  EXPECT_FALSE(lock->bGetLockedPixel({0, 0}, pixel.b)) << "not locked yet";
  ASSERT_TRUE(lock->bLock());
  EXPECT_FALSE(lock->bLock()) << "a second lock without unlocking";
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(x + 10 * y);
      ASSERT_TRUE(lock->bGetLockedPixel({x, y}, pixel.b));
      // The buffer holds the colour with its lowest byte first: b[0] is bits 0-7, b[1] bits 8-15
      // and b[2] bits 16-23.
      const uint32_t colour = FixtureColour(x, y, 24);
      EXPECT_EQ(pixel.b[0], colour & 0xFF);
      EXPECT_EQ(pixel.b[1], (colour >> 8) & 0xFF);
      EXPECT_EQ(pixel.b[2], (colour >> 16) & 0xFF);
      EXPECT_EQ(pixel.b[3], 255) << "24-bit pixels answer 255";
    }
  // One point past each edge of the 3 by 2 picture. Valid x runs from 0 to 2 and y from 0 to 1, so
  // 3 and 2 are the first values refused.
  struct Point {
    int x, y;
  } const outside[] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}};
  for (const Point& p : outside) EXPECT_FALSE(lock->bGetLockedPixel({p.x, p.y}, pixel.b));
  const uint8_t written[4] = {1, 2, 3, 4};
  // (2, 1) is the last valid pixel. A 24-bit pixel has no room for the written 4, so the read
  // below still answers 255.
  EXPECT_TRUE(lock->bSetLockedPixel({2, 1}, written));
  EXPECT_FALSE(lock->bSetLockedPixel({3, 1}, written));
  ASSERT_TRUE(lock->bGetLockedPixel({2, 1}, pixel.b));
  EXPECT_EQ(pixel.b[2], 3);
  EXPECT_EQ(pixel.b[3], 255);
  EXPECT_TRUE(lock->Unlock());
  EXPECT_FALSE(lock->Unlock());
  EXPECT_TRUE(lock->bLock()) << "locks again after unlocking";
  // The lock is released while locked again, without an Unlock. The answer 0 shows that this was
  // its last reference.
  EXPECT_EQ(lock->Release(), 0) << "the view goes with the lock";
  picture->Release();
}

TEST_F(PictureLockTest, ThirtyTwoBitPixelsKeepTheirFourthByte) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(32, 2, 2)).c_str(), 0, nullptr));
  ASSERT_EQ(picture->nBitsPerPixel(), 32);
  IPictureLock* lock = picture->LockPixels(nullptr, 0);
  ASSERT_TRUE(lock->bLock());
  const uint8_t written[4] = {9, 8, 7, 6};
  ASSERT_TRUE(lock->bSetLockedPixel({1, 1}, written));
  Pixel pixel;
  ASSERT_TRUE(lock->bGetLockedPixel({1, 1}, pixel.b));
  EXPECT_EQ(pixel.b[3], 6);
  // One pixel is 4 bytes, so x = 1 covers bytes 4-7 of an 8-byte row and ends exactly at the row's
  // end. The bounds check must still let it through.
  EXPECT_TRUE(lock->bGetLockedPixel({1, 0}, pixel.b)) << "the last pixel of the top row";
  lock->Release();
  picture->Release();
}

TEST_F(PictureLockTest, NarrowPixelsNeverReachPastTheRowsAndTrueColourAccessIsRefused) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(8, 4, 2)).c_str(), 0, nullptr));
  ASSERT_EQ(picture->nBitsPerPixel(), 8);
  const int32_t trueColour[] = {1, 2};
  // Two entries ask for true-colour access, which an 8-bit picture refuses with null. The same
  // array cut to one entry is accepted and gives a lock that is released at once.
  EXPECT_EQ(picture->LockPixels(trueColour, 2), nullptr);
  EXPECT_EQ(picture->LockPixels(trueColour, 1)->Release(), 0);
  IPictureLock* lock = picture->LockPixels(nullptr, 0);
  ASSERT_TRUE(lock->bLock());
  Pixel pixel;
  // A read takes three bytes even where a pixel is one byte wide. In a 4-byte row x = 1 takes
  // bytes 1-3 and fits, while x = 2 would need byte 4. Row 0 lies last in memory, so that byte is
  // outside the pixels altogether.
  EXPECT_TRUE(lock->bGetLockedPixel({1, 0}, pixel.b)) << "three bytes end at the last row's end";
  EXPECT_FALSE(lock->bGetLockedPixel({2, 0}, pixel.b)) << "one byte past the rows";
  EXPECT_FALSE(lock->bSetLockedPixel({3, 0}, pixel.b));
  lock->Release();
  picture->Release();
}

TEST_F(PictureLockTest, WritingACachedCopyLeavesTheOtherCopiesAlone) {
  const std::u16string path = Write("c.bmp", MakeBmp(24, 2, 2));
  CPicture* first = CPicture::pCreate(factory);
  CPicture* second = CPicture::pCreate(factory);
  // Both pictures load the same path through the cache, so they may start from the same pixels.
  // The write through the first must not show in the second.
  ASSERT_TRUE(first->bLoadCached(nullptr, path.c_str(), 0, nullptr));
  ASSERT_TRUE(second->bLoadCached(nullptr, path.c_str(), 0, nullptr));
  IPictureLock* lock = first->LockPixels(nullptr, 0);
  ASSERT_TRUE(lock->bLock());
  const uint8_t white[4] = {255, 255, 255, 255};
  ASSERT_TRUE(lock->bSetLockedPixel({0, 0}, white));
  lock->Release();
  IPictureLock* other = second->LockPixels(nullptr, 0);
  ASSERT_TRUE(other->bLock());
  Pixel pixel;
  ASSERT_TRUE(other->bGetLockedPixel({0, 0}, pixel.b));
  EXPECT_EQ(pixel.b[0], FixtureColour(0, 0, 24) & 0xFF);
  EXPECT_EQ(pixel.b[1], (FixtureColour(0, 0, 24) >> 8) & 0xFF);
  EXPECT_EQ(pixel.b[2], (FixtureColour(0, 0, 24) >> 16) & 0xFF);
  other->Release();
  first->Release();
  second->Release();
}

TEST_F(PictureLockTest, FitSizeScalesTheCellByTheSmallerOrLargerRatio) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 100, 100)).c_str(), 0, nullptr));
  IPictureLock* lock = picture->LockPixels(nullptr, 0);
  struct Row {
    int32_t mode;
    PictureSize out;
  } const rows[] = {{0, {200, 100}}, {1, {100, 100}}, {2, {200, 200}}, {3, {100, 100}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    // FitSize changes the size in place, so every row starts again from 200 by 100. Against the
    // 100 by 100 cell the ratios are 2 and 1: mode 1 takes the smaller and gives 100 by 100, mode
    // 2 takes the larger and gives 200 by 200. Mode 0 leaves the size as it was.
    PictureSize size{200, 100};
    EXPECT_EQ(lock->FitSize(&size, row.mode, 0, 0), 0);
    EXPECT_EQ(size.width, row.out.width);
    EXPECT_EQ(size.height, row.out.height);
  }
  lock->Release();
  picture->Release();
}

}  // namespace
