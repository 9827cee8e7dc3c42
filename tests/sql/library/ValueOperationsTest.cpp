// The value operations of SQL expressions through the machine's own entries
// (kp200vm.so bound by name), the item-type tables and currency rounding.
#include "sql/library/ValueOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/ValueOperationBinding.h"
#include "common/values/CTypedValue.h"
#include "database/descriptions/ItemTypes.h"
#include "platform/Modules.h"

namespace {

// Checks comparison and negation of typed values against the real machine module, then the
// item-type lookups and currency rounding, which need no module. The fixture loads kp200vm.so once
// for its suite and binds the calculation entries to it, so the tests using it depend on that
// binding staying in place until teardown. The remaining tests are plain ones and run without the
// fixture. Operands are built fresh for each call, and results are read back through the value's
// own getters or its raw bytes.
class SqlValueOperations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_vm = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200vm.so");
    ASSERT_NE(s_vm, nullptr);
    ASSERT_TRUE(BindCalcFromVm(s_vm, 2, 1));
  }
  static void TearDownTestSuite() {
    // The binding is emptied before the module is freed, so no bound entry points into unloaded
    // code. The handle is tested because loading may have failed in the setup.
    BindCalcFromVm(nullptr, 2, 1);  // leaves the binding empty
    if (s_vm) platform::FreeModule(s_vm);
  }
  // The null mark is set on top of a stored number, so a null operand here still carries a value
  // beneath its mark.
  static CTypedValue Int(int32_t n, bool null = false) {
    CTypedValue value;
    value.SetInt32(n);
    if (null) value.SetMarkerBits(kTypeNullBit);
    return value;
  }
  static platform::ModuleHandle s_vm;
};
platform::ModuleHandle SqlValueOperations::s_vm = nullptr;

using CompareFn = int32_t (*)(const CTypedValue&, const CTypedValue&, CTypedValue&) noexcept;

TEST_F(SqlValueOperations, ComparisonsBecomeBooleans) {
  struct Case {
    const char* name;
    CompareFn compare;
    bool less, equal, greater;  // answers for 2?3, 3?3, 4?3
  } cases[] = {
      {"=", sql::nSqlEqualValue, false, true, false},        {"<>", sql::nSqlNotEqualValue, true, false, true},
      {">", sql::nSqlGreaterValue, false, false, true},      {">=", sql::nSqlGreaterOrEqualValue, false, true, true},
      {"<", sql::nSqlLessValue, true, false, false},         {"<=", sql::nSqlLessOrEqualValue, true, true, false},
  };
  for (const Case& c : cases) {
    const bool expected[] = {c.less, c.equal, c.greater};
    for (int left = 2; left <= 4; ++left) {
      // The result starts as an integer with marker bits set, so the type check below passes only
      // if the comparison has replaced the old type.
      CTypedValue result = Int(77);
      result.SetMarkerBits(kTypeMarkerBits);
      // An answer below 100 is taken as success here; null operands answer 103, which lies above
      // that limit.
      EXPECT_LT(c.compare(Int(left), Int(3), result), 100) << c.name;
      EXPECT_EQ(result.nType(), kTypeBoolean) << c.name << " " << left;
      int32_t answer = -1;
      // The boolean is read as 32 bits copied out of the value's data, and any nonzero number
      // counts as true. The left operands 2, 3 and 4 select entries 0, 1 and 2 of the expected
      // answers.
      std::memcpy(&answer, result.pData(), sizeof answer);
      EXPECT_EQ(answer != 0, expected[left - 2]) << left << " " << c.name << " 3";
    }
  }
}

// A null on either side stops the comparison before it writes, so a caller must look at the answer
// before using the result: the 77 put in beforehand is still there.
TEST_F(SqlValueOperations, NullOperandsAnswer103AndLeaveTheResult) {
  for (CompareFn compare : {sql::nSqlEqualValue, sql::nSqlNotEqualValue, sql::nSqlGreaterValue,
                            sql::nSqlGreaterOrEqualValue, sql::nSqlLessValue, sql::nSqlLessOrEqualValue}) {
    CTypedValue result = Int(77);
    EXPECT_EQ(compare(Int(3, true), Int(3), result), sql::kNullOperand);
    EXPECT_EQ(compare(Int(3), Int(3, true), result), sql::kNullOperand);
    int32_t kept = 0;
    ASSERT_EQ(result.nGetInt32(&kept), 0);
    EXPECT_EQ(kept, 77);
  }
}

// Negation treats null differently from the comparisons: a null operand is no refusal, the answer
// stays below 100 and the null mark is carried into the result.
TEST_F(SqlValueOperations, NegationKeepsTheNullMark) {
  CTypedValue result;
  EXPECT_LT(sql::nSqlNegateValue(Int(5), result), 100);
  int32_t value = 0;
  ASSERT_EQ(result.nGetInt32(&value), 0);
  EXPECT_EQ(value, -5);
  EXPECT_FALSE(result.bIsNull());
  EXPECT_LT(sql::nSqlNegateValue(Int(5, true), result), 100);
  EXPECT_TRUE(result.bIsNull());
}

TEST(SqlItemTypes, RowsOfTheCatalogue) {
  SItemTypeRow row{};
  ASSERT_TRUE(sql::bGetItemTypeRow(2, &row));
  EXPECT_EQ(row.size, 50);
  EXPECT_EQ(row.valueType, 18u);
  EXPECT_EQ(row.itemType, 2u);
  // Item type 19 has no row: the row lookup answers false, and the name lookup empties the string
  // it was given instead of leaving the old name.
  EXPECT_FALSE(sql::bGetItemTypeRow(19, &row));
  std::u16string name = u"old";
  sql::GetItemTypeName(name, 19);
  EXPECT_EQ(name, u"");
}

// Several value types share one item type, so the mapping cannot be reversed: 18, 19, 21 and 23
// all give 2, and both 24 and 128 give 14.
TEST(SqlItemTypes, ItemTypeOfEachValueType) {
  struct Case {
    uint32_t valueType, itemType;
  } cases[] = {{0, 0},   {1, 37},   {2, 36},   {3, 9},    {4, 26},   {5, 27},   {6, 4},   {7, 3},   {8, 5},
               {9, 25},  {10, 17},  {11, 6},   {12, 7},   {13, 41},  {14, 5},   {16, 39}, {75, 39}, {79, 39},
               {110, 39}, {17, 12}, {18, 2},   {19, 2},   {20, 5},   {21, 2},   {23, 2},  {24, 14}, {128, 14},
               {25, 11}, {129, 11}, {26, 34},  {27, 35},  {28, 28},  {29, 30},  {30, 5},  {74, 5},  {80, 5},
               {200, 5}};
  for (const Case& c : cases) EXPECT_EQ(sql::nItemTypeOfValueType(c.valueType), c.itemType) << c.valueType;
}

// Some item types answer -1, so the result must be checked before it serves as a size. Type 2 is
// one of them, although its catalogue row above has size 50.
TEST(SqlItemTypes, TextLengthOfEachItemType) {
  struct Case {
    uint32_t itemType;
    int32_t length;
  } cases[] = {{0, -1}, {2, -1}, {3, 6},  {10, 6},  {4, 4},   {5, 11},  {6, 40},  {7, 50},  {13, 50}, {8, 5},
               {9, 5},  {11, 9}, {12, 1}, {37, 1},  {14, 8},  {17, 26}, {24, 20}, {25, 20}, {27, 20}, {35, 20},
               {26, 10}, {33, 10}, {38, 10}, {34, 17}, {36, 3}, {41, 18}, {42, -1}, {39, -1}};
  for (const Case& c : cases) EXPECT_EQ(sql::nTextLengthOfItemType(c.itemType), c.length) << c.itemType;
}

// A currency value of millionths, sign-extended to its 10 bytes.
struct Currency {
  // Lowest byte first, in two's complement. The constructor copies the low 8 bytes from the
  // integer and fills the upper two with its sign, so -1 becomes ten bytes of ff.
  uint8_t bytes[10];
  explicit Currency(int64_t millionths) {
    std::memcpy(bytes, &millionths, 8);
    std::memset(bytes + 8, millionths < 0 ? 0xff : 0, 2);
  }
  // Reads the low 8 bytes alone, which gives the full value as long as it fits 64 bits.
  int64_t Millionths() const {
    int64_t value = 0;
    std::memcpy(&value, bytes, 8);
    return value;
  }
};

// The rounding step is 10 to the power of 6 minus the decimals. With 1 decimal it is 100000, so
// -1250000 goes down to -1300000 and up to -1200000. From 6 decimals on nothing changes, and a
// value already on a step stays in both directions.
TEST(SqlCurrency, RoundsTowardEitherInfinity) {
  struct Case {
    int64_t value;
    uint32_t decimals;
    int64_t floor, ceiling;
  } cases[] = {
      {2500000, 0, 2000000, 3000000},     {2000000, 0, 2000000, 2000000},   {-1250000, 1, -1300000, -1200000},
      {-2500000, 0, -3000000, -2000000},  {1234567, 5, 1234560, 1234570},   {1234567, 6, 1234567, 1234567},
      {1234567, 9, 1234567, 1234567},     {1, 0, 0, 1000000},               {-1, 0, -1000000, 0},
      {0, 0, 0, 0},                       {1999999, 3, 1999000, 2000000},
  };
  for (const Case& c : cases) {
    Currency down(c.value), up(c.value);
    sql::RoundCurrencyToward(down.bytes, c.decimals, true);
    sql::RoundCurrencyToward(up.bytes, c.decimals, false);
    EXPECT_EQ(down.Millionths(), c.floor) << c.value << " to " << c.decimals;
    EXPECT_EQ(up.Millionths(), c.ceiling) << c.value << " to " << c.decimals;
  }
}

TEST(SqlCurrency, UsesAllEightyBits) {
  // 2^70 + 1 millionths, and its negation: past the reach of 64 bits.
  struct Case {
    const char* value;
    bool towardFloor;
    const char* expected;
  } cases[] = {
      {"01000000000000004000", false, "00a10a00000000004000"},  // up to 2^70 + 696576
      {"01000000000000004000", true, "c05efbffffffffff3f00"},   // down to 2^70 - 303424
      {"ffffffffffffffffbfff", true, "005ff5ffffffffffbfff"},   // -(2^70 + 1) away from zero
  };
  // Two hex digits make one byte, in storage order, so each text must hold 20 digits.
  auto bytesOf = [](const char* hex, uint8_t out[10]) {
    for (int i = 0; i < 10; ++i) out[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
  };
  for (const Case& c : cases) {
    uint8_t value[10], expected[10];
    bytesOf(c.value, value);
    bytesOf(c.expected, expected);
    sql::RoundCurrencyToward(value, 0, c.towardFloor);
    // All ten bytes are compared, because these results do not fit the 64 bits that Millionths
    // reads.
    EXPECT_EQ(std::memcmp(value, expected, 10), 0) << c.value << (c.towardFloor ? " floor" : " ceiling");
  }
}

}  // namespace
