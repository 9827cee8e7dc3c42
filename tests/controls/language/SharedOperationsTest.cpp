#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/SharedOperations.h"

namespace {

TEST(SharedOperations, NamesInLists) {
  struct Row {
    const char16_t* name;
    const char16_t* list;
    bool found;
  };
  const Row rows[] = {
      {u"B", u"a,b,c", true},
      {u"B", u"ab", false},
      {u"ab", u"AB", true},
      {u"c", u"a,b,c", true},  // the last item
      {u"", u"a,,b", true},    // an empty item
      {u"d", u"a,b,c", false},
  };
  for (const Row& row : rows) EXPECT_EQ(bNameInList(row.name, row.list), row.found);
}

TEST(SharedOperations, AverageOfNoValuesIsEmpty) {
  CTypedValue total, count;
  total.SetInt32(10);
  count.SetInt32(0);
  Average(total, count);
  EXPECT_TRUE(total.bIsEmpty());
}

TEST(SharedOperations, NullAndEmptyValuesDoNotCount) {
  CTypedValue value, total, count;
  EXPECT_FALSE(bValueCounts(value));
  value.SetInt32(4);
  EXPECT_TRUE(bValueCounts(value));
  EXPECT_EQ(nAccumulate(value, total, count), 0);  // the first value becomes the total
  int32_t n = 0;
  count.nGetInt32(&n);
  EXPECT_EQ(n, 1);
  value.SetMarkerBits(kTypeNullBit);
  EXPECT_EQ(nAccumulate(value, total, count), 0);
  count.nGetInt32(&n);
  EXPECT_EQ(n, 1);
}

TEST(SharedOperations, ValueTextsAndStorageIntegers) {
  CTypedValue value, work;
  value.SetString(u"text");
  EXPECT_EQ(std::u16string(pwszGetValueUnicode(value, work, -1)), u"text");
  EXPECT_EQ(nGetValueStorageInt(nullptr), 0);
  value.SetInt32(9);
  EXPECT_EQ(nGetValueStorageInt(&value), 9);
}

}  // namespace
