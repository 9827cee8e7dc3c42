// The shown rows of a hierarchical table counted by branches: every count
// and step agrees with the row-by-row rule (a row shows when each ancestor
// is expanded) whatever the first displayed row and the insertions since,
// and a collapsed branch's rows are skipped by its count, never asked one
// by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

using Tree = CHierarchicalTable;

// A tree that counts the rows whose visibility is asked.
class CountingTree : public Tree {
 public:
  bool bRowHidden(int32_t row) noexcept override {
    ++asked;
    return Tree::bRowHidden(row);
  }
  // The rule itself, row by row, without counting.
  bool bHiddenByRule(int32_t row) noexcept { return Tree::bRowHidden(row); }
  int64_t asked = 0;
};

class TreeVisibleRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7793)), 1);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CountingTree>(&made), 0);
    tree = static_cast<CountingTree*>(pFieldOfInterface(made));
  }
  void TearDown() override {
    if (tree) tree->nReleaseReference();
    nEndControlsLibrary();
  }
  int32_t ShownBeforeByRule(int32_t row) {
    int32_t shown = 0;
    for (int32_t at = 0; at < row; ++at) shown += tree->bHiddenByRule(at) ? 0 : 1;
    return shown;
  }
  // The list base's step, row by row.
  int32_t StepByRule(int32_t row, int32_t steps) {
    const int32_t last = std::max(tree->nGetRowCount() - 1, 0);
    int32_t at = std::clamp(row, 0, last);
    while (steps > 0 && at < last)
      if (!tree->bHiddenByRule(++at)) --steps;
    while (steps < 0 && at > 0)
      if (!tree->bHiddenByRule(--at)) ++steps;
    return at;
  }
  void ExpectCountsAgreeWithTheRule(std::mt19937& random, int round) {
    const int32_t count = tree->nGetRowCount();
    for (int32_t row = 0; row <= count; ++row)
      ASSERT_EQ(tree->nVisibleRowsBefore(row), ShownBeforeByRule(row)) << "round " << round << " row " << row;
    for (int32_t n = 0; n < 60; ++n) {
      const int32_t from = int32_t(random() % uint32_t(count + 1)), to = int32_t(random() % uint32_t(count + 1));
      ASSERT_EQ(tree->nShownRowsBetween(from, to), ShownBeforeByRule(to) - ShownBeforeByRule(from))
          << "round " << round << " from " << from << " to " << to;
      const int32_t steps = int32_t(random() % 41) - 20;
      ASSERT_EQ(tree->nStepShownRows(from, steps), StepByRule(from, steps))
          << "round " << round << " from " << from << " steps " << steps;
      int32_t shownRow = from;  // a row past the end is no hidden one
      while (shownRow > 0 && tree->bHiddenByRule(shownRow)) --shownRow;
      ASSERT_EQ(tree->nShownRowAtOrBefore(from), std::max(shownRow, 0)) << "round " << round << " row " << from;
      ASSERT_EQ(tree->nVisibleIndex(from), from < count && !tree->bHiddenByRule(from) ? ShownBeforeByRule(from) : -1);
    }
  }
  CountingTree* tree = nullptr;
};

TEST_F(TreeVisibleRows, CountsAndStepsAgreeWithTheRowByRowRule) {
  std::mt19937 random(93);
  for (int32_t n = 0; n < 150; ++n) {
    const int32_t count = tree->nGetRowCount();
    const int32_t parent = count == 0 || random() % 4 == 0 ? Tree::kTopLevel : int32_t(random() % uint32_t(count));
    ASSERT_GE(tree->nInsertRow(u"n", parent, -1), 0);
  }
  for (int round = 0; round < 12; ++round) {
    // Some branches close or open, the first displayed row moves, and rows
    // come into shown and hidden branches after the counts were kept.
    for (int32_t n = 0; n < 8; ++n) {
      const int32_t row = int32_t(random() % uint32_t(tree->nGetRowCount()));
      if (random() % 2) tree->CollapseRow(row, false);
      else tree->ExpandRow(row, false);
    }
    tree->nSetFirstVisibleRow(int32_t(random() % uint32_t(tree->nGetRowCount())));
    ExpectCountsAgreeWithTheRule(random, round);
    for (int32_t n = 0; n < 5; ++n)
      ASSERT_GE(tree->nInsertRow(u"m", int32_t(random() % uint32_t(tree->nGetRowCount())), -1), 0);
    ExpectCountsAgreeWithTheRule(random, round);
  }
}

// Europe > France > 1000 towns, then Asie: France collapsed.
TEST_F(TreeVisibleRows, ACollapsedBranchIsSkippedByItsCount) {
  const int32_t europe = tree->nInsertRow(u"Europe", Tree::kTopLevel, -1);
  const int32_t france = tree->nInsertRow(u"France", europe, -1);
  for (int32_t n = 0; n < 1000; ++n) tree->nInsertRow(u"Ville", france, -1);
  const int32_t asie = tree->nInsertRow(u"Asie", Tree::kTopLevel, -1);
  ASSERT_EQ(asie, 1002);
  tree->CollapseRow(france, false);
  tree->asked = 0;
  EXPECT_EQ(tree->nShownRowsBetween(0, tree->nGetRowCount()), 3);
  EXPECT_EQ(tree->nStepShownRows(france, 1), asie);
  EXPECT_EQ(tree->nStepShownRows(asie, -1), france);
  EXPECT_EQ(tree->nShownRowAtOrBefore(500), france);
  EXPECT_EQ(tree->nVisibleIndex(asie), 2);
  EXPECT_LT(tree->asked, 20) << "the towns are not asked one by one";
}

// Rows added at the end of a long shown tree keep the kept counts: an
// insertion asks about a few rows, not about every row above it.
TEST_F(TreeVisibleRows, AnInsertionKeepsTheCountsInsteadOfCountingEveryRow) {
  const int32_t top = tree->nInsertRow(u"Racine", Tree::kTopLevel, -1);
  for (int32_t n = 0; n < 2000; ++n) tree->nInsertRow(u"Feuille", top, -1);
  ASSERT_EQ(tree->nShownRowsBetween(0, tree->nGetRowCount()), 2001);
  tree->asked = 0;
  ASSERT_GE(tree->nInsertRow(u"Feuille", top, -1), 0);
  EXPECT_LT(tree->asked, 100);
  EXPECT_EQ(tree->nShownRowsBetween(0, tree->nGetRowCount()), 2002);
  // A collapse makes the counts unknown; they are counted by branches.
  tree->CollapseRow(top, false);
  EXPECT_EQ(tree->nShownRowsBetween(0, tree->nGetRowCount()), 1);
  EXPECT_LT(tree->asked, 200);
}

}  // namespace
