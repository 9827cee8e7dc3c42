// One-dimension arrays into other containers: texts, typed values of the
// element's type, values converted to another type; other shapes give none.
#include <vector>

#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayConversions.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/variablemodel/VariableErrors.h"

using namespace arraytest;

namespace {

TEST(ArrayConversions, OneDimensionArraysIntoOtherContainers) {
  BindOwnValueOperations();
  CHeldArray array(8, {3});
  array.SetInts({7, -2, 40});

  std::vector<CRefString> texts;
  // One text per element in order, so index 1 holds the -2.
  ASSERT_TRUE(bArrayToTexts(*array, &texts, &array.context, &array.error));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(std::u16string(texts[1].pszGet()), u"-2");

  std::vector<CTypedValue> values;
  ASSERT_TRUE(bArrayToTypedValues(*array, &values, &array.context, &array.error));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[2].nType(), kTypeInt32);

  std::vector<CTypedValue> reals;
  // The elements are integers, so each must be converted: 7 becomes the double 7.0, read below as
  // the eight bytes at pData().
  ASSERT_TRUE(bArrayToValuesOfType(*array, 12, &reals, &array.context, &array.error));
  ASSERT_EQ(reals.size(), 3u);
  EXPECT_EQ(reals[0].nType(), 12);
  double d = 0;
  std::memcpy(&d, reals[0].pData(), sizeof d);
  EXPECT_EQ(d, 7.0);

  // Two dimensions are refused. The vector still holds the three texts of the first call, which
  // shows that the refusal comes before the output is cleared.
  CHeldArray grid(8, {2, 2});
  EXPECT_FALSE(bArrayToTexts(*grid, &texts, &grid.context, &grid.error));
  EXPECT_EQ(texts.size(), 3u) << "a refused conversion leaves the output";
}

// Two elements give three records, the last one empty as an end mark. The requested type 12
// applies to the numbers, while the text "12" stays a text although it could be read as a number.
TEST(ArrayConversions, ValueRecordsKeepTextsConvertTheRestAndEndWithAnEmptyRecord) {
  BindOwnValueOperations();
  CHeldArray texts(16, {2});
  texts.SetTexts({u"ab", u"12"});
  CHeldArray numbers(8, {2});
  numbers.SetInts({3, 4});
  // The rows refer to the arrays instead of copying them, so each call uses the context and error
  // of its own array.
  const struct {
    const char* pszName;
    CHeldArray& array;
    uint16_t nRecordType;
  } cases[] = {{"texts stay texts", texts, kTypeString}, {"numbers become reals", numbers, 12}};
  for (const auto& c : cases) {
    std::vector<CTypedValue> records;
    ASSERT_TRUE(bArrayToValueRecords(*c.array, 12, &records, &c.array.context, &c.array.error)) << c.pszName;
    ASSERT_EQ(records.size(), 3u) << c.pszName;
    EXPECT_EQ(records[0].nLowType(), c.nRecordType) << c.pszName;
    EXPECT_EQ(records[1].nLowType(), c.nRecordType) << c.pszName;
    EXPECT_EQ(records[2].nType(), kTypeEmpty) << c.pszName;
  }
  CHeldArray grid(8, {1, 2});
  std::vector<CTypedValue> records;
  EXPECT_FALSE(bArrayToValueRecords(*grid, 12, &records, &grid.context, &grid.error));
  EXPECT_TRUE(records.empty());
}

// A structure element has no typed value to go into, so the call must fail with the conversion
// error and leave the vector empty.
TEST(ArrayConversions, ElementsATypedValueCannotHoldFailAsAConversion) {
  BindOwnValueOperations();
  CMemberScope* pScope = NewPairStructure();
  CValueType type = StructureType(pScope);
  {
    // The inner block ends the array's life before the type and the scope it is built on are
    // released below.
    CHeldArray array(type, {2});
    std::vector<CTypedValue> values;
    EXPECT_FALSE(bArrayToTypedValues(*array, &values, &array.context, &array.error));
    EXPECT_EQ(array.error.nCode, kErrVariableConversion);
    EXPECT_TRUE(values.empty());
  }
  type.Release();
  pScope->Release();
}

}  // namespace
