// The polygon's point lists: the limits of 128 argument points and 1000
// array points, the errors of a missing, non-numeric or unusable list, and
// a checked list drawn on a destination.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/PolygonFunction.h"
#include "drawing/functions/ShapeFunctions.h"

namespace {

constexpr uint32_t kInteger = 8, kText = 0x7A;

std::vector<PolygonArgument> Numbers(size_t count) {
  return std::vector<PolygonArgument>(count, PolygonArgument{true, kInteger, 3});
}

class PolygonTest : public ::testing::Test {
 protected:
  void TearDown() override { library->Release(); }
  uint32_t Error() const { return library->pGetError()->bIsError() ? library->pGetError()->nCode : 0; }
  CDrawingLibrary* library = CDrawingLibrary::pCreate();
  std::vector<DrawPoint> points;
};

TEST_F(PolygonTest, ArgumentListsUpTo128Points) {
  EXPECT_TRUE(bPointsFromArguments(*library, 128, Numbers(256), points));
  EXPECT_EQ(points.size(), 128u);
  EXPECT_EQ(Error(), 0u);
  EXPECT_FALSE(bPointsFromArguments(*library, 129, Numbers(258), points));
  EXPECT_EQ(Error(), 610007u);
  EXPECT_TRUE(points.empty());
}

TEST_F(PolygonTest, MissingAndNonNumericArguments) {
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
    CDrawingLibrary* fresh = CDrawingLibrary::pCreate();
    EXPECT_FALSE(bPointsFromArguments(*fresh, row.count, row.arguments, points)) << row.what;
    EXPECT_EQ(fresh->pGetError()->nCode, row.error) << row.what;
    fresh->Release();
  }
}

TEST_F(PolygonTest, ArraysOfOneOrTwoDimensionsUpTo1000Points) {
  EXPECT_TRUE(bPointsFromArray(*library, 1, {1, 2, 3, 4, 5}, points));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 3);
  EXPECT_EQ(points[1].y, 4);
  EXPECT_TRUE(bPointsFromArray(*library, 2, std::vector<int32_t>(2000, 1), points));
  EXPECT_EQ(points.size(), 1000u);
  EXPECT_FALSE(bPointsFromArray(*library, 2, std::vector<int32_t>(2002, 1), points));
  EXPECT_EQ(Error(), 610007u);
  CDrawingLibrary* fresh = CDrawingLibrary::pCreate();
  EXPECT_FALSE(bPointsFromArray(*fresh, 3, {1, 2}, points));
  EXPECT_EQ(fresh->pGetError()->nCode, 610005u);
  fresh->Release();
  DrawPolygonFunction(*library, {{0, 0}, {4, 0}, {4, 4}}, 0xFF, 0xFF);  // no destination: nothing
}

}  // namespace
