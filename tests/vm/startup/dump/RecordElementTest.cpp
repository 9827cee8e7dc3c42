// Elements in a memory report: the element's block, the link from its
// owner, then each member's value block linked from the element; a value
// shared by two members is written once and linked twice.
#include <gtest/gtest.h>

#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/startup/dump/MemoryReport.h"

using reportrecords::Records;
using reportrecords::SSeen;

namespace {

TEST(RecordElementTest, TheElementItsOwnerLinkAndItsMembersInOrder) {
  CVisitedBlocks visited;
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
  const std::vector<SSeen> expected = {
      {kRecordBlock, element, 76, 0},         {kRecordLink, owner, element, 0},
      {kRecordBlock, a, 6 + 2, kTypeString},  {kRecordLink, element, a, 0},
      {kRecordBlock, b, 2 + 2, kTypeString},  {kRecordLink, element, b, 0},
      {kRecordLink, element, a, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_EQ(report.nTotal(), 76u + 8u + 4u + 8u) << "the shared text counts twice";
  EXPECT_FALSE(report.Error().bIsError());
}

TEST(RecordElementTest, ACountOnlyReportWritesNothingButCountsAll) {
  CVisitedBlocks visited;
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
