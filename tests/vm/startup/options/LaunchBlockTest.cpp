#include "vm/startup/options/LaunchBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct SRecord {
  uint32_t kind;
  std::vector<uint8_t> data;
};

void Put32(std::vector<uint8_t>& area, uint32_t value) {
  for (int i = 0; i < 4; ++i) area.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> Area(const std::vector<std::vector<SRecord>>& lists) {
  std::vector<uint8_t> area{0xAB, 0xCD};
  for (const auto& list : lists) {
    Put32(area, static_cast<uint32_t>(list.size()));
    for (const SRecord& record : list) {
      Put32(area, record.kind);
      Put32(area, static_cast<uint32_t>(record.data.size()));
      area.insert(area.end(), record.data.begin(), record.data.end());
    }
  }
  return area;
}

TEST(LaunchBlock, EmptyListsFindNothing) {
  std::vector<uint8_t> area = Area({{}, {}, {}});
  CLaunchBlock block;
  ASSERT_TRUE(block.bParse(area.data(), area.size()));
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  EXPECT_FALSE(block.bFind(kLaunchScenarioRecord, &data, &length));
  EXPECT_TRUE(block.ListA().empty() && block.ListB().empty() && block.ListC().empty());
}

TEST(LaunchBlock, OnlyTheThirdListIsSearchedAndTheFirstHitWins) {
  std::vector<uint8_t> area = Area({{{8, {1}}}, {{8, {2}}}, {{3, {}}, {8, {4, 5}}, {8, {6}}}});
  CLaunchBlock block;
  ASSERT_TRUE(block.bParse(area.data(), area.size()));
  ASSERT_EQ(block.ListC().size(), 3u);
  EXPECT_EQ(block.ListC()[0].data, nullptr);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  ASSERT_TRUE(block.bFind(kLaunchScenarioRecord, &data, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(data[0], 4);
  EXPECT_EQ(data, area.data() + area.size() - 1 - 8 - 2);  // points into the area
  std::vector<uint8_t> onlyFirst = Area({{{8, {1}}}, {{8, {2}}}, {}});
  CLaunchBlock other;
  ASSERT_TRUE(other.bParse(onlyFirst.data(), onlyFirst.size()));
  EXPECT_FALSE(other.bFind(kLaunchScenarioRecord, &data, &length));
}

TEST(LaunchBlock, AnAreaCutShortIsRejected) {
  std::vector<uint8_t> whole = Area({{{1, {9, 9}}}, {}, {{8, {7, 7, 7}}}});
  CLaunchBlock block;
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(block.bParse(whole.data(), size)) << size;
    EXPECT_TRUE(block.ListA().empty() && block.ListC().empty());
  }
  EXPECT_TRUE(block.bParse(whole.data(), whole.size()));
  std::vector<uint8_t> hugeCount = Area({{}, {}, {}});
  std::memset(hugeCount.data() + 2, 0xFF, 4);
  EXPECT_FALSE(block.bParse(hugeCount.data(), hugeCount.size()));
}

TEST(LaunchBlock, TheAttachedAreaIsGivenBackOnceWithItsRecords) {
  std::vector<uint8_t> area = Area({{}, {}, {{8, {1}}}});
  int releases = 0;
  {
    CLaunchBlock block;
    block.AttachArea(u"Area", area.data(), area.size(), [&] { ++releases; });
    ASSERT_TRUE(block.bParse());
    EXPECT_EQ(block.AreaName(), u"Area");
    block.ReleaseArea();
    EXPECT_TRUE(block.ListC().empty());
    EXPECT_EQ(releases, 1);
    block.AttachArea(u"Again", area.data(), area.size(), [&] { ++releases; });
  }
  EXPECT_EQ(releases, 2);
}

}  // namespace
