/*
 * Checks the reader of the fixed-size launcher record against two independent sources. One is a
 * record written by the fixture kit and read back field by field; the other is a zeroed buffer
 * with single bytes placed by hand. The remaining tests cover the limits: truncated and overlong
 * input, a text that fills its field without a terminator, and the kit's own shortening of long
 * texts.
 */
#include "launcher/resources/InfoExeRecord.h"

#include <gtest/gtest.h>

#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

// Gives most fields a distinct value, so that two swapped fields or a wrong width show up in the
// round trip. A new field needs a value here and an expectation in the test below.
fixture::LauncherRecord SampleRecord() {
  fixture::LauncherRecord r;
  r.externalOffset = 0x0000000123456789ull;
  r.vmFileName = u"kp200vm.dll";
  r.containerPath = u"\\Program Files\\Table\\table.kvl";
  // Needs more than 32 bits: a reader that kept only the low half would return 2.
  r.containerOffset = 0x100000002ull;
  r.containerSize = 77;
  r.containerEnd = 88;
  r.besideProgramOnly = 1;
  r.libraryListSize = 40;
  r.externalSize = 12;
  r.severalInstances = 1;
  r.applicationName = u"Table.exe";
  r.splashOffset = 0xAABBCCDDull;
  r.splashSize = 5;
  r.splashImageName = u"SPL";
  // A negative value shows that the language is read as signed.
  r.language = -9;
  r.registrySearch = 0;
  r.requiredVersion = u"06F200041k";
  r.splashStyle = {-3, 4, u"Tahoma", 12, 1, 0x00FF00, 1};
  r.splashText = u"Bienvenue";
  r.secondStyle = {1, 2, u"", 0, 0, 0, 0};
  r.versionStyle = {5, 6, u"Courier", 9, 0, 0x123456, 0};
  r.versionText = u"1.2";
  r.splashWithTexts = 1;
  r.fullScreenSplash = 1;
  r.launcherParameter = 21;
  return r;
}

TEST(InfoExeRecord, ReadsEveryFieldTheKitWrote) {
  const fixture::Bytes bytes = fixture::WriteLauncherRecord(SampleRecord());
  // Stops the test if the kit and the reader disagree on the record size, since the field checks
  // would then mean little.
  ASSERT_EQ(bytes.size(), launcher::kInfoExeRecordSize);
  launcher::InfoExeRecord r;
  ASSERT_TRUE(launcher::bReadInfoExeRecord(bytes.data(), bytes.size(), &r));
  EXPECT_EQ(r.externalOffset, 0x0000000123456789ull);
  EXPECT_EQ(r.vmFileName, u"kp200vm.dll");
  // SampleRecord sets no image file name, yet the record read back has to hold this one.
  EXPECT_EQ(r.imageFileName, u"kp200img.dll");
  EXPECT_EQ(r.containerPath, u"\\Program Files\\Table\\table.kvl");
  EXPECT_EQ(r.containerOffset, 0x100000002ull);
  EXPECT_EQ(r.containerSize, 77u);
  EXPECT_EQ(r.containerEnd, 88u);
  EXPECT_EQ(r.besideProgramOnly, 1u);
  EXPECT_EQ(r.libraryListSize, 40u);
  EXPECT_EQ(r.externalSize, 12u);
  EXPECT_EQ(r.severalInstances, 1u);
  EXPECT_EQ(r.applicationName, u"Table.exe");
  EXPECT_EQ(r.splashOffset, 0xAABBCCDDull);
  EXPECT_EQ(r.splashSize, 5u);
  EXPECT_EQ(r.splashImageName, u"SPL");
  EXPECT_EQ(r.language, -9);
  EXPECT_EQ(r.registrySearch, 0u);
  EXPECT_EQ(r.requiredVersion, u"06F200041k");
  EXPECT_EQ(r.splashStyle.left, -3);
  EXPECT_EQ(r.splashStyle.top, 4);
  EXPECT_EQ(r.splashStyle.face, u"Tahoma");
  EXPECT_EQ(r.splashStyle.pointSize, 12u);
  EXPECT_EQ(r.splashStyle.bold, 1u);
  EXPECT_EQ(r.splashStyle.colour, 0x00FF00u);
  EXPECT_EQ(r.splashStyle.rightAligned, 1u);
  EXPECT_EQ(r.splashText, u"Bienvenue");
  EXPECT_EQ(r.secondStyle.left, 1);
  EXPECT_EQ(r.secondStyle.top, 2);
  EXPECT_EQ(r.versionStyle.face, u"Courier");
  EXPECT_EQ(r.versionStyle.colour, 0x123456u);
  EXPECT_EQ(r.versionText, u"1.2");
  EXPECT_EQ(r.splashWithTexts, 1u);
  EXPECT_EQ(r.fullScreenSplash, 1u);
  EXPECT_EQ(r.launcherParameter, 21u);
}

// Hand-placed bytes at the documented offsets, so that the kit and the
// reader cannot agree on the same mistake.
TEST(InfoExeRecord, ReadsGoldenBytesAtTheDocumentedOffsets) {
  // The zero fill supplies the rest of each value: the high byte of a character, the terminator
  // after it and the upper bytes of a number.
  std::vector<uint8_t> bytes(launcher::kInfoExeRecordSize, 0);
  // Numbers are little-endian, so 0x11 in byte 0 and 0x22 in byte 7 read as 0x2200000000000011.
  bytes[0x000] = 0x11;  // external-library offset, low byte
  bytes[0x007] = 0x22;  // and its high byte
  bytes[0x008] = 'k';   // machine file name "k"
  bytes[0x626] = 0x05;  // container offset 5
  bytes[0x642] = 0x28;  // library-list size 40
  bytes[0x652] = 'A';   // application name "A"
  // The four bytes F7 FF FF FF form 0xFFFFFFF7, which is -9 as a signed 32-bit number.
  bytes[0x874] = 0xF7;  // language -9
  bytes[0x875] = bytes[0x876] = bytes[0x877] = 0xFF;
  bytes[0x87c] = 'x';   // required version "x"
  // The style starts at 0x8aa and its point size lies 530 bytes further on, at 0xabc.
  bytes[0x8aa + 530] = 10;  // splash style size 10
  bytes[0x10b8] = 0x15;     // launcher parameter 21
  launcher::InfoExeRecord r;
  ASSERT_TRUE(launcher::bReadInfoExeRecord(bytes.data(), bytes.size(), &r));
  EXPECT_EQ(r.externalOffset, 0x2200000000000011ull);
  EXPECT_EQ(r.vmFileName, u"k");
  EXPECT_EQ(r.containerOffset, 5u);
  EXPECT_EQ(r.libraryListSize, 40u);
  EXPECT_EQ(r.applicationName, u"A");
  EXPECT_EQ(r.language, -9);
  EXPECT_EQ(r.requiredVersion, u"x");
  EXPECT_EQ(r.splashStyle.pointSize, 10u);
  EXPECT_EQ(r.launcherParameter, 21u);
}

TEST(InfoExeRecord, RefusesEveryTruncatedPrefixAndReadsALongerResource) {
  fixture::Bytes bytes = fixture::WriteLauncherRecord(SampleRecord());
  launcher::InfoExeRecord r;
  // A marker value that differs from the sample's 21, so that a partial write by a refused read
  // would be noticed.
  r.launcherParameter = 7;
  // Covers each length from 0 to one byte less than the full record.
  for (size_t size = 0; size < bytes.size(); ++size) {
    ASSERT_FALSE(launcher::bReadInfoExeRecord(bytes.data(), size, &r)) << size;
  }
  EXPECT_EQ(r.launcherParameter, 7u) << "a refused record leaves the output untouched";
  // Sixteen extra bytes after the record are ignored; the fields still read as before.
  bytes.resize(bytes.size() + 16, 0xEE);
  ASSERT_TRUE(launcher::bReadInfoExeRecord(bytes.data(), bytes.size(), &r));
  EXPECT_EQ(r.launcherParameter, 21u);
}

TEST(InfoExeRecord, TextsFillingTheirWholeFieldEndAtTheField) {
  std::vector<uint8_t> bytes(launcher::kInfoExeRecordSize, 0);
  // Required version: 23 characters without a terminator, followed by the
  // splash style's first bytes.
  for (uint32_t i = 0; i < launcher::kRecordVersionChars; ++i) bytes[0x87c + 2 * i] = 'a' + i % 26;
  // The 23 two-byte characters take 46 bytes from 0x87c and end exactly at 0x8aa. A reader looking
  // for a terminator beyond the field would pick up this Z.
  bytes[0x8aa] = 'Z';
  launcher::InfoExeRecord r;
  ASSERT_TRUE(launcher::bReadInfoExeRecord(bytes.data(), bytes.size(), &r));
  EXPECT_EQ(r.requiredVersion.size(), launcher::kRecordVersionChars);
  // The last index is 22, and 'a' + 22 is 'w', so no character was dropped to make room for a
  // terminator.
  EXPECT_EQ(r.requiredVersion.back(), u'w');
}

TEST(InfoExeRecord, TheKitCutsTooLongTextsToKeepTheirTerminator) {
  fixture::LauncherRecord record;
  record.splashImageName = u"LONGNAME";
  const fixture::Bytes bytes = fixture::WriteLauncherRecord(record);
  launcher::InfoExeRecord r;
  ASSERT_TRUE(launcher::bReadInfoExeRecord(bytes.data(), bytes.size(), &r));
  // Three characters remain of LONGNAME, because the kit gives up text rather than the terminator.
  EXPECT_EQ(r.splashImageName, u"LON");
}

}  // namespace
