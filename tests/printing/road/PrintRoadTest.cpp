// A report printed on the real road: the machine's component manager loads
// the printing component (kp200prn.so), which draws through the drawing
// component (kp200pnt.so); the pages go to PDF, PNG and EMF files that real
// readers then read: pdfinfo and pdftotext (poppler) for the PDF, libpng
// for the PNG pages, emf2svg-conv and LibreOffice for the EMF pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/component/PrintingObject.h"
#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "platform/Modules.h"
#include "platform/display/Png.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/job/PrintJob.h"
#include "reports/engine/layout/ReportLayout.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace reports {
namespace {

namespace fs = std::filesystem;

using InfoFn = uintptr_t (*)(uint32_t, uint32_t);
using HandlerFn = void (*)(CElementCallRecord*, CComponentBase*, void**);

// Runs the command through the shell and returns what it wrote to standard output; callers add
// 2>&1 where error messages are to be read too. The exit status is dropped, so a failing command
// shows only in its text or in the file it did not write. A pipe that cannot be opened gives an
// empty string.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// The page count pdfinfo reads from the document (-1 when it reads none).
int PdfPages(const std::string& path) {
  const std::string info = Output("pdfinfo '" + path + "' 2>&1");
  const size_t at = info.find("Pages:");
  // The 6 skips "Pages:" itself, and atoi passes over the blanks behind it: "Pages:    2" gives 2.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Of the 8 x 8 blocks that hold ink on either of two pages of the same
// size, the share whose mean grey differs by more than 32 of 255:
// antialiasing and hinting move single pixels, not whole blocks. 1 when
// the sizes differ or neither page holds ink.
double DifferingBlocks(const platform::gdi::Surface& a, const platform::gdi::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1.0;
  constexpr int32_t kBlock = 8;
  auto grey = [](const platform::gdi::Surface& s, int32_t x, int32_t y) {
    const uint32_t p = s.Read(x, y);
    // The three colour bytes are averaged with equal weight, so 0xFFFFFF reads as 255 and pure
    // red, 0xFF0000, as 85.
    return int32_t(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
  };
  int32_t blocks = 0, differing = 0;
  // Whole blocks only: on a page of 794 x 1123 pixels the last 2 columns and the last 3 rows are
  // not compared.
  for (int32_t by = 0; by + kBlock <= a.Height(); by += kBlock)
    for (int32_t bx = 0; bx + kBlock <= a.Width(); bx += kBlock) {
      int32_t sumA = 0, sumB = 0;
      for (int32_t y = by; y < by + kBlock; ++y)
        for (int32_t x = bx; x < bx + kBlock; ++x) sumA += grey(a, x, y), sumB += grey(b, x, y);
      // A block is blank when its mean grey is at least 250, a sum of 16000 where pure white gives
      // 16320. Blocks blank on both pages are left out of the count; otherwise the white of the
      // paper would thin out any difference in the text.
      constexpr int32_t kWhite = 250 * kBlock * kBlock;
      if (sumA >= kWhite && sumB >= kWhite) continue;
      ++blocks;
      // The limit is a sum of 2048: eight pixels turned from white to black (2040) still pass,
      // nine (2295) make the block differ.
      if (std::abs(sumA - sumB) > 32 * kBlock * kBlock) ++differing;
    }
  // With no ink on either page there is nothing to compare; 1 makes a test that asks for a small
  // difference fail instead of passing on two empty pages.
  return blocks ? double(differing) / blocks : 1.0;
}

// The rectangle is given in millimetres as top, bottom, left, right, counted from the corner of
// the block: {2, 8, 100, 190} is 6 mm high and 90 mm wide. The returned pointer serves for further
// settings; callers release the definition, not the control.
CReportControl* AddText(CReportDefinition* definition, CReportBlockElement* block, const char16_t* name,
                        const char16_t* caption, SReportRect rect, uint16_t type = kControlText) {
  CReportControl* control = pCreateControl(type, definition, block);
  control->SetName(name);
  control->caption = caption;
  control->rect = control->describedRect = rect;
  // The size of the literal includes its terminating zero, so the copied name is closed.
  std::memcpy(control->font.faceName, u"Arial", sizeof(u"Arial"));
  control->font.height = -16;
  control->font.weight = 400;
  block->AppendControl(control);
  return control;
}

// The width is read from the definition at this moment and stored in the block, so the builders
// set the paper and the margins before they add the first block. The block is handed to the
// definition, and callers release the definition alone.
CReportBlockElement* AddBlock(CReportDefinition* definition, uint16_t type, const char16_t* name, double height) {
  auto* block = new CReportBlockElement(definition);
  block->SetName(name);
  block->SetType(type);
  block->rect = block->describedRect = {0, height, 0, definition->UsableWidth()};
  definition->AppendBlock(block);
  return block;
}

// Each test works in a directory of its own that stands for the device's root, so a page printed
// to \small.pdf is found by Host("small.pdf"). A test first chooses the destination, then prints,
// then reads the file back with another program.
class PrintRoadTest : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    // The base class comes first: m_manager, which it provides, is used below.
    MachineComponentManagerTest::SetUp();
    root_ = fs::temp_directory_path() / ("kp-printroad-" + std::to_string(::getpid()));
    // Process numbers come round again, and a file left by an earlier run could satisfy a test
    // that looks for its output.
    fs::remove_all(root_);
    fs::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    CXError error;
    printing_ = static_cast<IPrintingObject*>(m_manager->pclCreateObject(kPrintingObjectClass, kPrintingComponent,
                                                                          u"Impression", &error));
    // A fatal failure in SetUp skips the test's body but not TearDown, which is why TearDown
    // checks printing_ before it uses it.
    ASSERT_NE(printing_, nullptr) << error.nCode;
    ASSERT_TRUE(printing_->bInit(nullptr, static_cast<IComponentManager*>(m_manager), &error));
    platform::ModuleHandle module = m_manager->hGetModule(kPrintingComponent, &error);
    // The object made above prints, while this export gives access to the component's tables of
    // language functions, from which the tests set the destination.
    info_ = reinterpret_cast<InfoFn>(platform::GetModuleExport(module, "InfoComposante"));
    ASSERT_NE(info_, nullptr);
  }
  void TearDown() override {
    // The object is given back before the base class ends its own part, since it was made by that
    // class's manager.
    if (printing_) printing_->Release(0, 0);
    fs::remove_all(root_);
    MachineComponentManagerTest::TearDown();
  }

  // The printing component's own function iDestination(file), as the
  // language calls it.
  void ChooseDestination(const char16_t* path) {
    // The table holds addresses: entry 7 is the address of a second array, with one handler for
    // each way of calling the function. Entry 0 of that array takes the file alone. The choice
    // stays in the component until the next one, so it has to be made before Print, which is given
    // no path.
    const auto* functions = reinterpret_cast<const uintptr_t*>(info_(33, 0));
    // ASSERT_NE returns from the function it stands in, so this helper has to return void.
    ASSERT_NE(functions, nullptr);
    const auto* syntaxes = reinterpret_cast<const uintptr_t*>(functions[7]);
    auto handler = reinterpret_cast<HandlerFn>(syntaxes[0]);
    // A handler receives an array of pointers to its arguments. The text is itself a pointer, so
    // it needs a variable whose address can be passed and which lives until the handler returns.
    const char16_t* text = path;
    void* arguments[] = {&text};
    handler(nullptr, nullptr, arguments);
  }

  // iDestination(file, layout): 1 continuous, 2 as designed.
  void ChooseDestination(const char16_t* path, int32_t layout) {
    const auto* functions = reinterpret_cast<const uintptr_t*>(info_(33, 0));
    ASSERT_NE(functions, nullptr);
    const auto* syntaxes = reinterpret_cast<const uintptr_t*>(functions[7]);
    // Entry 6 is the form with two arguments. Besides the two layouts named above, the tests pass
    // 0 for a paged file.
    auto handler = reinterpret_cast<HandlerFn>(syntaxes[6]);
    const char16_t* text = path;
    void* arguments[] = {&text, &layout};
    handler(nullptr, nullptr, arguments);
  }

  // The job and the layout are made anew for each print and are gone when it returns, so one
  // definition can be printed several times in a row, as the tests do for PNG and then EMF. The
  // layout refers to the job and is therefore declared after it, so that it is destroyed first.
  bool Print(CReportDefinition* definition, CXError* error) {
    CPrintJob job(nullptr, printing_);
    CReportLayout layout(job, *definition, nullptr);
    return layout.Run(error);
  }

  std::string Host(const char* name) const { return (root_ / name).string(); }

  fs::path root_;
  // Null until SetUp has made the object; TearDown relies on it.
  IPrintingObject* printing_ = nullptr;
  InfoFn info_ = nullptr;
};

// A one-page report: a header, one body, a footer with the page number.
CReportDefinition* SmallReport() {
  auto* definition = new CReportDefinition();
  definition->SetName(u"RPT_Small");
  // This format is A4, 210 x 297 mm, as the size of the PNG page confirms below.
  definition->paperFormat = 2;
  // With 10 mm on each side 190 mm of width remain, which is where the page number's control ends.
  definition->leftMargin = definition->topMargin = definition->rightMargin = definition->bottomMargin = 10;
  CReportBlockElement* header = AddBlock(definition, kBlockPageHeader, u"Header", 15);
  AddText(definition, header, u"Title", u"Customer list", {2, 10, 0, 120});
  CReportBlockElement* body = AddBlock(definition, kBlockBody, u"Body", 10);
  AddText(definition, body, u"Line", u"Hello from the report", {1, 8, 5, 100});
  CReportBlockElement* footer = AddBlock(definition, kBlockPageFooter, u"Footer", 10);
  CReportControl* number = AddText(definition, footer, u"PageNumber", u"Page [PAGENUM] of [NBPAGES]",
                                   {2, 8, 100, 190}, kControlSpecial);
  // With this subtype the tests expect [PAGENUM] replaced by the page's number and [NBPAGES] by
  // three dots: "Page 1 of ...". The caller owns the definition and releases it after its last
  // print.
  number->subtype = 17;
  return definition;
}

TEST_F(PrintRoadTest, APdfDocumentKeepsItsTextAndItsPages) {
  ChooseDestination(u"\\small.pdf");
  CReportDefinition* definition = SmallReport();
  CXError error;
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  ASSERT_TRUE(fs::exists(Host("small.pdf")));
  EXPECT_EQ(PdfPages(Host("small.pdf")), 1);
  // The closing "-" sends the text to standard output, where Output picks it up; -layout keeps the
  // words of a line together as they stand on the page.
  const std::string text = Output("pdftotext -layout '" + Host("small.pdf") + "' -");
  EXPECT_NE(text.find("Customer list"), std::string::npos) << text;
  EXPECT_NE(text.find("Hello from the report"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1 of ..."), std::string::npos) << text;
  EXPECT_LT(text.find("Customer list"), text.find("Hello from the report")) << "in reading order";
}

TEST_F(PrintRoadTest, PngAndEmfPagesAreWritten) {
  CReportDefinition* definition = SmallReport();
  CXError error;
  ChooseDestination(u"\\small.png");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  auto page = platform::display::ReadPng(Host("small.png"));
  ASSERT_NE(page, nullptr);
  // 210 mm are 793.7 pixels at 96 dpi and 297 mm are 1122.5, both rounded up to whole pixels.
  EXPECT_EQ(page->Width(), 794) << "A4 at 96 dpi";
  EXPECT_EQ(page->Height(), 1123);
  ChooseDestination(u"\\small.emf");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  ASSERT_TRUE(fs::exists(Host("small.emf")));
  // The converter's messages are dropped here. If it writes no file, the stream below stays empty
  // and the search for the title fails.
  Output("emf2svg-conv -i '" + Host("small.emf") + "' -o '" + Host("small.svg") + "' 2>&1");
  std::ifstream svg(Host("small.svg"));
  std::stringstream content;
  content << svg.rdbuf();
  EXPECT_NE(content.str().find("Customer list"), std::string::npos) << content.str().substr(0, 2000);
  EXPECT_NE(content.str().find("Page 1 of ..."), std::string::npos);
}

TEST_F(PrintRoadTest, TheEmfPagesReadBackLikeThePngPagesAndTheGolden) {
  CReportDefinition* definition = SmallReport();
  CXError error;
  ChooseDestination(u"\\small.png");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  ChooseDestination(u"\\small.emf");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  auto page = platform::display::ReadPng(Host("small.png"));
  ASSERT_NE(page, nullptr);
  auto golden = platform::display::ReadPng(KP_SOURCE_DIR "/tests/printing/goldens/small-page.png");
  ASSERT_NE(golden, nullptr);
  // The component's page is held closely to the stored one: fewer than 2 in 100 inked blocks may
  // differ.
  EXPECT_LT(DifferingBlocks(*page, *golden), 0.02);
  platform::gdi::Surface blank(page->Width(), page->Height(), 32, false);
  // The comparison page is painted white pixel by pixel, so the result does not depend on what a
  // new surface holds.
  for (int32_t y = 0; y < blank.Height(); ++y)
    for (int32_t x = 0; x < blank.Width(); ++x) blank.Write(x, y, 0xFFFFFF);
  // A check on the measure itself: the blocks counted here are those with ink on the printed page,
  // and more than half must register as changed once the text is gone. Otherwise the small limits
  // in this test would prove little.
  EXPECT_GT(DifferingBlocks(*page, blank), 0.5) << "a page without its text is told apart";
  Output("emf2svg-conv -i '" + Host("small.emf") + "' -o '" + Host("small.svg") + "' 2>&1");
  // The picture is drawn at the size of the PNG page because DifferingBlocks answers 1 for unequal
  // sizes. The white background fills what the SVG leaves transparent, which could otherwise count
  // as ink.
  Output("rsvg-convert -w 794 -h 1123 -b white '" + Host("small.svg") + "' -o '" + Host("svg.png") + "' 2>&1");
  auto read = platform::display::ReadPng(Host("svg.png"));
  ASSERT_NE(read, nullptr) << "emf2svg-conv and rsvg-convert read the EMF page";
  const double differing = DifferingBlocks(*page, *read);
  EXPECT_LT(differing, 0.35) << "emf2svg's fonts are its own: measured " << differing;
}

// The box of the pixels darker than light grey: left, top, right, bottom.
struct SInkBox {
  // All four edges are inclusive. A page without ink gives its width and height for left and top
  // and -1 for right and bottom.
  int32_t left, top, right, bottom;
};

SInkBox InkBox(const platform::gdi::Surface& s) {
  // The box starts inside out, so the first dark pixel sets all four sides: a single one at (5, 7)
  // gives {5, 7, 5, 7}.
  SInkBox box{s.Width(), s.Height(), -1, -1};
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.Read(x, y);
      // A sum of 600 or more is a mean grey of at least 200, so faint antialiased edges do not
      // widen the box.
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 200) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  return box;
}

// The page a reader drew with its own placement and scale, brought back
// onto the frame of `like` by matching the two ink boxes.
platform::gdi::Surface Realigned(const platform::gdi::Surface& read, const platform::gdi::Surface& like) {
  // Works backwards from the result: for each pixel of the new page it looks up the matching one
  // in the page read, so enlarging leaves no holes. With ink from 100 to 1500 in the page read and
  // from 38 to 738 in the model, sx is 2, and column 48 takes its pixel from column 100 + 10 * 2 =
  // 120.
  const SInkBox from = InkBox(read), to = InkBox(like);
  platform::gdi::Surface aligned(like.Width(), like.Height(), 32, false);
  // The lower bound of 1 avoids a division by zero when the model's ink is a single column, or on
  // the next line a single row.
  const double sx = double(from.right - from.left) / std::max(1, to.right - to.left);
  const double sy = double(from.bottom - from.top) / std::max(1, to.bottom - to.top);
  for (int32_t y = 0; y < aligned.Height(); ++y)
    for (int32_t x = 0; x < aligned.Width(); ++x) {
      const int32_t rx = int32_t(std::lround(from.left + (x - to.left) * sx));
      const int32_t ry = int32_t(std::lround(from.top + (y - to.top) * sy));
      // The margins of the model may reach beyond the page read; white there adds no ink.
      const bool inside = rx >= 0 && ry >= 0 && rx < read.Width() && ry < read.Height();
      aligned.Write(x, y, inside ? read.Read(rx, ry) : 0xFFFFFF);
    }
  return aligned;
}

// LibreOffice places a picture it opens inside its own page margins, so
// its page is compared with the component's after matching the ink boxes.
TEST_F(PrintRoadTest, LibreOfficeReadsTheEmfPageAsThePngPage) {
  CReportDefinition* definition = SmallReport();
  CXError error;
  ChooseDestination(u"\\small.png");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  ChooseDestination(u"\\small.emf");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  // A profile inside the test's directory keeps the conversion apart from the user's own settings
  // and from an office already running, and TearDown removes it.
  const std::string profile = "file://" + Host("office");
  // A conversion that hangs is ended after 180 seconds. It then leaves no PDF, PdfPages gives -1
  // and the test stops at the next check.
  Output("HOME='" + root_.string() + "' timeout 180 soffice -env:UserInstallation=" + profile +
         " --headless --convert-to pdf --outdir '" + Host("office-out") + "' '" + Host("small.emf") + "' 2>&1");
  ASSERT_EQ(PdfPages(Host("office-out/small.pdf")), 1) << "soffice converts the EMF page";
  // The page is drawn at twice the 96 dpi of the PNG page, so that scaling it down loses little;
  // -singlefile makes the name office.png, without a page number.
  Output("pdftoppm -png -r 192 -singlefile '" + Host("office-out/small.pdf") + "' '" + Host("office") + "' 2>&1");
  auto read = platform::display::ReadPng(Host("office.png"));
  auto page = platform::display::ReadPng(Host("small.png"));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(page, nullptr);
  const platform::gdi::Surface aligned = Realigned(*read, *page);
  const double differing = DifferingBlocks(*page, aligned);
  EXPECT_LT(differing, 0.05) << "measured " << differing;
  platform::gdi::Surface blank(page->Width(), page->Height(), 32, false);
  for (int32_t y = 0; y < blank.Height(); ++y)
    for (int32_t x = 0; x < blank.Width(); ++x) blank.Write(x, y, 0xFFFFFF);
  EXPECT_GT(DifferingBlocks(aligned, blank), 0.5) << "the page read holds the report's ink";
}

TEST_F(PrintRoadTest, ABodyTallerThanAPageRunsOverPages) {
  ChooseDestination(u"\\tall.pdf");
  auto* definition = new CReportDefinition();
  definition->SetName(u"RPT_Tall");
  definition->paperFormat = 2;
  AddBlock(definition, kBlockPageHeader, u"Header", 20);
  // 400 mm cannot fit on a page 297 mm high. The second page is expected although the body's one
  // line of text stands at its top.
  CReportBlockElement* body = AddBlock(definition, kBlockBody, u"Body", 400);
  AddText(definition, body, u"Top", u"Top of the body", {0, 8, 0, 100});
  CXError error;
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  EXPECT_EQ(PdfPages(Host("tall.pdf")), 2);
}

// A word of a PDF page as pdftotext -bbox places it, in millimetres.
struct SPlacedWord {
  int32_t page;
  std::string text;
  double left, top, right;
};

std::vector<SPlacedWord> PlacedWords(const std::string& path) {
  // A PDF point is 1/72 inch: a yMin of 70.87 becomes 25.0 mm.
  constexpr double kMillimetresPerPoint = 25.4 / 72.0;
  std::vector<SPlacedWord> words;
  std::istringstream lines(Output("pdftotext -bbox '" + path + "' - 2>&1"));
  int32_t page = 0;
  for (std::string line; std::getline(lines, line);) {
    // The line that opens a page comes before its words, so the first page is number 1.
    if (line.find("<page ") != std::string::npos) ++page;
    const size_t at = line.find("<word ");
    if (at == std::string::npos) continue;
    auto attribute = [&](const char* name) {
      // The search starts at the word's tag. The 2 covers the equals sign and the opening quote,
      // and atof stops at the closing one. A missing attribute gives -1, which lies above every
      // top the tests expect.
      const size_t found = line.find(std::string(name) + "=\"", at);
      return found == std::string::npos ? -1.0 : std::atof(line.c_str() + found + std::strlen(name) + 2);
    };
    // The text runs from the end of the opening tag to the closing tag and is kept as written in
    // the XML, escapes included.
    const size_t open = line.find('>', at), close = line.find("</word>", at);
    if (open == std::string::npos || close == std::string::npos) continue;
    words.push_back({page, line.substr(open + 1, close - open - 1), attribute("xMin") * kMillimetresPerPoint,
                     attribute("yMin") * kMillimetresPerPoint, attribute("xMax") * kMillimetresPerPoint});
  }
  return words;
}

// A word expected on a page: its top within 4 mm below the top of its
// control, and its left (right, for a negative value) edge within 3 mm.
struct SExpectedWord {
  const char* text;
  int32_t page;
  double top;
  // With 0 neither edge is checked, only the page, the text and the top.
  double edge = 0;
};

// A4 with 10 mm margins: the blocks share the 277 mm between 10 and 287 mm from the top of the
// sheet.
CReportDefinition* PagedReport(const char16_t* name) {
  auto* definition = new CReportDefinition();
  definition->SetName(name);
  definition->paperFormat = 2;
  definition->leftMargin = definition->topMargin = definition->rightMargin = definition->bottomMargin = 10;
  return definition;
}

// The control sits at the very top left of its block, so the place where the word is found is the
// place of the block.
void AddWordBlock(CReportDefinition* definition, uint16_t type, const char16_t* word, double height) {
  CReportBlockElement* block = AddBlock(definition, type, word, height);
  AddText(definition, block, word, word, {0, 7, 0, 100});
}

// The footer takes the last 10 mm above the margin, 277 to 287, and its control starts 2 mm lower:
// hence the expected top of 279. The PDF reader splits the caption at its blanks, so "1" and "..."
// are found as separate words.
void AddNumberFooter(CReportDefinition* definition) {
  CReportBlockElement* footer = AddBlock(definition, kBlockPageFooter, u"Footer", 10);
  CReportControl* number = AddText(definition, footer, u"PageNumber", u"Folio [PAGENUM] of [NBPAGES]",
                                   {2, 8, 100, 190}, kControlSpecial);
  number->subtype = 17;
}

TEST_F(PrintRoadTest, PagesBreakAndPlaceTheirBlocksAsTheReportSays) {
  const struct Case {
    const char* name;
    int32_t layout;
    CReportDefinition* (*build)();
    int32_t pages;
    std::vector<SExpectedWord> words;
  } cases[] = {
      {"header and footer on every page, start and end of document", 0,
       [] {
         // The header ends at 25 mm, the opening at 125 and the body at 225. The closing block
         // would reach 325, past the footer at 277, so it moves to page 2 and stands under the
         // repeated header, again at 25.
         CReportDefinition* d = PagedReport(u"RPT_Pages");
         AddWordBlock(d, kBlockPageHeader, u"Heading", 15);
         AddWordBlock(d, kBlockStartOfDocument, u"Opening", 100);
         AddWordBlock(d, kBlockBody, u"Middle", 100);
         AddWordBlock(d, kBlockEndOfDocument, u"Closing", 100);
         AddNumberFooter(d);
         return d;
       },
       2,
       {{"Heading", 1, 10}, {"Opening", 1, 25}, {"Middle", 1, 125}, {"1", 1, 279}, {"...", 1, 279},
        {"Heading", 2, 10}, {"Closing", 2, 25}, {"2", 2, 279}}},
      {"second page header under the page header", 0,
       [] {
         CReportDefinition* d = PagedReport(u"RPT_Second");
         AddWordBlock(d, kBlockPageHeader, u"Heading", 15);
         AddWordBlock(d, kBlockSecondPageHeader, u"Second", 10);
         AddWordBlock(d, kBlockBody, u"Middle", 20);
         return d;
       },
       1,
       {{"Heading", 1, 10}, {"Second", 1, 25}, {"Middle", 1, 35}}},
      {"start of document before the page header", 0,
       [] {
         CReportDefinition* d = PagedReport(u"RPT_Start");
         // This option puts the start of the document first: it takes 10 to 30 mm and the heading
         // follows at 30. In the first case, without it, the heading comes first.
         d->options |= 1;
         AddWordBlock(d, kBlockPageHeader, u"Heading", 15);
         AddWordBlock(d, kBlockStartOfDocument, u"Opening", 20);
         return d;
       },
       1,
       {{"Opening", 1, 10}, {"Heading", 1, 30}}},
      {"a body taller than a page on an unpaged destination", 1,
       [] {
         CReportDefinition* d = PagedReport(u"RPT_Unpaged");
         AddWordBlock(d, kBlockPageHeader, u"Heading", 15);
         // On a paged file a body of this height is split; here it has to stay on a single page.
         AddWordBlock(d, kBlockBody, u"Middle", 400);
         return d;
       },
       1,
       {{"Heading", 1, 10}, {"Middle", 1, 25}}},
      {"right to left, mirrored on a paged file", 0,
       [] {
         CReportDefinition* d = PagedReport(u"RPT_Mirrored");
         // The control covers 0 to 100 mm of the 190 usable ones. Mirrored, it covers 90 to 190,
         // which ends 200 mm from the left of the sheet: the expected edge is -200, a right edge.
         d->readingDirection = 2;
         AddWordBlock(d, kBlockBody, u"Middle", 20);
         return d;
       },
       1,
       {{"Middle", 1, 10, -200}}},
      {"right to left, left as designed", 2,
       [] {
         CReportDefinition* d = PagedReport(u"RPT_Designed");
         // The same report as before; the layout alone keeps the word at the left margin, 10 mm.
         d->readingDirection = 2;
         AddWordBlock(d, kBlockBody, u"Middle", 20);
         return d;
       },
       1,
       {{"Middle", 1, 10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one file name, so each document is read before the next case prints.
    ChooseDestination(u"\\pages.pdf", c.layout);
    CReportDefinition* definition = c.build();
    CXError error;
    ASSERT_TRUE(Print(definition, &error)) << error.nCode;
    definition->Release();
    EXPECT_EQ(PdfPages(Host("pages.pdf")), c.pages);
    const std::vector<SPlacedWord> words = PlacedWords(Host("pages.pdf"));
    for (const SExpectedWord& expected : c.words) {
      SCOPED_TRACE(expected.text);
      const auto found = std::find_if(words.begin(), words.end(), [&](const SPlacedWord& word) {
        // The top of a word's box lies somewhat below the top of its control: for an expected 25
        // mm anything from 24.5 to 29 is accepted. The page is part of the match because a heading
        // recurs on each page.
        return word.page == expected.page && word.text == expected.text && word.top >= expected.top - 0.5 &&
               word.top <= expected.top + 4;
      });
      ASSERT_NE(found, words.end()) << "on page " << expected.page << " near " << expected.top << " mm";
      if (expected.edge > 0) {
        EXPECT_NEAR(found->left, expected.edge, 3);
      } else if (expected.edge < 0) {
        EXPECT_NEAR(found->right, -expected.edge, 3);
      }
    }
  }
}

TEST_F(PrintRoadTest, APrinterOrAnUnknownFileIsRefused) {
  CReportDefinition* definition = SmallReport();
  for (const char16_t* destination : {u"printer:", u"\\small.txt"}) {
    ChooseDestination(destination);
    // A new error for each destination, so that the first refusal cannot pass for the second.
    CXError error;
    EXPECT_FALSE(Print(definition, &error));
    EXPECT_TRUE(error.bIsError());
  }
  definition->Release();
  // The refusal must also leave no file behind.
  EXPECT_FALSE(fs::exists(Host("small.txt")));
}

}  // namespace
}  // namespace reports
