// Page elements through the driver: rectangles and lines as PCL fills when
// no model is named, as raster rows when one is, byte for byte in a file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "barcodes/object/BarcodeDescription.h"
#include "pcl/driver/PclDriver.h"
#include "pcl/page/PageElement.h"
#include "pcl/page/PageImage.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

// Hands small fake elements directly to a CPclDriver and compares the file it writes with the
// expected PCL. Start sets up the page and opens page.pcl, a test adds elements and usually ends
// the page, and Printed destroys the driver to complete the job before reading it. Positions are
// micrometres from the paper's edge: 25400 is 300 dots, less 75 for the quarter-inch margin, which
// gives the 225 seen in the commands. The fakes record what the driver tells them, so the tests
// can also check the calls.
const std::string kJobStart = "\x1b" "E\x1b*t300R";
// The literal is split because E is a hexadecimal digit: written together, \x1bE would be read as
// one escape.
const std::string kJobEnd = "\x1b" "E";

class Description : public IStyleDescription {
 public:
  explicit Description(uint32_t colour) : colour_(colour) {}
  uint32_t nLineColour() noexcept override { return colour_; }
  const char16_t* pszFaceName() noexcept override { return u"Arial"; }
  // The fraction is there on purpose: the expected font command carries 12v, so the size is cut
  // down and not rounded up to 13.
  double dSizeInPoints() noexcept override { return 12.7; }
  int32_t nFontStyle() noexcept override { return 2; }  // italic
  // The 2 in the low bits appears as stroke weight 3 (3B) in the expected font command; bit 28
  // leaves no trace in it.
  uint32_t nWeightCode() noexcept override { return 2 | (1u << 28); }  // bold, condensed
  uint32_t nFlags() noexcept override { return kStyleUnderline; }

 private:
  uint32_t colour_;
};

class Style : public IElementStyle {
 public:
  explicit Style(uint32_t colour = 0) : description_(colour) {}
  // Only number 1 has a description. A driver that asked for another would get null and print the
  // element as if it had no style.
  IStyleDescription* pDescription(int32_t which) noexcept override { return which == 1 ? &description_ : nullptr; }

 private:
  Description description_;
};

// An element with its two corners in micrometres.
class Element : public IPageElement {
 public:
  // Without a style an element prints in full black, the shade 100 in the expected fills, and a
  // width of 0 still gives a line one dot wide.
  Element(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 0, Style* style = nullptr)
      : kind_(kind), x1_(x1), y1_(y1), x2_(x2), y2_(y2), width_(width), style_(style) {}
  int32_t nKind() noexcept override { return kind_; }
  int32_t nLeft() noexcept override { return x1_; }
  int32_t nTop() noexcept override { return y1_; }
  int32_t nSecondX() noexcept override { return x2_; }
  int32_t nSecondY() noexcept override { return y2_; }
  int32_t nLineWidth() noexcept override { return width_; }
  IElementStyle* pStyle() noexcept override { return style_; }
  const char16_t* pszText() noexcept override { return text; }
  int32_t nWidth() noexcept override { return x2_ - x1_; }
  int32_t nHeight() noexcept override { return y2_ - y1_; }
  IPageImage* pImage() noexcept override { return image; }
  void* pBarcodeDescription() noexcept override { return barcode; }
  // With the image's 10 x 20 pixels, 30 / 10 and 60 / 20 both give the scale of 3 that the image
  // test expects.
  int32_t nDisplayedWidth() noexcept override { return 2540; }  // 30 dots
  int32_t nDisplayedHeight() noexcept override { return 5080; }

  const char16_t* text = nullptr;
  IPageImage* image = nullptr;
  CBarcodeDescription* barcode = nullptr;

 private:
  int32_t kind_, x1_, y1_, x2_, y2_, width_;
  Style* style_;
};

class Scaler : public IImageScaler {
 public:
  // Keeps the last scale, so a test can read it after the driver has given the scaler back.
  void SetScale(double x, double y) noexcept override { scaleX = x, scaleY = y; }
  void Release() noexcept override { ++released; }
  double scaleX = 0, scaleY = 0;
  int released = 0;
};

// An image of 10 x 20 pixels that paints its left half black.
class Image : public IPageImage {
 public:
  void Prepare(int32_t bits, int32_t) noexcept override { prepared = bits; }
  void Release() noexcept override { ++released; }
  void SetBounds(const platform::gdi::Rect& rect) noexcept override { bounds = rect; }
  int32_t nPixelWidth() noexcept override { return 10; }
  int32_t nPixelHeight() noexcept override { return 20; }
  IImageScaler* pScaler() noexcept override { return &scaler; }
  // Relies on the bounds, so SetBounds has to come first. For a right edge of 13 the brush covers
  // 13 / 2 = 6 dots, numbers 0 to 5, because FillRect leaves out the right edge.
  void Paint(platform::gdi::Hdc dc) noexcept override {
    const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(0);
    platform::gdi::FillRect(dc, {0, 0, bounds.right / 2, bounds.bottom}, brush);
    platform::gdi::DeleteObject(brush);
  }
  Scaler scaler;
  platform::gdi::Rect bounds;
  int prepared = 0, released = 0;
};

// Dots 0..7 of row 900 and 901 of the printable area on Letter paper.
constexpr int32_t kLeft = 0, kRight = 6943, kTop = 82550, kBottom = 82635;

// The driver ends through its own Destroy(), which also finishes the job; a plain delete would
// bypass that.
struct DriverDeleter {
  void operator()(CPclDriver* driver) const { driver->Destroy(); }
};

class PclDriverPage : public TemporaryDeviceRoot {
 protected:
  // An ASSERT that fails here leaves only this helper, and the test body carries on. A null model
  // gives a name word of 0, which selects the universal printer.
  void Start(const char16_t* model) {
    PageSetupRecord record = {};
    record.words[kSetupSize] = kPageSetupSize;
    record.words[kSetupVersion] = kPageSetupVersion;
    record.words[kSetupPaperGiven] = 1;
    record.words[kSetupPaperCode] = 1;
    record.words[kSetupModelName] = uint32_t(uintptr_t(model));
    ASSERT_EQ(driver_->SetupPage(&record), 1u);
    ASSERT_EQ(driver_->OpenPort(u"\\page.pcl"), 1u);
  }
  // The closing reset is written when the driver goes, so the file is complete only after reset().
  std::string Printed() {
    driver_.reset();
    std::ifstream file(Host("page.pcl"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  std::unique_ptr<CPclDriver, DriverDeleter> driver_{CPclDriver::pCreate()};
};

// Each fill is sent twice at the same place and size: 1P erases the area to white, then 2P shades
// it with the given percentage. The position and size are repeated because they belong to each of
// the two commands.
std::string Fill(const std::string& place, int gray) {
  return place + "\x1b*c1P" + place + "\x1b*c" + std::to_string(gray) + "g2P";
}

TEST_F(PclDriverPage, AFilledRectangleGoesOutAtOnce) {
  Start(nullptr);
  Style red(0x0000FF);
  Element rectangle(kElementRectangle, 50800, 25400, 25400, 50800, 0, &red);  // corners in any order
  EXPECT_EQ(driver_->AddElement(&rectangle), 1u);
  // Both ends count: 50800 is dot 600 - 75 = 525, and 225 to 525 makes 301 dots. NewPage was never
  // called, so there is no form feed, yet the fill is in the file.
  EXPECT_EQ(Printed(), kJobStart + Fill("\x1b*p225x225Y\x1b*c301A\x1b*c301B", 45) + kJobEnd);
}

TEST_F(PclDriverPage, EdgesAndLinesGoOutAtTheEndOfThePage) {
  Start(nullptr);
  Element rectangle(kElementRectangle, 25400, 25400, 50800, 50800, 1000);  // 11 dots wide edges
  Element line(kElementLineFirst, 25400, 25400, 25400, 50800);
  EXPECT_EQ(driver_->AddElement(&line), 1u);
  EXPECT_EQ(driver_->AddElement(&rectangle), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u);
  // The output keeps the order in which the elements were added. Edges of 11 dots come out one dot
  // thicker, as 12, and reach 301 + 11 = 312 dots along; the right and bottom edges start at 525 -
  // 12 = 513.
  const std::string expected =
      kJobStart + Fill("\x1b*p225x225Y\x1b*c1A\x1b*c301B", 100) +  // the line
      Fill("\x1b*p225x225Y\x1b*c312A\x1b*c12B", 100) +              // top edge
      Fill("\x1b*p225x225Y\x1b*c12A\x1b*c312B", 100) +              // left edge
      Fill("\x1b*p513x225Y\x1b*c12A\x1b*c312B", 100) +              // right edge
      Fill("\x1b*p225x513Y\x1b*c312A\x1b*c12B", 100) + "\x0c" + kJobEnd;  // bottom edge
  EXPECT_EQ(Printed(), expected);
}

TEST_F(PclDriverPage, WithAModelRectanglesAreRasterRows) {
  Start(u"DeskJet 930");
  Element rectangle(kElementRectangle, kLeft, kTop, kRight, kBottom);
  EXPECT_EQ(driver_->AddElement(&rectangle), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u);
  // The printable width of Letter is 8 inches, 2400 dots or 300 bytes. kRight is 82 - 75 = dot 7,
  // so dots 0 to 7 fill exactly the first byte, and kTop and kBottom give the two rows 900 and
  // 901.
  std::string row = "\x1b*b300W" + std::string(1, '\xff') + std::string(299, '\0');
  EXPECT_EQ(Printed(), kJobStart + "\x1b*p0x900Y\x1b*r1A" + row + row + "\x1b*rB\x0c" + kJobEnd)
      << "rows 0-899 are skipped";
}

TEST_F(PclDriverPage, AnImagePaintsIntoItsRows) {
  Start(nullptr);
  Image image;
  // 7450 micrometres are 87.99 dots; cut to 87 and less the margin of 75, that is dot 12.
  Element element(kElementImage, kLeft, kTop, 7450, kBottom);  // dots 0-12 of rows 900 and 901
  element.image = &image;
  EXPECT_EQ(driver_->AddElement(&element), 1u);
  EXPECT_EQ(image.prepared, 24);
  EXPECT_DOUBLE_EQ(image.scaler.scaleX, 3.0);
  EXPECT_DOUBLE_EQ(image.scaler.scaleY, 3.0);
  // The scaler is given back while the element is being added, but the image is held until the
  // page is done, so it must outlive NewPage.
  EXPECT_EQ(image.scaler.released, 1);
  EXPECT_EQ(driver_->NewPage(), 1u);
  EXPECT_EQ(image.released, 1);
  // The bounds exclude their right edge, so dots 0 to 12 give 13.
  EXPECT_EQ(image.bounds.right, 13);
  // The left 6 of the 13 dots are black.
  std::string row = "\x1b*b300W" + std::string(1, '\xfc') + std::string(299, '\0');
  EXPECT_EQ(Printed(), kJobStart + "\x1b*p0x900Y\x1b*r1A" + row + row + "\x1b*rB\x0c" + kJobEnd);
}

TEST_F(PclDriverPage, ACancelStopsTheRows) {
  Start(u"DeskJet 930");
  Element rectangle(kElementRectangle, kLeft, kTop, kRight, kBottom);
  EXPECT_EQ(driver_->AddElement(&rectangle), 1u);
  EXPECT_EQ(driver_->Cancel(), 1u);
  EXPECT_EQ(driver_->EndPage(), 1u);
  // The waiting rectangle is dropped: neither raster rows nor a form feed reach the file, only the
  // start and end of the job.
  EXPECT_EQ(Printed(), kJobStart + kJobEnd);
}

TEST_F(PclDriverPage, TextIsPrinterTextOnTheUniversalPrinter) {
  Start(nullptr);
  Style style;
  Element styled(kElementText, 25400, 25400, 0, 0, 0, &style), plain(kElementText, 0, 0, 0, 0);
  styled.text = u"Hello";
  // The euro sign has the single byte 80 in the Windows Latin code page, while the check mark has
  // none and becomes a question mark.
  plain.text = u"A\x1b" u"E\u20ac\u2713";  // an escape is printed, not obeyed
  EXPECT_EQ(driver_->AddElement(&styled), 1u);
  EXPECT_EQ(driver_->AddElement(&plain), 1u);
  // Text goes out when it is added, without NewPage. The count before X makes the printer take
  // that many bytes as characters: the second text is A, escape, E, 80 and ?, which is 5.
  // Underlining is switched on before the styled text and off after it, so that it does not run on
  // into the next one.
  EXPECT_EQ(Printed(), kJobStart + "\x1b*p225x225Y\x1b(s1p12v1s3B\x1b&d0D\x1b&p5XHello\x1b&d@" +
                           "\x1b*p0x0Y\x1b(s1p0v0s0B\x1b&p5XA\x1b" "E\x80?" + kJobEnd);
}

TEST_F(PclDriverPage, LongTextIsSentInTransparentChunks) {
  Start(nullptr);
  // One character more than the 32767 that a PCL parameter can hold, so a second command must
  // carry the last one. It follows without a new position or font. Escapes as content would upset
  // the stream if a count were wrong.
  const std::u16string long_text(32768, u'\x1b');
  Element text(kElementText, 0, 0, 0, 0);
  text.text = long_text.c_str();
  EXPECT_EQ(driver_->AddElement(&text), 1u);
  EXPECT_EQ(Printed(), kJobStart + "\x1b*p0x0Y\x1b(s1p0v0s0B\x1b&p32767X" + std::string(32767, '\x1b') +
                           "\x1b&p1X\x1b" + kJobEnd);
}

// On a printer model the text becomes raster rows: black dots on the rows
// its measured box covers, and nothing where the text has no ink.
TEST_F(PclDriverPage, TextForAPrinterModelIsDrawnIntoRasterRows) {
  Start(u"DeskJet 930");
  Element text(kElementText, kLeft, kTop, kRight, kBottom);
  text.text = u"Hello";
  EXPECT_EQ(driver_->AddElement(&text), 1u);
  EXPECT_FALSE(driver_->GetError()->bIsError());
  EXPECT_EQ(driver_->NewPage(), 1u);
  const std::string printed = Printed();
  // A search backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  ASSERT_EQ(printed.rfind(kJobStart, 0), 0u);
  const size_t raster = printed.find("\x1b*r1A");
  ASSERT_NE(raster, std::string::npos) << "the text's rows are sent";
  EXPECT_NE(printed.find("\x1b*rB\x0c" + kJobEnd), std::string::npos);
  size_t rows = 0, inked = 0;
  for (size_t at = printed.find("\x1b*b300W", raster); at != std::string::npos;
       at = printed.find("\x1b*b300W", at + 1)) {
    ++rows;
    const std::string dots = printed.substr(at + 8, 300);
    inked += dots.find_first_not_of('\0') != std::string::npos ? 1 : 0;
  }
  // The element's own corners cover just rows 900 and 901, so more than ten rows can only come
  // from a box measured from the text. Twelve points are 12 / 72 of an inch, 50 dots.
  EXPECT_GT(rows, 10u) << "a 12-point text is taller than ten dots";
  EXPECT_GT(inked, 5u);
}

TEST_F(PclDriverPage, AnEmptyTextDrawsNothing) {
  Start(u"DeskJet 930");
  Element text(kElementText, kLeft, kTop, kRight, kBottom);
  text.text = u"";
  EXPECT_EQ(driver_->AddElement(&text), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u) << driver_->GetError()->nCode;
  // Not even the start of a raster is sent, but the page itself still comes out.
  EXPECT_EQ(Printed(), kJobStart + "\x0c" + kJobEnd);
}

// A text at the top of the page has its box moved above the page: its rows
// on the page are sent all the same.
TEST_F(PclDriverPage, TextAtThePageTopIsNotLost) {
  Start(u"DeskJet 930");
  Element text(kElementText, kLeft, 0, kRight, 2540);
  text.text = u"Hello";
  EXPECT_EQ(driver_->AddElement(&text), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u);
  const std::string printed = Printed();
  const size_t move = printed.find("\x1b*p0x");
  ASSERT_NE(move, std::string::npos) << "the text's rows are sent";
  // The row number follows the 5 characters of the move command, and stoi stops at the Y. The
  // element's bottom, 2540 micrometres, is 30 dots.
  EXPECT_LT(std::stoi(printed.substr(move + 5)), 30) << "from the rows above the element's bottom";
  EXPECT_NE(printed.find("Y\x1b*r1A", move), std::string::npos);
}

TEST_F(PclDriverPage, OtherElementsAreNotPlaced) {
  Start(nullptr);
  Element unknown(29, 0, 0, 0, 0), other(30, 0, 0, 0, 0), barcode(kElementBarcode, 0, 0, 0, 0);
  EXPECT_EQ(driver_->AddElement(&unknown), 0u);
  EXPECT_EQ(driver_->AddElement(&other), 0u);
  // An unknown kind is answered with 0 but sets no error, so a caller can't learn the reason from
  // GetError().
  EXPECT_FALSE(driver_->GetError()->bIsError());
  EXPECT_EQ(driver_->AddElement(&barcode), 1u) << "a barcode without a description draws nothing";
  EXPECT_EQ(driver_->AddElement(nullptr), 0u);
  EXPECT_EQ(Printed(), kJobStart + kJobEnd);
}

// Outside the machine no barcode component can be asked: the page stops
// with error 8.
TEST_F(PclDriverPage, ABarcodeWithoutTheBarcodeComponentStopsThePage) {
  Start(nullptr);
  CBarcodeDescription description;
  description.SetType(1);
  description.SetText(u"ABC");
  Element barcode(kElementBarcode, kLeft, kTop, 25400, kBottom);
  barcode.barcode = &description;
  EXPECT_EQ(driver_->AddElement(&barcode), 1u);
  // Adding only queues the barcode; the component is needed when the rows are painted, so the
  // failure belongs to the page.
  EXPECT_EQ(driver_->NewPage(), 0u);
  EXPECT_EQ(driver_->GetError()->nCode, 8);
}

}  // namespace
