#include <gtest/gtest.h>

#include <cstring>

#include "common/datetime/DateTime.h"
#include "tests/common/rowsource/ListDoubles.h"

namespace {

std::u16string TextOf(CTypedValue value) {
  if (value.nLowType() != kTypeString) return u"<type " + std::u16string(1, u'0' + value.nLowType() % 10) + u">";
  const char16_t* text = nullptr;
  value.nGetTextW(&text);
  return text ? text : u"";
}

class RowSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gate.get = [](ILanguageObject* object, uint32_t property, CTypedValue* value, CXError*) {
      return reinterpret_cast<FakeNode*>(object)->bGet(property, value);
    };
    gate.set = [](ILanguageObject* object, uint32_t property, const CTypedValue& value, CXError*) {
      return reinterpret_cast<FakeNode*>(object)->bSet(property, value);
    };
    manager.gate = &gate;
    list.AddColumn({u"NAME", u"Name"});
    list.AddTextRow({u"a"});
    list.AddTextRow({u"b"});
    list.AddTextRow({u"c"});
  }
  void TearDown() override { ReleaseObjGate(); }

  // The text of column 0 at every row of the walk.
  std::vector<std::u16string> Walk(CControlRowSource& source, uint32_t flags = 0) {
    std::vector<std::u16string> texts;
    if (!source.bFirst(&error)) return texts;
    IControlObject* column = source.GetColumn(0);
    do {
      CTypedValue value;
      texts.push_back(source.bGetValue(column, 0, &value, &error, flags) ? TextOf(value) : u"<failed>");
    } while (source.bNext());
    column->Release();
    source.Close();
    return texts;
  }

  FakeGate gate;
  FakeManager manager;
  FakeList list;
  CXError error;
};

using Texts = std::vector<std::u16string>;

TEST_F(RowSourceTest, WalksEveryRowWhetherCountedByPropertyOrByWalking) {
  for (bool walk : {false, true}) {
    SCOPED_TRACE(walk);
    list.mustWalk = walk;
    CControlRowSource source(&list);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    EXPECT_EQ(source.nRowsToWalk(), 3);
    EXPECT_EQ(Walk(source), (Texts{u"a", u"b", u"c"}));
    EXPECT_EQ(list.moves.back(), kMoveEndOfWalk);
    EXPECT_EQ(source.nCurrentRow(), 0);  // closed
  }
  EXPECT_EQ(list.refs, 1);  // the sources released the control and the columns
}

TEST_F(RowSourceTest, NothingToWalkMakesFirstFail) {
  struct Case {
    const char* name;
    bool clearRows, selection;
  } cases[] = {{"no rows", true, false}, {"no selected row", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.clearRows) list.rows.clear();
    CControlRowSource source(&list);
    source.SetSelectionOnly(c.selection);
    source.SetHeader(true);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    EXPECT_FALSE(source.bFirst(&error));
    EXPECT_FALSE(source.bNext());
  }
}

TEST_F(RowSourceTest, HeaderRowGivesTheTitleThenTheRows) {
  CControlRowSource source(&list);
  source.SetHeader(true);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  EXPECT_EQ(source.nRowsToWalk(), 4);
  EXPECT_EQ(Walk(source), (Texts{u"Name", u"a", u"b", u"c"}));
}

TEST_F(RowSourceTest, SkipsRowsAtTheStartAndMovesBack) {
  CControlRowSource source(&list);
  source.SetSkippedRows(1);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_TRUE(source.bFirst(&error));
  IControlObject* column = source.GetColumn(0);
  CTypedValue value;
  ASSERT_TRUE(source.bGetValue(column, 0, &value, &error, 0));
  EXPECT_EQ(TextOf(value), u"b");
  ASSERT_TRUE(source.bNext());
  EXPECT_EQ(source.nCurrentRow(), 1);
  ASSERT_TRUE(source.bPrevious(&error));
  ASSERT_TRUE(source.bGetValue(column, 0, &value, &error, 0));
  EXPECT_EQ(TextOf(value), u"b");
  EXPECT_FALSE(source.bPrevious(&error));
  column->Release();
}

TEST_F(RowSourceTest, SelectionModeWalksTheSelectedRowsByRank) {
  list.selected = {2, 0};
  CControlRowSource source(&list);
  source.SetSelectionOnly(true);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  EXPECT_EQ(source.nRowsToWalk(), 2);
  ASSERT_TRUE(source.bFirst(&error));
  ASSERT_TRUE(source.bNext());
  EXPECT_EQ(source.nCurrentRow(), 1);
  source.SelectCurrentRow();
  EXPECT_EQ(list.currentRow, 0);
  source.Close();
  EXPECT_EQ(Walk(source), (Texts{u"c", u"a"}));
}

TEST_F(RowSourceTest, ExtraRowsFollowTheDataRowsWithTheirTitles) {
  list.columnData[0].extraTitle1 = u"Total";
  list.extraRows.push_back({});  // no cells of its own: the title stands in
  list.extraRows.push_back({});
  list.extraRows[1].cells.push_back({});
  list.extraRows[1].cells[0].value.SetString(u"42");
  CControlRowSource source(&list);
  source.SetExtraRows(true);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  EXPECT_EQ(source.nRowsToWalk(), 5);
  EXPECT_EQ(Walk(source), (Texts{u"a", u"b", u"c", u"Total", u"42"}));
  EXPECT_EQ(list.moves[list.moves.size() - 2], kMoveNextExtraRow);

  // Without data rows there are no extra rows either.
  list.rows.clear();
  CControlRowSource empty(&list);
  empty.SetExtraRows(true);
  ASSERT_TRUE(empty.bOpen(&manager, &error));
  EXPECT_EQ(empty.nRowsToWalk(), 0);
}

TEST_F(RowSourceTest, ColumnKindsChooseBetweenValueAndShownText) {
  CTypedValue buffer;
  buffer.nSetFromBytes("\x01\x02", 2, kTypeBuffer);
  struct Case {
    int32_t kind;
    uint32_t flags;
    bool binary;
    const char16_t* expected;
  } cases[] = {
      {0, 0, false, u"value"},
      {10001, 0, false, u"shown"},
      {20001, kRowValueRawKinds, false, u"shown"},
      {20002, 0, false, u"shown"},
      {20003, kRowValueRawKinds, false, u"value"},
      {0, kRowValueDisplayed, false, u"shown"},
      {0, 0, true, u""},
      {0, kRowValueKeepBinary, true, u"<type 8>"},
  };
  list.rows.resize(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " flags " << c.flags);
    list.columnData[0].kind = c.kind;
    FakeCellData& cell = list.rows[0].cells[0];
    cell.shown = u"shown";
    if (c.binary) cell.value = buffer;
    else cell.value.SetString(u"value");
    CControlRowSource source(&list);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    EXPECT_EQ(Walk(source, c.flags), Texts{c.expected});
  }
}

TEST_F(RowSourceTest, DateColumnsReadThroughTheirTextAsDateTimes) {
  struct Case {
    const char16_t* shown;
    SDateTime expected;  // a zero year: an empty text is expected
  } cases[] = {
      {u"14/07/2023 10:20:30", {{14, 7, 2023}, 37230000}},
      {u"14/07/2023", {{14, 7, 2023}, 0}},
      {u"00/00/2023", {{1, 1, 2023}, 0}},
      {u"05/00/2023", {}},
      {u"31/02/2023", {{28, 2, 2023}, 0}},  // the day is limited to the month
      {u"  /  /    ", {}},
      {u"14/07/2023 25:00:00", {}},
  };
  list.columnData[0].dateKind = 2;
  list.rows.resize(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
    list.rows[0].cells[0].shown = c.shown;
    CControlRowSource source(&list);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    ASSERT_TRUE(source.bFirst(&error));
    IControlObject* column = source.GetColumn(0);
    CTypedValue value;
    ASSERT_TRUE(source.bGetValue(column, 0, &value, &error, kRowValueDates));
    column->Release();
    EXPECT_EQ(list.columnData[0].mask, u"own mask");  // put back
    if (c.expected.date.nYear == 0) {
      EXPECT_EQ(TextOf(value), u"");
      continue;
    }
    ASSERT_EQ(value.nType(), kTypeDateTime);
    SDateTime read;
    std::memcpy(&read, value.pData(), sizeof read);
    EXPECT_EQ(nCompareDateTime(read, c.expected), 0);
    EXPECT_EQ(read.nTimeMs, c.expected.nTimeMs);
  }
}

TEST_F(RowSourceTest, DateFlagLeavesOtherColumnsAndTheErrorAlone) {
  CControlRowSource source(&list);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  EXPECT_EQ(Walk(source, kRowValueDates), (Texts{u"a", u"b", u"c"}));
  EXPECT_FALSE(error.bIsError());
}

TEST_F(RowSourceTest, DurationColumnsGiveDurations) {
  list.columnData[0].kind = 20006;
  list.rows.resize(1);
  list.rows[0].cells[0].value.SetString(u"1010203004");
  CControlRowSource source(&list);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_TRUE(source.bFirst(&error));
  IControlObject* column = source.GetColumn(0);
  CTypedValue value;
  ASSERT_TRUE(source.bGetValue(column, 0, &value, &error, kRowValueDates));
  column->Release();
  ASSERT_EQ(value.nType(), kTypeDuration);
  int64_t duration = 0;
  std::memcpy(&duration, value.pData(), sizeof duration);
  EXPECT_EQ(duration, kMsPerDay + 3600000 + 2 * 60000 + 3000 + 4);
}

TEST_F(RowSourceTest, Utf8ColumnsBecomeWideTextOnlyWhenAsked) {
  list.rows.resize(1);
  list.rows[0].cells[0].value.SetAnsiText("\xC3\xA9t\xC3\xA9");
  for (int32_t utf8 : {0, 1}) {
    list.columnData[0].utf8 = utf8;
    CControlRowSource source(&list);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    ASSERT_TRUE(source.bFirst(&error));
    IControlObject* column = source.GetColumn(0);
    CTypedValue plain, converted;
    ASSERT_TRUE(source.bGetValue(column, 0, &plain, &error, 0));
    ASSERT_TRUE(source.bGetValue(column, 0, &converted, &error, kRowValueUtf8));
    column->Release();
    EXPECT_EQ(plain.nLowType(), kTypeOwnAnsiText);
    if (utf8) EXPECT_EQ(TextOf(converted), u"\u00E9t\u00E9");
    else EXPECT_EQ(converted.nLowType(), kTypeOwnAnsiText);
  }
}

TEST_F(RowSourceTest, KeptRowsFollowVisibilityAndDisplayOrder) {
  list.rows[1].visible = false;
  list.displayOrder = {2, 0, 1};
  struct Case {
    int32_t kind;
    bool allRows, displayOrder;
    std::vector<int32_t> kept;
  } cases[] = {
      {9, true, false, {0, 1, 2}},
      {9, false, false, {0, 2}},
      {35, true, true, {2, 0, 1}},
      {102, false, true, {2, 0}},
      {7, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.allRows << " " << c.displayOrder);
    list.kind = c.kind;
    CControlRowSource source(&list);
    source.SetAllRows(c.allRows);
    source.SetDisplayOrder(c.displayOrder);
    ASSERT_TRUE(source.bOpen(&manager, &error));
    std::vector<int32_t> kept;
    for (int32_t i = 0; i < source.nRowCount(); ++i) kept.push_back(source.GetRowObject(i));
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(source.GetRowObject(source.nRowCount()), 0);
  }
}

TEST_F(RowSourceTest, ColumnsAreFoundByName) {
  list.AddColumn({u"CODE", u"Code"});
  for (FakeRow& row : list.rows) row.cells.push_back(row.cells[0]);
  list.rows[1].cells[1].value.SetString(u"B2");
  CControlRowSource source(&list);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_TRUE(source.bFirst(&error));
  ASSERT_TRUE(source.bNext());
  CTypedValue value;
  ASSERT_TRUE(source.bGetValueByName(u"CODE", &value, &error, 0));
  EXPECT_EQ(TextOf(value), u"B2");
  ASSERT_TRUE(source.bReadThroughColumn(u"CODE", kPropColumnKind, &value, &error));
  EXPECT_EQ(value.nLowType(), kTypeInt32);
  EXPECT_FALSE(source.bGetValueByName(u"MISSING", &value, &error, 0));
  EXPECT_EQ(list.refs, 2);  // the source's reference only: the columns were released
}

TEST_F(RowSourceTest, GoToRowSetsOrClearsTheControlsCurrentRow) {
  CControlRowSource source(&list);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  source.GoToRow(2, true);
  EXPECT_EQ(list.currentRow, 2);
  source.GoToRow(1, false);
  EXPECT_EQ(list.currentRow, -1);
}

TEST_F(RowSourceTest, OpenFailsWithoutAGateOrRows) {
  manager.gate = nullptr;
  CControlRowSource unbound(&list);
  EXPECT_FALSE(unbound.bOpen(&manager, &error));
  ReleaseObjGate();
  manager.gate = &gate;
  list.showsRows = false;
  CControlRowSource noRows(&list);
  EXPECT_FALSE(noRows.bOpen(&manager, &error));
}

}  // namespace
