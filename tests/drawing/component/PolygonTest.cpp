// The polygon's point lists: the limits of 128 argument points and 1000
// array points, the errors of a missing, non-numeric or unusable list, and
// a checked list drawn on a destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/PolygonFunction.h"
#include "drawing/functions/ShapeFunctions.h"

namespace {

// Type codes given to the arguments below: kInteger is taken as a coordinate, kText is refused
// with 610008.
constexpr uint32_t kInteger = 8, kText = 0x7A;

// A point takes two arguments, so Numbers(256) makes 128 points, each at (3, 3).
std::vector<PolygonArgument> Numbers(size_t count) {
  return std::vector<PolygonArgument>(count, PolygonArgument{true, kInteger, 3});
}

// A language array of integers of the given sizes, elements in storage
// order; elements past `readable` cannot be read (the array's error 2304).
class IntegerArray final : public IArrayArgument {
 public:
  // With the default of SIZE_MAX the element count is the only limit on reading; a smaller
  // `readable` makes later elements fail although the array still counts them.
  IntegerArray(std::vector<int32_t> sizes, std::vector<int32_t> elements, size_t readable = SIZE_MAX)
      : m_sizes(std::move(sizes)), m_elements(std::move(elements)), m_readable(readable) {}
  int32_t nElementCount() noexcept override { return int32_t(m_elements.size()); }
  bool bElementObject(int32_t, uint32_t, void**, CXError*) noexcept override { return false; }
  int32_t nDimensionCount() noexcept override { return int32_t(m_sizes.size()); }
  bool bResize(int32_t, const int32_t*, CXError*) noexcept override { return false; }
  bool bStoreInteger(int32_t, int32_t, CXError*) noexcept override { return false; }
  // The counter rises before the range check, so a refused read counts too. With six elements of
  // which five are readable, index 5 fails as the sixth read.
  bool bElementInteger(int32_t index, int32_t* value, CXError* error) noexcept override {
    ++reads;
    if (index < 0 || size_t(index) >= std::min(m_readable, m_elements.size())) {
      error->nCode = 2304;
      return false;
    }
    *value = m_elements[size_t(index)];
    return true;
  }
  // Dimensions count from 0 here, and one outside the list has size 0 instead of raising an error.
  int32_t nDimensionSize(int32_t dimension) noexcept override {
    return dimension >= 0 && size_t(dimension) < m_sizes.size() ? m_sizes[size_t(dimension)] : 0;
  }
  bool bElementValue(int32_t, CTypedValue*, CXError*) noexcept override { return false; }
  int reads = 0;

 private:
  std::vector<int32_t> m_sizes;
  std::vector<int32_t> m_elements;
  size_t m_readable;
};

// Every test gets a fixture of its own and so a library without earlier errors. `points` lives
// through the whole test, which lets a failing call be checked for emptying what an earlier call
// left.
class PolygonTest : public ::testing::Test {
 protected:
  void TearDown() override { library->Release(); }
  // The code is read only when an error is set; 0 therefore means that nothing was raised.
  uint32_t Error() const { return library->pGetError()->bIsError() ? library->pGetError()->nCode : 0; }
  CDrawingLibrary* library = CDrawingLibrary::pCreate();
  std::vector<DrawPoint> points;
};

TEST_F(PolygonTest, ArgumentListsUpTo128Points) {
  EXPECT_TRUE(bPointsFromArguments(*library, 128, Numbers(256), points));
  EXPECT_EQ(points.size(), 128u);
  EXPECT_EQ(Error(), 0u);
  // All 258 values are there, so only the count of 129 can be at fault. The 128 points of the
  // first call must be gone afterwards.
  EXPECT_FALSE(bPointsFromArguments(*library, 129, Numbers(258), points));
  EXPECT_EQ(Error(), 610007u);
  EXPECT_TRUE(points.empty());
}

TEST_F(PolygonTest, MissingAndNonNumericArguments) {
  // Two points need four arguments, so three are one short. The text rows cover an x in the first
  // point and in a later one, which shows that the type check does not stop after the first pair.
  struct Row {
    const char* what;
    uint32_t count;
    std::vector<PolygonArgument> arguments;
    uint32_t error;
  } const rows[] = {
      {"one argument short", 2, Numbers(3), 610007},
      {"a missing argument", 2, {{true, kInteger, 1}, {true, kInteger, 1}, {false}, {true, kInteger, 1}}, 610007},
      {"a text as the first x", 1, {{true, kText, 0}, {true, kInteger, 1}}, 610008},
      {"a text as the second x", 2, {{true, kInteger, 0}, {true, kInteger, 0}, {true, kText, 0}, {true, kInteger, 1}},
       610008},
  };
  for (const Row& row : rows) {
    // A library for each row keeps the error of one row from passing as the error of the next.
    CDrawingLibrary* fresh = CDrawingLibrary::pCreate();
    EXPECT_FALSE(bPointsFromArguments(*fresh, row.count, row.arguments, points)) << row.what;
    EXPECT_EQ(fresh->pGetError()->nCode, row.error) << row.what;
    fresh->Release();
  }
}

TEST_F(PolygonTest, ArraysOfOneOrTwoDimensionsUpTo1000Points) {
  // Five elements give (1, 2) and (3, 4); the 5 has no partner and is dropped without an error.
  IntegerArray pairs({5}, {1, 2, 3, 4, 5});
  EXPECT_TRUE(bPointsFromArray(*library, pairs, points));
  ASSERT_EQ(points.size(), 2u) << "an odd element is left over";
  EXPECT_EQ(points[1].x, 3);
  EXPECT_EQ(points[1].y, 4);
  // Rows of three columns: x and y are the first two of each row.
  IntegerArray rows({2, 3}, {10, 11, 12, 20, 21, 22});
  // The second row starts at element 3, so its point is (20, 21). The third column, 12 and 22, is
  // skipped; reading plain pairs would give (12, 20) as the second point.
  EXPECT_TRUE(bPointsFromArray(*library, rows, points));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 20);
  EXPECT_EQ(points[1].y, 21);
  IntegerArray most({1000, 2}, std::vector<int32_t>(2000, 1));
  EXPECT_TRUE(bPointsFromArray(*library, most, points));
  EXPECT_EQ(points.size(), 1000u);
  EXPECT_EQ(Error(), 0u);
  // BeginDrawing was not called on this library, so the call only has to return without drawing.
  DrawPolygonFunction(*library, {{0, 0}, {4, 0}, {4, 4}}, 0xFF, 0xFF);  // no destination: nothing
}

TEST_F(PolygonTest, ArraysThePolygonCannotUse) {
  // The `reads` column fixes the order of work: unsuitable dimensions and too many points are
  // refused from the sizes alone, before any element is read. For one dimension the limit is on
  // pairs, so 2002 elements are 1001 points.
  struct Row {
    const char* what;
    std::vector<int32_t> sizes;
    size_t elements;
    size_t readable;
    uint32_t error;
    int reads;
  } const rows[] = {
      {"three dimensions", {1, 1, 2}, 2, SIZE_MAX, 610005, 0},
      {"no dimension", {}, 2, SIZE_MAX, 610005, 0},
      {"rows of one column", {2, 1}, 2, SIZE_MAX, 610005, 0},
      {"1001 points in a row", {2002}, 2002, SIZE_MAX, 610007, 0},
      {"1001 rows", {1001, 2}, 2002, SIZE_MAX, 610007, 0},
      {"the last y cannot be read", {3, 2}, 6, 5, 2304, 6},
  };
  for (const Row& row : rows) {
    CDrawingLibrary* fresh = CDrawingLibrary::pCreate();
    IntegerArray array(row.sizes, std::vector<int32_t>(row.elements, 1), row.readable);
    // Starts with one point in the list, so that the check for an empty list proves the call
    // cleared it.
    points.assign(1, DrawPoint{});
    EXPECT_FALSE(bPointsFromArray(*fresh, array, points)) << row.what;
    EXPECT_EQ(fresh->pGetError()->nCode, row.error) << row.what;
    EXPECT_EQ(array.reads, row.reads) << row.what << ": read before the checks";
    EXPECT_TRUE(points.empty()) << row.what;
    fresh->Release();
  }
}

}  // namespace
