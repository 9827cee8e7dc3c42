// The numbers of the image fields' animations: given from 1, a number
// given back is taken again first, and the table empties with its last.
#include <gtest/gtest.h>

#include <vector>

#include "controls/objectmodel/animation/AnimationNumbers.h"

namespace {

class AnimationNumbers : public ::testing::Test {
 protected:
  void SetUp() override { ResetAnimationNumbers(); }
  void TearDown() override { ResetAnimationNumbers(); }
};

TEST_F(AnimationNumbers, TheyStartAtOneAndAGivenBackNumberIsTakenAgainFirst) {
  std::vector<uint32_t> given;
  for (int i = 0; i < 20; ++i) given.push_back(nAllocateAnimationNumber());
  for (uint32_t i = 0; i < given.size(); ++i) EXPECT_EQ(given[i], i + 1) << "past the first growth too";
  ReleaseAnimationNumber(5);
  ReleaseAnimationNumber(17);
  EXPECT_EQ(nAllocateAnimationNumber(), 17u) << "the last given back first";
  EXPECT_EQ(nAllocateAnimationNumber(), 5u);
  EXPECT_EQ(nAllocateAnimationNumber(), 21u) << "then a new entry";
}

TEST_F(AnimationNumbers, NumbersNotGivenOutAreIgnoredAndTheLastOneEmptiesTheTable) {
  const uint32_t first = nAllocateAnimationNumber(), second = nAllocateAnimationNumber();
  for (uint32_t stray : {0u, 3u, 0xFFFFFFFFu}) ReleaseAnimationNumber(stray);
  ReleaseAnimationNumber(first);
  ReleaseAnimationNumber(first);
  EXPECT_EQ(nAllocateAnimationNumber(), first) << "given back once only: taken once";
  EXPECT_EQ(nAllocateAnimationNumber(), 3u);
  for (uint32_t number : {first, second, 3u}) ReleaseAnimationNumber(number);
  EXPECT_EQ(nAllocateAnimationNumber(), 1u) << "the table starts again once empty";
}

}  // namespace
