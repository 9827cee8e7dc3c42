// Elements in a memory report: the element's block, the link from its
// owner, then each member's value block linked from the element; a value
// shared by two members is written once and linked twice.
#include <gtest/gtest.h>

#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/startup/dump/MemoryReport.h"

namespace {

struct SRecordSeen {
  uint32_t kind;
  uint64_t first;   // a block's address, a link's source
  uint64_t second;  // a block's size, a link's target
};

uint64_t U64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The records after the opening chunk header: blocks are {size, kind,
// {size, address, category, size...}}, links {size, 3, from, to}.
std::vector<SRecordSeen> Records(CMemoryReport& report) {
  CBinaryStream& stream = report.Stream();
  std::vector<SRecordSeen> seen;
  uint32_t offset = kChunkHeaderSize;
  while (offset + 8 <= stream.nSize()) {
    const uint8_t* p = stream.pData() + offset;
    const uint32_t size = U32(p);
    const uint32_t kind = U32(p + 4);
    if (size < 8 || offset + size > stream.nSize()) break;
    if (kind == kRecordLink)
      seen.push_back({kind, U64(p + 8), U64(p + 16)});
    else
      seen.push_back({kind, U64(p + 12), U64(p + 24)});
    offset += size;
  }
  return seen;
}

TEST(RecordElementTest, TheElementItsOwnerLinkAndItsMembersInOrder) {
  CAddressHashTable visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  CRefString first, second;
  ASSERT_EQ(first.nAssignWideZ(u"abc"), 0);
  ASSERT_EQ(second.nAssignWideZ(u"z"), 0);
  const SReportedMember members[] = {
      {&first, kTypeString, u"A"},
      {&second, kTypeString, u"B"},
      {&first, kTypeString, u"C"},  // the same text again
      {nullptr, kTypeString, u"D"},  // no value: nothing
  };
  const uintptr_t owner = 0x1000, element = 0x2000;
  report.RecordElement(owner, element, 12, 76, members, 4);
  const uint64_t a = reinterpret_cast<uintptr_t>(first.pText());
  const uint64_t b = reinterpret_cast<uintptr_t>(second.pText());
  const std::vector<SRecordSeen> seen = Records(report);
  const std::vector<SRecordSeen> expected = {
      {kRecordBlock, element, 76},  {kRecordLink, owner, element}, {kRecordBlock, a, 6 + 2},
      {kRecordLink, element, a},    {kRecordBlock, b, 2 + 2},      {kRecordLink, element, b},
      {kRecordLink, element, a},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].first, expected[i].first) << i;
    EXPECT_EQ(seen[i].second, expected[i].second) << i;
  }
  EXPECT_EQ(report.nTotal(), 76u + 8u + 4u + 8u) << "the shared text counts twice";
  EXPECT_FALSE(report.Error().bIsError());
}

TEST(RecordElementTest, ACountOnlyReportWritesNothingButCountsAll) {
  CAddressHashTable visited;
  CMemoryReport report(visited, kReportCountOnly, nullptr);
  report.Open();
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"abcd"), 0);
  const SReportedMember member{&text, kTypeString, u"A"};
  report.RecordElement(0x10, 0x20, 12, 40, &member, 1);
  EXPECT_EQ(report.Stream().nSize(), 0u);
  EXPECT_EQ(report.nTotal(), 40u + 10u);
}

}  // namespace
