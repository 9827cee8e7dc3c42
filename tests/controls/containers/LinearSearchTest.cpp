/*
 * Checks that pLinearSearch returns the address of the first pair whose second word equals the
 * key, or null; the comparer counts its calls in gCalls.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/objectmodel/containers/LinearSearch.h"

namespace {

int gCalls = 0;

int32_t CompareSecondWord(const void* key, const void* element) {
  ++gCalls;
  const auto* pair = static_cast<const int32_t*>(element);
  return *static_cast<const int32_t*>(key) == pair[1] ? 0 : 1;
}

TEST(LinearSearch, TheFirstMatchingElementIsFoundElementSizeApart) {
  const int32_t pairs[][2] = {{1, 7}, {2, 9}, {3, 9}};
  const struct {
    int32_t key;
    // The count bounds the search: for key 9, a count of 1 covers just {1, 7} and finds nothing,
    // while 2 reaches pairs[1].
    uint32_t count;
    const void* found;
  } cases[] = {{9, 3, pairs[1]}, {7, 3, pairs[0]}, {5, 3, nullptr}, {9, 1, nullptr}, {9, 2, pairs[1]}};
  for (const auto& c : cases) {
    EXPECT_EQ(pLinearSearch(&c.key, pairs, &c.count, sizeof pairs[0], CompareSecondWord), c.found)
        << c.key << " in " << c.count;
  }
  gCalls = 0;
  const int32_t key = 9;
  const uint32_t none = 0;
  EXPECT_EQ(pLinearSearch(&key, pairs, &none, sizeof pairs[0], CompareSecondWord), nullptr);
  EXPECT_EQ(gCalls, 0) << "no element, no comparison";
}

}  // namespace
