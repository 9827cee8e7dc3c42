// A report printed on the real road: the machine's component manager loads
// the printing component (kp200prn.so), which draws through the drawing
// component (kp200pnt.so); the pages go to PDF, PNG and EMF files that real
// readers then read: pdfinfo and pdftotext (poppler) for the PDF, libpng
// for the PNG pages, emf2svg-conv for the EMF pages.
#include <gtest/gtest.h>
#include <unistd.h>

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

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// The page count pdfinfo reads from the document (-1 when it reads none).
int PdfPages(const std::string& path) {
  const std::string info = Output("pdfinfo '" + path + "' 2>&1");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

CReportControl* AddText(CReportDefinition* definition, CReportBlockElement* block, const char16_t* name,
                        const char16_t* caption, SReportRect rect, uint16_t type = kControlText) {
  CReportControl* control = pCreateControl(type, definition, block);
  control->SetName(name);
  control->caption = caption;
  control->rect = control->describedRect = rect;
  std::memcpy(control->font.faceName, u"Arial", sizeof(u"Arial"));
  control->font.height = -16;
  control->font.weight = 400;
  block->AppendControl(control);
  return control;
}

CReportBlockElement* AddBlock(CReportDefinition* definition, uint16_t type, const char16_t* name, double height) {
  auto* block = new CReportBlockElement(definition);
  block->SetName(name);
  block->SetType(type);
  block->rect = block->describedRect = {0, height, 0, definition->UsableWidth()};
  definition->AppendBlock(block);
  return block;
}

class PrintRoadTest : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    root_ = fs::temp_directory_path() / ("kp-printroad-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    CXError error;
    printing_ = static_cast<IPrintingObject*>(m_manager->pclCreateObject(kPrintingObjectClass, kPrintingComponent,
                                                                          u"Impression", &error));
    ASSERT_NE(printing_, nullptr) << error.nCode;
    ASSERT_TRUE(printing_->bInit(nullptr, static_cast<IComponentManager*>(m_manager), &error));
    platform::ModuleHandle module = m_manager->hGetModule(kPrintingComponent, &error);
    info_ = reinterpret_cast<InfoFn>(platform::GetModuleExport(module, "InfoComposante"));
    ASSERT_NE(info_, nullptr);
  }
  void TearDown() override {
    if (printing_) printing_->Release(0, 0);
    fs::remove_all(root_);
    MachineComponentManagerTest::TearDown();
  }

  // The printing component's own function iDestination(file), as the
  // language calls it.
  void ChooseDestination(const char16_t* path) {
    const auto* functions = reinterpret_cast<const uintptr_t*>(info_(33, 0));
    ASSERT_NE(functions, nullptr);
    const auto* syntaxes = reinterpret_cast<const uintptr_t*>(functions[7]);
    auto handler = reinterpret_cast<HandlerFn>(syntaxes[0]);
    const char16_t* text = path;
    void* arguments[] = {&text};
    handler(nullptr, nullptr, arguments);
  }

  bool Print(CReportDefinition* definition, CXError* error) {
    CPrintJob job(nullptr, printing_);
    CReportLayout layout(job, *definition, nullptr);
    return layout.Run(error);
  }

  std::string Host(const char* name) const { return (root_ / name).string(); }

  fs::path root_;
  IPrintingObject* printing_ = nullptr;
  InfoFn info_ = nullptr;
};

// A one-page report: a header, one body, a footer with the page number.
CReportDefinition* SmallReport() {
  auto* definition = new CReportDefinition();
  definition->SetName(u"RPT_Small");
  definition->paperFormat = 2;
  definition->leftMargin = definition->topMargin = definition->rightMargin = definition->bottomMargin = 10;
  CReportBlockElement* header = AddBlock(definition, kBlockPageHeader, u"Header", 15);
  AddText(definition, header, u"Title", u"Customer list", {2, 10, 0, 120});
  CReportBlockElement* body = AddBlock(definition, kBlockBody, u"Body", 10);
  AddText(definition, body, u"Line", u"Hello from the report", {1, 8, 5, 100});
  CReportBlockElement* footer = AddBlock(definition, kBlockPageFooter, u"Footer", 10);
  CReportControl* number = AddText(definition, footer, u"PageNumber", u"Page [PAGENUM] of [NBPAGES]",
                                   {2, 8, 100, 190}, kControlSpecial);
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
  EXPECT_EQ(page->Width(), 794) << "A4 at 96 dpi";
  EXPECT_EQ(page->Height(), 1123);
  ChooseDestination(u"\\small.emf");
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  ASSERT_TRUE(fs::exists(Host("small.emf")));
  Output("emf2svg-conv -i '" + Host("small.emf") + "' -o '" + Host("small.svg") + "' 2>&1");
  std::ifstream svg(Host("small.svg"));
  std::stringstream content;
  content << svg.rdbuf();
  EXPECT_NE(content.str().find("Customer list"), std::string::npos) << content.str().substr(0, 2000);
  EXPECT_NE(content.str().find("Page 1 of ..."), std::string::npos);
}

TEST_F(PrintRoadTest, ABodyTallerThanAPageRunsOverPages) {
  ChooseDestination(u"\\tall.pdf");
  auto* definition = new CReportDefinition();
  definition->SetName(u"RPT_Tall");
  definition->paperFormat = 2;
  AddBlock(definition, kBlockPageHeader, u"Header", 20);
  CReportBlockElement* body = AddBlock(definition, kBlockBody, u"Body", 400);
  AddText(definition, body, u"Top", u"Top of the body", {0, 8, 0, 100});
  CXError error;
  ASSERT_TRUE(Print(definition, &error)) << error.nCode;
  definition->Release();
  EXPECT_EQ(PdfPages(Host("tall.pdf")), 2);
}

TEST_F(PrintRoadTest, APrinterOrAnUnknownFileIsRefused) {
  CReportDefinition* definition = SmallReport();
  for (const char16_t* destination : {u"printer:", u"\\small.txt"}) {
    ChooseDestination(destination);
    CXError error;
    EXPECT_FALSE(Print(definition, &error));
    EXPECT_TRUE(error.bIsError());
  }
  definition->Release();
  EXPECT_FALSE(fs::exists(Host("small.txt")));
}

}  // namespace
}  // namespace reports
