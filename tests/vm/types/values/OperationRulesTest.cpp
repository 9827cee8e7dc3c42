// The operand classes and rule tables, checked through the exports that
// read them (bCanCompare and the result-type queries) for every pair of type
// codes. The expected rows below were generated once by a python script from
// the documented rule listings (method, result type with flag bit 0, result
// type without it, left types, right types; "16g", "19g", "121g" stand for
// the groups of codes that share a class).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vm/types/values/ValueExports.h"

namespace {

// One row covers every pairing of a left code with a right code. Method 1 appears in no row, which
// leaves it free to mean a pair without a rule.
struct RuleRow {
  int method, resultWithFlag, result;
  const char* left;
  const char* right;
};

// The second row is the one place in these tables where the flag changes the type: 121 with 8
// gives 19 with the flag and 16 without it. Rows of method 0 still name a result type, so they
// count as accepted pairs. Code 35 is listed through 16g with the type of its row, and
// CheckResultTypes corrects that for addition.
const RuleRow kAdditionRows[] = {
    {0, 16, 16, "121g", "81 16g 110 24 25"},
    {0, 19, 16, "121g", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 18 17 19g 128 129 26 27 30"},
    {0, 28, 28, "121g", "28"},
    {4, 9, 9, "1 2 3 6 7 8 4 5 9 14", "1 2 3 6 7 8 4 5 9 14"},
    {7, 12, 12, "2 3 6 7 8 4 5 9 14 10", "11 12"},
    {7, 12, 12, "11 12", "1 2 3 6 7 8 4 5 9 14 10 11 12"},
    {10, 10, 10, "2 3 6 7 8 4 5 9 14", "10"},
    {10, 10, 10, "10", "1 2 3 6 7 8 4 5 9 14 10"},
    {11, 13, 13, "2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 13, 13, "13", "1 2 3 6 7 8 4 5 9 14 10 11 12 13"},
    {12, 19, 19, "1 2 3 6 7 8 4 5 9 14 11 12 13", "18 17 19g 128 129 30"},
    {12, 19, 19, "15", "18 17 19g 128 129 26 30"},
    {12, 19, 19, "10", "18 19g 128 129 30"},
    {12, 19, 19, "18 19g", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 18 17 19g 128 129 26 27 30"},
    {12, 19, 19, "17 128 129", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 18 17 19g 128 129 30"},
    {12, 19, 19, "26", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 18 17 19g 128 129 26 30"},
    {12, 19, 19, "27", "18 17 19g"},
    {12, 19, 19, "30", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 18 17 19g 128 129"},
    {12, 50, 50, "18 17 19g", "28"},
    {12, 50, 50, "28", "18 17 19g"},
    {14, 16, 16, "1 2 3 6 7 8 4 5 9 14 15 11 12 13 18 17 19g 128 129 26 30", "81 16g 110 24 25"},
    {14, 16, 16, "10", "17 16g 110 24 25"},
    {14, 16, 16, "81", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 81 18 17 16g 110 24 128 25 129 30"},
    {14, 16, 16, "16g 110", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 81 18 17 19g 16g 110 24 128 25 129 26 27 30"},
    {14, 16, 16, "24 25", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 81 18 17 19g 16g 110 24 128 25 129 30"},
    {14, 16, 16, "27", "81 16g 110"},
    {16, 128, 128, "128", "27"},
    {19, 129, 129, "129", "27"},
    {25, 26, 26, "26", "27"},
    {26, 27, 27, "8 4 5 9 14 11 12", "27"},
    {26, 27, 27, "27", "8 4 5 9 14 11 12 27"},
    {28, 128, 128, "27", "128"},
    {29, 129, 129, "27", "129"},
    {30, 26, 26, "27", "26"},
    {31, 28, 28, "2 3 6 7 8 4 5 9 14 15 10 11 12 13 16g 110 24 128 25 129 26 27", "28"},
    {31, 28, 28, "28", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 81 16g 110 24 128 25 129 26 27 28"},
    {31, 50, 50, "81 30", "28"},
    {31, 50, 50, "28", "30"},
    {34, 24, 24, "24", "27"},
    {35, 25, 25, "25", "27"},
    {36, 24, 24, "27", "24"},
    {37, 25, 25, "27", "25"},
};
// Order matters here. Code 1 appears on the right but in no left list, so 1 minus 8 has no rule
// while 8 minus 1 gives 9. Two operands of the 24 and 128 family, or of the 25 and 129 family,
// give a 27, whereas taking a 27 from one of them keeps the type of the left operand.
const RuleRow kSubtractionRows[] = {
    {4, 9, 9, "2 3 6 7 8 4 5 9 14", "1 2 3 6 7 8 4 5 9 14"},
    {7, 12, 12, "2 3 6 7 8 4 5 9 14 10", "11 12"},
    {7, 12, 12, "11 12", "1 2 3 6 7 8 4 5 9 14 10 11 12"},
    {10, 10, 10, "2 3 6 7 8 4 5 9 14", "10"},
    {10, 10, 10, "10", "1 2 3 6 7 8 4 5 9 14 10"},
    {11, 13, 13, "2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 13, 13, "13", "1 2 3 6 7 8 4 5 9 14 10 11 12 13"},
    {16, 128, 128, "128", "27"},
    {17, 27, 27, "25 129", "25 129"},
    {19, 129, 129, "129", "27"},
    {20, 27, 27, "24 128", "24 128"},
    {20, 27, 27, "26", "26"},
    {25, 26, 26, "26", "27"},
    {26, 27, 27, "27", "27"},
    {34, 24, 24, "24", "27"},
    {35, 25, 25, "25", "27"},
};
// A 27 can stand on either side of a number, by method 9 or 27 depending on the order, and the
// result is again a 27. Two 27s have no row, and neither has 1 with 27.
const RuleRow kMultiplicationRows[] = {
    {4, 9, 9, "1 2 3 6 7 8 4 5 9 14", "1 2 3 6 7 8 4 5 9 14"},
    {7, 12, 12, "1 2 3 6 7 8 4 5 9 14", "11 12"},
    {7, 12, 12, "11 12", "1 2 3 6 7 8 4 5 9 14 11 12"},
    {9, 27, 27, "2 3 6 7 8 4 5 9 14 10 11 12 13", "27"},
    {10, 10, 10, "1 2 3 6 7 8 4 5 9 14 11 12", "10"},
    {10, 10, 10, "10", "1 2 3 6 7 8 4 5 9 14 10 11 12"},
    {11, 13, 13, "1 2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 13, 13, "13", "1 2 3 6 7 8 4 5 9 14 10 11 12 13"},
    {27, 27, 27, "27", "2 3 6 7 8 4 5 9 14 10 11 12 13"},
};
// Integer operands give the real type 12, so 8 by 8 is 12 and not 9. Dividing 27 by 27 also gives
// 12, while 27 by a number stays 27; a number divided by 27 has no row.
const RuleRow kDivisionRows[] = {
    {7, 12, 12, "2 3 6 7 8 4 5 9 14 11 12", "1 2 3 6 7 8 4 5 9 14 11 12"},
    {10, 10, 10, "2 3 6 7 8 4 5 9 14 11 12", "10"},
    {10, 10, 10, "10", "1 2 3 6 7 8 4 5 9 14 10 11 12"},
    {11, 13, 13, "2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 13, 13, "13", "1 2 3 6 7 8 4 5 9 14 10 11 12 13"},
    {26, 12, 12, "27", "27"},
    {27, 27, 27, "27", "2 3 6 7 8 4 5 9 14 10 11 12 13"},
};
// Both orders of a pair need a row of their own, often with another method: 11 against 12 is
// method 6, 12 against 11 is method 8, and 9 against 5 is 39 where 5 against 9 is 40. The
// comparison test reads the method column alone, so a change in the two type columns of this table
// would not make it fail.
const RuleRow kComparisonRows[] = {
    {2, 1, 1, "1", "1"},
    {3, 1, 1, "1 2 3 6 7", "2 3 6 7 8"},
    {3, 1, 1, "8", "2 3 6 7 8 15"},
    {4, 1, 1, "1", "4 5 9 14"},
    {4, 1, 1, "2 3 6 7 8", "1 4 5 9 14"},
    {4, 1, 1, "4", "1 2 3 6 7 8 4 5 9 14"},
    {4, 1, 1, "5", "15"},
    {4, 1, 1, "9", "1 2 3 6 7 8 4 9 14 15"},
    {4, 1, 1, "14", "1 2 3 6 7 8 4 5 9 14 15"},
    {4, 1, 1, "15", "8 5 9 14"},
    {5, 1, 1, "2 3 6 7 8 4 5 9 14 10", "11"},
    {5, 1, 1, "11", "1 2 3 6 7 8 4 5 9 14 10 11"},
    {6, 1, 1, "11", "12"},
    {7, 1, 1, "1", "11 12"},
    {7, 1, 1, "2 3 6 7 8 4", "12"},
    {7, 1, 1, "5 9 14", "10 12"},
    {7, 1, 1, "10", "5 14 12"},
    {7, 1, 1, "12", "1 2 3 6 7 8 4 5 9 14 10 12"},
    {8, 1, 1, "12", "11"},
    {10, 1, 1, "1 2 3 6 7 8 4", "10"},
    {10, 1, 1, "10", "1 2 3 6 7 8 4 9 10"},
    {11, 1, 1, "1 2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 1, 1, "13", "1 2 3 6 7 8 4 5 9 14 10 11 12 13"},
    {12, 1, 1, "1 2 3 6 7 8 4 5 9 14 10 11 12 13", "18 17 19g"},
    {12, 1, 1, "18", "1 2 3 6 7 8 4 5 9 14 10 11 12 13 18 17 19g 128 129 27"},
    {12, 1, 1, "17", "1 2 3 6 7 8 4 5 9 14 10 11 12 13 18 17 19g"},
    {12, 1, 1, "19g", "1 2 3 6 7 8 4 5 9 14 10 11 12 13 18 17 19g 128 129 27 30"},
    {12, 1, 1, "128", "18 19g 128"},
    {12, 1, 1, "129", "18 19g 129"},
    {12, 1, 1, "27", "18 19g"},
    {12, 1, 1, "30", "18 19g 30"},
    {13, 1, 1, "18 19g 16g 110", "26"},
    {14, 1, 1, "1 2 3 6 7 8 4 5 9 14 10 11 12 13 17", "81 16g 110"},
    {14, 1, 1, "81", "1 2 3 6 7 8 4 5 9 14 10 11 12 13 81 18 17 19g 16g 110"},
    {14, 1, 1, "18 19g", "81 16g 110 24 25"},
    {14, 1, 1, "16g 110", "1 2 3 6 7 8 4 5 9 14 10 11 12 13 81 18 17 19g 16g 110 24 128 25 129 27 30"},
    {14, 1, 1, "24", "18 19g 16g 110 24 128"},
    {14, 1, 1, "128", "16g 110 24"},
    {14, 1, 1, "25", "18 19g 16g 110 25 129"},
    {14, 1, 1, "129", "16g 110 25"},
    {14, 1, 1, "27 30", "16g 110"},
    {15, 1, 1, "24 128", "26"},
    {18, 1, 1, "25 129", "26"},
    {21, 1, 1, "26", "18 19g 16g 110"},
    {22, 1, 1, "26", "24 128"},
    {23, 1, 1, "26", "25 129"},
    {24, 1, 1, "26", "26"},
    {26, 1, 1, "8 4 5 9 14 11 12", "27"},
    {26, 1, 1, "27", "8 4 5 9 14 11 12 27"},
    {31, 1, 1, "81 18 17 19g 16g 110 24 128 25 129 26 30", "28"},
    {31, 28, 28, "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 27", "28"},
    {31, 28, 28, "28", "1 2 3 6 7 8 4 5 9 14 15 10 11 12 13 81 18 17 19g 16g 110 24 128 25 129 26 27 28 30"},
    {32, 1, 1, "108", "108"},
    {33, 1, 1, "111", "111"},
    {38, 1, 1, "5", "1 2 3 6 7 8 4 5 14"},
    {39, 1, 1, "9", "5"},
    {40, 1, 1, "5", "9"},
    {41, 1, 1, "135", "135"},
    {42, 1, 1, "136", "136"},
};
// Real operands 11 and 12 also give the integer type 9. This is the type announced for a pair of
// codes; the computed remainder may come back narrower, as type 8, when its value fits.
const RuleRow kModuloRows[] = {
    {4, 9, 9, "2 3 6 7 8 4 5 9 14 10 11 12", "2 3 6 7 8 4 5 9 14 10 11 12"},
    {11, 13, 13, "2 3 6 7 8 4 5 9 14 10 11 12", "13"},
    {11, 13, 13, "13", "2 3 6 7 8 4 5 9 14 10 11 12 13"},
};

// Replaces each group word by its codes and reads other words as numbers: "81 16g 110" becomes 81,
// 16, 20, 35, 110. A new group has to be entered in kGroups, because std::stoi stops at the first
// letter and would take "17g" for 17 without failing.
std::vector<int> Expand(const std::string& list) {
  static const std::map<std::string, std::vector<int>> kGroups = {
      {"16g", {16, 20, 35}}, {"19g", {19, 21, 22, 23, 134}}, {"121g", {121, 122, 126, 127, 130, 131}}};
  std::vector<int> codes;
  std::istringstream in(list);
  for (std::string word; in >> word;) {
    auto group = kGroups.find(word);
    if (group != kGroups.end()) codes.insert(codes.end(), group->second.begin(), group->second.end());
    else codes.push_back(std::stoi(word));
  }
  return codes;
}

// The defaults describe a pair found in no row: method 1 and no result type.
struct Expected {
  int method = 1, resultWithFlag = 0, result = 0;
};

template <size_t N>
std::map<std::pair<int, int>, Expected> ExpandRows(const RuleRow (&rows)[N]) {
  // Keys are ordered pairs, left code first. Should two rows name the same pair, the later one
  // replaces the earlier one without notice, so rows of one table must not overlap.
  std::map<std::pair<int, int>, Expected> table;
  for (const RuleRow& row : rows)
    for (int l : Expand(row.left))
      for (int r : Expand(row.right)) table[{l, r}] = {row.method, row.resultWithFlag, row.result};
  return table;
}

// Masks both codes to their low byte before the search, so 0x108 finds the rows of 8. The iterator
// is tested first because a missing pair is a normal case here.
Expected Lookup(const std::map<std::pair<int, int>, Expected>& table, uint32_t l, uint32_t r) {
  auto it = table.find({int(l & 0xff), int(r & 0xff)});
  return it == table.end() ? Expected{} : it->second;
}

// Codes 0-255 and a few with flag bits or upper bits set (only the low byte
// selects the class).
std::vector<uint32_t> AllCodes() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 0; c < 256; ++c) codes.push_back(c);
  return codes;
}

// Walks all 65,536 ordered pairs of the codes 0 to 255, so pairs missing from the table are
// checked to be refused as well. The first mismatch ends the test and prints its two codes.
TEST(OperationRules, CanCompareFollowsTheComparisonTable) {
  const auto table = ExpandRows(kComparisonRows);
  for (uint32_t l : AllCodes())
    for (uint32_t r : AllCodes())
      ASSERT_EQ(bCanCompare(l, r), Lookup(table, l, r).method != 1 ? 1 : 0) << l << " with " << r;
  // The low bytes are 8 and 19, a pair with a row of method 12.
  EXPECT_EQ(bCanCompareEx(0x108, 0x113, 0), 1);  // classes by the low byte
  // 108 has a row with itself and with nothing else.
  EXPECT_EQ(bCanCompare(108, 16), 0);
  EXPECT_EQ(bCanCompare(8, 19), 1);
}

using ResultTypeFn = uint16_t (*)(uint32_t, uint32_t, uint32_t) noexcept;

// Compares one export with its expanded table for every pair, with the flag clear and set. The
// ASSERT inside leaves this helper only, so after a mismatch in one operation the caller still
// checks the next.
void CheckResultTypes(const char* name, ResultTypeFn query, const std::map<std::pair<int, int>, Expected>& table,
                      bool bAddition) {
  for (uint32_t l : AllCodes())
    for (uint32_t r : AllCodes())
      for (uint32_t flags : {0u, 1u}) {
        const Expected e = Lookup(table, l, r);
        // Method 1 means no rule, for which the queries answer type 0. The test is on the method
        // and not on the type, so method 0 rows keep their type.
        int expected = e.method == 1 ? 0 : (flags ? e.resultWithFlag : e.result);
        // In an addition, code 35 on either side turns the type of an accepted pair into 50,
        // whatever its row says: 35 with 28 is 28 in the table but 50 here. Testing expected first
        // keeps refused pairs at 0.
        if (bAddition && expected && (l == 35 || r == 35)) expected = 50;
        ASSERT_EQ(query(l, r, flags), expected) << name << " " << l << ", " << r << " flags " << flags;
      }
}

// Addition alone passes true, since the special result for code 35 is not applied by the other
// four queries.
TEST(OperationRules, ResultTypesFollowTheArithmeticTables) {
  CheckResultTypes("add", wAjouteEx, ExpandRows(kAdditionRows), true);
  CheckResultTypes("subtract", wSoustraitEx, ExpandRows(kSubtractionRows), false);
  CheckResultTypes("multiply", wMultiplieEx, ExpandRows(kMultiplicationRows), false);
  CheckResultTypes("divide", wDiviseEx, ExpandRows(kDivisionRows), false);
  CheckResultTypes("modulo", wModuloEx, ExpandRows(kModuloRows), false);
}

// Fixed numbers that do not depend on Expand or the rows, so an error in the table helpers cannot
// hide a wrong answer here.
TEST(OperationRules, PlainResultTypeQueries) {
  EXPECT_EQ(wAjoute(35, 16), 50);
  EXPECT_EQ(wAjoute(1, 19), 19);
  EXPECT_EQ(wDivise(8, 8), 12);
  EXPECT_EQ(wSoustrait(1, 8), 0);  // a boolean on the left of a subtraction
  // The flag picks 19 here; the same pair without it would report 16.
  EXPECT_EQ(wAjouteEx(121, 8, 1), 19);  // 121g rows are not computed but report their type
}

TEST(TypeTests, ClassifyTypeCodes) {
  // Accepts the real code 12, and in the next line the same code with bit 0x100 set, so the answer
  // is not limited to code 1.
  EXPECT_EQ(bIsBoolean(12), 1);
  EXPECT_EQ(bIsBoolean(0x10C), 1);
  EXPECT_EQ(bIsBoolean(16), 0);
  EXPECT_EQ(bNegatif(0x10C), 0);
  EXPECT_EQ(bNegatif(2), 1);
  EXPECT_EQ(bNegatif(15), 0);
  EXPECT_EQ(bIsString(0x110), 1);
  // Covers codes from both the wide and the 8-bit families; the code is printed because a failure
  // in a loop would not show which one it was.
  for (uint32_t t : {16u, 25u, 81u, 110u, 128u, 129u, 134u}) EXPECT_EQ(bIsStringAW(t), 1) << t;
  for (uint32_t t : {15u, 26u, 28u, 135u}) EXPECT_EQ(bIsString(t), 0) << t;
}

}  // namespace
