// Style weight codes to font weights.
#include <gtest/gtest.h>

#include "pcl/output/FontWeight.h"

namespace {

TEST(FontWeight, CodesGiveWeights) {
  const struct {
    uint32_t code;
    int32_t weight;
  } cases[] = {
      {2, 700}, {3, 700}, {4, 700}, {10, 700}, {13, 700}, {5, 100}, {6, 200}, {7, 300}, {9, 500},
      {0, 400}, {8, 400}, {14, 400},
      {2 | kWeightCondensed, 700}, {5 | kWeightExpanded, 100}, {2 | (1u << 30), 400},  // only bits 28, 29 are masked
  };
  for (const auto& c : cases) EXPECT_EQ(nFontWeightFromStyle(c.code), c.weight) << std::hex << c.code;
}

}  // namespace
