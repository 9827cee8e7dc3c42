// A list's content model bound to a language variable: the name after ':'
// (an at sign may lead) names the variable; its elements or its rows of
// members become rows, the filter procedure skips elements or ends the
// fill, and a variable that cannot be walked or has no rows of members for
// an owner that needs them fails with its error. The variable and the
// owner here are plain in-memory sources of elements and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "controls/lists/content/ListContent.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

// Fills a CListContent from in-memory sources and checks the rows, errors and limits that come
// out. CTextVariable hands out cursors whose elements read its text cells; CRowsOwner finds that
// variable by name, answers the filter and records what the model appends. The ListVariable
// fixture links the two, and its Bind starts a fill and keeps the error. Elements refer to the
// variable's cells without copying them, so the rows must not change during a walk. The last tests
// check row value arrays and the clearing of values by themselves.
std::u16string Text(const CTypedValue& value) {
  CRefString text;
  if (value.nGetRefString(&text) != 0 || !text.pszGet()) return u"";
  return text.pszGet();
}

// Rows of text cells; a grid offers its rows as rows of members.
class CTextVariable final : public IListVariable {
 public:
  std::vector<std::vector<std::u16string>> rows;
  bool grid = false, walkable = true;
  // Starts at 1 for the test's own hold, so a fill that releases what it took ends at 1 again.
  int32_t references = 1;

  void AddRef() noexcept override { ++references; }
  // Only counts: the variable is a member of the fixture, so reaching 0 must not delete it.
  void Release() noexcept override { --references; }
  int32_t nSize() noexcept override { return int32_t(rows.size()); }
  // A null cursor stands for a variable that cannot be walked. Otherwise the caller owns the
  // cursor and ends it with Delete.
  IListElementCursor* pNewElementCursor() noexcept override { return walkable ? new CCursor(*this) : nullptr; }
  // Both outputs are written even when no cursor is returned. A variable that is no grid still
  // gives a cursor but reports 0 in both, which is how the model learns that there are no rows of
  // members.
  IListElementCursor* pNewRowCursor(int32_t* members, int32_t* rowsCapability) noexcept override {
    *members = *rowsCapability = grid ? 1 : 0;
    return walkable ? new CCursor(*this) : nullptr;
  }

 private:
  class CElement final : public IListElement {
   public:
    CElement(const std::vector<std::u16string>& cells, int32_t index) : cells_(cells), index_(index) {}
    // nAt creates the element with new, so its receiver must release it once and not use it
    // afterwards.
    void Release() noexcept override { delete this; }
    bool bGetValue(int32_t column, CTypedValue* out) noexcept override {
      // A column without a cell gives false and leaves the output as it was; a row of one cell
      // answers column 0 only.
      if (column < 0 || column >= nColumns()) return false;
      out->SetString(cells_[size_t(column)].c_str());
      return true;
    }
    int32_t nColumns() noexcept override { return int32_t(cells_.size()); }
    int32_t nIndex() noexcept override { return index_; }

   private:
    const std::vector<std::u16string>& cells_;
    int32_t index_;
  };
  class CCursor final : public IListElementCursor {
   public:
    explicit CCursor(CTextVariable& variable) : variable_(variable) {}
    void Delete() noexcept override { delete this; }
    int32_t nFirst(IListElement** element) noexcept override { return nAt(0, element); }
    int32_t nNext(IListElement** element) noexcept override { return nAt(index_ + 1, element); }

   private:
    // Stores the position before testing it, so nNext goes on from there. With three rows, indexes
    // 0 to 2 deliver an element and index 3 gives null and kElementsEnded.
    int32_t nAt(int32_t index, IListElement** element) {
      index_ = index;
      *element = nullptr;
      if (index >= int32_t(variable_.rows.size())) return kElementsEnded;
      *element = new CElement(variable_.rows[size_t(index)], index);
      return kElementDelivered;
    }
    CTextVariable& variable_;
    // Starting at -1 makes nNext on a new cursor deliver the first element.
    int32_t index_ = -1;
  };
};

// The owner: its rows (item data and element handle), its columns, the
// answers of its filter procedure in turn (empty: no procedure) and what
// it asks of rows of members.
class CRowsOwner final : public IListRowSink {
 public:
  CTextVariable* variable = nullptr;
  int32_t columns = 1;
  std::vector<int32_t> filterAnswers;
  // Asking is a preference: the fill falls back to plain elements when there are no rows of
  // members. Requiring makes their absence an error.
  bool asksMemberRows = false, requiresMemberRows = false;
  std::vector<std::u16string> items;
  // Runs parallel to items for flat rows. Tree nodes add to items alone, so an empty list here
  // shows that no flat row was made.
  std::vector<int32_t> handles;
  std::vector<std::u16string> filtered;  // the element of each filter run
  std::vector<int32_t> heapRows;         // per row: whether its values took a block
  // A plain pointer back to the model, set by the fixture, through which the filter procedure
  // reaches the element being judged.
  CListContent* content = nullptr;

  int32_t nFillMode() noexcept override { return 3; }
  std::u16string DefaultBrowseItem() noexcept override { return u""; }
  int32_t nFirstPageRows() noexcept override { return 10; }
  bool bMakeItemData(IListSource*, const std::u16string&, std::u16string*) noexcept override { return false; }
  void RowChanged(int32_t, uint32_t) noexcept override {}
  platform::ui::Hwnd hTimerWindow() noexcept override { return 0; }
  void BackgroundStepped(bool) noexcept override {}
  bool bHasCodeContext() noexcept override { return true; }
  // Knows a single name. The reference added here belongs to the caller, which has to release it.
  // When nothing is found the error output is left alone, so the code a test sees comes from the
  // model.
  IListVariable* pFindVariable(const std::u16string& name, uint32_t*) noexcept override {
    if (!variable || name != u"gtRows") return nullptr;
    variable->AddRef();
    return variable;
  }
  int32_t nRowValueCount() noexcept override { return columns; }
  bool bFillFromElement(CRowValueArray& values, IListElement& element, uint32_t* error) noexcept override {
    // Notes where the values are kept before the base implementation does the actual fill, giving
    // one entry for each element filled.
    heapRows.push_back(values.bOnHeap() ? 1 : 0);
    return IListRowSink::bFillFromElement(values, element, error);
  }
  int32_t nAppendElementItem(const std::u16string& text, int32_t element) noexcept override {
    items.push_back(text);
    handles.push_back(element);
    // The index of the row just added: the first append returns 0.
    return int32_t(items.size()) - 1;
  }
  // Without answers the owner reports no filter code, which also keeps the procedure below from
  // dividing by a count of 0.
  bool bHasEventCode(uint32_t event) noexcept override { return event == 45 && !filterAnswers.empty(); }
  // Records the first cell of the current element, or "?" when there is none, then gives the next
  // answer in turn. The push has to come first, since the turn is taken from the new size: with
  // answers {1, 0} the third run takes index (3 - 1) % 2 = 0 and answers 1.
  bool bRunFilterProcedure(CTypedValue* result) noexcept override {
    CTypedValue value;
    filtered.push_back(content->pCurrentElement() && content->pCurrentElement()->bGetValue(0, &value) ? Text(value)
                                                                                                     : u"?");
    result->SetInt32(filterAnswers[(filtered.size() - 1) % filterAnswers.size()]);
    return true;
  }
  bool bAsksMemberRows() noexcept override { return asksMemberRows; }
  bool bRequiresMemberRows() noexcept override { return requiresMemberRows; }
  // As a tree: each path makes one node while the room lasts.
  bool tree = false;
  int32_t maximumRows = 0, limitMessages = 0, shownMaximum = 0;
  // A limit of 0 or less means that the test sets none, and the default applies.
  int32_t nMaximumRows() noexcept override { return maximumRows > 0 ? maximumRows : kDefaultMaximumRows; }
  bool bFillsTree() noexcept override { return tree; }
  // Refuses without recording anything when room is below 1; otherwise it returns 1, the number of
  // nodes made.
  int32_t nAddTreeNode(const std::u16string& path, int32_t, int64_t room) noexcept override {
    if (room < 1) return kTooManyNodes;
    items.push_back(path);
    return 1;
  }
  void ShowLimitMessage(int32_t maximum) noexcept override {
    ++limitMessages;
    shownMaximum = maximum;
  }
};

class ListVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    variable.rows = {{u"apple"}, {u"pear"}, {u"plum"}};
    owner.variable = &variable;
    owner.content = &content;
  }
  // The error is reset on each call, so a code left by an earlier fill cannot pass for this one's.
  // The data source is null, because a variable needs none.
  bool Bind(const std::u16string& name = u":gtRows") {
    error = 0;
    return content.BindSource(nullptr, &owner, name, u"", &error);
  }
  CTextVariable variable;
  CRowsOwner owner;
  // Declared after the variable and the owner, so it is destroyed before them, while the objects
  // it was bound to still exist.
  CListContent content;
  uint32_t error = 0;
};

// The colon has to come first or right after the at sign, so "a:b" names no variable, and a colon
// with nothing behind it gives an empty name.
TEST(ListVariableNames, AColonAfterAnOptionalAtSignNamesAVariable) {
  const struct {
    const char16_t* source;
    const char16_t* variable;
  } cases[] = {
      {u":gtRows", u"gtRows"}, {u"@:gtRows", u"gtRows"}, {u"Customer", u""}, {u":", u""},
      {u"@:", u""},           {u"@Customer", u""},      {u"", u""},         {u"a:b", u""},
  };
  for (const auto& c : cases) EXPECT_TRUE(CListContent::VariableNameOf(c.source) == c.variable) << &c - cases;
}

TEST_F(ListVariable, EveryElementBecomesARowWithItsHandle) {
  for (const char16_t* name : {u":gtRows", u"@:gtRows"}) {
    // The owner appends across fills, so its lists are emptied before the second spelling of the
    // name is bound.
    owner.items.clear();
    owner.handles.clear();
    ASSERT_TRUE(Bind(name));
    EXPECT_TRUE(content.bVariableBound());
    EXPECT_FALSE(content.bBound()) << "no record operation runs against a variable";
    EXPECT_EQ(owner.items, (std::vector<std::u16string>{u"apple", u"pear", u"plum"}));
    EXPECT_EQ(owner.handles, (std::vector<int32_t>{0, 1, 2}));
  }
  EXPECT_EQ(variable.references, 1) << "the fill gives the variable back";
}

// Having no elements is not an error; Bind returns true, unlike for a name that is not found.
TEST_F(ListVariable, AnEmptyArrayGivesAnEmptyListAndASuccessfulFill) {
  variable.rows.clear();
  EXPECT_TRUE(Bind());
  EXPECT_TRUE(owner.items.empty());
  EXPECT_TRUE(content.bEmpty());
}

TEST_F(ListVariable, AnUnknownNameFailsAndAFileNameNeedsASource) {
  EXPECT_FALSE(Bind(u":gtNothing"));
  EXPECT_EQ(error, CListContent::kErrVariableNotFound);
  EXPECT_FALSE(content.bVariableBound());
  // Without a colon the name is taken as a data file, which cannot be bound while the source is
  // null.
  EXPECT_FALSE(Bind(u"Customer")) << "a data file without a source";
  EXPECT_FALSE(Bind(u"")) << "no name";
}

TEST_F(ListVariable, AVariableThatCannotBeWalkedFailsWithItsError) {
  variable.walkable = false;
  // The two passes ask for the element cursor and for the row cursor; a null from either ends in
  // the same error.
  for (bool memberRows : {false, true}) {
    owner.asksMemberRows = memberRows;
    EXPECT_FALSE(Bind());
    EXPECT_EQ(error, kErrVariableNotIterable);
  }
}

TEST_F(ListVariable, RowsOfMembersFillEveryColumn) {
  variable.grid = true;
  variable.rows = {{u"Paris", u"75"}, {u"Lyon", u"69"}};
  owner.asksMemberRows = true;
  owner.columns = 2;
  ASSERT_TRUE(Bind());
  EXPECT_TRUE(content.bTwoLevel());
  // The item text is the first cell of each row; the second column does not show in it.
  EXPECT_EQ(owner.items, (std::vector<std::u16string>{u"Paris", u"Lyon"}));
}

// The variable is no grid here. An owner that merely asks gets the three elements as a one-level
// list; once it requires rows of members, the same variable fails before a row is appended.
TEST_F(ListVariable, WithoutRowsOfMembersTheElementsFillUnlessTheOwnerNeedsThem) {
  owner.asksMemberRows = true;
  ASSERT_TRUE(Bind());
  EXPECT_FALSE(content.bTwoLevel());
  EXPECT_EQ(owner.items.size(), 3u);
  owner.items.clear();
  owner.requiresMemberRows = true;
  EXPECT_FALSE(Bind());
  EXPECT_EQ(error, kErrNoMemberRows);
  EXPECT_TRUE(owner.items.empty());
}

// Up to eight values are kept inside the array object, and a ninth moves them to the heap. The
// elements have one cell each, so the further columns have no cell behind them and the fill still
// succeeds.
TEST_F(ListVariable, EightColumnsStayInsideTheRowNineTakeABlock) {
  variable.rows = {{u"a"}, {u"b"}};
  for (int32_t columns : {8, 9}) {
    owner.columns = columns;
    owner.heapRows.clear();
    ASSERT_TRUE(Bind());
    EXPECT_EQ(owner.heapRows, std::vector<int32_t>(2, columns > 8 ? 1 : 0)) << columns;
  }
}

// With answers {0, 1, 2}, apple is skipped, pear is kept and plum ends the fill. Bind then returns
// false although the row for pear stays, so a false result does not mean an empty list.
TEST_F(ListVariable, TheFilterProcedureSkipsKeepsAndStops) {
  const struct {
    std::vector<int32_t> answers;  // in turn, repeated
    bool filled;
    std::vector<std::u16string> rows;
  } cases[] = {
      {{0}, true, {}},                                    // skips every element
      {{1}, true, {u"apple", u"pear", u"plum"}},           // keeps every one
      {{1, 0}, true, {u"apple", u"plum"}},                 // keeps, skips, keeps
      {{0, 1, 2}, false, {u"pear"}},                       // the third ends the fill there
      {{7}, false, {}},                                    // an answer of no meaning fails
  };
  for (const auto& c : cases) {
    owner.filterAnswers = c.answers;
    owner.items.clear();
    // The size of this list also sets whose turn it is among the answers, so clearing it makes
    // each case begin with its first answer.
    owner.filtered.clear();
    EXPECT_EQ(Bind(), c.filled);
    EXPECT_EQ(owner.items, c.rows);
    EXPECT_EQ(owner.filtered.front(), u"apple") << "the procedure sees the element it judges";
  }
}

// A tree's elements are nodes; the walk ends at the row limit, whose
// message is shown once.
TEST_F(ListVariable, ATreesElementsStopAtTheRowLimit) {
  // With three elements, a limit of 3 is filled exactly and shows no message. With a limit of 2,
  // two nodes are made, the third finds no room and the message appears once.
  const struct {
    int32_t maximum, nodes, messages;
  } cases[] = {{4, 3, 0}, {3, 3, 0}, {2, 2, 1}, {1, 1, 1}};
  owner.tree = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    owner.items.clear();
    owner.limitMessages = 0;
    owner.maximumRows = c.maximum;
    // Reaching the limit still counts as a successful fill, unlike a filter answer that ends it.
    ASSERT_TRUE(Bind());
    EXPECT_EQ(int32_t(owner.items.size()), c.nodes);
    EXPECT_EQ(content.nTreeNodes(), c.nodes);
    EXPECT_EQ(owner.limitMessages, c.messages);
    if (c.messages) EXPECT_EQ(owner.shownMaximum, c.maximum);
    EXPECT_TRUE(owner.handles.empty()) << "no flat row is made";
    EXPECT_FALSE(content.bTreeFilling());
  }
}

// A count of 0 is usable, while -1 and kCountLimit itself are refused and leave an array that
// reports 0 values.
TEST(RowValueArrays, CountsAtAndPastTheLimits) {
  const struct {
    int32_t count;
    bool usable, heap;
  } cases[] = {{0, true, false},  {1, true, false},   {8, true, false},
               {9, true, true},   {-1, false, false}, {int32_t(CRowValueArray::kCountLimit), false, false}};
  for (const auto& c : cases) {
    CRowValueArray values(c.count);
    EXPECT_EQ(values.bUsable(), c.usable) << c.count;
    EXPECT_EQ(values.bOnHeap(), c.heap) << c.count;
    EXPECT_EQ(values.nCount(), c.usable ? c.count : 0) << c.count;
    // The index just past the last value gives null; for a refused array that is index 0.
    EXPECT_EQ(values.pAt(values.nCount()), nullptr);
  }
}

TEST(RowValueArrays, ClearingMakesAnEmptyTextOfAnyValue) {
  CTypedValue text, number, empty;
  text.SetString(u"held");
  number.SetInt32(5);
  for (CTypedValue* value : {&text, &number, &empty}) {
    ClearToEmptyText(value);
    // Text also returns an empty string when no text can be read, so the type is checked too: all
    // three values must end with the same one, whatever they held before.
    EXPECT_EQ(value->nType(), 16);
    EXPECT_EQ(Text(*value), u"");
  }
}

}  // namespace
