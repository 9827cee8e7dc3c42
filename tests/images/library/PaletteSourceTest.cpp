// The palette source of an image library: its flag, the colour table read
// from the device context, and the component's palette colour flag.
#include <gtest/gtest.h>

#include "images/library/ImageLibrary.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace {

using namespace platform::gdi;

TEST(PaletteSource, TheContextsColourTableBecomesTheLibrarysPalette) {
  CImageLibrary* library = CImageLibrary::pCreate();
  ASSERT_NE(library, nullptr);
  // The colour table follows the header directly, so the struct can be passed as a BitmapInfo with
  // room for all 256 entries of an 8-bit section.
  struct {
    BitmapInfoHeader header;
    RgbQuad table[256];
  } info{{sizeof(BitmapInfoHeader), 2, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}};
  void* rows = nullptr;
  const Hdc dc = CreateMemoryDc(0);
  const Hgdi section = CreateDibSection(dc, reinterpret_cast<const BitmapInfo*>(&info), DIB_RGB_COLORS, &rows);
  ASSERT_NE(section, 0u);
  // The colour table set below belongs to the bitmap selected into the context, so the section
  // must be selected first.
  const Hgdi old = SelectObject(dc, section);
  const RgbQuad colours[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  ASSERT_EQ(SetDibColourTable(dc, 0, 2, colours), 2u);

  library->SetPaletteSource(1, dc);
  EXPECT_EQ(library->nPaletteFlag(), 1u);
  EXPECT_EQ(PaletteColourFlag().load(), kPaletteRelativeColour);
  // Entry 1 is {4, 5, 6, 0}, stored blue, green, red: blue reads 4 and red 6.
  EXPECT_EQ(library->PaletteTable()[1].blue, 4);
  EXPECT_EQ(library->PaletteTable()[1].red, 6);
  library->SetPaletteSource(0, 0);
  EXPECT_EQ(library->nPaletteFlag(), 0u);
  EXPECT_EQ(PaletteColourFlag().load(), 0u);
  EXPECT_EQ(library->PaletteTable()[1].green, 5) << "no context: the table stays";

  // The section is deselected before it is deleted, because GDI does not delete a bitmap still
  // selected into a context.
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDc(dc);
  EXPECT_EQ(library->Release(), 0);
}

}  // namespace
