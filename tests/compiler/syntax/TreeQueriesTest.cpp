#include "compiler/syntax/TreeQueries.h"

#include <gtest/gtest.h>

#include "compiler/syntax/SyntaxRecords.h"

namespace {

// Three cells a, (none), c linked by child 1; a fourth cell links by child 2.
struct Cells {
  CNod a{}, b{}, c{}, elementA{}, elementC{};
  Cells() {
    a.child[0] = &elementA;
    a.child[1] = &b;
    b.child[1] = &c;
    c.child[0] = &elementC;
  }
};

TEST(TreeQueries, CellsAreCountedByMode) {
  Cells cells;
  EXPECT_EQ(nCountCells(&cells.a, kCountEveryCell, 1), 3u);
  EXPECT_EQ(nCountCells(&cells.a, kCountUpToEmptyCell, 1), 1u);
  EXPECT_EQ(nCountCells(&cells.b, kCountUpToEmptyCell, 1), 0u) << "a first cell without element";
  EXPECT_EQ(nCountCells(&cells.a, 2, 1), 0u) << "another mode";
  EXPECT_EQ(nCountCells(nullptr, kCountEveryCell, 1), 0u);
  CNod other{};
  other.child[2] = &cells.a;
  EXPECT_EQ(nCountCells(&other, kCountEveryCell, 2), 2u) << "a's own link word is 2: null";
}

TEST(TreeQueries, ElementsAreCopiedInOrder) {
  Cells cells;
  const CNod* out[3] = {};
  EXPECT_EQ(pCopyCellElements(out, &cells.a, 2), &cells.c);
  EXPECT_EQ(out[0], &cells.elementA);
  EXPECT_EQ(out[1], nullptr);
  EXPECT_EQ(pCopyCellElements(out, &cells.a, 3), nullptr);
  EXPECT_EQ(out[2], &cells.elementC);
}

}  // namespace
