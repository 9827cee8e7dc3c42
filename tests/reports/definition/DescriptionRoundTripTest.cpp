// Report descriptions written by a definition read back into an equal one:
// every control type, every field of the element, control and block
// records, the definition's own fields and its sub-reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ValueText.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {
namespace {

std::vector<uint8_t> Saved(CReportDefinition& definition) {
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  // A function that returns a value cannot use ASSERT, so a failed save is recorded and the bytes
  // written so far are still returned.
  EXPECT_TRUE(definition.bSave(stream));
  // The bytes are copied out because the stream ends with this function.
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// Gives a definition that the caller releases, or null with the reason in error; a definition that
// was only partly read is released here.
CReportDefinition* Loaded(const std::vector<uint8_t>& bytes, CXError* error) {
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // Writing leaves the position at the end, and reading has to start at the first byte.
  stream.nRewind();
  auto* definition = new CReportDefinition();
  if (!definition->bLoad(nullptr, stream, 1252, error)) {
    definition->Release();
    return nullptr;
  }
  return definition;
}

// A control with a value other than the default in every stored field.
void FillControl(CReportControl& control, int32_t n) {
  // The number is the control's type, so names, identifiers, positions and captions differ between
  // the controls and a mix-up shows.
  control.SetName(u"C" + NumberText(n));
  // The value needs more than 32 bits; cut to 32, only n would be left.
  control.SetIdentifier(0x100000000ull + uint64_t(n));
  // Halves and quarters are exact in binary, so the rectangles can be compared for equality after
  // reading.
  control.describedRect = control.rect = {1.5 + n, 7.25 + n, 2.0, 40.5};
  control.link = u"FILE.ITEM" + NumberText(n);
  control.printState = 3;
  control.describedVisible = control.visible = 0;
  control.canGrow = 0;
  control.border = {0x112233, 0.5, 2, 5, 1.5, 2.5};
  control.backgroundColour = 0x00C0FFEE;
  control.describedColour = 0x00ABCDEF;
  control.imageFile = u"\\pictures\\p.png";
  control.imageSubMode = 3;
  control.imageMode = 4;
  // The values of a group differ from each other, here and in the groups below, so that two
  // swapped sides would be noticed.
  control.imageExtent = {1, 2, 3, 4};
  control.imageCrop = {5, 6, 7, 8};
  control.keepSwitch = 1;
  control.ownImageParameters = 1;
  control.imageFrame[0] = 11;
  control.imageFrame[15] = 0;
  control.describedControlColour = 0x00445566;
  control.describedControlColourIsDefault = 0;
  // 600 characters, more than a length of one byte could count.
  control.richText = std::string(600, 'r');
  control.firstOption = 9;
  control.groupNames = u"A,B";
  control.hideRepeated = control.resetAfterPrinting = control.groupHideRepeated = 1;
  control.subtype = 7;
  control.barcodeWords = {21, 22};
  control.text1 = u"first";
  control.text2 = u"second";
  control.formatted.maskKind = 2;
  control.formatted.text = u"formatted";
  control.formatted.font.height = -11;
  control.formatted.font.faceName[0] = u'X';
  control.formatted.keptWord1 = 3;
  control.formatted.fillColour = 0x00FF0000;
  control.formatted.textColour = 0x0000FF00;
  control.formatted.insets = {1, 2, 3, 4};
  control.formatted.keptWord2 = 5;
  control.formatted.textFormat = 6;
  control.wordWrap = 1;
  control.hideEmptyOrZero = 1;
  control.horizontalAlignment = 3;
  control.verticalAlignment = 6;
  control.font.height = -16;
  control.font.weight = 700;
  control.font.italic = 1;
  control.font.charSet = 1;
  // Twelve bytes: the five letters and the terminating zero, two bytes each.
  std::memcpy(control.font.faceName, u"Arial", 12);
  control.describedTextColour = 0x00102030;
  // The accented letter lies outside ASCII, so the caption also tests how text is converted.
  control.caption = u"Caption é " + NumberText(n);
  control.sortKey = -4;
  control.mask.SetString(u"999.99");
  control.maskType = 4;
  control.maskText = u"mask text";
  control.maskOption = 2;
  control.labelColumns = 3;
  control.maximumLength = 12;
  control.currencyFlag = 1;
  control.sourceCurrency = 2;
  // A negative value, as in sortKey above, shows whether the sign survives.
  control.targetCurrency = -2;
  control.decimalCount = 3;
  control.copyToName = u"OTHER";
  control.outlineSwitch = 0;
  control.characterSetMark = 204;
  control.ownMargins = 1;
  control.horizontalMargin = 0.75;
  control.verticalMargin = 0.25;
  control.treeMode = 1;
  control.anchoringFlags = 15;
  control.anchoringRates = {100, 200, 300, 400};
  control.anchorName = u"ANCHOR";
  control.blockNumbers = {1, 3, 0};
  // These settings are made on every control, whatever its type; the test checks the barcode text
  // on the barcode control alone.
  control.barcodeParameters.text = u"4006381333931";
  control.barcodeParameters.setting1 = 6;
  control.barcodeParameters.setting7 = 2;
}

CReportDefinition* DefinitionWithEveryControlType() {
  auto* definition = new CReportDefinition();
  definition->SetName(u"RPT_Everything");
  definition->descriptionIdentifier = 0x1234;
  definition->secondText = u"second";
  definition->reportKind = kReportComposite;
  definition->sourceKind = kSourceSorted;
  definition->sourceName = u"CUSTOMER";
  definition->keyItem = u"NAME";
  definition->sortCriteria = {{u"NAME", 1, u"CUSTOMER.NAME", {1, 2, 3}}};
  definition->firstParameterFlag = 1;
  definition->paperFormat = 0;
  definition->pageHeight = 250;
  definition->pageWidth = 150;
  definition->leftMargin = 10;
  definition->topMargin = 12;
  definition->portrait = 0;
  definition->options = 0x23;
  definition->noDataText = u"nothing";
  definition->waitText = u"please wait";
  definition->queryDescription = {9, 8, 7};
  definition->columns = 2;
  definition->pageImage = u"\\form.png";
  definition->pageImagePlacement = {1, 2, 3, 4};
  definition->widthInPages = 2;
  definition->keepHistory = 1;
  auto* block = new CReportBlockElement(definition);
  block->SetName(u"Body");
  block->SetType(kBlockBody);
  block->describedRect = block->rect = {0, 50, 0, 150};
  block->wordA = 1;
  block->keepSwitch = 1;  // a first word that is not 0 sets it on reading
  block->breakNumber = 2;
  block->wordM = 77;
  for (uint16_t type = kFirstControlType; type <= kLastControlType; ++type) {
    // The chart type is left out, so the block holds one control fewer than there are types in the
    // range.
    if (type == kControlChart) continue;
    CReportControl* control = pCreateControl(type, definition, block);
    FillControl(*control, type);
    block->AppendControl(control);
  }
  definition->AppendBlock(block);
  auto* sub = new CReportDefinition();
  sub->SetName(u"RPT_Sub");
  sub->reportKind = kReportPlain;
  definition->AddSubReport(sub);
  // Gives up this function's own reference; the sub-report stays in the definition, which is saved
  // and compared later.
  sub->Release();
  return definition;
}

TEST(DescriptionRoundTrip, EveryControlTypeWritesAndReadsBackEqual) {
  CReportDefinition* written = DefinitionWithEveryControlType();
  // Saved, read and saved again: equal bytes show that reading kept what the first save wrote. The
  // checks further down then compare single fields with the original, which the bytes alone cannot
  // vouch for.
  const std::vector<uint8_t> first = Saved(*written);
  CXError error;
  CReportDefinition* read = Loaded(first, &error);
  ASSERT_NE(read, nullptr) << error.nCode;
  const std::vector<uint8_t> second = Saved(*read);
  const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  // The message is built only when the check fails. It lists the bytes around the first difference
  // as pairs, first/second.
  EXPECT_EQ(differ.first, first.end()) << "first difference at byte " << (differ.first - first.begin()) << [&] {
    std::string dump;
    const size_t at = size_t(differ.first - first.begin());
    // Begins 24 bytes before the difference, or at 0 when it lies nearer to the start, since an
    // unsigned index would wrap: 100 begins at 76, 10 at 0.
    for (size_t i = at > 24 ? at - 24 : 0; i < at + 24 && i < first.size() && i < second.size(); ++i)
      dump += " " + std::to_string(first[i]) + "/" + std::to_string(second[i]);
    return dump;
  }();
  ASSERT_EQ(read->Blocks().size(), 1u);
  const auto& controls = read->Blocks()[0]->Controls();
  // No + 1 here, because the chart is missing. The check has to be fatal: the loop uses the same
  // index in the original's controls.
  ASSERT_EQ(controls.size(), size_t(kLastControlType - kFirstControlType));
  for (size_t i = 0; i < controls.size(); ++i) {
    const CReportControl& control = *controls[i];
    const CReportControl& original = *written->Blocks()[0]->Controls()[i];
    SCOPED_TRACE(control.nType());
    EXPECT_EQ(control.nType(), original.nType());
    EXPECT_EQ(control.Name(), original.Name());
    EXPECT_EQ(control.rect, original.rect);
    EXPECT_EQ(control.border, original.border);
    EXPECT_EQ(control.caption, original.caption);
    EXPECT_EQ(control.richText, original.richText);
    EXPECT_EQ(control.blockNumbers, original.blockNumbers);
    EXPECT_EQ(control.anchorName, u"ANCHOR");
    EXPECT_EQ(control.anchoringRates, original.anchoringRates);
    EXPECT_EQ(std::u16string(control.font.faceName), u"Arial");
    EXPECT_EQ(TextOf(control.mask), u"999.99");
  }
  auto ofType = [&](uint16_t type) {
    // The result of the search is used without a check, so ask only for types the block holds; the
    // chart is not among them.
    return *std::find_if(controls.begin(), controls.end(), [&](CReportControl* c) { return c->nType() == type; });
  };
  EXPECT_EQ(ofType(kControlBarcode)->barcodeParameters.text, u"4006381333931");
  EXPECT_EQ(ofType(kControlDualText)->text2, u"second");
  EXPECT_EQ(ofType(kControlFormattedText)->formatted.insets[3], 4);
  // FillControl sets the caption but not the value, so reading must have filled the value from the
  // caption.
  EXPECT_EQ(TextOf(ofType(kControlText)->value), ofType(kControlText)->caption);
  ASSERT_EQ(read->SubReports().size(), 1u);
  EXPECT_EQ(read->SubReports()[0]->Name(), u"RPT_Sub");
  // The builder does not set this field itself.
  EXPECT_EQ(read->SubReports()[0]->embedded, 1);
  EXPECT_EQ(read->sortCriteria, written->sortCriteria);
  EXPECT_EQ(read->columns, 2);
  EXPECT_EQ(read->widthInPages, 2);
  read->Release();
  written->Release();
}

// Rows of damaged descriptions: each must fail with its error and leave
// nothing read past the buffer (the sanitizers check the reads).
struct Damage {
  const char* why;
  // The number is one more than the bytes that remain, because 0 is taken: 1 leaves none, 2 leaves
  // one, and good.size() drops just the last.
  size_t keep;        // bytes kept from the start (0: all)
  size_t patchAt;     // offset patched (SIZE_MAX: none)
  // Written over the bytes from patchAt on; it must fit inside them, as nothing is enlarged.
  std::vector<uint8_t> patch;
  uint32_t error;
};

TEST(DescriptionRoundTrip, DamagedDescriptionsAreRefused) {
  CReportDefinition* written = DefinitionWithEveryControlType();
  const std::vector<uint8_t> good = Saved(*written);
  written->Release();
  const size_t kNone = SIZE_MAX;
  // The version is the first two bytes, low byte first, so {57, 0} is 57. Rows that shorten the
  // bytes leave the version as it was, apart from the first two rows, which cut into it.
  const Damage rows[] = {
      {"empty", 1, kNone, {}, kErrDescriptionEmpty},
      {"one byte of the version", 2, kNone, {}, kErrDescriptionDamaged},
      {"version 57", 0, 0, {57, 0}, kErrVersionTooOld},
      {"version 251", 0, 0, {251, 0}, kErrVersionTooNew},
      {"one byte short", good.size(), kNone, {}, kErrDescriptionDamaged},
      {"the last field short", good.size() - 3, kNone, {}, kErrDescriptionDamaged},
      {"cut inside the blocks", good.size() / 2, kNone, {}, kErrDescriptionDamaged},
  };
  for (const Damage& row : rows) {
    SCOPED_TRACE(row.why);
    // A fresh copy for each row, so that damage does not add up.
    std::vector<uint8_t> bytes = good;
    if (row.keep) bytes.resize(row.keep - 1);
    if (row.patchAt != kNone) std::copy(row.patch.begin(), row.patch.end(), bytes.begin() + long(row.patchAt));
    CXError error;
    CReportDefinition* read = Loaded(bytes, &error);
    EXPECT_EQ(read, nullptr);
    // The check above lets the loop go on, so a definition read against expectation is still
    // released.
    if (read) read->Release();
    EXPECT_EQ(uint32_t(error.nCode), row.error);
  }
}

TEST(DescriptionRoundTrip, AHugeBlockCountIsRefusedBeforeAnyBlockIsMade) {
  auto* definition = new CReportDefinition();
  definition->SetName(u"R");
  std::vector<uint8_t> bytes = Saved(*definition);
  definition->Release();
  // The block count follows the fixed fields; find it as the only 0 count
  // before the byte block by writing a recognisable one.
  auto* marked = new CReportDefinition();
  marked->SetName(u"R");
  // Four equal bytes look the same in either byte order, which makes the field easy to find in the
  // saved bytes.
  marked->keepTogether = 0x5A5A5A5A;
  bytes = Saved(*marked);
  marked->Release();
  const uint8_t mark[4] = {0x5A, 0x5A, 0x5A, 0x5A};
  auto at = std::search(bytes.begin(), bytes.end(), mark, mark + 4);
  ASSERT_NE(at, bytes.end());
  // Steps over the mark to the four bytes of the block count that follow it.
  const size_t count = size_t(at - bytes.begin()) + 4;
  // Low byte first this is 0x7FFFFFFF, or 2147483647, the largest positive 32-bit value: it cannot
  // be refused for being negative, only for being more than the remaining bytes could hold.
  bytes[count] = bytes[count + 1] = bytes[count + 2] = 0xFF, bytes[count + 3] = 0x7F;
  CXError error;
  EXPECT_EQ(Loaded(bytes, &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), uint32_t(kErrDescriptionDamaged));
}

}  // namespace
}  // namespace reports
