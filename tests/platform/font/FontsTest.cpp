/*
 * Exercises font selection at two levels: directly through the matcher and FontInstance, and
 * through a DC that has a created font selected. Named builds the requests for the size, rotation
 * and drawing tests. The DC tests draw or query on a Canvas, then put the old font back before
 * deleting theirs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font/FontInstance.h"
#include "platform/font/FontMatcher.h"
#include "platform/gdi/Text.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform::gdi {
namespace {

// The zeroed struct supplies the terminator, since the copy takes just the characters; face must
// therefore be shorter than faceName.
LogFont Named(const char16_t* face, int32_t height, int32_t escapement = 0) {
  LogFont font{};
  font.height = height;
  font.escapement = escapement;
  font.weight = FW_NORMAL;
  std::memcpy(font.faceName, face, std::char_traits<char16_t>::length(face) * 2);
  return font;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(Fonts, DeviceFacesFindTheirStandIns) {
  EXPECT_EQ(FileName(font::MatchFontFile(u"tahoma", FW_NORMAL, false).path), "DejaVuSansCondensed.ttf");
  EXPECT_EQ(FileName(font::MatchFontFile(u"Verdana", FW_NORMAL, false).path), "DejaVuSans.ttf");
  EXPECT_EQ(FileName(font::MatchFontFile(u"Arial", FW_BOLD, false).path), "LiberationSans-Bold.ttf");
  EXPECT_EQ(FileName(font::MatchFontFile(u"Arial Narrow", FW_NORMAL, false).path), "LiberationSansNarrow-Regular.ttf");
  EXPECT_EQ(FileName(font::MatchFontFile(u"Courier New", FW_NORMAL, true).path), "LiberationMono-Italic.ttf");
  EXPECT_EQ(FileName(font::MatchFontFile(u"Unknown Face", FW_NORMAL, false).path), "DejaVuSansCondensed.ttf");
}

TEST(Fonts, HeightSignsSelectEmOrCell) {
  // A negative height asks for the em, which is the cell height less the internal leading. A
  // positive one asks for the whole cell, so its em comes out below 16.
  auto em = font::FontInstance::ForLogFont(Named(u"Tahoma", -16));
  EXPECT_EQ(em->Metrics().height - em->Metrics().internalLeading, 16);
  auto cell = font::FontInstance::ForLogFont(Named(u"Tahoma", 16));
  EXPECT_EQ(cell->Metrics().height, 16);
  EXPECT_LT(cell->Metrics().height - cell->Metrics().internalLeading, 16);
}

TEST(Fonts, TextFaceAnswersTheRequestedName) {
  Canvas canvas(10, 10);
  Hgdi font = CreateFont(Named(u"Tahoma", -12));
  Hgdi old = SelectObject(canvas.Dc(), font);
  char16_t name[32] = {};
  TextFace(canvas.Dc(), 32, name);
  EXPECT_EQ(std::u16string(name), u"Tahoma");
  SelectObject(canvas.Dc(), old);
  DeleteObject(font);
}

TEST(Fonts, GlyphsAreDrawnWithTheTextColour) {
  Canvas canvas(40, 20);
  Hgdi font = CreateFont(Named(u"Arial", -14));
  Hgdi old = SelectObject(canvas.Dc(), font);
  SetTextColour(canvas.Dc(), 0xFFFFFF);
  SetBackMode(canvas.Dc(), TRANSPARENT);
  TextOut(canvas.Dc(), 2, 2, u"H", 1);
  int32_t lit = canvas.Count(0xFFFFFF);
  EXPECT_GT(lit, 10);
  // White and black pixels together must make up all 800, so a single blended edge pixel would
  // fail this.
  EXPECT_EQ(lit + canvas.Count(0), 40 * 20);  // quality 0: one-bit glyphs
  SelectObject(canvas.Dc(), old);
  DeleteObject(font);
}

TEST(Fonts, EscapementRotatesTheGlyphs) {
  auto flat = font::FontInstance::ForLogFont(Named(font::kGridFace, -10));
  // Escapement counts tenths of a degree: 900 is a quarter turn, which swaps the width and height
  // of the glyph image.
  auto turned = font::FontInstance::ForLogFont(Named(font::kGridFace, -10, 900));
  font::GlyphImage a = flat->Glyph(u'x'), b = turned->Glyph(u'x');
  EXPECT_EQ(a.width, b.height);
  EXPECT_EQ(a.height, b.width);
}

TEST(Fonts, FamiliesAreEnumerated) {
  Canvas canvas(1, 1);
  int32_t count = 0;
  EnumFontFamilies(
      canvas.Dc(), nullptr,
      [](const LogFont*, const TextMetric*, uint32_t, int32_t lParam) -> int32_t {
        ++*reinterpret_cast<int32_t*>(static_cast<uintptr_t>(lParam));
        // A nonzero answer keeps the enumeration going; 0 would stop it at the first family.
        return 1;
      },
      static_cast<int32_t>(reinterpret_cast<uintptr_t>(&count)));
  EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace platform::gdi
