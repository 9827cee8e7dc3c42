// The font object: its zoom, its description and colour, metrics measured
// on a surface's target or the screen, the face name asked once a font,
// and the characters it has.
#include <gtest/gtest.h>

#include <string>

#include "drawing/component/DrawingFactory.h"
#include "drawing/component/DrawingGate.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/BitmapTarget.h"
#include "drawing/targets/DrawingFont.h"
#include "platform/gdi/Objects.h"

namespace {

using namespace platform::gdi;

// The copy stops at 31 characters and writes no terminator; the zeroed structure supplies it in
// the last place of the 32-character name.
LogFont Font(const char16_t* face, int32_t height) {
  LogFont font{};
  font.height = height;
  font.weight = 400;
  std::u16string(face).copy(font.faceName, 31);
  return font;
}

TEST(DrawingFontTest, ZoomDescriptionAndColour) {
  CDrawingFont* font = CDrawingFont::pCreate();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->dGetZoom(), 1.0);
  // A zoom of 0 is ignored and the former value stays.
  font->SetZoom(0);
  EXPECT_EQ(font->dGetZoom(), 1.0);
  font->SetZoom(1.5);
  EXPECT_EQ(font->dGetZoom(), 1.5);
  uint32_t colour = 7;
  font->GetColour(&colour);
  EXPECT_EQ(colour, 0u) << "black at first";
  font->SetColour(0x0000FF);
  font->GetColour(&colour);
  EXPECT_EQ(colour, 0x0000FFu);
  // A null description is refused with 0.
  EXPECT_EQ(font->bSetLogFont(nullptr), 0);
  const LogFont given = Font(u"Tahoma", 20);
  EXPECT_EQ(font->bSetLogFont(&given), 1);
  LogFont back{};
  font->GetLogFont(&back);
  EXPECT_EQ(back.height, 20) << "the description keeps the font as given";
  LogFont made{};
  // Reads the description back from the made handle: 20 at zoom 1.5 gives 30, while GetLogFont
  // still answers 20. ObjectInfo returns the number of bytes written.
  ASSERT_EQ(ObjectInfo(font->hFont(), sizeof made, &made), int32_t(sizeof made));
  EXPECT_EQ(made.height, 30) << "the handle is made at the zoom";
  EXPECT_EQ(font->AddRef(), 2);
  EXPECT_EQ(font->Release(), 1);
  EXPECT_EQ(font->Release(), 0);
}

TEST(DrawingFontTest, MetricsFaceNameAndCharacters) {
  // Counted before the font and the surface exist, so the comparison at the end covers the objects
  // of both.
  const size_t objects = LiveObjectCount();
  CDrawingFont* font = CDrawingFont::pCreate();
  const LogFont given = Font(u"Tahoma", 16);
  ASSERT_EQ(font->bSetLogFont(&given), 1);
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  ASSERT_TRUE(surface->bAttachTarget(CBitmapTarget::pCreate(20, 20, kBitmapKindAlpha)));
  TextMetric onSurface{}, onScreen{};
  EXPECT_EQ(font->GetTextMetrics(&onSurface, surface), 1);
  // Without a surface the screen is measured. A missing result structure, by contrast, makes the
  // call answer 0.
  EXPECT_EQ(font->GetTextMetrics(&onScreen, nullptr), 1);
  EXPECT_GT(onSurface.height, 0);
  EXPECT_EQ(onSurface.height, onScreen.height);
  EXPECT_EQ(font->GetTextMetrics(nullptr, surface), 0);

  EXPECT_EQ(std::u16string(font->GetFaceName()), u"Tahoma");
  EXPECT_EQ(std::u16string(font->GetFaceName()), u"Tahoma");
  // The second call is answered from the kept name. Setting another font drops that name, so the
  // next call asks again and the count becomes 2.
  EXPECT_EQ(font->nFaceQueries(), 1) << "asked once while the font stays";
  const LogFont other = Font(u"Courier New", 16);
  font->bSetLogFont(&other);
  EXPECT_EQ(std::u16string(font->GetFaceName()), u"Courier New");
  EXPECT_EQ(font->nFaceQueries(), 2);

  // Starts with unlikely values, so that a field the call leaves alone can be told from one it
  // writes.
  CharInfo info{0, 5, 7, 9};
  font->GetCharInfo(surface, u'A', 800000, &info);
  EXPECT_EQ(info.character, uint32_t(u'A'));
  EXPECT_EQ(info.available, 1);
  EXPECT_GT(info.width, 0);
  EXPECT_GT(info.height, 0);
  // Here info still holds the size from the call before, so a width of 0 shows that the field is
  // written, not skipped.
  font->GetCharInfo(surface, u'A', 0, &info);
  EXPECT_EQ(info.width, 0) << "no size without mode 800000";
  info = {0, 5, 7, 9};
  // One past the font's last character: availability is overwritten, 5 becoming 0, while width and
  // height keep 7 and 9.
  font->GetCharInfo(surface, onSurface.lastChar + 1u, 800000, &info);
  EXPECT_EQ(info.available, 0);
  EXPECT_EQ(info.width, 7) << "left as it was";
  EXPECT_EQ(info.height, 9);
  CharInfo untouched{1, 2, 3, 4};
  font->GetCharInfo(nullptr, u'A', 800000, &untouched);
  EXPECT_EQ(untouched.available, 2) << "no surface: nothing";
  EXPECT_EQ(surface->Release(), 0);
  EXPECT_EQ(font->Release(), 0);
  EXPECT_EQ(LiveObjectCount(), objects) << "the font's handle went with it";
}

TEST(DrawingFontTest, TheGateMakesFonts) {
  auto* gate = static_cast<IDrawingObjectFactory*>(pQueryDrawingObject(kDrawingFactoryClass));
  ASSERT_NE(gate, nullptr);
  IDrawingFont* font = gate->pCreateFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->dGetZoom(), 1.0);
  // A new font object answers a face name even before any description is set.
  EXPECT_EQ(std::u16string(font->GetFaceName()), u"System") << "no font yet: the device's own";
  EXPECT_EQ(font->Release(), 0);
  gate->Destroy();
}

}  // namespace
