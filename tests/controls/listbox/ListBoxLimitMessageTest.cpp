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
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

struct Box {
  static inline int shown = 0;
  static inline uint32_t owner = 0, flags = 0;
  static inline std::u16string text;
  static int32_t Show(void*, uint32_t o, std::u16string_view t, std::u16string_view, uint32_t f) {
    ++shown, owner = o, flags = f, text = t;
    return 1;
  }
};

class ListBoxLimitMessage : public ::testing::Test {
 protected:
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
    Box::shown = 0;
    previous = platform::InstallMessageBoxHook({Box::Show, nullptr, nullptr});
  }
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
  list->ShowLimitMessage(150);
  EXPECT_EQ(list->limitMessage, 150);
  EXPECT_EQ(Box::shown, 0) << "a window without code shows nothing";
  window->pCodeContext = &context;
  exec_context::AddRef(&context);
  list->ShowLimitMessage(1234567);
  ASSERT_EQ(Box::shown, 1);
  EXPECT_NE(Box::text.find(u"no more than 1 234 567 rows"), std::u16string::npos);
  EXPECT_EQ(Box::owner, window->hWnd());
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
  for (const Row& row : rows) {
    Box::shown = 0;
    CXError error;
    error.nLevel = kErrorLevelError, error.nCode = int32_t(row.code);
    static_cast<CField*>(list)->ReportError(&error);
    EXPECT_EQ(Box::shown, row.shown) << row.code;
    EXPECT_EQ(testkinds::TakePendingCode(), row.pending) << row.code;
  }
}

}  // namespace
