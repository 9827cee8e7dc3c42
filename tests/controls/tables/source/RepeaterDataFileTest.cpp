// A repeater reading the data file "Note" of the database engine (see
// EngineDataFile.h): its template's edit fields show the items "Title" and
// "Size" of the row's record. A live field left for another while its row
// is in edit puts its changed value into the item of the row's record; the
// record is written to the file when the row is left.
#include <gtest/gtest.h>

#include "controls/objectmodel/application/Application.h"
#include "platform/Clock.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace tablewindow;
using enginefile::Title;
using enginefile::Word;

class RepeaterDataFile : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    file_.Start(3);
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
    fixture::ListBoxPartSpec list;
    list.notBound = 0;
    list.fillMode = CListBox::kFillBrowse;
    list.file = u"Note";
    const Bytes templateList =
        ListOf({repeaterwindow::TemplateEdit(u"EDT_TITRE", 0, 4, 4, 90, 22, u"Note.Title"),
                repeaterwindow::TemplateEdit(u"EDT_TAILLE", 1, 100, 4, 90, 22, u"Note.Size")});
    fixture::WindowSpec spec = BasicWindow(7128);
    spec.fieldList =
        ListOf({repeaterwindow::RepeaterRecord({}, templateList, 200, 120, list), EditRecord(u"EDT_AFTER", 1, 130)});
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    ui::RunUntilIdle();
    repeater = dynamic_cast<CRepeater*>(window->pFindField(u"REP1"));
    ASSERT_NE(repeater, nullptr);
    for (int tick = 0; tick < 200 && repeater->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
    title = repeater->pFindTemplateField(u"EDT_TITRE");
    size = repeater->pFindTemplateField(u"EDT_TAILLE");
    ASSERT_TRUE(title && size);
  }
  void TearDown() override {
    pTheApplication()->SetDefaultDataSource(nullptr);
    TableWindow::TearDown();
    file_.Stop();
  }
  // Record n's items as the engine reads them from the file.
  std::u16string Record(int64_t n) {
    EXPECT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), uintptr_t(n), 0, 0x80), 1u);
    return BufferTitle() + u"\t" + enginefile::TextOf(file_.Item(enginefile::kSizeItem));
  }
  std::u16string BufferTitle() { return enginefile::TextOf(file_.Item(enginefile::kTitleItem)); }
  static void Press(CField* field) {
    ui::SendMessage(field->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
    ui::SendMessage(field->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
    ui::RunUntilIdle();
  }
  enginefile::EngineDataFile file_;
  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  CRepeater* repeater = nullptr;
  CField* title = nullptr;
  CField* size = nullptr;
};

TEST_F(RepeaterDataFile, ALiveFieldLeftPutsItsChangeIntoTheRowsRecord) {
  ASSERT_EQ(repeater->nGetRowCount(), 3) << "the rows are read as the window opens";
  int32_t column = -1;
  ASSERT_NE(repeater->pFindLinkedColumn(title, 1, &column), nullptr);
  ASSERT_EQ(repeater->CellText(column, 1), Title(2));
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(ui::GetFocus(), title->hWnd());
  // Leaving a field unchanged writes nothing.
  EXPECT_EQ(Record(3), Title(3) + u"\t30");
  Press(size);
  ASSERT_EQ(ui::GetFocus(), size->hWnd());
  EXPECT_EQ(BufferTitle(), Title(3));
  Press(title);
  ui::SendMessage(title->hWnd(), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Renamed");
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->CellText(column, 1), u"Renamed");
  EXPECT_EQ(Record(3), Title(3) + u"\t30") << "the file's buffer elsewhere";
  Press(size);
  ASSERT_EQ(ui::GetFocus(), size->hWnd());
  EXPECT_EQ(file_.CurrentRecord(), 2) << "the file stands on the row's record";
  EXPECT_EQ(BufferTitle(), u"Renamed") << "the changed value is in the record";
  EXPECT_EQ(Record(2), Title(2) + u"\t20") << "the file keeps it until the row is left";
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(Record(2), u"Renamed\t20");
}

// The current-record event runs at the start of every display that selects
// the row of the file's current record; here its code displays again. The
// twentieth display nested in the others is refused with the name of the
// running element, and the repeater stays usable.
struct SDisplayAgain final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    if (event != 14 || calls >= 30) return;
    ++calls;
    functioncalls::Caller caller;
    caller.Call(functioncalls::RowOf(RepeaterFunctionRows(), 277), 1, {u"REP1", u"psztaCourantEnreg"});
    if (caller.nErrorCode() != 0) errors.push_back({caller.nErrorCode(), caller.Message()});
  }
  int calls = 0;
  std::vector<std::pair<uint32_t, std::u16string>> errors;
};

TEST_F(RepeaterDataFile, DisplaysNestedTwentyDeepAreRefusedWithTheRunningElementsName) {
  SDisplayAgain again;
  repeater->pEventObserver = &again;
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(RepeaterFunctionRows(), 277), 1, {u"REP1", u"psztaCourantEnreg"});
  ui::RunUntilIdle();
  repeater->pEventObserver = nullptr;
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(again.calls, 20) << "the displays the event ran";
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(again.errors.front().first, 10207u);
  const std::u16string& message = again.errors.front().second;
  EXPECT_NE(message.find(u"RepeteurAffiche"), std::u16string::npos) << std::string(message.begin(), message.end());
  caller.Call(functioncalls::RowOf(RepeaterFunctionRows(), 277), 1, {u"REP1", u"I"});
  ui::RunUntilIdle();
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(repeater->nGetRowCount(), 3) << "the repeater is still usable";
}

// The focus moved to a field of the window outside the repeater, by a
// press on it or by the window's focus move: the row in edit is left and
// its record holds the typed value.
TEST_F(RepeaterDataFile, FocusMovedOutOfTheRepeaterWritesTheRowInEdit) {
  struct Case {
    const char* how;
    bool press;
  };
  for (const Case& test : {Case{"the window's focus move", false}, Case{"a press on another field", true}}) {
    SCOPED_TRACE(test.how);
    CField* after = static_cast<CWindow*>(repeater->pWindow)->pFindField(u"EDT_AFTER");
    ASSERT_NE(after, nullptr);
    repeater->SetCurrentRow(1);
    ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    ASSERT_EQ(ui::GetFocus(), title->hWnd());
    ui::SendMessage(title->hWnd(), ui::EM_SETSEL, 0, -1);
    const std::u16string typed = test.press ? u"Pressed" : u"Moved";
    ui::TypeText(typed.c_str());
    ui::RunUntilIdle();
    if (test.press) Press(after);
    else ASSERT_TRUE(after->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), after->hWnd());
    EXPECT_FALSE(repeater->editing) << "the edit ends with the row";
    EXPECT_EQ(Record(2), typed + u"\t20");
  }
}

}  // namespace
