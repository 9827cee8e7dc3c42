// Palettes: colours added at a place move the later ones up, removals move
// them down, assignment copies colour and alpha element by element into
// colours of its own, and every colour goes back with the palette.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/colour/ColourObject.h"
#include "drawing/colour/PaletteObject.h"

namespace {

std::vector<uint32_t> Colours(const CPaletteObject& palette) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < palette.nCount(); ++i) out.push_back(palette.pAt(i)->nColour());
  return out;
}

TEST(PaletteTest, AddInsertRemoveAndAssign) {
  CColourObject::EmptyPool();
  {
    CPaletteObject palette;
    for (uint32_t value : {0x11u, 0x22u}) {
      ASSERT_EQ(palette.Add(palette.nCount()), kPaletteDone);
      palette.pAt(palette.nCount() - 1)->Set(kPropertyColour, int32_t(value));
    }
    ASSERT_EQ(palette.Add(0), kPaletteDone);  // at the front: the others move up
    EXPECT_EQ(Colours(palette), (std::vector<uint32_t>{0, 0x11, 0x22}));
    CColourObject* made = CColourObject::pCreate();
    made->Set(kPropertyColour, 0x33);
    EXPECT_EQ(palette.Insert(made, 99), kPaletteDone) << "past the end appends";
    EXPECT_EQ(palette.Insert(nullptr, 0), kPaletteNoElement);
    EXPECT_TRUE(palette.bRemoveAt(1));
    EXPECT_FALSE(palette.bRemoveAt(3));
    EXPECT_EQ(Colours(palette), (std::vector<uint32_t>{0, 0x22, 0x33}));
    EXPECT_EQ(palette.pAt(3), nullptr);

    palette.pAt(1)->Set(kPropertyAlpha, 7);
    CPaletteObject copy;
    ASSERT_EQ(copy.Add(0), kPaletteDone);
    ASSERT_TRUE(copy.bAssign(palette));
    EXPECT_EQ(Colours(copy), Colours(palette));
    EXPECT_EQ(copy.pAt(1)->nAlpha(), 7);
    EXPECT_NE(copy.pAt(1), palette.pAt(1)) << "colours of its own";
    EXPECT_TRUE(copy.bAssign(copy));
    EXPECT_EQ(copy.nCount(), 3u);
  }
  // The pool took back what fitted.
  EXPECT_EQ(CColourObject::nPooled(), 6u);
  CColourObject::EmptyPool();
}

}  // namespace
