#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "common/values/Int32Value.h"

namespace {

// Conversions between kinds are the machine's: the controls' tests read
// texts through them (a page number kept between runs).
TEST(Int32Value, ReadsANumberAsHeld) {
  CTypedValue held;
  held.SetInt32(-5);
  CTypedValue flag;
  flag.SetBoolean(1);
  struct Row {
    const CTypedValue* value;
    bool converts;
    int32_t number;
  } rows[] = {{&held, true, -5}, {&flag, true, 1}};
  for (const Row& row : rows) {
    int32_t number = 99;
    EXPECT_EQ(bInt32Of(*row.value, &number), row.converts);
    EXPECT_EQ(number, row.number);
  }
}

TEST(Int32Value, AValueThatDoesNotConvertGivesZeroAndIsLeftAsItWas) {
  CTypedValue empty;
  int32_t number = 99;
  EXPECT_FALSE(bInt32Of(empty, &number));
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(empty.bIsEmpty());
}

}  // namespace
