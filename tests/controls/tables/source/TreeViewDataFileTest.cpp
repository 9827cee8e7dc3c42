// A window's tree view whose level source list names the data file "Note"
// of the database engine (kp200nd.so, loaded as component 7 by the
// machine's component manager) and its item "Title": each record's title
// is the path of a node, made with the nodes missing on the way; the first
// page of records is read when the window opens, the rest in batches on
// the list's timer, and the nodes stop at the view's row limit with its
// message. The level source list itself is read field by field.
#include <gtest/gtest.h>

#include "common/component/DatabaseContextFace.h"
#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/tables/tree/LevelSourceList.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "platform/Clock.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tools/fixturekit/TreeViewDescriptionWriter.h"

namespace {

using namespace tablewindow;
using enginefile::Word;
using View = CTreeViewTable;

Bytes ViewRecord(const std::u16string& levelSources) {
  fixture::TreeViewPartSpec spec;
  spec.levelSources = levelSources;
  fixture::FieldRecordSpec record;
  record.kind = View::kControlType;
  record.base.name = u"TREE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 130;
  record.appearance = fixture::DefaultAppearanceRecord(View::kControlType);
  record.kindPart = fixture::TreeViewPart(spec);
  return fixture::FieldRecord(record);
}

class TreeViewDataFile : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    file_.Start(0);
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
  }
  void TearDown() override {
    pTheApplication()->SetDefaultDataSource(nullptr);
    TableWindow::TearDown();
    file_.Stop();
  }
  // Records whose titles are the paths, in record order.
  void AddPaths(const std::vector<std::u16string>& paths) {
    for (const std::u16string& path : paths) {
      CTypedValue title;
      title.SetString(path.c_str());
      ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem, Word(u""),
                            Word(&title)),
                1u);
      ASSERT_EQ(file_.nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
    }
  }
  // The window opened as the machine opens it, before any timer step;
  // a row limit given is set before its window is made, which fills the
  // view.
  View* Open(const std::u16string& levelSources = u"Note;;Title\t", int32_t maximumRows = 0) {
    fixture::WindowSpec spec = BasicWindow(7127);
    spec.fieldList = ListOf({ViewRecord(levelSources), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    auto* view = window ? dynamic_cast<View*>(window->pFindField(u"TREE1")) : nullptr;
    if (!view) return nullptr;
    view->maximumRows = maximumRows;
    if (!window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    window->RunOpening();
    return view;
  }
  void RunTimer(View* view) {
    for (int tick = 0; tick < 200 && view->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
  }
  static std::vector<std::u16string> Paths(View* view) {
    std::vector<std::u16string> paths;
    for (int32_t row = 0; row < view->nGetRowCount(); ++row) paths.push_back(view->nNodePath(row));
    return paths;
  }

  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
};

TEST_F(TreeViewDataFile, EachRecordsPathMakesItsNodeWithTheMissingOnesOnTheWay) {
  AddPaths({u"A\tB", u"A\tC", u"D", u"A\tB\tE", u"a\tc"});
  View* view = Open();
  ASSERT_NE(view, nullptr);
  RunTimer(view);
  EXPECT_EQ(view->fillMode, CListBox::kFillMemory);
  EXPECT_EQ(view->linkedFile, u"Note");
  const std::vector<std::u16string> expected = {u"A", u"A\tB", u"A\tB\tE", u"A\tC", u"D"};
  EXPECT_EQ(Paths(view), expected) << "a path of another case names the node that stands there";
  EXPECT_EQ(view->Content().nTreeNodes(), 5);
  EXPECT_FALSE(view->Content().bTreeFilling());
  // A node made on the way stands for no record; a record's last node
  // keeps its record, which the file reads again.
  ASSERT_NE(view->nRowNode(0), nullptr);
  EXPECT_EQ(view->nRowNode(0)->position, listsource::kNoPosition);
  CListRow* node = view->nRowNode(2);
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(view->pDataFileSource()->bRestorePosition(node->position, listsource::kRestoreKeep));
  EXPECT_EQ(file_.CurrentRecord(), 4);
  // Displayed again, the view is made anew from the file.
  view->nBoundOperation(1, nullptr, nullptr);
  RunTimer(view);
  EXPECT_EQ(Paths(view), expected);
  EXPECT_EQ(view->Content().nTreeNodes(), 5);
}

TEST_F(TreeViewDataFile, TheRecordsBeyondTheFirstPageComeInBatchesOnTheTimer) {
  constexpr int32_t kRecords = 120;
  std::vector<std::u16string> paths;
  for (int32_t n = 1; n <= kRecords; ++n) paths.push_back(u"G" + enginefile::Number(n / 10) + u"\t" + enginefile::Number(n));
  AddPaths(paths);
  View* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Content().bTreeFilling());
  ASSERT_TRUE(view->Content().bTimerRunning());
  const int32_t firstPage = view->nGetRowCount();
  EXPECT_GT(firstPage, 0);
  EXPECT_LT(firstPage, kRecords);
  ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
  ui::RunUntilIdle();
  EXPECT_GT(view->nGetRowCount(), firstPage) << "one step reads a batch";
  RunTimer(view);
  EXPECT_FALSE(view->Content().bTreeFilling());
  EXPECT_EQ(view->nTopLevelCount(), 13);
  EXPECT_EQ(view->nGetRowCount(), kRecords + 13);
  EXPECT_EQ(view->nNodePath(view->nGetRowCount() - 1), u"G12\t120");
  EXPECT_EQ(view->limitMessage, 0);
}

// Three records need 2, 2 and 1 new nodes: a path that needs more nodes
// than the limit leaves room for is not added and ends the fill.
TEST_F(TreeViewDataFile, TheNodesStopAtTheRowLimitWithItsMessage) {
  struct Case {
    int32_t maximum, rows, message;
  } cases[] = {{5, 5, 0}, {4, 4, 4}, {3, 2, 3}, {1, 0, 1}};
  AddPaths({u"A\tB", u"C\tD", u"E"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    View* view = Open(u"Note;;Title\t", c.maximum);
    ASSERT_NE(view, nullptr);
    RunTimer(view);
    EXPECT_EQ(view->nGetRowCount(), c.rows);
    EXPECT_EQ(view->limitMessage, c.message);
    EXPECT_FALSE(view->Content().bTreeFilling());
    EXPECT_FALSE(view->Content().bTimerRunning());
  }
}

TEST_F(TreeViewDataFile, AViewWithoutLevelSourceIsFilledByTheProgram) {
  AddPaths({u"A"});
  View* view = Open(u"");
  ASSERT_NE(view, nullptr);
  RunTimer(view);
  EXPECT_EQ(view->fillMode, CListBox::kFillByProgram);
  EXPECT_EQ(view->nGetRowCount(), 0);
}

TEST(LevelSourceList, EntriesAndTheirFields) {
  struct Case {
    const char16_t* text;
    int32_t index;
    bool complete;
    const char16_t *source, *first, *second;
    int32_t levels;
  } cases[] = {
      {u"Note;Size;Title;x;y\t", 0, true, u"Note", u"Size", u"Title", 1},
      {u"Note;:Size;:Title;x;y\t", 0, true, u"Note", u"Note:Size", u"Note:Title", 1},
      {u"Note;Size;Title;x\t", 0, false, u"Note", u"Size", u"Title", 1},
      {u"A;;a;;\tB;;b;;\t", 1, true, u"B", u"", u"b", 2},
      {u"A;;a;;\tB;;b;;\t", 3, false, u"", u"", u"", 2},
      {u"@U;k;i;;", 0, true, u"U", u"k", u"i", CLevelSourceList::kUniformLevels},
      {u"", 0, false, u"", u"", u"", 0},
      {u"A;;a;;\t", -1, false, u"", u"", u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CLevelSourceList list;
    list.text = c.text;
    std::u16string source, first, second, fourth, fifth;
    std::u16string* fields[CLevelSourceList::kFields] = {&source, &first, &second, &fourth, &fifth};
    EXPECT_EQ(list.GetEntry(c.index, fields), c.complete);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(list.nLevelCount(), c.levels);
  }
  CLevelSourceList list;
  list.text = u"Note;Size\t";
  std::u16string source;
  std::u16string* onlySource[CLevelSourceList::kFields] = {&source, nullptr, nullptr, nullptr, nullptr};
  EXPECT_TRUE(list.GetEntry(0, onlySource)) << "the fields not asked for may be missing";
  EXPECT_EQ(source, u"Note");
}

}  // namespace
