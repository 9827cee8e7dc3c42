/*
 * Checks the font object of the controls: how equal fonts share a handle through the font cache,
 * how resolution, zoom and character set change the font that is created, and how the font record
 * is read and written. A CFieldFont keeps a design font, as it was set, apart from the cache entry
 * from which the handle is made. Most checks therefore look at both: GetLogFont for the design and
 * CreationLogFont of pEntry for the scaled one. The handle is obtained through hGetFont, while
 * hFont shows whether one is held at the moment. The library is started before each test and ended
 * after it, as the cache and the application are shared state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/fonts/FieldFont.h"
#include "controls/appearance/fonts/FontCache.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "platform/gdi/Objects.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace gdi = platform::gdi;
using fixture::Bytes;

gdi::LogFont Tahoma(int32_t height) {
  gdi::LogFont font{};
  font.height = height;
  font.weight = 400;
  const char16_t face[] = u"Tahoma";
  // Seven characters are the six letters and the terminating zero.
  std::copy(face, face + 7, font.faceName);
  return font;
}

class FieldFont : public ::testing::Test {
 protected:
  // The start must answer 1, otherwise the test body does not run. The module handle is just a
  // recognisable number.
  void SetUp() override { ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7703)), 1); }
  void TearDown() override {
    // An error code left by one test is taken away, so the next one does not find it.
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
};

TEST_F(FieldFont, EqualFontsShareOneHandleUntilTheLastLetsItGo) {
  // The counts are compared with those at the start, since the library may already hold fonts of
  // its own.
  const size_t before = pFontCache()->nEntries();
  const size_t objects = gdi::LiveObjectCount();
  const gdi::LogFont tahoma = Tahoma(-11);
  // These two are held by pointer so that the test can end their lives one at a time.
  auto a = std::make_unique<CFieldFont>();
  auto b = std::make_unique<CFieldFont>();
  CFieldFont c;
  ASSERT_EQ(a->SetLogFont(&tahoma), 1);
  ASSERT_EQ(b->SetLogFont(&tahoma), 1);
  const gdi::LogFont bigger = Tahoma(-14);
  c.SetLogFont(&bigger);
  // Three fonts make two entries: a and b share one, and c has another height.
  EXPECT_EQ(pFontCache()->nEntries(), before + 2);
  EXPECT_NE(a->hGetFont(), 0u);
  EXPECT_EQ(a->hGetFont(), b->hGetFont());
  EXPECT_NE(a->hGetFont(), c.hGetFont());
  EXPECT_TRUE(a->bEquals(*b));
  EXPECT_FALSE(a->bEquals(c));
  a.reset();
  // The entry stays, because b still uses it.
  EXPECT_EQ(pFontCache()->nEntries(), before + 2);
  b.reset();
  EXPECT_EQ(pFontCache()->nEntries(), before + 1);
  c.Release();
  EXPECT_EQ(pFontCache()->nEntries(), before);
  EXPECT_EQ(gdi::LiveObjectCount(), objects);  // every handle made was deleted
}

// The scaled height is the design height times dpi / 96 and times the zoom: -11 at 192 dpi is -22,
// and at 150 percent it is -16.5, rounded to -17.
TEST_F(FieldFont, AnotherResolutionOrZoomIsAnotherHandleWithAScaledHeight) {
  const gdi::LogFont tahoma = Tahoma(-11);
  CFieldFont design, doubled, zoomed;
  design.SetLogFont(&tahoma);
  doubled.SetLogFont(&tahoma);
  doubled.SetResolution(192, 100);
  zoomed.SetLogFont(&tahoma);
  zoomed.SetResolution(96, 150);
  EXPECT_NE(design.hGetFont(), doubled.hGetFont());
  EXPECT_EQ(CFieldFont::CreationLogFont(*doubled.pEntry).height, -22);
  EXPECT_EQ(CFieldFont::CreationLogFont(*zoomed.pEntry).height, -17);  // -16.5 away from zero
  gdi::LogFont design11;
  doubled.GetLogFont(&design11);
  EXPECT_EQ(design11.height, -11);  // the design font stays
  const gdi::LogFont positive = Tahoma(12);
  // The zoom set earlier still holds for the new font. A positive height is that of the whole cell
  // and is turned into a negative character height first: -15 at 150 percent is -22.5, rounded to
  // -23.
  zoomed.SetLogFont(&positive);
  EXPECT_EQ(CFieldFont::CreationLogFont(*zoomed.pEntry).height, -23);  // -3 - 12, then 150 %
}

// A window or field that tells its fonts its resolution.
struct Device final : IResolutionSource {
  int32_t nResolution() noexcept override { return dpi; }
  int32_t nRebuildTest(int32_t argument) noexcept override {
    // An argument other than 0 would add 100, so the final total of 4 proves both the number of
    // calls and their argument.
    asked += argument == 0 ? 1 : 100;
    return rebuild;
  }
  int32_t dpi = 96, rebuild = 0, asked = 0;
};

// The rows build on each other: one font goes through them in order, and each starts from the
// resolution the previous one left.
TEST_F(FieldFont, TheResolutionSourceRebuildsOnlyWhenItsResolutionOrTestAsks) {
  const gdi::LogFont tahoma = Tahoma(-11);
  Device device;
  struct Row {
    int32_t dpi, rebuild, result, height;
    bool handleKept;
    const char* what;
  } rows[] = {{96, 0, 0, -11, true, "nothing changed: the test's answer, the handle kept"},
              {192, 0, 1, -22, false, "a new resolution: made again"},
              {192, 7, 1, -22, false, "the test asks: made again at the same resolution"},
              {192, 0, 0, -22, true, "the same again: nothing"}};
  CFieldFont font;
  font.SetLogFont(&tahoma);
  for (const Row& row : rows) {
    device.dpi = row.dpi, device.rebuild = row.rebuild;
    // A handle is made before each change, so that finding none afterwards means the change
    // dropped it.
    ASSERT_NE(font.hGetFont(), 0u);
    EXPECT_EQ(font.SetResolutionSource(&device), row.result) << row.what;
    // The field is read directly, as hGetFont would make a new handle and hide the loss.
    EXPECT_EQ(font.hFont != 0, row.handleKept) << row.what;
    EXPECT_EQ(CFieldFont::CreationLogFont(*font.pEntry).height, row.height) << row.what;
    gdi::LogFont design;
    font.GetLogFont(&design);
    EXPECT_EQ(design.height, -11) << row.what;
  }
  EXPECT_EQ(device.asked, 4) << "asked once each time, with argument 0";
  EXPECT_EQ(font.SetResolutionSource(nullptr), 1) << "none: back to 96";
  EXPECT_EQ(font.nResolution, 96);
  EXPECT_EQ(CFieldFont::CreationLogFont(*font.pEntry).height, -11);
  font.SetResolutionSource(&device);
  CFieldFont copy;
  copy.CopyFrom(font);
  EXPECT_EQ(copy.pResolutionSource, &device) << "a copy without source takes the other's";
  // The override is a font of its own and has to follow the same source, or it would be made at
  // another resolution.
  font.SetCharSetOverride(CFieldFont::kSymbolCharset);
  EXPECT_EQ(font.pOverride->pResolutionSource, &device) << "so does the override";
}

TEST_F(FieldFont, AFontMadeBeforeTheApplicationChangedItsCharacterSetIsMadeAgainInIt) {
  const gdi::LogFont tahoma = Tahoma(-11);
  CFieldFont font;
  font.SetLogFont(&tahoma);
  ASSERT_NE(font.hGetFont(), 0u);
  const uint8_t before = font.pEntry->charset;
  constexpr uint32_t kCyrillic = 204;
  // If the two were equal, the change below would prove nothing.
  ASSERT_NE(before, kCyrillic);
  CXError error;
  ASSERT_GE(pTheApplication()->nSetCharset(kCyrillic, &error), 0);
  // The font is asked for its handle again before the entry is examined, so the entry is the one
  // made after the change.
  EXPECT_NE(font.hGetFont(), 0u);
  EXPECT_EQ(font.pEntry->charset, kCyrillic);
  EXPECT_EQ(CFieldFont::CreationLogFont(*font.pEntry).charSet, kCyrillic);
  // The character set belongs to the application, not to this font, so the former one is put back.
  pTheApplication()->nSetCharset(before, &error);
}

TEST_F(FieldFont, TheDeviceFontHasTheResolutionButNotTheZoom) {
  const gdi::LogFont tahoma = Tahoma(-12);
  CFieldFont font;
  font.SetLogFont(&tahoma);
  font.SetResolution(192, 150);
  gdi::LogFont device;
  font.GetDeviceLogFont(&device);  // before the handle: from the entry
  EXPECT_EQ(device.height, -24);   // -12 at 150 % is -18, at 192 dpi -36, less the zoom -24
  // From here on the answer comes from the created font, and it must agree with the one computed
  // before.
  font.hGetFont();
  font.GetDeviceLogFont(&device);  // from the handle
  EXPECT_EQ(device.height, -24);
  EXPECT_EQ(device.faceName[0], u'T');
  CFieldFont unset;
  unset.GetDeviceLogFont(&device);  // the stock font's
  EXPECT_NE(device.height, 0);
}

// The override stands beside the font's own handle and does not replace it: taking it off brings
// back the same handle, and the design font keeps its character set throughout.
TEST_F(FieldFont, ACharacterSetOverrideGivesItsOwnHandleUntilTheFontIsSetAgain) {
  const gdi::LogFont tahoma = Tahoma(-12);
  // The second font never gets an override and serves as the comparison at the end.
  CFieldFont font, plain;
  font.SetLogFont(&tahoma);
  plain.SetLogFont(&tahoma);
  const gdi::Hgdi own = font.hGetFont();
  font.SetCharSetOverride(CFieldFont::kSymbolCharset);
  ASSERT_NE(font.pOverride, nullptr);
  EXPECT_NE(font.hGetFont(), own);
  gdi::LogFont made{};
  // The character set is read from the created object itself, not from the fields of the font.
  gdi::ObjectInfo(font.hGetFont(), int32_t(sizeof made), &made);
  EXPECT_EQ(made.charSet, CFieldFont::kSymbolCharset);
  gdi::LogFont design{};
  font.GetLogFont(&design);
  EXPECT_EQ(design.charSet, 0);  // the design font stays
  font.SetCharSetOverride(CFieldFont::kNoCharsetOverride);
  EXPECT_EQ(font.hGetFont(), own);
  font.SetCharSetOverride(CFieldFont::kSymbolCharset);
  font.SetLogFont(&tahoma);  // drops the override
  EXPECT_EQ(font.pOverride, nullptr);
  EXPECT_EQ(font.hGetFont(), plain.hGetFont());
}

// 11 * 150 / 100 is 16.5 and gives 17; 10 / 4 is 2.5 and gives 3. A division by 0 and a result
// beyond 32 bits both give -1, so that value alone does not tell a failure from a true -1.
TEST_F(FieldFont, ScaledDivisionRoundsHalfAwayFromZero) {
  struct Row {
    int32_t v, m, d, out;
  } rows[] = {{11, 150, 100, 17}, {-11, 150, 100, -17}, {10, 1, 4, 3}, {-10, 1, 4, -3},
              {1, 1, 0, -1},      {INT32_MAX, 2, 1, -1}, {0, 5, 7, 0}};
  for (const Row& row : rows) EXPECT_EQ(CFieldFont::nScaled(row.v, row.m, row.d), row.out) << row.v;
}

TEST_F(FieldFont, TheFontRecordRoundTripsAndReadsTheOlderFace) {
  fixture::FontSpec spec;
  spec.height = -13, spec.weight = 700, spec.face = u"Verdana", spec.colour = 0x00123456;
  // An empty face must survive the round trip too, without being replaced by a default name.
  fixture::FontSpec empty;
  empty.face = u"";
  for (const fixture::FontSpec& s : {spec, empty}) {
    const Bytes written = fixture::WriteFontRecord(s);
    CBinaryStream in;
    in.WriteBytes(written.data(), uint32_t(written.size()));
    in.bSetPosition(0);
    CFieldFont font;
    font.Read(in);
    EXPECT_EQ(in.nPosition(), written.size());
    EXPECT_EQ(font.nColour, s.colour);
    CBinaryStream out;
    ASSERT_TRUE(font.bWrite(out));
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
  }
  fixture::FontSpec old = spec;
  // The same font is written once with the older form of the face and once with the present one.
  // Both must read as equal fonts.
  old.oldFace = true;
  const Bytes bytes = fixture::WriteFontRecord(old);
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  CFieldFont a, b;
  a.Read(in);
  const Bytes modern = fixture::WriteFontRecord(spec);
  CBinaryStream in2;
  in2.WriteBytes(modern.data(), uint32_t(modern.size()));
  in2.bSetPosition(0);
  b.Read(in2);
  EXPECT_TRUE(a.bEquals(b));
  EXPECT_TRUE(a.bIsBold());
  EXPECT_TRUE(a.bIsStandardFace());
}

TEST_F(FieldFont, SpecialFaceNamesStandForThePlatformFonts) {
  gdi::LogFont menu = Tahoma(-11);
  const char16_t face[] = u"<win32_menu>";
  // Thirteen characters are the twelve of the name and the terminating zero.
  std::copy(face, face + 13, menu.faceName);
  CFieldFont a, b;
  a.SetLogFont(&menu);
  EXPECT_EQ(a.nSpecialKind, CFieldFont::kMenuFont);
  b.CopyFrom(a);
  // The special kind has to be copied along with the name for the two to compare equal.
  EXPECT_TRUE(b.bEquals(a));
  EXPECT_NE(a.hGetFont(), 0u);
}

TEST_F(FieldFont, AFaceNameKeepsAtMostThirtyOneCharacters) {
  CFieldFont font;
  const gdi::LogFont tahoma = Tahoma(-11);
  font.SetLogFont(&tahoma);
  // The field holds 32 characters, the last being the terminating zero, so 31 of the 40 remain.
  font.SetFaceName(std::u16string(40, u'x'));
  gdi::LogFont out;
  font.GetLogFont(&out);
  EXPECT_EQ(std::u16string(out.faceName), std::u16string(31, u'x'));
}

}  // namespace

namespace {

// The derived class gives these tests a suite name of their own and keeps the start and end of the
// library.
class FieldFontSetters : public FieldFont {};

// The setters are called one after another on the same font and checked together, so one that
// overwrote another's field would be noticed.
TEST_F(FieldFontSetters, EachSetterChangesOneFieldOfTheDesignFont) {
  CFieldFont font;
  const gdi::LogFont tahoma = Tahoma(-11);
  font.SetLogFont(&tahoma);
  font.SetUnderline(true);
  font.SetItalic(true);
  font.SetStrikeOut(true);
  font.SetCharSet(2);
  font.SetBold(true);
  font.SetHeight(-20);
  gdi::LogFont out;
  font.GetLogFont(&out);
  // Each of the three flags is stored as 1, so the sum is 3 when all are set.
  EXPECT_EQ(out.underline + out.italic + out.strikeOut, 3);
  EXPECT_EQ(font.nGetCharSet(), 2);
  EXPECT_EQ(out.weight, 700);
  EXPECT_EQ(out.height, -20);
  EXPECT_TRUE(font.bItalic);
  EXPECT_EQ(font.dGetAngle(), 0.0);
  font.SetAngle(90);
  font.GetLogFont(&out);
  // The logical font counts angles in tenths of a degree, so 90 degrees are 900. Line and letters
  // are turned alike.
  EXPECT_EQ(out.escapement, 900);
  EXPECT_EQ(out.orientation, 900);
  EXPECT_DOUBLE_EQ(font.dGetAngle(), 90.0);
}

}  // namespace
