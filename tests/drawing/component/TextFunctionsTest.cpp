// The text of the drawing functions: the font of a request, the first line
// of a text, the surface's text rules drawn pixel by pixel, and the text
// and font elements on a destination over a 32-bit memory bitmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/values/CTypedValue.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/ElementTables.h"
#include "drawing/functions/FormattedText.h"
#include "drawing/functions/TextFunctions.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingFont.h"
#include "tests/drawing/DrawingDestination.h"

namespace {

using namespace platform::gdi;

using drawing_fixtures::Destination;
using drawing_fixtures::kBlue;
using drawing_fixtures::kRed;

// Side in pixels of the square destinations that text is drawn on, and the default area searched
// by Inked and bAnyOf.
constexpr int kBig = 120;

// The smallest rectangle {left, top, right, bottom} holding every pixel
// that is not white ({0, 0, 0, 0}: none).
struct Box {
  // Right and bottom lie one past the last inked pixel: a single pixel at (3, 5) gives {3, 5, 4,
  // 6}. Any ink makes right at least 1, which is why 0 can stand for none.
  int left = 0, top = 0, right = 0, bottom = 0;
  bool bEmpty() const { return right == 0; }
};

// The box starts inside out, with left and top at the far side and right and bottom at 0, so the
// first inked pixel sets all four edges.
Box Inked(const Destination& destination, int side = kBig) {
  Box box{side, side, 0, 0};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (destination.At(x, y) != 0xFFFFFF) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
  // Without ink the start values {side, side, 0, 0} would be left over, so they are replaced by
  // zeros.
  return box.right == 0 ? Box{} : box;
}

// Compares the colour exactly: one pixel of the full colour is enough, and blended edge pixels do
// not count.
bool bAnyOf(const Destination& destination, uint32_t colour, int side = kBig) {
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (destination.At(x, y) == colour) return true;
  return false;
}

LogFont Font(int32_t height, bool italic = false) {
  LogFont font{};
  // A negative height asks GDI for the character height, without the internal leading of the cell;
  // -16 is 12 points at 96 dots per inch.
  font.height = height;
  font.weight = 500;
  font.italic = italic ? 1 : 0;
  // copy() writes no terminator. The font was zeroed above and at most 31 characters are copied,
  // so a zero still follows the name.
  std::u16string(u"Tahoma").copy(font.faceName, 31);
  return font;
}

// A surface over a big destination with a font of its own.
class SurfaceTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The surface comes from the destination and the font from the surface; TearDown gives them
    // back in the opposite order.
    surface = static_cast<CDrawingSurface*>(destination.pGetSurface(0, 32));
    font = surface->CreateFont();
    const LogFont given = Font(-16);
    font->bSetLogFont(&given);
  }
  void TearDown() override {
    font->Release();
    surface->Release();
  }
  Box Draw(const TextFormatDesc& format, const char16_t* text, const DrawRect& rect) {
    // Each call draws on a white destination of its own, so the box holds the ink of this text
    // alone and two results can be compared. The font is still the fixture's, so a change made to
    // it shows in later calls.
    Destination fresh(kBig);
    CDrawingSurface* other = static_cast<CDrawingSurface*>(fresh.pGetSurface(0, 32));
    other->DrawTextInRect(font, format, text, rect);
    other->Release();
    return Inked(fresh);
  }
  Destination destination{kBig};
  CDrawingSurface* surface = nullptr;
  CDrawingFont* font = nullptr;
};

TEST(FontOfRequestTest, HeightWeightStylesAngleAndQuality) {
  // The height is the size times 96 / 72, truncated and negated: 12 gives -16, 10 gives 13.33 and
  // so -13. A doubling machine turns -16 into -32. The angle is stored in tenths of a degree, 45
  // becoming 450. A request with only a face has size 12 and no styles.
  struct Row {
    const char* what;
    FontRequest request;
    bool doubled, keepsAlpha;
    int32_t height, weight, escapement;
    uint8_t italic, underline, strikeOut, quality;
  } const rows[] = {
      {"size 12", {u"Arial"}, false, false, -16, 500, 0, 0, 0, 0, 0},
      {"size 12 on a doubling machine", {u"Arial"}, true, false, -32, 500, 0, 0, 0, 0, 0},
      {"size 10 truncates", {u"Arial", 10}, false, false, -13, 500, 0, 0, 0, 0, 0},
      {"bold italic", {u"Arial", 12, kFontBold | kFontItalic}, false, false, -16, 700, 0, 1, 0, 0, 0},
      {"underline and strike-out", {u"Arial", 12, kFontUnderline | kFontStrikeOut}, false, false, -16, 500, 0, 0, 1,
       1, 0},
      {"angle 45", {u"Arial", 12, 0, 45}, false, false, -16, 500, 450, 0, 0, 0, 0},
      {"alpha destination", {u"Arial"}, false, true, -16, 500, 0, 0, 0, 0, 3},
  };
  for (const Row& row : rows) {
    const LogFont font = LogFontOfRequest(row.request, row.doubled, row.keepsAlpha);
    EXPECT_EQ(font.height, row.height) << row.what;
    EXPECT_EQ(font.width, 0) << row.what;
    EXPECT_EQ(font.weight, row.weight) << row.what;
    EXPECT_EQ(font.escapement, row.escapement) << row.what;
    // Only the escapement carries the angle; the orientation stays 0 in the row with 45 degrees
    // too.
    EXPECT_EQ(font.orientation, 0) << row.what;
    EXPECT_EQ(font.italic, row.italic) << row.what;
    EXPECT_EQ(font.underline, row.underline) << row.what;
    EXPECT_EQ(font.strikeOut, row.strikeOut) << row.what;
    EXPECT_EQ(font.charSet, 1) << row.what;
    EXPECT_EQ(font.quality, row.quality) << row.what;
    EXPECT_EQ(std::u16string(font.faceName), u"Arial") << row.what;
  }
  // The face name keeps 31 of the 40 characters, which leaves room for the terminator.
  const std::u16string longFace(40, u'x');
  EXPECT_EQ(std::u16string(LogFontOfRequest({longFace}, false, false).faceName), longFace.substr(0, 31));
}

TEST(FontOfRequestTest, ADescriptionRoundsItsSizeAndKeepsItsCharacterSet) {
  CFontDesc description;
  // The row of size 11 tells rounding from truncation: 11 x 96 / 72 = 14.67 becomes -15 here,
  // where truncation would give -14. Size 0 stays 0.
  struct Row {
    int32_t size, height;
  } const rows[] = {{12, -16}, {11, -15}, {10, -13}, {0, 0}};
  for (const Row& row : rows) {
    description.nSize = row.size;
    EXPECT_EQ(LogFontOfDescription(description, false).height, row.height) << row.size;
  }
  // nZero1 holds the style bits and nOne2 the character set, as the weight, underline and charSet
  // checks below show.
  description.nZero1 = kFontBold | kFontUnderline;
  description.nOne2 = 0;
  const LogFont font = LogFontOfDescription(description, true);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.underline, 1);
  EXPECT_EQ(font.italic, 0);
  EXPECT_EQ(font.charSet, 0);
  EXPECT_EQ(font.quality, 3);
  // The face was not set above, so this is the one a new CFontDesc starts with.
  EXPECT_EQ(std::u16string(font.faceName), u"Arial");
  for (char16_t& c : description.szFace) c = u'x';  // no terminator: 31 characters are taken
  EXPECT_EQ(std::u16string(LogFontOfDescription(description, false).faceName), std::u16string(31, u'x'));
}

TEST(FirstLineTest, UpToTheFirstLineFeedAndTheLimit) {
  // A carriage return is dropped only together with the line feed right after it. Alone, in the
  // middle or at the end of the text, it stays part of the line. The limit cuts a text that has no
  // line feed.
  struct Row {
    std::u16string text;
    size_t limit;
    std::u16string line;
  } const rows[] = {
      {u"one\r\ntwo", 100, u"one"}, {u"one\ntwo", 100, u"one"},   {u"one\rtwo", 100, u"one\rtwo"},
      {u"\r\n", 100, u""},           {u"one\r", 100, u"one\r"},    {u"abcdef", 3, u"abc"},
      {u"abc", 3, u"abc"},           {u"", 3, u""},
  };
  for (const Row& row : rows) EXPECT_EQ(std::u16string(FirstLine(row.text, row.limit)), row.line);
  EXPECT_EQ(FirstLine(std::u16string(2000, u'a'), 1024).size(), 1024u);
}

TEST_F(SurfaceTextTest, RectangleTextFollowsAlignmentsAndFlags) {
  // The last two numbers are width and height, not edges: the rectangle reaches from 10 to 110
  // both ways, with its middle at 60.
  const DrawRect rect{10, 10, 100, 100};
  // Horizontal runs 0 left, 1 centre, 2 right; vertical runs 0 top, 1 middle, 2 bottom. The prefix
  // is off, so the characters are drawn as given.
  const auto format = [](int32_t horizontal, int32_t vertical, int32_t multiLine) {
    TextFormatDesc f = TextFormatOfCall(kRed, 255, true);
    f.horizontal = horizontal;
    f.vertical = vertical;
    f.multiLine = multiLine;
    return f;
  };
  const Box left = Draw(format(0, 0, 1), u"WW", rect);
  // An empty box has left 0 and would pass the check that follows, so ink is required first.
  ASSERT_FALSE(left.bEmpty());
  EXPECT_LE(left.left, 12);
  EXPECT_GE(left.top, 10);
  EXPECT_LE(left.top, 16);
  const Box right = Draw(format(2, 0, 1), u"WW", rect);
  EXPECT_GE(right.right, 106);
  EXPECT_LE(right.right, 110);
  const Box centre = Draw(format(1, 0, 1), u"WW", rect);
  EXPECT_NEAR((centre.left + centre.right) / 2, 60, 2);
  // Bottom and middle are asked for with multiLine 0, because GDI applies these vertical
  // alignments to single-line text only.
  const Box bottom = Draw(format(0, 2, 0), u"WW", rect);
  EXPECT_GE(bottom.bottom, 100);
  EXPECT_LE(bottom.bottom, 110);
  const Box middle = Draw(format(0, 1, 0), u"WW", rect);
  EXPECT_NEAR((middle.top + middle.bottom) / 2, 60, 4);
  // Several lines only when the format allows them.
  const Box two = Draw(format(0, 0, 1), u"W\r\nW", rect);
  // The same text with multiLine 0 stays one line high: under 20 pixels in this 16-pixel font,
  // against more than 24 for two lines.
  const Box one = Draw(format(0, 0, 0), u"W\r\nW", rect);
  EXPECT_GT(two.bottom - two.top, 24);
  EXPECT_LT(one.bottom - one.top, 20);
  // The clip flag keeps the text inside the rectangle.
  TextFormatDesc clipped = format(0, 0, 1);
  clipped.clip = 1;
  // The rectangle is 20 wide and starts at 10, so clipped ink ends by 30. The unclipped draw after
  // it proves that the text is really wider than that.
  EXPECT_LE(Draw(clipped, u"WWWWWWWW", {10, 10, 20, 40}).right, 30);
  EXPECT_GT(Draw(format(0, 0, 1), u"WWWWWWWW", {10, 10, 20, 40}).right, 30);
}

TEST_F(SurfaceTextTest, PrefixesAndTheShortFormat) {
  TextFormatDesc format = TextFormatOfCall(kRed, 255, false);
  // With prefixes on, `&&` draws one `&` and `&W` draws an underlined W: two characters appear
  // instead of four, so the ink ends further left.
  const Box prefixed = Draw(format, u"&&&W", {0, 0, 100, 100});
  format.noPrefix = 1;
  const Box literal = Draw(format, u"&&&W", {0, 0, 100, 100});
  EXPECT_GT(literal.right, prefixed.right) << "the prefix mark is not drawn";
  // A format too short to hold the no-prefix flag draws literally.
  format.noPrefix = 0;
  // The size field tells how much of the format is filled in. At 40 the noPrefix field counts as
  // absent, so its 0 is not taken as a wish for prefixes and the width equals that of the literal
  // draw.
  format.size = 40;
  EXPECT_EQ(Draw(format, u"&&&W", {0, 0, 100, 100}).right, literal.right);
}

TEST_F(SurfaceTextTest, ItalicRightAlignedTextStopsAQuarterOfItsHeightEarly) {
  TextFormatDesc format = TextFormatOfCall(kRed, 255, true);
  format.horizontal = 2;
  // Has to come before the font is made italic, since Draw uses the fixture's font as it is at
  // that moment.
  const Box upright = Draw(format, u"l", {0, 0, 100, 60});
  const LogFont slanted = Font(-16, true);
  font->bSetLogFont(&slanted);
  Size measured;
  surface->MeasureText(font, u"l", &measured);
  ASSERT_GT(measured.cy, 0);
  // The text stops short by a quarter of the measured height; a height of 20 would move the right
  // edge 5 pixels left. The tolerance leaves room for the slant of the letter itself.
  const Box italic = Draw(format, u"l", {0, 0, 100, 60});
  EXPECT_NEAR(italic.right, upright.right - measured.cy / 4, 3);
}

TEST_F(SurfaceTextTest, TextAtAPointAlignsColoursAndSpaces) {
  TextFormatDesc format = TextFormatOfCall(kBlue, 255, true);
  // Draws on the fixture's own destination; the two later cases get fresh ones, so that this ink
  // does not widen their boxes.
  surface->DrawTextAt(font, format, u"WW", {60, 20}, nullptr);
  const Box plain = Inked(destination);
  EXPECT_GE(plain.left, 60);
  EXPECT_TRUE(bAnyOf(destination, kBlue));
  Destination right(kBig), spaced(kBig);
  format.horizontal = 2;
  CDrawingSurface* other = static_cast<CDrawingSurface*>(right.pGetSurface(0, 32));
  other->DrawTextAt(font, format, u"WW", {60, 20}, nullptr);
  other->Release();
  EXPECT_LE(Inked(right).right, 61) << "right-aligned text ends at the point";
  format.horizontal = 0;
  // The second W starts 40 pixels after the first, at 50, so the ink covers 40 pixels plus most of
  // a letter. Unspaced letters of this 16-pixel font would stay well below 45.
  format.spacing = 40;
  other = static_cast<CDrawingSurface*>(spaced.pGetSurface(0, 32));
  other->DrawTextAt(font, format, u"WW", {10, 20}, nullptr);
  other->Release();
  EXPECT_GE(Inked(spaced).right - Inked(spaced).left, 45) << "each character advances 40 pixels";
}

TEST_F(SurfaceTextTest, MeasuringCountsLinesOnlyAtCarriageReturnLineFeeds) {
  Size one, two, longer;
  surface->MeasureText(font, u"Wide", &one);
  surface->MeasureText(font, u"Wide\r\nWide", &two);
  surface->MeasureText(font, std::u16string(200, u'W').c_str(), &longer);
  EXPECT_GT(one.cx, 0);
  // Two equal lines double the height, while the width stays that of the widest line and not the
  // sum.
  EXPECT_EQ(two.cy, 2 * one.cy);
  EXPECT_EQ(two.cx, one.cx);
  EXPECT_EQ(longer.cy, one.cy) << "one line however long";
  // Set last, because the earlier measurements must be taken at the font's normal size to compare
  // with.
  font->SetZoom(2.0);
  Size zoomed;
  surface->MeasureText(font, u"Wide", &zoomed);
  EXPECT_GT(zoomed.cy, one.cy + one.cy / 2) << "measured at the font's zoom";
}

TEST(SurfaceTextUnattachedTest, NothingWithoutATarget) {
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  CDrawingFont* font = surface->CreateFont();
  surface->DrawTextInRect(font, TextFormatDesc{}, u"W", {0, 0, 10, 10});
  surface->DrawTextAt(font, TextFormatDesc{}, u"W", {0, 0}, nullptr);
  surface->SetFont(font);
  // A remaining count of 0 shows that SetFont on a surface without a target kept no reference to
  // the font; the next line shows the same for the surface.
  EXPECT_EQ(font->Release(), 0);
  EXPECT_EQ(surface->Release(), 0);
}

// Calls syntax `syntax` of element `element` (1-based) with the arguments.
void Call(CDrawingLibrary* library, uint32_t element, uint32_t syntax, std::vector<void*> arguments) {
  // The table is indexed from 0, hence the minus one, while `syntax` already counts from 0. word28
  // holds the address of the element's array of syntaxes.
  const auto* syntaxes = reinterpret_cast<const DrawingSyntax*>(FunctionTable()[element - 1].word28);
  // Handlers receive a bare array without a length. Padding to 16 entries makes an argument that
  // was not given a null pointer instead of a read past the end.
  arguments.resize(16, nullptr);
  reinterpret_cast<DrawingHandler>(syntaxes[syntax].handler)(nullptr, library, arguments.data());
}

class TextElementsTest : public ::testing::Test {
 protected:
  // Tests that draw on a local destination have to switch back to this one, or end the drawing,
  // before the local goes out of scope, because TearDown ends whatever drawing is current.
  void SetUp() override { library->BeginDrawing(&destination, 0); }
  void TearDown() override {
    library->EndDrawing(nullptr);
    library->Release();
  }
  // The number of extra values picks the syntax: none is 0, a colour is 1, a colour and the
  // literal flag is 2.
  void Text(int32_t x, int32_t y, const char16_t* text, std::vector<int32_t> more = {}) {
    std::vector<void*> arguments{&x, &y, &text};
    // Taken by reference because the handler gets addresses; a copy in the loop variable would be
    // gone by the time of the call.
    for (int32_t& value : more) arguments.push_back(&value);
    Call(library, 20, uint32_t(more.size()), arguments);
  }
  CDrawingLibrary* library = CDrawingLibrary::pCreate();
  Destination destination{kBig};
};

TEST_F(TextElementsTest, DrawTextTakesTheFirstLineAndTheCurrentPen) {
  // Drops what was recorded before, so the comparison below sees only the refresh of this one
  // text.
  destination.refreshes.clear();
  Text(10, 10, u"Wide\r\nSecond", {int32_t(kRed)});
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}}));
  const Box twoLines = Inked(destination);
  ASSERT_FALSE(twoLines.bEmpty());
  EXPECT_TRUE(bAnyOf(destination, kRed));
  ASSERT_NE(destination.Settings()->pFont(), nullptr) << "a font was made for the destination";
  LogFont made{};
  destination.Settings()->pFont()->GetLogFont(&made);
  EXPECT_EQ(std::u16string(made.faceName), u"System");
  Destination firstOnly(kBig);
  // The same first line alone on a second destination gives the box to compare with: equal bottom
  // and right edges mean that `Second` left no ink.
  library->BeginDrawing(&firstOnly, 0);
  Text(10, 10, u"Wide", {int32_t(kRed)});
  const Box oneLine = Inked(firstOnly);
  EXPECT_EQ(twoLines.bottom, oneLine.bottom) << "the second line is not drawn";
  EXPECT_EQ(twoLines.right, oneLine.right);
  // Without a colour the text takes the current pen's.
  int32_t blue = int32_t(kBlue);
  // Element 12 sets the pen. The next text lies at y 60, below the red one, and is given no
  // colour, so blue can only come from that pen.
  Call(library, 12, 0, {&blue});
  Text(10, 60, u"Wide", {});
  EXPECT_TRUE(bAnyOf(firstOnly, kBlue));
  // Returns to the fixture's destination while firstOnly still exists.
  library->BeginDrawing(&destination, 0);
}

// A destination above version 8 gives the current font its zoom factor
// when text is drawn; one of version 8 is not asked.
TEST_F(TextElementsTest, TextTakesTheZoomOfADestinationThatAnswersOne) {
  struct Row {
    int32_t version;
    bool asked;
  };
  for (const Row row : {Row{8, false}, Row{9, true}}) {
    Destination zoomed(kBig);
    // Both versions offer the same zoom of 2.5, so the font's zoom shows whether the destination
    // was asked.
    zoomed.version = row.version;
    zoomed.zoom = 2.5;
    library->BeginDrawing(&zoomed, 0);
    Text(10, 10, u"Wide", {int32_t(kRed)});
    ASSERT_NE(zoomed.Settings()->pFont(), nullptr);
    EXPECT_EQ(zoomed.Settings()->pFont()->dGetZoom() == 2.5, row.asked) << row.version;
    // `zoomed` dies at the end of each round, so drawing on it has to end first.
    library->EndDrawing(nullptr);
  }
  library->BeginDrawing(&destination, 0);
}

TEST_F(TextElementsTest, NotLiteralTextDropsPrefixMarks) {
  // The literal text has five characters. Without the flag each `&&` shrinks to one `&`, leaving
  // three, so the second box ends further left.
  Text(0, 10, u"&&&&W", {int32_t(kRed), 1});
  const int literal = Inked(destination).right;
  Destination other(kBig);
  library->BeginDrawing(&other, 0);
  Text(0, 10, u"&&&&W", {int32_t(kRed), 0});
  EXPECT_LT(Inked(other).right, literal);
  library->BeginDrawing(&destination, 0);
}

TEST_F(TextElementsTest, ExclusiveOrTextDrawnTwiceLeavesNoTrace) {
  // Drawing mode 7 is GDI's exclusive-or pen. Applying the same colour twice restores a pixel,
  // since p ^ c ^ c = p.
  int32_t mode = 7;
  Call(library, 23, 0, {&mode});
  Text(10, 10, u"Wide\r\nSecond", {int32_t(kRed)});
  const Box drawn = Inked(destination);
  ASSERT_FALSE(drawn.bEmpty());
  EXPECT_LT(drawn.bottom - drawn.top, 24) << "one line only";
  // Must repeat position, text and colour exactly; any pixel not drawn both times would stay
  // visible.
  Text(10, 10, u"Wide\r\nSecond", {int32_t(kRed)});
  EXPECT_TRUE(Inked(destination).bEmpty());
}

TEST_F(TextElementsTest, SetFontMakesTheDestinationsFont) {
  const char16_t* face = u"Tahoma";
  // With the face alone, size 12 and weight 500 are filled in. Handlers take the address of each
  // argument, so a text is passed as the address of its pointer.
  Call(library, 22, 0, {&face});
  ASSERT_NE(destination.Settings()->pFont(), nullptr);
  LogFont font{};
  destination.Settings()->pFont()->GetLogFont(&font);
  EXPECT_EQ(font.height, -16);
  EXPECT_EQ(font.weight, 500);
  EXPECT_EQ(std::u16string(font.faceName), u"Tahoma");
  Text(10, 10, u"W", {int32_t(kRed)});
  const int small = Inked(destination).bottom - Inked(destination).top;
  int32_t size = 30, style = kFontBold | kFontItalic, angle = 0;
  // The four arguments are face, size, style and angle; size 30 gives 30 x 96 / 72 = 40 pixels.
  Call(library, 22, 3, {&face, &size, &style, &angle});
  destination.Settings()->pFont()->GetLogFont(&font);
  EXPECT_EQ(font.height, -40);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.italic, 1);
  // The second destination is given its own font at size 30. Its letter must be more than one and
  // a half times as high as the 12-point letter measured above.
  Destination other(kBig);
  library->BeginDrawing(&other, 0);
  Call(library, 22, 1, {&face, &size});
  Text(10, 10, u"W", {int32_t(kRed)});
  EXPECT_GT(Inked(other).bottom - Inked(other).top, small + small / 2) << "later text is drawn in the set font";
  library->BeginDrawing(&destination, 0);
}

// The parser component as the machine would hand it out: its gate parses
// any text but "bad" and records the layout and the drawing.
struct Parser final : IFormattedTextGate, IParsedText, IFormattedTextRenderer {
  // One object plays gate, parsed text and renderer, and all three share one count. The count
  // returns to 0 only if each reference handed out is released once.
  int32_t nVersion() noexcept override { return version; }
  // Only counts and deletes nothing, because the parser is a local variable of the test.
  int32_t Release() noexcept override { return --references; }
  IParsedText* pParse(const char* text, int32_t start, int32_t length) noexcept override {
    parsed = text;
    // A refused parse adds no reference, so the caller has only the gate to give back. The whole
    // text is expected, from 0 with a length of -1.
    if (parsed == "bad" || start != 0 || length != -1) return nullptr;
    ++references;
    return this;
  }
  IFormattedTextRenderer* pRenderer(CDrawingSurface* surface) noexcept override {
    if (!surface) return nullptr;
    ++references;
    return this;
  }
  // Records the right and bottom edges; an empty list afterwards means that no layout was asked
  // for.
  void Layout(IFormattedTextRenderer*, int32_t right, int32_t bottom) noexcept override { edges = {right, bottom}; }
  void Draw(IFormattedTextRenderer*, int32_t x, int32_t y) noexcept override { drawnAt = {x, y}; }
  int32_t version = 3;
  int32_t references = 0;
  std::string parsed;
  std::vector<int32_t> edges, drawnAt;
};

struct Manager final : IComponentManager {
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    if (!parser || classId != 2 || component != 5 || std::u16string(name) != u"ParseurFactory") return nullptr;
    // The reference is counted for the caller, who must release the gate.
    ++parser->references;
    // The pointer leaves as void*, so it must first be turned into the gate's base. Parser has
    // three bases, and the address of another one could be read as the wrong interface.
    return static_cast<IFormattedTextGate*>(parser);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  Parser* parser = nullptr;
};

TEST_F(TextElementsTest, FormattedTextGoesThroughTheParserComponent) {
  int32_t x = 10, y = 20, width = -1, height = 50;
  const char16_t* text = u"caf\u00E9";
  // This call and the one after SetManager only have to return: first there is no manager, then a
  // manager that answers null.
  Call(library, 47, 2, {&x, &y, &text, &width, &height});  // no manager: nothing
  Manager manager;
  library->SetManager(&manager);
  Call(library, 47, 2, {&x, &y, &text, &width, &height});  // no parser component: nothing
  Parser parser;
  manager.parser = &parser;
  destination.refreshes.clear();
  Call(library, 47, 2, {&x, &y, &text, &width, &height});
  EXPECT_EQ(parser.parsed, "caf\xE9") << "8-bit text";
  // The edges are positions and not sizes: the bottom is y 20 plus height 50 = 70, and the right
  // edge is that of the 120-pixel destination.
  EXPECT_EQ(parser.edges, (std::vector<int32_t>{kBig, 70})) << "a width of -1 reaches the right edge";
  EXPECT_EQ(parser.drawnAt, (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}}));
  EXPECT_EQ(parser.references, 0) << "gate, parsed text and renderer given back";
  // Cleared so that the two emptiness checks below prove that no new layout took place.
  parser.edges.clear();
  text = u"bad";
  Call(library, 47, 0, {&x, &y, &text});
  EXPECT_TRUE(parser.edges.empty());
  text = u"old";
  // The text itself would parse, so only the reported version can stop this call. The count of 0
  // at the end covers the failed parse as well as this case.
  parser.version = 2;
  Call(library, 47, 0, {&x, &y, &text});
  EXPECT_TRUE(parser.edges.empty()) << "an old parser has no renderer";
  EXPECT_EQ(parser.references, 0);
  // The manager is a local variable and the library outlives it until TearDown, so the library
  // must let go of it here.
  library->SetManager(nullptr);
}

}  // namespace
