#include <gtest/gtest.h>

#include <memory>

#include "common/strings/UnitFind.h"

namespace {

// Runs of 0 to 40 units in heap arrays of exactly that size (a read past the
// end fails under the address sanitizer), the unit sought at every place,
// at none, and as the high or low byte of every other unit.
TEST(UnitFindTest, FindsTheFirstUnitAtEveryPlaceAndReadsOnlyTheRun) {
  for (int n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    auto wide = std::make_unique<char16_t[]>(size_t(n));
    auto ansi = std::make_unique<char[]>(size_t(n));
    for (int i = 0; i < n; ++i) {
      wide[i] = i % 2 ? u'\u3b00' : u'\u013b';
      ansi[i] = 'x';
    }
    const char16_t* wideEnd = wide.get() + n;
    const char* ansiEnd = ansi.get() + n;
    EXPECT_EQ(pFindUnit(wide.get(), wideEnd, u';'), wideEnd);
    EXPECT_EQ(pFindUnit(ansi.get(), ansiEnd, ';'), ansiEnd);
    for (int at = n - 1; at >= 0; --at) {
      SCOPED_TRACE(at);
      wide[at] = u';';
      ansi[at] = ';';
      EXPECT_EQ(pFindUnit(wide.get(), wideEnd, u';'), wide.get() + at);
      EXPECT_EQ(pFindUnit(ansi.get(), ansiEnd, ';'), ansi.get() + at);
      if (at > 0) {
        EXPECT_EQ(pFindUnit(wide.get() + at - 1, wideEnd, u';'), wide.get() + at);
      }
    }
  }
}

}  // namespace
