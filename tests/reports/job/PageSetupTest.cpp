// The print job sends a report's page setup to the printing object as
// settings texts, and declares the report's fonts, numbered from 1001.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "printing/object/PrintingObject.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/job/PrintJob.h"

namespace reports {
namespace {

// Drives a print job against a printing object and reads back what the object received. The table
// test builds one definition per row, sends its page setup and compares the applied settings texts
// and the orientation. The font test adds fonts through a job and then inspects the declarations
// the object holds. Both tests pass the printing object to the job as a plain pointer and release
// it only after the job is gone.
struct SetupRow {
  const char* why;
  // 0 selects the user-defined format, the one case that also sends a height and a width.
  int32_t paperFormat;
  int32_t portrait;
  // -1 adds no copies line, while 0 is a real value and is sent.
  int32_t copies;
  std::vector<std::u16string> sent;
  bool accepted;
};

TEST(PageSetup, SettingsTextsOfEachPaperFormat) {
  const SetupRow rows[] = {
      {"A4", 2, 1, -1, {u"FORMATPAPIER = A4"}, true},
      {"the last format", 36, 1, -1, {u"FORMATPAPIER = CONTINUALLEMANDLGL"}, true},
      {"user-defined, portrait", 0, 1, -1,
       {u"FormatPapier = DEFINIUTILISATEUR", u"HauteurPage = 2970.000000", u"LargeurPage = 2100.000000"}, true},
      {"user-defined, landscape: height and width exchanged", 0, 0, -1,
       {u"FormatPapier = DEFINIUTILISATEUR", u"HauteurPage = 2100.000000", u"LargeurPage = 2970.000000"}, true},
      {"copies 0 sends the copies line", 2, 1, 0, {u"FORMATPAPIER = A4", u"COPIES = 0"}, true},
      {"a number past the table sends the empty text, refused", 37, 1, -1, {}, false},
  };
  for (const SetupRow& row : rows) {
    SCOPED_TRACE(row.why);
    printing::CPrintingObject* printing = printing::CPrintingObject::pCreate();
    auto* job = new CPrintJob(nullptr, printing);
    auto* definition = new CReportDefinition();
    definition->paperFormat = row.paperFormat;
    definition->portrait = row.portrait;
    // 297 by 210 appears in the texts as 2970 and 2100, ten times the stored values; landscape
    // swaps the two.
    definition->pageHeight = 297;
    definition->pageWidth = 210;
    definition->copies = row.copies;
    EXPECT_EQ(job->bSendPageSetup(*definition), row.accepted);
    EXPECT_EQ(printing->AppliedSettings(), row.sent);
    int32_t orientation = 0;
    printing->GetSetting(&orientation, 4);
    // Setting 4 reads 1 for portrait and 2 for landscape.
    EXPECT_EQ(orientation, row.portrait ? 1 : 2);
    delete job;
    definition->Release();
    printing->Release(0, 0);
  }
}

// The face name is copied without its terminator, so the zeroed structure supplies it; the name
// must therefore be shorter than the faceName array.
platform::gdi::LogFont Font(const char16_t* face, int32_t height, int32_t weight) {
  platform::gdi::LogFont font{};
  std::memcpy(font.faceName, face, std::char_traits<char16_t>::length(face) * 2);
  font.height = height;
  font.weight = weight;
  return font;
}

TEST(PageSetup, FontsAreNumberedFrom1001AndDeclaredInPoints) {
  printing::CPrintingObject* printing = printing::CPrintingObject::pCreate();
  {
    CPrintJob job(nullptr, printing);
    EXPECT_EQ(job.nAddFont(Font(u"Arial", -20, 400), 0, 0), 1001);
    EXPECT_EQ(job.nAddFont(Font(u"Arial", -20, 400), 0, 0), 1001) << "the same font, colour and style";
    EXPECT_EQ(job.nAddFont(Font(u"Arial", -20, 700), 0, 0), 1002) << "bold is another font";
    EXPECT_EQ(job.nAddFont(Font(u"Arial", -20, 400), 0x0000FF, 0), 1003) << "so is another colour";
    EXPECT_EQ(job.nAddFont(Font(u"Arial", 12, 400), 0, 0), 1004);
  }
  const auto& fonts = printing->DeclaredFonts();
  ASSERT_EQ(fonts.size(), 4u);
  // A negative height is in pixels: 20 * 72 / 96 = 15 points.
  EXPECT_EQ(fonts.at(1001).points, 15) << "-20 at 96 dpi";
  EXPECT_EQ(fonts.at(1001).style, 1u);
  // Weight 700 adds bit 8 to the style bit that the regular font already has.
  EXPECT_EQ(fonts.at(1002).style, 1u | 8u);
  EXPECT_EQ(fonts.at(1003).colour, 0x0000FFu);
  EXPECT_EQ(fonts.at(1004).points, 12) << "a positive height is sent unchanged";
  EXPECT_EQ(std::u16string(fonts.at(1001).font.faceName), u"Arial");
  printing->Release(0, 0);
}

}  // namespace
}  // namespace reports
