#include "vm/builtins/values/SettingCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// No setting code has a number of the language, and no number names a
// setting code: both directions answer none, at the ends of the range too,
// so a code given to element 14 is never taken for a setting.
TEST(SettingCodesTest, NoCodeHasATranslation) {
  for (int32_t value : {std::numeric_limits<int32_t>::min(), -2, -1, 0, 1, 2, 14, 0xffff,
                        std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(SettingCodeToLanguage(value), -1) << value;
    EXPECT_EQ(SettingCodeFromLanguage(value), -1) << value;
  }
}

}  // namespace
