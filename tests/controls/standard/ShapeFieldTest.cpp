/*
 * Checks the shape field from its stored record to its pixels: reading and writing, the value
 * text, drawing of each kind, label direction, resizing and the caption's font. A ShapeSpec is
 * turned into bytes by ShapePart, and LoadShape loads them into a window; the painting tests then
 * set colours, draw into a memory bitmap with PaintOnWhite and read single pixels back. The value
 * text is the kind followed by eight values, so the value at index i is number i + 1 of the text,
 * counted from 0. The bitmap is made at the first PaintOnWhite and kept until TearDown, so Pixel
 * and direct calls of Paint on dc_ need that call first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/shape/ShapeField.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/support/IntegerProperty.h"

namespace standardtest {
namespace {

namespace gdi = platform::gdi;

// Colours have red in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// The defaults describe a horizontal line from (0, 5) to (100, 5), one pixel wide. There are seven
// values here against eight in the field, because the last one is not part of the record.
struct ShapeSpec {
  int32_t kind = CShapeField::kLine;
  int32_t values[7] = {0, 5, 100, 5, 1, 0, 0};
  int32_t version = CShapeField::kWrittenVersion;
  // Differs from the 1 that a shape shows when its version block is not read, so a test can tell
  // whether the option came from the record.
  int32_t option = 7;
};

// Kind and seven values take 32 bytes, so the length of the version block starts at byte 32. The
// test with the shortened record changes that byte and depends on this layout.
Bytes ShapePart(const ShapeSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.kind)});
  for (int32_t value : spec.values) Put(out, {uint32_t(value)});
  Bytes block;
  Put(block, {uint32_t(spec.version), uint32_t(spec.option)});
  const Bytes sized = Sized(block);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

class ShapeField : public StandardTest {
 protected:
  // A shape of 120 x 24 with its window, in a window on the headless display.
  CShapeField* LoadShape(const ShapeSpec& spec, const std::u16string& caption = u"") {
    // The outer window has to be open first, since its handle is the parent of the shape's own
    // window. A failure at any step gives null, which the callers assert on.
    if (!bOpenTopLevel(window_, {0, 0, 200, 100})) return nullptr;
    auto* shape = dynamic_cast<CShapeField*>(Load({Record(CShapeField::kControlType, ShapePart(spec), caption)}));
    if (shape && !shape->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr)) return nullptr;
    return shape;
  }
  // The shape painted on a white 120 x 24 bitmap.
  void PaintOnWhite(CShapeField* shape) {
    // The bitmap is made to match the screen's DC, which is needed only for that and released at
    // once. The bitmap selected before is kept for TearDown.
    if (!dc_) {
      const gdi::Hdc screen = platform::ui::ClientDc(0);
      dc_ = gdi::CreateMemoryDc(screen);
      bitmap_ = gdi::CreateCompatibleBitmap(screen, 120, 24);
      platform::ui::ReleaseDc(0, screen);
      old_ = gdi::SelectObject(dc_, bitmap_);
    }
    // The ground is whitened at every call, so nothing of an earlier drawing is left. A test that
    // calls Paint directly draws over what is already there.
    const gdi::Hgdi white = gdi::CreateSolidBrush(kWhite);
    gdi::FillRect(dc_, {0, 0, 120, 24}, white);
    gdi::DeleteObject(white);
    shape->Paint(dc_);
  }
  void TearDown() override {
    if (dc_) {
      // The old bitmap is selected back first, because a bitmap should not be deleted while a DC
      // still holds it.
      gdi::SelectObject(dc_, old_);
      gdi::DeleteObject(bitmap_);
      gdi::DeleteDc(dc_);
    }
    StandardTest::TearDown();
  }
  uint32_t Pixel(int32_t x, int32_t y) { return gdi::GetPixel(dc_, x, y); }

  gdi::Hdc dc_ = 0;
  gdi::Hgdi bitmap_ = 0, old_ = 0;
};

TEST_F(ShapeField, AWindowDescriptionMakesItAndItWritesItsRecordBackWithoutValueEight) {
  ShapeSpec spec;
  spec.kind = CShapeField::kArrowLine;
  // Set to a value other than the default 0, so that losing it on the way through the record would
  // show in the text and in the bytes.
  spec.values[5] = 2;
  const Bytes record = Record(CShapeField::kControlType, ShapePart(spec));
  auto* shape = dynamic_cast<CShapeField*>(Load({record}));
  ASSERT_NE(shape, nullptr) << "type 20 is made by the factory from library start";
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_FALSE(shape->bCanTakeFocus());
  EXPECT_EQ(shape->nOption, 7);
  EXPECT_EQ(shape->VisitValueText(), u"1,0,5,100,5,1,2,0,0");
  // Index 7 is the eighth value and the last number of the text. It changes there from 0 to 9, yet
  // the written record still equals the one that was read.
  shape->SetValueAt(7, 9);
  shape->SetValueAt(8, 9);  // outside 0..7: ignored
  EXPECT_EQ(shape->VisitValueText(), u"1,0,5,100,5,1,2,0,9");
  EXPECT_EQ(Written(shape), record) << "value 8 is not stored";
}

TEST_F(ShapeField, ANewShapeIsABarAndItsValueTextSetsEveryNumber) {
  CShapeField shape;
  EXPECT_EQ(shape.VisitValueText(), u"2,0,0,0,0,0,0,0,0");
  CTypedValue text;
  text.SetString(u"3,1,2,3,4,5,6,7,8");
  shape.SetProperty1(&text);
  CTypedValue out;
  shape.GetProperty1(&out);
  const char16_t* got = nullptr;
  out.nGetTextW(&got);
  EXPECT_EQ(std::u16string(got), u"3,1,2,3,4,5,6,7,8");
  // The earlier text had set all the numbers. Those missing from the short text become 0 and do
  // not keep their old values: after kind 4, -1 and 2 come six zeros.
  shape.AssignValueText(u"4,-1,2");
  EXPECT_EQ(shape.VisitValueText(), u"4,-1,2,0,0,0,0,0,0") << "missing numbers give 0";
}

TEST_F(ShapeField, BlockVersionsOutsideTheRangeAreNotReadAndARecordCutShortIsAnError) {
  const Bytes whole = ShapePart({});
  // The last four bytes, the option, are removed and the length is lowered from 12 to 8 to match.
  // The record is then consistent in itself, and the reader fails only when it asks for the
  // option.
  Bytes oneFieldShort(whole.begin(), whole.end() - 4);
  oneFieldShort[32] = 8;  // the length still counts itself and the version
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    // Compared only in rows without an error; in the other rows the shape is dropped and there is
    // no option to look at.
    int32_t option;
  } rows[] = {
      {"version 1198 is put back", ShapePart({.version = 1198}), 0, 1},
      {"version 1199", ShapePart({.version = 1199}), 0, 7},
      {"version 1300", ShapePart({.version = 1300}), 0, 7},
      {"version 1301", ShapePart({.version = 1301}), kErrDescriptionTooNew, 1},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -1},
      {"one field short", oneFieldShort, kErrRecordOverrun, -1},
  };
  // Versions 1199 and 1300 are the two ends of the accepted range and give option 7. With 1198 the
  // block is put back and the option stays 1, but the shape is kept, while 1301 drops it.
  for (const Row& row : rows) {
    fixture::FieldListSpec list;
    list.entries.push_back({Record(CShapeField::kControlType, row.part)});
    const Bytes bytes = fixture::FieldList(list);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
    window_->ReadFieldList(stream, false);
    // No error stays pending even for a refused record: the window notes it in DroppedEntries and
    // goes on.
    EXPECT_EQ(TakePendingCode(), 0u) << row.what;
    if (row.error) {
      ASSERT_EQ(window_->DroppedEntries.size(), 1u) << row.what;
      EXPECT_EQ(window_->DroppedEntries[0].error, row.error) << row.what;
    } else {
      EXPECT_TRUE(window_->DroppedEntries.empty()) << row.what;
      auto* shape = dynamic_cast<CShapeField*>(window_->pFieldAt(0));
      ASSERT_NE(shape, nullptr) << row.what;
      EXPECT_EQ(shape->nOption, row.option) << row.what;
      // The values stand before the version block, so they are read even when the block is put
      // back.
      EXPECT_EQ(shape->nValues[2], 100) << row.what;
    }
    window_->ClearFields();
  }
}

TEST_F(ShapeField, ALineInTheLineColourIsDrawnAndATransparentOneIsNot) {
  CShapeField* shape = LoadShape({});
  ASSERT_NE(shape, nullptr);
  shape->pAppearance->SetTextColour(kRed);
  PaintOnWhite(shape);
  EXPECT_EQ(Pixel(50, 5), kRed);
  EXPECT_EQ(Pixel(50, 8), kWhite);
  // The line is moved to y 10 because the red one at y 5 is still on the bitmap, which is not
  // whitened again. At the new place any drawing would show against white.
  shape->pAppearance->SetTextColour(0xFF000000);
  shape->SetValueAt(1, 10), shape->SetValueAt(3, 10);
  shape->Paint(dc_);
  EXPECT_EQ(Pixel(50, 10), kWhite);
  shape->nKind = 5;  // outside 0..4
  shape->pAppearance->SetTextColour(kRed);
  shape->Paint(dc_);
  EXPECT_EQ(Pixel(50, 10), kWhite);
}

TEST_F(ShapeField, ItsWindowShowsTheShapeOnTheScreen) {
  ShapeSpec spec;
  spec.kind = CShapeField::kEllipse;
  CShapeField* shape = LoadShape(spec);
  ASSERT_NE(shape, nullptr);
  shape->pAppearance->SetTextColour(kRed);
  shape->pAppearance->SetBackColour(kBlue);
  // Invalidating only marks the windows for painting. The queue has to run until it is idle before
  // the screenshot can show the shape.
  platform::ui::RedrawWindow(window_->hWnd(), nullptr, 0,
                             platform::ui::RDW_INVALIDATE | platform::ui::RDW_ERASE | platform::ui::RDW_ALLCHILDREN);
  platform::ui::RunUntilIdle();
  // The process id in the name keeps test runs at the same time from using one file, and the file
  // is removed as soon as it has been read.
  const std::string path = "/tmp/kp-shape-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  platform::ui::Point origin{0, 0};
  platform::ui::ClientToScreen(shape->hWnd(), &origin);
  // The screenshot holds red in the third byte and blue in the lowest, so the two are swapped to
  // compare with the constants above. Coordinates are relative to the shape's window.
  const auto rgb = [&](int32_t x, int32_t y) {
    const uint32_t pixel = shot->Read(origin.x + x, origin.y + y);
    return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
  };
  EXPECT_EQ(rgb(60, 5), kBlue) << "the ellipse's inside";
  EXPECT_NE(rgb(1, 1), kBlue) << "its corner shows what lies behind";
}

TEST_F(ShapeField, ARectangleIsInsetByHalfItsLineWidthAndFilledInTheBackgroundColour) {
  ShapeSpec spec;
  spec.kind = CShapeField::kRectangle;
  // The box is moved in by 3 / 2 = 1 pixel, and a 3-pixel pen centred on x 1 covers columns 0 to
  // 2. With width 1 the inset is 1 / 2 = 0, so only column 0 is red and the filling starts at
  // column 1.
  spec.values[4] = 3;
  CShapeField* shape = LoadShape(spec);
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->nWidth, 120);
  shape->pAppearance->SetTextColour(kRed);
  shape->pAppearance->SetBackColour(kBlue);
  PaintOnWhite(shape);
  EXPECT_EQ(Pixel(0, 12), kRed) << "a 3-pixel pen around the box from (1, 1)";
  EXPECT_EQ(Pixel(2, 12), kRed);
  EXPECT_EQ(Pixel(60, 12), kBlue);
  shape->SetValueAt(4, 1);
  PaintOnWhite(shape);
  EXPECT_EQ(Pixel(0, 12), kRed) << "width 1 from (0, 0)";
  EXPECT_EQ(Pixel(1, 12), kBlue);
}

// Angles are in tenths of a degree, counted against the clock, while y grows downwards. An arrow
// to (0, 100) therefore points down and gives 2700, and one from (0, 100) up to (0, 0) gives 900.
TEST_F(ShapeField, ALabelRunsAlongItsArrow) {
  struct Row {
    int32_t a, b, c, d, escapement;
  } rows[] = {{0, 0, 100, 0, 0}, {0, 0, 0, 100, 2700}, {0, 100, 0, 0, 900}, {0, 0, -100, 0, 1800}};
  for (const Row& row : rows)
    EXPECT_EQ(CShapeField::nLabelEscapement(row.a, row.b, row.c, row.d), row.escapement) << row.c << "," << row.d;
}

TEST_F(ShapeField, LinesFollowTheEdgeTheirFieldMoves) {
  CShapeField* shape = LoadShape({});
  ASSERT_NE(shape, nullptr);
  // The arguments are the changes in width and height. The end point moves from x 100 to 110, and
  // the 4 is ignored, since moving one end down would tilt the line.
  shape->OnResized(10, 4);
  EXPECT_EQ(shape->VisitValueText(), u"0,0,5,110,5,1,0,0,0") << "a horizontal line grows in width only";
  shape->AssignValueText(u"1,7,0,7,20");
  shape->OnResized(10, 4);
  EXPECT_EQ(shape->VisitValueText(), u"1,7,0,7,24,0,0,0,0") << "a vertical line grows in height only";
  shape->AssignValueText(u"3,7,0,7,20");
  shape->OnResized(10, 4);
  EXPECT_EQ(shape->VisitValueText(), u"3,7,0,7,20,0,0,0,0") << "a rectangle keeps its values";
}

TEST_F(ShapeField, AnArrowWithIdenticalPointsDrawsItsLineButNoHeadsOrLabel) {
  ShapeSpec spec;
  spec.kind = CShapeField::kArrowLine;
  // Both points are (30, 12), so the arrow has no length and no direction from which heads or a
  // label could be laid out.
  spec.values[0] = spec.values[2] = 30;
  spec.values[1] = spec.values[3] = 12;
  spec.values[5] = 2;
  CShapeField* shape = LoadShape(spec, u"Label");
  ASSERT_NE(shape, nullptr);
  shape->pAppearance->SetTextColour(kRed);
  PaintOnWhite(shape);
  int red = 0;
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 120; ++x) red += Pixel(x, y) == kRed;
  // One red pixel is allowed, as a line without length may leave a dot or nothing.
  EXPECT_LE(red, 1) << "no barbs, no label";
}

TEST_F(ShapeField, ExtremeValuesFromADescriptionPaintEveryKindWithoutFault) {
  CShapeField* shape = LoadShape({});
  ASSERT_NE(shape, nullptr);
  shape->SetBaseCaption(u"Far");
  EXPECT_EQ(shape->GetBaseCaption(), u"Far");
  PaintOnWhite(shape);
  // The texts cover all five kinds with coordinates and line widths at the ends of the 32-bit
  // range. The distance from -2147483648 to 2147483647 is 4294967295, which does not fit in 32
  // bits, so sums and differences must be made with care. No pixel is checked: the test passes
  // when all calls return.
  const char16_t* texts[] = {u"1,-2147483648,2147483647,2147483647,-2147483648,2147483647,2,1",
                             u"0,2147483647,-2147483648,-2147483648,2147483647,-5,0,0",
                             u"3,0,0,0,0,2147483647,1", u"4,0,0,0,0,-2147483648", u"2,1,0,0,0,2147483647"};
  for (const char16_t* text : texts) {
    shape->AssignValueText(text);
    shape->Paint(dc_);
    shape->PaintAtOffset(dc_, 2147483647, -2147483647);
    shape->OnResized(2147483647, -2147483647);
  }
}

// A shape's own font is the style its caption is drawn with.
TEST_F(ShapeField, ItsOwnFontIsItsCaptionStyles) {
  CShapeField* shape = LoadShape({}, u"Note");
  ASSERT_NE(shape, nullptr);
  // Property 115 set to 1 must reach the font that pGetFont answers, where it shows as weight 700.
  WriteIntProperty(shape, 115, 1);
  EXPECT_EQ(nReadIntProperty(shape, 115), 1);
  auto* font = static_cast<FontDescription*>(shape->pGetFont());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(nFontWeight(font->logFont), 700);
}

}  // namespace
}  // namespace standardtest
