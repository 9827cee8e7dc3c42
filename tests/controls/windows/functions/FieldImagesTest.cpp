// The picture of a field or of a device context saved to an image file as
// the machine calls the function, on a window opened from its description
// with an image field showing a picture and a plain field; the files go
// through the real image component (kp200img.so) and are read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/image/ImageField.h"
#include "controls/windows/functions/FieldImages.h"
#include "controls/windows/window/Window.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Queue.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;
namespace gdi = platform::gdi;

// The first four are element numbers that RowOf looks up in the image function rows;
// kNotAnImageField, like the two codes after it, is an error code read back from the library's
// error object.
constexpr uint32_t kSave = 138, kTint = 419, kWindowImage = 116, kWindowImageByCell = 395, kNotAnImageField = 10044;
constexpr uint32_t kOutOfRange = 10055, kNoCurrentWindow = 10034;
// Syntax indexes of the save element. The field forms take a field name and a path, the device
// context forms a context handle and a path; each format form adds a type number and a format
// text.
constexpr uint32_t kFieldForm = 0, kFieldFormatForm = 2, kDcForm = 4, kDcFormatForm = 6;

// An image field's kind part of version 1.
Bytes ImagePart() {
  // The leading word 1 is the version. The words, the empty name and the settings have to follow
  // one another in this order, as the kind part is a plain run of bytes.
  Bytes part;
  for (uint32_t word : {1u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu}) fixture::AppendU32(part, word);
  const Bytes name = fixture::StringRecord(u"");
  part.insert(part.end(), name.begin(), name.end());
  CBinaryStream settings;
  // Default settings are written by the image settings class itself, so the bytes follow its own
  // layout and need no upkeep here.
  CImageSettings().bWrite(settings);
  part.insert(part.end(), settings.pData(), settings.pData() + settings.nSize());
  return part;
}

// A BMP file's pixel (x, y from the top) as 0xRRGGBB; 1 outside it.
uint32_t BmpPixel(const std::vector<uint8_t>& file, int32_t x, int32_t y) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header; a shorter file, such as the
  // empty result for a missing one, must not reach the reads below.
  if (file.size() < 54) return 1;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t offset = 0;
  std::memcpy(&offset, &file[10], 4);
  std::memcpy(&width, &file[18], 4);
  std::memcpy(&height, &file[22], 4);
  std::memcpy(&bits, &file[28], 2);
  // Rows are padded to four bytes and stored bottom-up: 6 pixels of 24 bits are 144 bits, so (144
  // + 31) / 32 * 4 gives 20 bytes, and y = 0 is the last row in the file. The position may wrap
  // for a negative x or y, but it is used only once the next line has checked both.
  const size_t row = (size_t(width) * bits + 31) / 32 * 4, at = offset + size_t(height - 1 - y) * row + size_t(x) * bits / 8;
  if (x < 0 || y < 0 || x >= width || y >= height || at + 3 > file.size()) return 1;
  // The bytes lie as blue, green, red for 24 and 32 bits alike, so one read serves both depths and
  // a fourth byte is ignored.
  return uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 1]) << 8 | file[at];
}

// A 32-bit BMP file (rows bottom-up, alpha 0xFF) whose pixel (x, y) has
// colour(x, y).
std::vector<uint8_t> Bmp32(int32_t width, int32_t height, uint32_t (*colour)(int32_t, int32_t)) {
  // At four bytes a pixel the rows need no padding, so the size is exact: 40 by 30 gives 54 + 4800
  // = 4854 bytes.
  std::vector<uint8_t> b(54 + size_t(width) * height * 4, 0);
  // Writes the low bytes of v in little-endian order, as the BMP headers and pixels need them.
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // File size, offset of the pixels, info header size, then width, height, one plane and 32 bits.
  // The header fields left at zero include the compression, which makes the pixels uncompressed.
  put(2, uint32_t(b.size()), 4), put(10, 54, 4), put(14, 40, 4);
  put(18, uint32_t(width), 4), put(22, uint32_t(height), 4), put(26, 1, 2), put(28, 32, 2);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) put(54 + (size_t(height - 1 - y) * width + x) * 4, 0xFF000000 | colour(x, y), 4);
  return b;
}

// Left half red, right half blue.
uint32_t Halves(int32_t x, int32_t) { return x < 20 ? imagetest::kRed : imagetest::kBlue; }

// Opens one window with IMG_Photo, showing a picture half red and half blue, and BTN_OK, which is
// no image field. The tests call a function through the caller, then judge it by the saved file,
// by the window's image list or by the error and result. An assertion failing in SetUp keeps the
// test body from running.
class FieldImages : public WindowOpening {
 protected:
  void SetUp() override {
    images.Start("kp-fieldimages");
    WindowOpening::SetUp();
    // The image field kind has to be installed before the window is loaded, or the record of kind
    // 8 would not become the CImageField that the cast below expects.
    InstallImageFieldKind();  // as library start does
    // The component manager comes before the picture is assigned, since loading halves.bmp goes
    // through the image component.
    pTheApplication()->SetComponentManager(images.pManager());
    images.WriteBytes("halves.bmp", Bmp32(40, 30, Halves));
    fixture::WindowSpec spec = BasicWindow(7125);
    fixture::FieldRecordSpec record;
    record.kind = 8;
    record.base.name = u"IMG_Photo";
    // The field has exactly the size of halves.bmp; the literal 40 and 30 in the loops and edge
    // checks below depend on it.
    record.base.x = 10, record.base.y = 10, record.base.width = 40, record.base.height = 30;
    record.appearance = fixture::WriteStyleDescRecord({});
    record.kindPart = ImagePart();
    spec.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    auto* image = dynamic_cast<CImageField*>(window->pFindField(u"IMG_Photo"));
    ASSERT_NE(image, nullptr);
    field = image;
    CTypedValue name;
    name.SetString(u"\\halves.bmp");
    // Property 5 takes the path of the picture; the assertion after it proves that the file was
    // loaded, not just its name stored.
    image->SetProperty5(&name);
    ASSERT_NE(image->pImage(), nullptr);
    // Lets the queued window work finish, so that the display already shows the picture when a
    // test compares against it.
    platform::ui::RunUntilIdle();
  }
  void TearDown() override {
    // The current window is cleared before the base class tears down, and the image component
    // stops last, after everything that may still use its images.
    pTheApplication()->SetCurrentWindow(nullptr);
    WindowOpening::TearDown();
    images.Stop();
  }
  void Call(uint32_t syntax, const std::vector<Argument>& arguments, uint32_t element = kSave) {
    caller.Call(RowOf(ImageFunctionRows(), element), syntax, arguments);
  }
  // The saved picture is the whole field (its size, its frame above its
  // client area) whose client area is as the display shows it, both halves
  // of its image.
  void ExpectAsShown(const std::vector<uint8_t>& saved) {
    // The screenshot covers the client area only, while the saved picture also holds the frame,
    // hence the frame offsets added to x and y for the saved pixel below.
    const auto shown = images.Shot(window->hWnd(), field->hWnd());
    int32_t differences = 0, red = 0, blue = 0;
    for (int32_t y = 0; y < field->nClientHeight; ++y)
      for (int32_t x = 0; x < field->nClientWidth; ++x) {
        const uint32_t pixel = BmpPixel(saved, x + field->nFrameDX, y + field->nFrameDY);
        differences += pixel != shown(x, y);
        red += pixel == imagetest::kRed, blue += pixel == imagetest::kBlue;
      }
    EXPECT_EQ(differences, 0);
    // Without these two counts, a picture that is blank both on the display and in the file would
    // pass as equal.
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    // The last pixel of a 40 by 30 picture is (39, 29). One step further right or down must fall
    // outside, where BmpPixel answers 1.
    EXPECT_NE(BmpPixel(saved, 39, 29), 1u) << "the field's size";
    EXPECT_EQ(BmpPixel(saved, 40, 29), 1u);
    EXPECT_EQ(BmpPixel(saved, 39, 30), 1u);
  }
  // Where the saved picture showed red or blue it shows the tint.
  void ExpectTinted(const std::vector<uint8_t>& saved, uint32_t tinted) {
    int32_t image = 0, others = 0;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        const uint32_t before = BmpPixel(untinted, x, y), after = BmpPixel(saved, x, y);
        // Pixels that were neither red nor blue belong to the frame or background and are skipped,
        // so only the image itself has to carry the tint.
        if (before == imagetest::kRed || before == imagetest::kBlue) image += 1, others += after != tinted;
      }
    EXPECT_GT(image, 0);
    EXPECT_EQ(others, 0) << tinted;
  }
  // The reference picture that tells which pixels belong to the image. A test must fill it with
  // Saved() before the first change; left empty, it yields no image pixels and ExpectTinted fails.
  std::vector<uint8_t> untinted;
  // The field's picture as it is saved now.
  std::vector<uint8_t> Saved() {
    // Each call writes over the same file, so the returned bytes must be kept by the caller if an
    // earlier state is needed later. The check on the result catches a failed save, after which an
    // older file could be read.
    Call(kFieldForm, {u"IMG_Photo", u"\\now.bmp"});
    EXPECT_EQ(caller.Result().integer, 1);
    return HostFile("now.bmp");
  }
  // A path such as "\now.bmp" in a call is the file now.bmp under the device root on the host. A
  // file that cannot be opened gives an empty vector, not an error.
  static std::vector<uint8_t> HostFile(const std::string& name) {
    std::ifstream in(platform::DeviceRoot() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool bExists(const std::string& name) { return std::filesystem::exists(platform::DeviceRoot() + "/" + name); }

  imagetest::CImageComponentHarness images;
  CWindow* window = nullptr;
  // Points to the same object as the image field found in SetUp and is not deleted here.
  CField* field = nullptr;
  Caller caller;
};

TEST_F(FieldImages, AnImageFieldIsSavedAsItIsPaintedWithTheExtensionOfItsFormat) {
  Call(kFieldForm, {u"IMG_Photo", u"\\shot"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> shot = HostFile("shot.bmp");
  ASSERT_GT(shot.size(), 54u) << "a path without extension gets \".bmp\"";
  EXPECT_EQ(shot[0], 'B');
  ExpectAsShown(shot);


  // With type 0 the format text alone picks GIF, and the extension follows it: shot.gif is written
  // beside the earlier shot.bmp.
  Call(kFieldFormatForm, {u"IMG_Photo", u"\\shot", 0, u"gif"});
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> gif = HostFile("shot.gif");
  ASSERT_GT(gif.size(), 6u);
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 3), "GIF");

  // "jpgs" still selects JPEG because of how it begins. The name kept.png does not influence the
  // format: the file starts with the JPEG marker FF D8.
  Call(kFieldFormatForm, {u"IMG_Photo", u"\\kept.png", 0, u"jpgs"});
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> jpeg = HostFile("kept.png");
  ASSERT_GT(jpeg.size(), 2u) << "a path with an extension keeps it";
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

TEST_F(FieldImages, OtherFieldsAreRefusedAndNothingIsWritten) {
  // BTN_OK exists but is of another kind, while Missing names no field at all; the two cases give
  // different error codes.
  const struct {
    std::u16string field;
    uint32_t error;
  } cases[] = {{u"BTN_OK", kNotAnImageField}, {u"Missing", 10063}};
  for (const auto& c : cases) {
    Call(kFieldForm, {c.field, u"\\refused"});
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(caller.Result().integer, 0);
  }
  // Without an extension a successful save would have created refused.bmp, so this is the name to
  // look for.
  EXPECT_FALSE(bExists("refused.bmp"));
}

TEST_F(FieldImages, TheBitmapSelectedInADeviceContextIsSavedAndAContextWithoutOneIsNot) {
  gdi::BitmapInfo info{};
  // The positive height makes the section bottom-up; 6 by 4 differs in both directions, so swapped
  // sides would show up in the corner checks.
  info.header = {sizeof(gdi::BitmapInfoHeader), 6, 4, 1, 32, gdi::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const gdi::Hgdi bitmap = gdi::CreateDibSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  ASSERT_NE(bitmap, 0u);
  // This call has to come before SelectObject, while the context has no bitmap of the test's own.
  Call(kDcForm, {int32_t(dc), u"\\empty"});
  EXPECT_EQ(caller.Result().integer, 0) << "no bitmap selected";
  EXPECT_FALSE(bExists("empty.bmp"));

  // The previous object is kept because a bitmap should not be deleted while it is selected; it is
  // put back before the context and the bitmap are deleted.
  const gdi::Hgdi before = gdi::SelectObject(dc, bitmap);
  const gdi::Hgdi green = gdi::CreateSolidBrush(0x00FF00);
  gdi::FillRect(dc, {0, 0, 6, 4}, green);
  // Type 16 with the text "BMP" means a 24-bit bitmap according to the table of save forms further
  // down, so each row of 6 pixels takes 18 bytes padded to 20.
  Call(kDcFormatForm, {int32_t(dc), u"\\dc", 16, u"BMP"});
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> saved = HostFile("dc.bmp");
  EXPECT_EQ(BmpPixel(saved, 0, 0), imagetest::kGreen);
  EXPECT_EQ(BmpPixel(saved, 5, 3), imagetest::kGreen);
  EXPECT_EQ(BmpPixel(saved, 6, 3), 1u) << "the bitmap's size";
  gdi::SelectObject(dc, before);
  gdi::DeleteObject(green);
  gdi::DeleteDc(dc);
  gdi::DeleteObject(bitmap);
}

TEST_F(FieldImages, TintingGivesEachPixelTheColourAtItsGreyLevel) {
  // The order of the rows matters, as each tint works on the result of the one before. Pure red
  // has the grey level 255 / 3 = 85, or 0x55, which tinted red gives 0x550000. That has the level
  // 85 / 3 = 28, or 0x1C, which tinted white gives 0x1C1C1C. Black then leaves nothing.
  const struct {
    int32_t colour;  // 0x00BBGGRR
    uint32_t tinted;  // 0xRRGGBB
  } cases[] = {{0x0000FF, 0x550000},  // red and blue both at grey 85
               {0xFFFFFF, 0x1C1C1C},  // then grey (85 + 0 + 0) / 3
               {0, 0}};
  untinted = Saved();
  for (const auto& c : cases) {
    Call(0, {u"IMG_Photo", c.colour}, kTint);
    EXPECT_EQ(caller.nErrorCode(), 0u);
    const std::vector<uint8_t> shot = Saved();
    ExpectTinted(shot, c.tinted);
  }
  Call(0, {u"BTN_OK", 0xFF}, kTint);
  EXPECT_EQ(caller.nErrorCode(), kNotAnImageField);
}

TEST_F(FieldImages, AWindowImageEntersTheCurrentWindowsImageListAtItsIndex) {
  Call(2, {2, u"\\halves.bmp", 3, 2}, kWindowImage);
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  // The list grows to the index plus one: index 2 makes three entries, of which 0 and 1 stay
  // empty.
  ASSERT_EQ(window->Images.size(), 3u);
  EXPECT_EQ(window->Images[2].name, u"\\halves.bmp");
  EXPECT_NE(window->Images[2].image, nullptr);
  EXPECT_EQ(window->Images[2].kind, MarkupImageEntry::kListImage);

  // The index may run from 0 to 10000 and the two counts from 0 to 65535; one more in either gives
  // the range error and the result 0. A file that cannot be loaded also gives 0, but without an
  // error.
  const struct {
    uint32_t syntax;
    std::vector<Argument> arguments;
    uint32_t error;
    int32_t result;
  } cases[] = {
      {0, {10000, u"\\halves.bmp"}, 0, 1},
      {0, {10001, u"\\halves.bmp"}, kOutOfRange, 0},
      {0, {-1, u"\\halves.bmp"}, kOutOfRange, 0},
      {2, {1, u"\\halves.bmp", 65535, 65535}, 0, 1},
      {1, {1, u"\\halves.bmp", 65536}, kOutOfRange, 0},
      {2, {1, u"\\halves.bmp", 1, 65536}, kOutOfRange, 0},
      {2, {1, u"\\halves.bmp", 1, 0}, 0, 1},  // no columns count as one
      {0, {3, u"\\missing.bmp"}, 0, 0},
  };
  for (const auto& c : cases) {
    Call(c.syntax, c.arguments, kWindowImage);
    EXPECT_EQ(caller.nErrorCode() == 0 ? 0u : caller.nErrorCode(), c.error) << c.syntax;
    EXPECT_EQ(caller.Result().integer, c.result) << c.syntax;
  }
  // The highest accepted index, 10000, set this size; the refused index 10001 did not extend the
  // list.
  EXPECT_EQ(window->Images.size(), 10001u);
  EXPECT_TRUE(window->Images[3].name.empty()) << "an image that does not load changes nothing";

  // The image list belongs to the current window, so with none set even a valid index and file are
  // refused.
  pTheApplication()->SetCurrentWindow(nullptr);
  Call(0, {1, u"\\halves.bmp"}, kWindowImage);
  EXPECT_EQ(caller.nErrorCode(), kNoCurrentWindow);
  EXPECT_EQ(caller.Result().integer, 0);
}

TEST_F(FieldImages, AWindowImageByCellSizeEntersTheListWhateverTheCellSize) {
  // Only the index and the file decide the outcome. Cell sizes that are zero, negative or larger
  // than the 40 by 30 picture are accepted like the regular 20 by 10.
  const struct {
    std::vector<Argument> arguments;
    uint32_t error;
    int32_t result;
  } cases[] = {
      {{1, u"\\halves.bmp", 20, 10}, 0, 1},
      {{2, u"\\halves.bmp", 0, 0}, 0, 1},  // no cell size: one cell
      {{3, u"\\halves.bmp", -5, 100}, 0, 1},
      {{10000, u"\\halves.bmp", 1, 1}, 0, 1},
      {{10001, u"\\halves.bmp", 1, 1}, kOutOfRange, 0},
      {{4, u"\\missing.bmp", 1, 1}, 0, 0},
  };
  for (const auto& c : cases) {
    Call(0, c.arguments, kWindowImageByCell);
    EXPECT_EQ(caller.nErrorCode(), c.error) << std::get<int32_t>(c.arguments[0]);
    EXPECT_EQ(caller.Result().integer, c.result) << std::get<int32_t>(c.arguments[0]);
  }
  EXPECT_EQ(window->Images.size(), 10001u);
  EXPECT_EQ(window->Images[2].name, u"\\halves.bmp");
  EXPECT_TRUE(window->Images[4].name.empty());
}

// Needs no window or component, as both functions only compute from their arguments.
TEST(FieldImageForms, TheFormatTextTypeAndQualityChooseTheSave) {
  const struct {
    int32_t type;
    const char16_t* format;
    bool dc;
    ImageSaveForm form;
  } cases[] = {
      {0, u"BMP", false, {kImageFormatBitmap, 32, 0}},  {2, u"", false, {kImageFormatBitmap, 24, 0}},
      {256, u"x", false, {kImageFormatBitmap, 24, 0}},  {16, u"BMP", false, {kImageFormatBitmap, 24, 4}},
      {16, u"BMP", true, {kImageFormatBitmap, 24, 4}},  {3, u"BMP", true, {kImageFormatBitmap, 24, 0}},
      {0, u"jpgx", false, {kImageFormatJpeg, 24, 75}}, {16, u"Gif", false, {kImageFormatGif, 24, 75}},
      {0, u"JP", false, {kImageFormatBitmap, 32, 0}},
  };
  for (const auto& c : cases) {
    const ImageSaveForm form = SaveFormOf(c.type, c.format, 75, c.dc);
    EXPECT_EQ(form.format, c.form.format) << c.type;
    EXPECT_EQ(form.bitsPerPixel, c.form.bitsPerPixel) << c.type;
    EXPECT_EQ(form.option, c.form.option) << c.type;
  }
  // An extension is added only if the file name has none: the dot in the folder "\d.e" does not
  // count, while "\a.x" is kept whatever the format. Format 5 has no extension here, so its path
  // stays as it is.
  const struct {
    const char16_t* path;
    int32_t format;
    std::u16string expected;
  } paths[] = {{u"\\a", 1, u"\\a.bmp"},       {u"\\a", 101, u"\\a.jpg"}, {u"\\a", 100, u"\\a.gif"},
               {u"\\a", 8, u"\\a.png"},       {u"\\a", 5, u"\\a"},       {u"\\a.x", 2, u"\\a.x"},
               {u"\\d.e\\a", 3, u"\\d.e\\a.gif"}};
  for (const auto& p : paths) EXPECT_EQ(WithImageExtension(p.path, p.format), p.expected);
}

}  // namespace

// The copies of element 128: from a field (syntax 0 to 9 with none to nine
// integers) or from a device context (syntax 10 to 19).
constexpr uint32_t kCopy = 128, kFieldCopy = 0, kContextCopy = 10, kNotAField = 10063;
constexpr uint32_t kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// How many pixels of the field's image (red or blue before any copy) show
// each colour now.
struct ImageColours {
  // image is the total, and a pixel counts in at most one of the others. A colour not listed, such
  // as magenta, raises only image.
  int32_t image = 0, red = 0, blue = 0, green = 0, cyan = 0, yellow = 0, white = 0;
};

TEST_F(FieldImages, AContextsBitmapIsCopiedOntoTheImageOfAField) {
  untinted = Saved();
  // Saves the field anew on every call, so the counts always describe its present state, while
  // untinted keeps marking which pixels belong to the image.
  const auto colours = [this] {
    const std::vector<uint8_t> saved = Saved();
    ImageColours counts;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        const uint32_t before = BmpPixel(untinted, x, y), after = BmpPixel(saved, x, y);
        if (before != imagetest::kRed && before != imagetest::kBlue) continue;
        counts.image += 1, counts.red += after == imagetest::kRed, counts.blue += after == imagetest::kBlue;
        counts.green += after == kGreen, counts.white += after == kWhite;
        // Inversion is an exclusive or with white: red 0xFF0000 becomes cyan 0x00FFFF and blue
        // 0x0000FF becomes yellow 0xFFFF00.
        counts.cyan += after == (imagetest::kRed ^ kWhite), counts.yellow += after == (imagetest::kBlue ^ kWhite);
      }
    return counts;
  };
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  gdi::BitmapInfo info{};
  info.header = {sizeof(gdi::BitmapInfoHeader), 4, 4, 1, 24, gdi::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const gdi::Hgdi bitmap = gdi::CreateDibSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
  const gdi::Hgdi before = gdi::SelectObject(dc, bitmap);
  const gdi::Hgdi green = gdi::CreateSolidBrush(0x00FF00);
  gdi::FillRect(dc, {0, 0, 4, 4}, green);
  // Code 10 (SRCCOPY): the source at its own size onto 5, 5, 4 by 4.
  Call(kContextCopy + 9, {int32_t(dc), u"IMG_Photo", 10, -1, -1, -1, -1, 5, 5, 4, 4}, kCopy);
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  ImageColours counts = colours();
  EXPECT_GT(counts.green, 0);
  // Every image pixel is either copied green or still its old colour, so the copy neither blends
  // at its edges nor touches the rest with another colour.
  EXPECT_EQ(counts.green + counts.red + counts.blue, counts.image);
  EXPECT_GT(counts.red, counts.green);
  // Stretched over the whole image (the target's size by default).
  Call(kContextCopy + 5, {int32_t(dc), u"IMG_Photo", 10, 0, 0, 4, 4}, kCopy);
  counts = colours();
  EXPECT_GT(counts.image, 0);
  EXPECT_EQ(counts.green, counts.image);
  // The source can go now, since the field has its own copy of the pixels; the checks below still
  // find its green after two inversions.
  gdi::SelectObject(dc, before);
  gdi::DeleteObject(green);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);

  // Code 1 inverts the target whatever the source, code 14 whitens it.
  Call(kFieldCopy + 1, {u"IMG_Photo", u"IMG_Photo", 1}, kCopy);
  EXPECT_EQ(caller.Result().integer, 1);
  // Inverted green is magenta, 0xFF00FF, so no green may be left; the second inversion has to
  // bring back all of it.
  EXPECT_EQ(colours().green, 0);
  Call(kFieldCopy + 1, {u"IMG_Photo", u"IMG_Photo", 1}, kCopy);
  EXPECT_EQ(colours().green, counts.image) << "inverted twice";
  Call(kFieldCopy + 1, {u"IMG_Photo", u"IMG_Photo", 14}, kCopy);
  EXPECT_EQ(colours().white, counts.image);
}

TEST_F(FieldImages, CodeOneInvertsEachColourOfTheTarget) {
  untinted = Saved();
  // The field is both source and target. Starting from the untouched picture tests the inversion
  // on two colours, not on one uniform area.
  Call(kFieldCopy + 1, {u"IMG_Photo", u"IMG_Photo", 1}, kCopy);
  const std::vector<uint8_t> saved = Saved();
  int32_t image = 0, inverted = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const uint32_t before = BmpPixel(untinted, x, y);
      if (before != imagetest::kRed && before != imagetest::kBlue) continue;
      image += 1, inverted += BmpPixel(saved, x, y) == (before ^ kWhite);
    }
  EXPECT_GT(image, 0);
  EXPECT_EQ(inverted, image);
}

TEST_F(FieldImages, ACopyOntoAFieldWithoutImageOrFromAMissingFieldFails) {
  // The state before the three failing copies; the last check compares the whole file with it byte
  // for byte.
  const std::vector<uint8_t> shown = Saved();
  // The source is named first and the target second. A field without an image makes the copy
  // return 0 with no error set, whereas a missing field also sets one.
  Call(kFieldCopy, {u"IMG_Photo", u"BTN_OK"}, kCopy);
  EXPECT_EQ(caller.Result().integer, 0);
  EXPECT_EQ(caller.nErrorCode(), 0u);
  Call(kFieldCopy + 1, {u"BTN_OK", u"IMG_Photo", -1}, kCopy);
  EXPECT_EQ(caller.Result().integer, 0) << "no image to paint from";
  Call(kFieldCopy, {u"IMG_Missing", u"IMG_Photo"}, kCopy);
  EXPECT_EQ(caller.Result().integer, 0);
  EXPECT_EQ(caller.nErrorCode(), kNotAField);
  EXPECT_EQ(Saved(), shown) << "unchanged";
}
