// A window's background image: named in its description or set later,
// loaded through the real image component (kp200img.so, bound by the
// machine's own component manager) when the window is made, and drawn by
// the window's paint between its fields; an empty name releases it.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/standard/menus/MenuKind.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/windows/memory/MemoryCensus.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/startup/dump/MemoryReport.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/menus/MenuRecords.h"
#include "tests/controls/windows/OpeningFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;
using imagetest::kBlue;
using imagetest::kRed;

// Windows here load their pictures through the image component that the harness starts, and pixels
// are read back from shots of the window or from memory canvases.
class WindowBackground : public WindowOpening {
 protected:
  // The harness runs before the base set-up, and its component manager is handed to the
  // application before a test loads its first window.
  void SetUp() override {
    images_.Start("kp-back");
    WindowOpening::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
  }
  // The reverse of the set-up: the base tears down while the image component is still running.
  void TearDown() override {
    WindowOpening::TearDown();
    images_.Stop();
  }
  void WriteImage(const char* name, uint32_t colour) { images_.WriteBmp(name, 8, 8, colour); }
  // A window of the given image, stretched over its client area.
  CWindow* Opened(const std::u16string& image, const fixture::WindowSpec& base = BasicWindow(7125)) {
    // Works on a copy, so the caller's description stays as it was. The display mode is set
    // between loading and opening, ready for the first paint. A failed load or opening gives null,
    // which callers assert on.
    fixture::WindowSpec spec = base;
    spec.imageName = image;
    spec.appearance = fixture::WriteImagePairDescRecord({});
    CWindow* window = Loaded(spec);
    if (!window) return nullptr;
    window->SetBackgroundDisplayMode(3);
    return Open(window, false) ? window : nullptr;
  }
  // Answers a function that gives the colour at a point. Tests ask for a new shot after each
  // change to the window.
  std::function<uint32_t(int32_t, int32_t)> Shot(CWindow* window) { return images_.Shot(window->hWnd(), window->hWnd()); }

  imagetest::CImageComponentHarness images_;
};

// The image covers the client area less the status bar, so row bottom - 1 is its last row and row
// bottom is the first one of the bar.
TEST_F(WindowBackground, TheDescribedImageLoadsWithTheWindowAndFillsItsClientArea) {
  WriteImage("back.bmp", kRed);
  CWindow* window = Opened(u"\\back.bmp");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->pBackgroundImage(), nullptr) << "loaded by the creation";
  auto pixel = Shot(window);
  const int32_t bottom = window->nClientHeight - window->nStatusBarHeight();
  // With a bar of height zero, the check at row bottom would look outside the client area.
  ASSERT_GT(window->nStatusBarHeight(), 0);
  EXPECT_EQ(pixel(100, bottom - 1), kRed) << "stretched down to the status bar";
  EXPECT_NE(pixel(100, bottom), kRed) << "the status bar is not covered";
  EXPECT_EQ(pixel(window->nClientWidth - 1, 60), kRed) << "and to the right edge";
  EXPECT_EQ(window->bPainted, 1u);
}

// Property 51 takes effect at once in both directions: a name replaces the picture before the next
// shot, and reading the property gives back the name as it was set.
TEST_F(WindowBackground, TheNameSetLaterReplacesTheImageAndAnEmptyNameReleasesIt) {
  WriteImage("back.bmp", kRed);
  WriteImage("blue.bmp", kBlue);
  CWindow* window = Opened(u"\\back.bmp");
  ASSERT_NE(window, nullptr);
  CTypedValue name;
  name.SetString(u"\\blue.bmp");
  window->SetProperty51(&name);
  EXPECT_EQ(Shot(window)(100, 60), kBlue);
  CTypedValue read;
  window->GetProperty51(&read);
  const char16_t* text = nullptr;
  ASSERT_EQ(read.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text ? text : u""), u"\\blue.bmp");
  name.SetString(u"");
  window->SetProperty51(&name);
  EXPECT_EQ(window->pBackgroundImage(), nullptr);
  EXPECT_NE(Shot(window)(100, 60), kBlue) << "only the background colour is left";
}

// A buffer can be a picture or a name. One of exactly 520 bytes is taken as a name; a longer one
// is tried as a picture first and serves as a name when that fails.
TEST_F(WindowBackground, APictureGivenInMemoryBecomesTheImageAndAShortBufferNamesIt) {
  CWindow* window = Opened(u"");
  ASSERT_NE(window, nullptr);
  const std::vector<uint8_t> picture = imagetest::Bmp(16, 16, [](int32_t, int32_t) { return kBlue; });
  // The picture has to be longer than the length that is read as a name, or it would not be tried
  // as a picture.
  ASSERT_GT(picture.size(), 520u);
  // A leftover name, put there to show that a picture from memory clears it.
  window->pszImageName = u"old.bmp";
  CTypedValue value;
  value.nSetFromBytes(picture.data(), uint32_t(picture.size()), kTypeBuffer);
  window->SetProperty51(&value);
  ASSERT_NE(window->pBackgroundImage(), nullptr);
  EXPECT_EQ(window->pszImageName, u"") << "the name is cleared";
  EXPECT_EQ(Shot(window)(100, 60), kBlue);
  // 520 bytes are a name, whatever they hold.
  const std::u16string name(260, u'a');
  // 260 characters of two bytes each fill the 520 bytes with no terminator, and all 260 must come
  // back. No picture loads under that name, so the previous image is gone as well.
  value.nSetFromBytes(name.data(), 520, kTypeBuffer);
  window->SetProperty51(&value);
  EXPECT_EQ(window->pBackgroundImage(), nullptr);
  EXPECT_EQ(window->pszImageName, name);
  // A long buffer that is no picture names the image too.
  const std::vector<uint8_t> noise(600, 'b');
  value.nSetFromBytes(noise.data(), uint32_t(noise.size()), kTypeBuffer);
  // 600 bytes is over the name length, so this goes through the picture attempt and falls back to
  // the name. The old image does not stay.
  window->SetProperty51(&value);
  EXPECT_EQ(window->pBackgroundImage(), nullptr);
  EXPECT_FALSE(window->pszImageName.empty());
}

TEST_F(WindowBackground, TheMemoryCensusCountsTheBackgroundImageAndEachImageOfTheList) {
  WriteImage("back.bmp", kRed);
  images_.WriteBmp("wide.bmp", 16, 4, kBlue);
  CWindow* window = Opened(u"\\back.bmp");
  ASSERT_NE(window, nullptr);
  // Index 1 leaves entry 0 empty, so the census has to pass over an entry without an image.
  ASSERT_EQ(window->AddListImage(1, u"\\wide.bmp", 1, 1), 1);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  window->ReportMemory(CMemoryCensus(static_cast<IMemoryReport*>(&report)));
  std::vector<reportrecords::SSeen> images;
  // The window reports other blocks too. Only records that start at one of the two image addresses
  // are kept, in the order reported: the background first, then the list.
  for (const reportrecords::SSeen& seen : reportrecords::Records(report))
    if (seen.first == reinterpret_cast<uintptr_t>(window->pBackgroundImage()) ||
        seen.first == reinterpret_cast<uintptr_t>(window->Images[1].image))
      images.push_back(seen);
  const int32_t bits = window->pBackgroundImage()->nBitsPerPixel();
  ASSERT_GT(bits, 0);
  // Both pictures have 64 pixels, 8 by 8 and 16 by 4, so at 24 bits each would count 192 bytes.
  // The addresses tell the two records apart.
  const std::vector<reportrecords::SSeen> expected = {
      {kRecordBlock, reinterpret_cast<uintptr_t>(window->pBackgroundImage()), uint64_t(8 * 8 * bits / 8), 0},
      {kRecordBlock, reinterpret_cast<uintptr_t>(window->Images[1].image), uint64_t(16 * 4 * bits / 8), 0}};
  EXPECT_EQ(images, expected) << "the list's empty entry reports nothing";
}

// A missing picture does not stop the window from opening. The setter's answer tells whether an
// image was loaded, and a failure does not prevent a later success.
TEST_F(WindowBackground, AnImageThatDoesNotLoadLeavesNoneAndTheModeSetterAnswersFalse) {
  CWindow* window = Opened(u"\\missing.bmp");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->pBackgroundImage(), nullptr);
  EXPECT_FALSE(window->SetBackgroundImageAndMode(u"\\missing.bmp", 3));
  WriteImage("back.bmp", kRed);
  EXPECT_TRUE(window->SetBackgroundImageAndMode(u"\\back.bmp", 3));
  EXPECT_EQ(Shot(window)(100, 60), kRed);
}

// A canvas of the window's client size painted green: what a drawing
// touched is no longer green.
class GreenCanvas {
 public:
  explicit GreenCanvas(CWindow* window) : width_(window->nClientWidth), height_(window->nClientHeight) {
    namespace gdi = platform::gdi;
    // The window's own device context is needed only as a model for the memory context and the
    // bitmap, so it is released as soon as both exist.
    const ui::Hdc screen = ui::ClientDc(window->hWnd());
    dc_ = gdi::CreateMemoryDc(screen);
    bitmap_ = gdi::CreateCompatibleBitmap(screen, width_, height_);
    ui::ReleaseDc(window->hWnd(), screen);
    // The bitmap that was selected before is kept, because the destructor has to put it back.
    old_ = gdi::SelectObject(dc_, bitmap_);
    const ui::Hgdi green = gdi::CreateSolidBrush(kGreen);
    gdi::FillRect(dc_, {0, 0, width_, height_}, green);
    gdi::DeleteObject(green);
  }
  ~GreenCanvas() {
    namespace gdi = platform::gdi;
    // The order matters: GDI does not delete a bitmap properly while it is selected into a
    // context, so the old one goes back first and the context is deleted last.
    gdi::SelectObject(dc_, old_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDc(dc_);
  }
  ui::Hdc dc() const { return dc_; }
  uint32_t nPixel(int32_t x, int32_t y) const { return platform::gdi::GetPixel(dc_, x, y); }
  bool bTouched(int32_t x, int32_t y) const { return nPixel(x, y) != kGreen; }

  // The set byte is the middle one of the three colours, so the value reads the same in RGB and
  // BGR order.
  static constexpr uint32_t kGreen = 0x0000FF00;

 private:
  int32_t width_, height_;
  ui::Hdc dc_ = 0;
  ui::Hgdi bitmap_ = 0, old_ = 0;
};

// The window's erase on a green canvas: what it filled is no longer green.
struct ErasedCanvas : GreenCanvas {
  // The base is built first, so the canvas is already green when the window draws its erase on it.
  explicit ErasedCanvas(CWindow* window) : GreenCanvas(window) { window->PaintAppearance(dc()); }
  bool bErased(int32_t x, int32_t y) const { return bTouched(x, y); }
};

// Mode 3 stretches the image over everything, so the erase has nothing to fill. Mode 6 keeps the
// square picture's shape and centres it, which leaves a strip on either side.
TEST_F(WindowBackground, TheEraseFillsOnlyWhatTheImageLeavesUncovered) {
  WriteImage("back.bmp", kRed);
  CWindow* window = Opened(u"\\back.bmp");
  ASSERT_NE(window, nullptr);
  const int32_t W = window->nClientWidth, H = window->nClientHeight - window->nStatusBarHeight(), y = H / 2;
  ASSERT_GT(W, H) << "the window is wider than the square picture";
  EXPECT_FALSE(window->bNeedsErase()) << "a stretched image covers it all";
  EXPECT_FALSE(ErasedCanvas(window).bErased(W / 2, y));
  ASSERT_TRUE(window->SetBackgroundImageAndMode(u"\\back.bmp", 6));
  EXPECT_TRUE(window->bNeedsErase());
  {
    const ErasedCanvas canvas(window);
    // The width of one side strip. With W 200 and H 120 it is 40: columns 0 to 39 are filled, 40
    // to 158 are left to the image, and the filling starts again at 159, one column before W - b.
    const int32_t b = int32_t((W - H) * 0.5);
    // Keeps column b - 1 apart from column 0, so the table tests both ends of the strip.
    ASSERT_GT(b, 1);
    struct Case {
      int32_t x;
      bool erased;
    } cases[] = {{0, true}, {b - 1, true}, {b, false}, {W / 2, false}, {W - b - 2, false}, {W - b - 1, true},
                 {W - 1, true}};
    for (const Case& c : cases) EXPECT_EQ(canvas.bErased(c.x, y), c.erased) << "x " << c.x;
    EXPECT_FALSE(canvas.bErased(0, window->nClientHeight - 1)) << "the status bar is left to itself";
  }
  window->SetBackgroundImageAndMode(u"", 6);
  EXPECT_TRUE(window->bNeedsErase());
  const ErasedCanvas plain(window);
  EXPECT_TRUE(plain.bErased(W / 2, y)) << "without an image the background colour is filled";
  EXPECT_FALSE(plain.bErased(W / 2, window->nClientHeight - 1));
}

// Whether a resize needs a repaint depends on the mode: modes 1 and 4 do not, 2, 3 and 6 do, and
// the bit 0x80000 turns mode 1 into one that does.
TEST_F(WindowBackground, AResizeRepaintsTheClientAreaWhenTheImageFollowsIt) {
  WriteImage("back.bmp", kRed);
  CWindow* window = Opened(u"\\back.bmp");
  ASSERT_NE(window, nullptr);
  struct Case {
    uint32_t mode;
    bool repaint;
  } cases[] = {{1, false}, {4, false}, {2, true}, {3, true}, {6, true}, {1 | 0x80000, true}};
  for (const Case& c : cases) {
    window->SetBackgroundDisplayMode(c.mode);
    ui::Rect rect{};
    // The arguments are the growth in width and height. For a client area of 200 by 100 the
    // rectangle ends at 230 and 100: the 30 is added, while the -20 is not taken off.
    EXPECT_EQ(window->bBackgroundRepaintRect(30, -20, &rect), c.repaint) << c.mode;
    if (c.repaint) EXPECT_EQ(rect.right, window->nClientWidth + 30) << "grown by the growth alone";
    if (c.repaint) EXPECT_EQ(rect.bottom, window->nClientHeight) << "a shrink adds nothing";
  }
  window->SetBackgroundImageAndMode(u"", 3);
  ui::Rect rect{};
  EXPECT_FALSE(window->bBackgroundRepaintRect(30, 20, &rect)) << "no image, nothing to repaint";
}

// A caption's markup drawn on a green canvas at (0, 0) with the window's image list.
void DrawCaption(CWindow* window, const GreenCanvas& canvas, const std::u16string& text) {
  CTextStyle style;
  // The whole client area, so no image in these tests is cut off by the text's bounds.
  style.rcArea = {0, 0, window->nClientWidth, window->nClientHeight};
  CTextPainter painter(style);
  const SPaintTarget paint{canvas.dc(), 0, 0};
  // The window is passed along so that index and name markup can find its image list.
  painter.DrawMarkupText(paint, text, 96, style.rcArea, false, window);
}

// An image in markup is an escape character, B and an index, or BN and a file name. Entries from
// the program and entries loaded by markup share one list and differ by their kind.
TEST_F(WindowBackground, CaptionMarkupDrawsTheImagesOfTheWindowsImageList) {
  WriteImage("back.bmp", kRed);
  WriteImage("blue.bmp", kBlue);
  CWindow* window = Opened(u"");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->AddListImage(2, u"\\missing.bmp", 1, 1), 0);
  EXPECT_TRUE(window->Images.empty()) << "a failed load changes nothing";
  ASSERT_EQ(window->AddListImage(2, u"\\back.bmp", 1, 1), 1);
  ASSERT_EQ(window->Images.size(), 3u) << "empty entries up to the index";
  EXPECT_EQ(window->Images[2].kind, MarkupImageEntry::kListImage);
  {
    const GreenCanvas canvas(window);
    // The literal is split after the escape because B is a hexadecimal digit; written in one
    // piece, the compiler would take it as part of the \x1B escape.
    DrawCaption(window, canvas, u"\x1B" u"B2]");
    EXPECT_TRUE(canvas.bTouched(0, 0));
    EXPECT_TRUE(canvas.bTouched(7, 7)) << "the image at its size";
    EXPECT_FALSE(canvas.bTouched(8, 0));
  }
  {
    const GreenCanvas canvas(window);
    // The list has three entries here: 0 was only filled in as padding, and 9 lies past the end.
    DrawCaption(window, canvas, u"\x1B" u"B0]" u"\x1B" u"B9]");
    EXPECT_FALSE(canvas.bTouched(0, 0)) << "an empty entry and one past the end draw nothing";
  }
  // The first pass loads blue.bmp and appends it as entry 3. The second must find it by name, so
  // the size stays at 4.
  for (int pass = 0; pass < 2; ++pass) {
    const GreenCanvas canvas(window);
    DrawCaption(window, canvas, u"\x1B" u"B2]" u"\x1B" u"BN\\blue.bmp[]]");
    // The first image takes columns 0 to 7 and the second starts at 8. Columns 8 and 9 therefore
    // match, while 7 and 8 differ.
    EXPECT_NE(canvas.nPixel(9, 2), GreenCanvas::kGreen) << "the named image after the first one";
    EXPECT_EQ(canvas.nPixel(9, 2), canvas.nPixel(8, 2));
    EXPECT_NE(canvas.nPixel(8, 2), canvas.nPixel(7, 2)) << "another picture";
    ASSERT_EQ(window->Images.size(), 4u) << "loaded and added once";
    EXPECT_EQ(window->Images[3].kind, MarkupImageEntry::kMarkupImage);
  }
  const GreenCanvas canvas(window);
  DrawCaption(window, canvas, u"\x1B" u"B3]");
  EXPECT_FALSE(canvas.bTouched(0, 0)) << "the index form skips an image a markup text loaded";
  // The text names both pictures, but only entries that markup loaded are dropped. blue.bmp goes
  // and the list shrinks from 4 to 3; back.bmp was added by the program and stays at index 2.
  CCaptionRenderer::ForgetImages(u"a\x1B" u"BN\\back.bmp[]]b\x1B" u"BN\\blue.bmp[]]", &window->Images);
  ASSERT_EQ(window->Images.size(), 3u) << "the loaded image left, and its empty entry at the end";
  EXPECT_NE(window->Images[2].image, nullptr) << "the program's own entry of that name stays";
}

TEST_F(WindowBackground, AnImageGivenInMemoryEntersTheListAndDrawsItsCells) {
  WriteImage("back.bmp", kRed);
  CWindow* window = Opened(u"");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->AddListImage(0, u"\\back.bmp", 1, 1), 1);
  CImageInterface* image = window->Images[0].image;
  // Entry 0 already holds this image and entry 2 is about to hold it too, so a reference is added
  // for the second holder.
  image->AddRef();
  // Index 2, with two cells one way and one the other; the settings checked below carry these
  // counts.
  ASSERT_EQ(SetMemoryImage(window->Images, image, 2, 2, 1), 1);
  ASSERT_EQ(window->Images.size(), 3u) << "empty entries up to the index";
  EXPECT_EQ(window->Images[2].name, u"*EN MEMOIRE*");
  EXPECT_EQ(window->Images[2].kind, MarkupImageEntry::kListImage);
  ASSERT_NE(window->Images[2].settings, nullptr);
  EXPECT_EQ(window->Images[2].settings->nSecondMode(), 2u);
  EXPECT_EQ(window->Images[2].settings->nFirstCellCount(), 2);
  EXPECT_EQ(window->Images[2].settings->nSecondCellCount(), 1);
  {
    const GreenCanvas canvas(window);
    DrawCaption(window, canvas, u"\x1B" u"B2]");
    EXPECT_TRUE(canvas.bTouched(0, 0));
    EXPECT_EQ(window->Images[2].settings->nCurrentCell(), 0) << "no cell: the first";
    // Cells count from 1 in the markup and from 0 in the settings, so [2] selects cell 1. Both [0]
    // and a missing cell give cell 0.
    DrawCaption(window, canvas, u"\x1B" u"B2[2]]");
    EXPECT_EQ(window->Images[2].settings->nCurrentCell(), 1) << "the cell given selects the state image";
    DrawCaption(window, canvas, u"\x1B" u"B2[0]]");
    EXPECT_EQ(window->Images[2].settings->nCurrentCell(), 0) << "cell 0 is the first";
  }
  // Entry 0 holds this very image, so the new entry needs a reference of its own before the old
  // one is replaced.
  image->AddRef();
  ASSERT_EQ(SetMemoryImage(window->Images, image, 0, 1, 1), 1) << "replaces the entry there";
  EXPECT_EQ(window->Images[0].name, u"*EN MEMOIRE*");
  EXPECT_EQ(window->Images.size(), 3u);
  // Without an image the call answers 0 before any padding, so index 5 does not lengthen the list.
  EXPECT_EQ(SetMemoryImage(window->Images, nullptr, 5, 1, 1), 0);
  EXPECT_EQ(window->Images.size(), 3u) << "no image changes nothing";
}

// "RES:" and a number names a bitmap of the library's own resources.
TEST_F(WindowBackground, AResourceNameLoadsTheLibrarysBitmap) {
  CWindow* window = Opened(u"");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->AddListImage(1, u"RES:6822", 1, 1), 0) << "no such bitmap";
  ASSERT_EQ(window->AddListImage(1, u"RES:6821", 1, 1), 1);
  int32_t size[2] = {0, 0};
  window->Images[1].image->GetSize(size);
  EXPECT_EQ(size[0], 9) << "the move marker";
  EXPECT_EQ(size[1], 8);
  const GreenCanvas canvas(window);
  DrawCaption(window, canvas, u"\x1B" u"B1]");
  // Column 4 is the middle of the nine columns, and black reads as 0. Column 9 is the first one
  // past the bitmap.
  EXPECT_EQ(canvas.nPixel(4, 0), 0u) << "the marker's black tip";
  EXPECT_FALSE(canvas.bTouched(9, 0));
}

// On a standard-shell device the command bar takes the top of the client
// area: the image starts below it, in the window's own paint and under a
// transparent field alike.
TEST_F(WindowBackground, OnAStandardShellDeviceTheImageStartsBelowTheCommandBar) {
  constexpr uint32_t kRedPixel = 0x000000FF;  // as the device context answers it
  // The device profile is shared by the whole process, so it is kept here and put back after each
  // stretch that changes it.
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  platform::display::DeviceProfile profile = kept;
  profile.platform = platform::display::PlatformType::kStandardShell;
  platform::display::SetDeviceProfile(profile);
  InstallMenuKind();
  WriteImage("back.bmp", kRed);
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.handheldMode = 1;
  spec.mainMenu = menurecords::MenuRecord(menurecords::MainMenu());
  spec.popups = {};
  CWindow* window = Opened(u"\\back.bmp", spec);
  // Put back before the assertions: a failing ASSERT leaves the test at once and would otherwise
  // hand the changed profile to the tests after it.
  platform::display::SetDeviceProfile(kept);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->hMenuBar, 0u);
  const int32_t bar = ui::CommandBarHeight(window->hMenuBar);
  // Makes bar - 1 a row inside the command bar and not its very first.
  ASSERT_GT(bar, 1);
  // Set again because the painting looks at the profile too. Only EXPECT checks follow until it is
  // put back, and those do not leave the test early.
  platform::display::SetDeviceProfile(profile);
  {
    const GreenCanvas own(window);
    window->PaintContent(own.dc());
    EXPECT_FALSE(own.bTouched(100, bar - 1)) << "the bar's room is left";
    EXPECT_EQ(own.nPixel(100, bar), kRedPixel);
    const GreenCanvas under(window);
    // The rectangle is the field's place in the window, while the canvas starts at the field's
    // corner: column 5 here is column 45 of the window. As the field starts at the top, rows are
    // the same in both.
    window->PaintBackgroundUnder(under.dc(), {40, 0, 80, bar + 10});
    EXPECT_FALSE(under.bTouched(5, bar - 1)) << "under a field at the top";
    EXPECT_EQ(under.nPixel(5, bar), kRedPixel);
  }
  platform::display::SetDeviceProfile(kept);
  // The same window, command bar included, now paints from row 0, so the offset follows the
  // profile at painting time and not the one it was opened under.
  const GreenCanvas elsewhere(window);
  window->PaintContent(elsewhere.dc());
  EXPECT_EQ(elsewhere.nPixel(100, 0), kRedPixel) << "any other device draws from the top";
}

}  // namespace
