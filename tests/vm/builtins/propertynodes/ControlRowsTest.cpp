// The walk over a control's rows through its companion's list content:
// rows 1..count through the control's enumeration or the selected ones
// (from 1), the control's current row told from 0, a list that shrinks during the walk, an element that shows
// no rows, and the reference held on the element until it is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/component/LanguageCompanion.h"
#include "common/rowsource/ListContent.h"
#include "vm/builtins/propertynodes/ControlRows.h"

namespace {

// Stands in for a control's list. Tests set rows and selected directly, then read back told and
// moves, so a walk through the control's enumeration can be told apart from one that reads only
// the selection.
class CFakeRows final : public IListContent {
 public:
  // Ranks and stored rows both count from 0, and a rank outside the selection gives -1. With {0,
  // 2, 4}, rank 1 gives row 2, which the walk reports as 3.
  int32_t nSelectedRow(int32_t rank) noexcept override {
    return rank >= 0 && size_t(rank) < selected.size() ? selected[size_t(rank)] : -1;
  }
  int32_t nMustCountByWalking() noexcept override { return 0; }
  // The control's enumeration: a row at a time up to the row count.
  int32_t nMove(int32_t code) noexcept override {
    // Recorded before the code is looked at, so an end-of-walk code, which moves nothing and
    // answers 1, still shows up in moves.
    moves.push_back(code);
    if (code == kMoveFirst) at = 0;
    else if (code == kMoveNext) ++at;
    else return 1;
    // The row count is compared afresh at each move, so lowering rows in mid-walk makes the next
    // move fail.
    return at < rows;
  }
  void SetCurrentRow(int32_t row) noexcept override { told.push_back(row); }
  int32_t nSpecialRowCode() noexcept override { return 0; }
  int32_t nColumnCount() noexcept override { return 0; }
  IControlObject* pColumn(int32_t) noexcept override { return nullptr; }
  int32_t nColumnIndex(const char16_t*) noexcept override { return -1; }
  int32_t nRowCount() noexcept override { return rows; }
  int32_t nExtraRowCount() noexcept override { return 0; }
  bool bColumnTitle(IControlObject*, int32_t, CTypedValue*) noexcept override { return false; }
  int32_t nRowAtDisplayPosition(int32_t position) noexcept override { return position; }
  bool bColumnNameAndKind(int32_t, const char16_t**, uint32_t*) noexcept override { return false; }
  int32_t nLooperRowCount() noexcept override { return 0; }
  IControlObject* pLooperRowObject(int32_t) noexcept override { return nullptr; }

  int32_t rows = 0, at = -1;
  std::vector<int32_t> selected, told, moves;
};

class CFakeCompanion final : public ILanguageCompanion {
 public:
  // Does nothing because the companion lives on the test's stack.
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return uint32_t(++refs); }
  uint32_t nReleaseReference() noexcept override { return uint32_t(--refs); }
  ILanguageObject* pObject() noexcept override { return nullptr; }
  IListContent* pListContent() noexcept override { return showsRows ? &content : nullptr; }

  CFakeRows content;
  bool showsRows = true;
  // Starts at 1 for the test's own hold; a live walk brings it to 2.
  int refs = 1;
};

// The rows walked, as the walk gives them and as nValueAt reads them.
std::vector<int32_t> Walk(IRowEnumerator* walk) {
  std::vector<int32_t> rows;
  int32_t row = -1;
  for (bool found = walk->bFirst(&row); found; found = walk->bNext(&row)) {
    rows.push_back(row);
    // nValueAt takes a rank from 1, and the size just after the push is that rank: for the walk
    // {1, 3, 5}, rank 2 must give 3.
    EXPECT_EQ(walk->nValueAt(int32_t(rows.size())), row);
  }
  return rows;
}

TEST(ControlRows, WalksEveryRowOrTheSelectedOnes) {
  const struct {
    const char* name;
    int32_t rows;
    std::vector<int32_t> selected;
    bool bSelected;
    std::vector<int32_t> expected;
  } cases[] = {
      {"three rows", 3, {1}, false, {1, 2, 3}},
      {"no row", 0, {}, false, {}},
      {"the selected rows", 5, {0, 2, 4}, true, {1, 3, 5}},
      {"no selected row", 3, {}, true, {}},
      {"a selected row the list no longer has", 2, {0, 3, 1}, true, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeCompanion companion;
    companion.content.rows = c.rows;
    companion.content.selected = c.selected;
    IRowEnumerator* walk = pNewControlRowWalk(&companion, c.bSelected);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(companion.refs, 2);
    EXPECT_EQ(Walk(walk), c.expected);
    // A selected walk counts the raw selection, stale rows included. For {0, 3, 1} over 2 rows the
    // count is 3 while the walk yields only {1, 2}, since stored row 3 lies past the end.
    EXPECT_EQ(walk->nCount(), c.bSelected ? int32_t(c.selected.size()) : c.rows);
    walk->Destroy();
    EXPECT_EQ(companion.refs, 1);
    if (!c.bSelected) {
      EXPECT_EQ(companion.content.moves.front(), kMoveFirst);
      EXPECT_EQ(companion.content.moves.back(), kMoveEndOfWalk) << "the control's walk is ended once";
      EXPECT_EQ(std::count(companion.content.moves.begin(), companion.content.moves.end(), kMoveEndOfWalk), 1);
    } else {
      EXPECT_TRUE(companion.content.moves.empty()) << "the selected rows need no walk of the control";
    }
  }
}

TEST(ControlRows, ShrinkingListEndsTheWalk) {
  CFakeCompanion companion;
  companion.content.rows = 3;
  IRowEnumerator* walk = pNewControlRowWalk(&companion, false);
  ASSERT_NE(walk, nullptr);
  int32_t row = -1;
  ASSERT_TRUE(walk->bFirst(&row));
  ASSERT_TRUE(walk->bNext(&row));
  // The walk stands on row 2 here. The first bNext finds the list empty, and the second checks
  // that a finished walk stays finished.
  companion.content.rows = 0;
  EXPECT_FALSE(walk->bNext(&row));
  EXPECT_FALSE(walk->bNext(&row));
  // Ranks start at 1, so rank 0 names no row and gives 0.
  EXPECT_EQ(walk->nValueAt(0), 0);
  walk->Destroy();
}

TEST(ControlRows, TellsTheControlItsRowsFromZeroAndGivesItBack) {
  CFakeCompanion companion;
  companion.content.rows = 2;
  IRowEnumerator* walk = pNewControlRowWalk(&companion, false);
  ASSERT_NE(walk, nullptr);
  IRowControl* control = walk->pControl();
  ASSERT_NE(control, nullptr);
  // The walk's row 2 reaches the list as 1, while -1 passes through unshifted instead of becoming
  // -2.
  control->SetCurrentRow(2);
  control->SetCurrentRow(-1);
  EXPECT_EQ(companion.content.told, (std::vector<int32_t>{1, -1}));
  // Releasing the control gives back the walk's reference early. The later Destroy must not give
  // it back again, which the last check of refs at 1 proves.
  control->Release();
  EXPECT_EQ(companion.refs, 1);
  int32_t row = -1;
  EXPECT_FALSE(walk->bFirst(&row)) << "given back, the walk has no rows";
  EXPECT_EQ(walk->pControl(), nullptr);
  walk->Destroy();
  EXPECT_EQ(companion.refs, 1);
}

TEST(ControlRows, ElementThatShowsNoRowsGivesNoWalk) {
  CFakeCompanion companion;
  companion.showsRows = false;
  EXPECT_EQ(pNewControlRowWalk(&companion, false), nullptr);
  // A null companion is refused in the same way as one without list content.
  EXPECT_EQ(pNewControlRowWalk(nullptr, true), nullptr);
  EXPECT_EQ(companion.refs, 1);
}

}  // namespace
