// The row limit of a list is told as an information message on its window,
// the maximum laid out by the number mask, when the window runs code.
#include <gtest/gtest.h>

#include <string>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/MessageBox.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/listcontent/TestListSource.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;

// Stands in for the message box: it records what would have been shown and returns a preset
// answer. Its fields are static and outlive each test, so SetUp resets the count and the answer.
struct Box {
  static inline int shown = 0;
  static inline uint32_t owner = 0, flags = 0;
  static inline std::u16string text;
  static inline int32_t answer = 1;
  // The text is stored as a string of its own, so a test can still read it after the call that
  // supplied the view has ended.
  static int32_t Show(void*, uint32_t o, std::u16string_view t, std::u16string_view, uint32_t f) {
    ++shown, owner = o, flags = f, text = t;
    return answer;
  }
};

class ListBoxLimitMessage : public ::testing::Test {
 protected:
  // The library has to be started before the factory can make the window and the list. The message
  // box hook goes in last and the earlier one is kept for TearDown.
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7752)), 1);
    context.table = kTable.entries;
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 200, 200}));
    ASSERT_EQ(nCreateObjectOfType(CListBox::kControlType, &made), 0);
    list = dynamic_cast<CListBox*>(pFieldOfInterface(made));
    ASSERT_NE(list, nullptr);
    window->AddField(list);
    Box::shown = 0, Box::answer = 1;
    previous = platform::InstallMessageBoxHook({Box::Show, nullptr, nullptr});
  }
  // The hook is restored before anything is taken apart. The window then drops its code context
  // and its fields before the references are released, and the pending code is taken after the
  // queue has run, so that nothing is carried into the next test.
  void TearDown() override {
    platform::InstallMessageBoxHook(previous);
    pTheApplication()->SetCurrentWindow(nullptr);
    window->pCodeContext = nullptr;
    window->ClearFields();
    list->nReleaseReference();
    window->nReleaseReference();
    platform::ui::RunUntilIdle();
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  FakeContext context;
  CWindow* window = nullptr;
  CListBox* list = nullptr;
  platform::MessageBoxHook previous;
};

TEST_F(ListBoxLimitMessage, TheLimitIsShownOnTheWindowWhenItRunsCode) {
  // Without a code context the limit is just stored in the list. The second call, with a context,
  // shows it once, with 1234567 written in groups of three digits.
  list->ShowLimitMessage(150);
  EXPECT_EQ(list->limitMessage, 150);
  EXPECT_EQ(Box::shown, 0) << "a window without code shows nothing";
  window->pCodeContext = &context;
  exec_context::AddRef(&context);
  list->ShowLimitMessage(1234567);
  ASSERT_EQ(Box::shown, 1);
  EXPECT_NE(Box::text.find(u"no more than 1 234 567 rows"), std::u16string::npos);
  EXPECT_EQ(Box::owner, window->hWnd());
  // The mask picks out the icon bits of the flags, and 64 is the information icon.
  EXPECT_EQ(Box::flags & 0xF0u, 64u);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u) << "shown, not left pending";
}

// The field's error report shows the row limit and an unreadable record
// itself; any other error is left pending.
TEST_F(ListBoxLimitMessage, TheErrorReportShowsTheLimitAndTheUnreadableRecordItself) {
  window->pCodeContext = &context;
  exec_context::AddRef(&context);
  struct Row {
    uint32_t code;
    int shown;
    uint32_t pending;
  } rows[] = {{10164, 1, 0}, {10463, 1, 0}, {10039, 0, 10039}};
  // The hook's count and the pending code are two sides of one choice: a code shown by the list
  // leaves 0 pending, and a code it does not show comes back unchanged.
  for (const Row& row : rows) {
    Box::shown = 0;
    CXError error;
    error.nLevel = kErrorLevelError, error.nCode = int32_t(row.code);
    static_cast<CField*>(list)->ReportError(&error);
    EXPECT_EQ(Box::shown, row.shown) << row.code;
    EXPECT_EQ(testkinds::TakePendingCode(), row.pending) << row.code;
  }
}

// A browsing list asks before it selects more than 500 rows at once: the
// range of a Shift tap, of Ctrl+Shift from the current row, and every row.
TEST_F(ListBoxLimitMessage, ABrowsingListAsksBeforeSelectingMoreThan500Rows) {
  window->pCodeContext = &context;
  exec_context::AddRef(&context);
  listtest::CTestListSource source(1000);
  list->fillMode = CListBox::kFillBrowse;
  list->linkedFile = u"CLIENT";
  list->browseItem = u"Name";
  list->multipleSelection = 1;
  list->SetListSource(&source);
  ASSERT_TRUE(list->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  list->LoadRowsUpTo(-1);
  ASSERT_EQ(list->nGetRowCount(), 1000);
  constexpr uint32_t kShift = 0x2000000, kCtrl = 0x4000000;
  // Both ends of a range count. Rows 0 to 499 are 500 rows and pass without a question, while 0 to
  // 500 are 501 and need one. With Ctrl the range starts at the current row: 500 to 999 is 500
  // rows, 498 to 999 is 502.
  struct Tap {
    uint32_t modifiers;
    int32_t current, row, answer, asked;
    bool done;
  } taps[] = {
      {kShift, 0, 499, ui::IDNO, 0, true},  // rows 0 to 499: not asked
      {kShift, 0, 500, ui::IDNO, 1, false},
      {kShift, 0, 500, ui::IDYES, 1, true},
      {kShift | kCtrl, 500, 999, ui::IDNO, 0, true},  // 500 rows from the current one
      {kShift | kCtrl, 498, 999, ui::IDNO, 1, false},
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.row);
    // Row 0 is selected first and the current row is then moved on its own, so the two possible
    // starts of the range differ in the Ctrl cases.
    list->SetCurrentAndSelect(0);
    list->SetCurrentRow(tap.current);
    // The cases that expect no question are given the answer no, so a question asked by mistake
    // would cancel the tap and leave the caret where it was.
    Box::shown = 0, Box::answer = tap.answer;
    list->OnMultiSelectClick(tap.row, tap.modifiers);
    EXPECT_EQ(Box::shown, tap.asked);
    if (tap.asked) EXPECT_NE(Box::text.find(tap.row == 500 ? u"501" : u"502"), std::u16string::npos);
    EXPECT_EQ(list->nCaretRow(), tap.done ? tap.row : tap.current) << "no: the gesture is cancelled";
  }
  list->SetCurrentAndSelect(3);
  Box::shown = 0, Box::answer = ui::IDNO;
  // Selecting 1000 rows is over the limit as well. The answer no keeps the single row 3, and the
  // second call with yes selects them all.
  list->SelectAll();
  EXPECT_EQ(Box::shown, 1);
  EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{3}) << "no: the selection stays";
  Box::answer = ui::IDYES;
  list->SelectAll();
  EXPECT_EQ(list->SelectedRows().size(), 1000u);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
  list->ClearSelectionMarks();
  // The browse has to end while the source, a local of this test, still exists, since the list is
  // released later in TearDown.
  list->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

}  // namespace
