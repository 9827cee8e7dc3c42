/*
 * Checks a pool that serves short texts from shared blocks and passes longer ones to the heap. The
 * fixture installs its own pool as the library pool, which pszPoolDup and pszPoolDupN use without
 * being given one, and puts the previous pool back before its own is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "compiler/textpool/SmallTextPool.h"

namespace {

class SmallTextPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pool.bPrepare());
    previous = pLibraryTextPool();
    SetLibraryTextPool(&pool);
  }
  void TearDown() override { SetLibraryTextPool(previous); }
  CSmallTextPool pool;
  CSmallTextPool* previous = nullptr;
};

TEST_F(SmallTextPoolTest, ShortTextsComeFromThePoolLongOnesFromTheHeap) {
  // Nine characters and the terminator take 20 bytes, which the pool still serves; ten take 22 and
  // go to the heap.
  char16_t* nine = pszPoolDup(u"123456789");
  char16_t* ten = pszPoolDup(u"1234567890");
  ASSERT_TRUE(nine && ten);
  EXPECT_EQ(std::u16string(nine), u"123456789");
  EXPECT_EQ(std::u16string(ten), u"1234567890");
  // A pooled block's header names its block; a heap block's names none.
  EXPECT_NE(reinterpret_cast<void**>(nine)[-1], nullptr);
  EXPECT_EQ(reinterpret_cast<void**>(ten)[-1], nullptr);
  FreePooled(&pool, nine);
  FreePooled(&pool, ten);
}

TEST_F(SmallTextPoolTest, AFullBlockAddsAnotherThatGoesBackWhenFree) {
  std::vector<void*> items;
  // A block holds 100 items, so the 101st opens a second block and is alone in it. Freeing that
  // one item therefore empties the block.
  for (int i = 0; i < 101; ++i) items.push_back(pAllocPooled(&pool, 20));
  EXPECT_EQ(pool.nBlockCount(), 2u);
  FreePooled(&pool, items.back());
  items.pop_back();
  EXPECT_EQ(pool.nBlockCount(), 1u);
  for (void* item : items) FreePooled(&pool, item);
  EXPECT_EQ(pool.nBlockCount(), 1u);  // the last block stays
  FreePooled(&pool, nullptr);
}

TEST_F(SmallTextPoolTest, CopiesOfEmptyAndCutTexts) {
  EXPECT_EQ(pszPoolDup(u""), nullptr);
  EXPECT_EQ(pszPoolDup(nullptr), nullptr);
  EXPECT_EQ(pszPoolDupN(0, u"abc"), nullptr);
  char16_t* cut = pszPoolDupN(5, u"ab");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::u16string(cut), u"ab");
  // The copy has room for the requested 5 characters even though the source ends after 2, and
  // index 5 holds the terminator.
  EXPECT_EQ(cut[5], 0);
  FreePooled(&pool, cut);
}

TEST(SmallTextPoolWithoutPoolTest, TextsAreNullWithoutAPool) {
  CSmallTextPool* previous = pLibraryTextPool();
  SetLibraryTextPool(nullptr);
  EXPECT_EQ(pszPoolDup(u"abc"), nullptr);
  SetLibraryTextPool(previous);
}

}  // namespace
