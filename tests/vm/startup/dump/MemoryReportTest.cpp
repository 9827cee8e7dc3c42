// The memory report writer: each block written once per visited table,
// every block counted, links only between different blocks, and the
// framed stream that reads back to what was written.
#include <gtest/gtest.h>

#include <vector>

#include "common/security/Secrets.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/startup/dump/MemoryReport.h"

namespace {

// The kinds of the records after the opening chunk header.
std::vector<uint32_t> RecordKinds(CMemoryReport& report) {
  CBinaryStream& stream = report.Stream();
  std::vector<uint32_t> kinds;
  uint32_t offset = stream.nSize() ? kChunkHeaderSize : 0;
  while (offset + 8 <= stream.nSize()) {
    const uint8_t* p = stream.pData() + offset;
    const uint32_t size = p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    kinds.push_back(p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24);
    if (size < 8) break;
    offset += size;
  }
  return kinds;
}

TEST(MemoryReportTest, AStringMetTwiceIsWrittenOnceAndCountedTwice) {
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"abc"), 0);
  report.RecordValue(&text, kTypeString, u"s");
  report.RecordValue(&text, kTypeString | 0x0100, u"s again");
  EXPECT_EQ(RecordKinds(report), (std::vector<uint32_t>{kRecordBlock}));
  EXPECT_EQ(report.nTotal(), 2u * (6 + 2));
  EXPECT_FALSE(report.Error().bIsError());
}

TEST(MemoryReportTest, ABlockIsKnownByItsAddressWhateverTypeItIsRecordedWith) {
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"abc"), 0);
  const auto chars = reinterpret_cast<uintptr_t>(text.pText());
  report.RecordBlock(chars, 4, 8, u"a component's own record");
  report.RecordValue(&text, kTypeString, u"the same text");
  report.RecordBlockTyped(chars, 4, 8, u"and typed otherwise", kTypeBuffer);
  EXPECT_EQ(RecordKinds(report), (std::vector<uint32_t>{kRecordBlock})) << "one block at one address";
  EXPECT_EQ(report.nTotal(), 3u * 8);
}

TEST(MemoryReportTest, ABlockCountedInAnEarlierPassIsWrittenAsCounted) {
  CVisitedBlocks visited;
  CMemoryReport counting(visited, kReportCountOnly, nullptr);
  counting.Open();
  counting.RecordBlock(0x1000, 4, 100, u"counted");
  counting.RecordLink(0x1000, 0x2000);
  EXPECT_EQ(counting.Stream().nSize(), 0u) << "a count-only pass writes nothing";
  EXPECT_EQ(counting.nTotal(), 100u);

  CMemoryReport writing(visited, kReportWriteNew, nullptr);
  writing.Open();
  writing.RecordBlock(0x1000, 4, 100, u"counted");
  writing.RecordBlock(0x3000, 4, 10, u"new");
  writing.RecordBlock(0x3000, 4, 10, u"new");
  EXPECT_EQ(RecordKinds(writing), (std::vector<uint32_t>{kRecordCountedBlock, kRecordBlock}));
  EXPECT_EQ(writing.nTotal(), 120u);
}

TEST(MemoryReportTest, LinksAndBlocksThatAreNotWritten) {
  struct SCase {
    const char* why;
    uint32_t mode;
    uintptr_t from, to;
    size_t records;
  } cases[] = {
      {"a link", kReportWriteOnce, 0x10, 0x20, 1},
      {"to nothing", kReportWriteOnce, 0x10, 0, 0},
      {"to itself", kReportWriteOnce, 0x10, 0x10, 0},
      {"count only", kReportCountOnly, 0x10, 0x20, 0},
  };
  for (const SCase& row : cases) {
    CVisitedBlocks visited;
    CMemoryReport report(visited, row.mode, nullptr);
    report.Open();
    report.RecordLink(row.from, row.to);
    EXPECT_EQ(RecordKinds(report).size(), row.records) << row.why;
  }
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  CRefString none;
  report.RecordValue(&none, kTypeBuffer, u"empty buffer");
  report.RecordBlock(0, 1, 50, u"no address");
  report.RecordValue(&none, kTypeInt32, u"not walked");
  EXPECT_TRUE(RecordKinds(report).empty());
  EXPECT_EQ(report.nTotal(), 0u);
}

TEST(MemoryReportTest, TheFramedReportReadsBackWithItsPassword) {
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  report.RecordObject(0x4000, 12, 2, 4, u"Projet");
  report.RecordBlockTyped(0x5000, 15, 64, u"gTableau", 37);
  report.RecordLink(0x4000, 0x5000);
  const std::vector<uint8_t> plain(report.Stream().pData(), report.Stream().pData() + report.Stream().nSize());

  CRefString framed;
  ASSERT_TRUE(report.bGetBytes(framed));
  const uint8_t* bytes = framed.pBytes();
  ASSERT_GT(framed.nByteLength(), kStreamFrameSize);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, kStreamFrameMark);
  EXPECT_EQ(bytes[2], kStreamFrameKind);
  const uint32_t stored = bytes[3] | bytes[4] << 8 | bytes[5] << 16 | uint32_t(bytes[6]) << 24;
  EXPECT_EQ(stored, framed.nByteLength() - kStreamFrameSize);

  CBinaryStream back;
  back.Init(1, 1, 0, 0, nullptr);
  back.SetPassword(secrets::MemoryReportPassword().c_str());
  ASSERT_TRUE(back.WriteEncodedBytes(bytes + kStreamFrameSize, stored));
  ASSERT_EQ(back.nRewind(), plain.size());
  EXPECT_EQ(std::vector<uint8_t>(back.pData(), back.pData() + back.nSize()), plain);
}

}  // namespace
