// The printer model table and its matching, and the paper codes of the page
// set-up record.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "pcl/driver/PageSetup.h"
#include "pcl/driver/PrinterModels.h"

namespace {

// Checks pure lookups that need no printer and share no state. A printer name is looked up in an
// ordered table to give a type, and the words of a page set-up record give a kit paper size and
// lengths. Input that matches nothing still gets a fixed answer: -1 for a name, 1 for a paper
// code.
TEST(PrinterModels, NamesChooseTheFirstMatchingRow) {
  const struct {
    const char* name;
    int32_t type;
  } cases[] = {
      {"DeskJet 930", 8},   {"DESKJET 930", 8},  {"deskjet 930", 8},
      {"DeskJet 995", 9},   {"DeskJet 640", 3},  // "DeskJet 6xx" stands before "DeskJet 64x"
      {"DeskJet 9300", 8},  {"Universal PCL", 28}, {"universal pcl no font", 29},
      {"LaserJet", 22},     {"OfficeJet 9100", 23}, {"Business Inkjet 2210", 9},
      {"DeskJet 93", -1},   {"DeskJet 9301", -1},  {"DeskJet 93xx", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(nFindPrinterType(Utf8ToUtf16(c.name)), c.type) << c.name;
}

TEST(PrinterModels, ListGivesEveryRowAsALine) {
  CRefString text;
  ASSERT_EQ(ListPrinterModels(&text), 0);
  // The same string is filled twice on purpose: a call that appended would leave 290 lines for the
  // count below, not 145.
  ASSERT_EQ(ListPrinterModels(&text), 0) << "the text is emptied first";
  const std::string list = Utf16ToUtf8(text.pszGet());
  size_t lines = 0;
  for (size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 145u);
  EXPECT_EQ(list.rfind("Universal PCL\t\r\nUniversal PCL No Font\t\r\nDeskJet 350\tHP\r\n", 0), 0u);
  EXPECT_TRUE(list.ends_with("OfficeJet 9100\tHP\r\n"));
}

// The whole 32-bit code counts: 0x10005 holds 5 in its low half, yet gives the fallback 1 and not
// the 2 of code 5.
TEST(PageSetup, PaperCodesChooseTheKitPaperSize) {
  const struct {
    uint32_t given, code, kitPaper;
  } cases[] = {
      {1, 1, 0}, {1, 2, 0}, {1, 4, 13}, {1, 5, 2}, {1, 9, 1}, {1, 10, 1}, {1, 70, 4}, {1, 69, 8},
      {1, 3, 1},  // not in the table
      {0, 5, 1},  // no paper given
      {1, 0x10005, 1},
  };
  for (const auto& c : cases) {
    PageSetupRecord record = {};
    record.words[kSetupPaperGiven] = c.given;
    record.words[kSetupPaperCode] = c.code;
    EXPECT_EQ(nKitPaperSize(record), c.kitPaper) << c.code;
  }
}

// An inch is 25400 micrometres, so 8.5 gives 215900. A negative length gives 0 rather than
// wrapping to a huge unsigned value.
TEST(PageSetup, InchesBecomeTruncatedMicrometres) {
  EXPECT_EQ(nMicrometres(8.5f), 215900u);
  EXPECT_EQ(nMicrometres(0.0001f), 2u);  // 2.54 truncated
  EXPECT_EQ(nMicrometres(-1.0f), 0u);
}

}  // namespace
