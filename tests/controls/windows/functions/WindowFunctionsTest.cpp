// The language functions on windows called as the machine calls them, on
// windows opened from their descriptions on the headless display.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/appearance/utilities/ColourModels.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FieldTransfers.h"
#include "controls/windows/functions/WindowGeometry.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;
using functioncalls::Caller;
using functioncalls::RowOf;

// The cases call rows of the function tables through a Caller and check the result, the error
// code, the message and what became of the windows and fields. Effects that wait for the running
// code to end, such as a close by name or a focus asked for later, are checked once before and
// once after ui::RunUntilIdle. Functions that open windows take the descriptions and the window
// code from the Caller's machine, and the field transfers read and write an item store held in
// memory. The current window belongs to the application, so a call that names no window depends on
// whichever was set last.
constexpr uint32_t kErrWindowNotFound = 10001, kErrInvalidState = 10059, kErrNotAField = 10063, kErrBadMode = 10042,
                   kErrNotACamera = 10108,
                   kErrNoCalendar = 10414;

class WindowFunctions : public WindowOpening {
 protected:
  // Two windows open side by side; the first is current.
  void SetUp() override {
    WindowOpening::SetUp();
    // Every field made by OpenNamed is of the plain kind whatever its name says, so EDT_Name is no
    // edit field here.
    main = OpenNamed(u"WIN_Main", {u"EDT_Name", u"BTN_OK"});
    // Number 3 is left out so that counting the array meets a gap, and OPT with OPT_2 gives the
    // underscore form of an element's name.
    other = OpenNamed(u"WIN_Other", {u"BTN[1]", u"BTN[2]", u"BTN[4]", u"OPT", u"OPT_2"});
    other->pszAliasName = u"Second";
    // Set after both openings, so that main is current whatever they left behind.
    pTheApplication()->SetCurrentWindow(main);
  }
  void TearDown() override {
    // A request still pending would point to a field of a window that is about to go, so it is
    // taken out before the windows are torn down.
    TakePendingFocusRequest(&taken);
    WindowOpening::TearDown();
  }
  // A window of an edit field (of the input kind given) and a plain field.
  CWindow* OpenEditWindow(const std::u16string& editName, int32_t kind) {
    fixture::EditPartSpec edit;
    edit.kind = kind;
    edit.mask = kind == CEdit::kDate ? u"JJ/MM/AAAA" : u"";
    edit.minimum = edit.maximum = edit.hint = u"";
    fixture::FieldRecordSpec record;
    record.kind = CEdit::kControlType;
    record.base.name = editName;
    record.base.width = 120, record.base.height = 24;
    record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
    record.kindPart = fixture::EditPart(edit);
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Edit";
    // The plain field BTN is there for the cases that need a field which is not an edit field.
    spec.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"BTN")});
    CWindow* window = Loaded(spec);
    EXPECT_TRUE(Open(window, false));
    // The new window becomes the current one; the cases that call this make main current again at
    // their end.
    pTheApplication()->SetCurrentWindow(window);
    return window;
  }
  CWindow* OpenNamed(const std::u16string& name, const std::vector<std::u16string>& fields) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = name;
    std::vector<Bytes> entries;
    for (const std::u16string& field : fields) entries.push_back(FieldEntry(testkinds::kPlainKind, field));
    spec.fieldList = ListOf(entries);
    CWindow* window = Loaded(spec);
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(Open(window, false));
    return window;
  }
  CWindow* main = nullptr;
  CWindow* other = nullptr;
  Caller caller;
  FocusRequest taken;
};

TEST_F(WindowFunctions, WindowsAreFoundByNameOrAliasWithoutRegardToLetterCase) {
  // A named null for the row that finds nothing, since expected is a reference to a pointer.
  CWindow* const none = nullptr;
  const struct {
    const char16_t* name;
    CWindow* const& expected;
  } cases[] = {
      {u"", main}, {u"WIN_Main", main}, {u"win_other", other}, {u"SECOND", other}, {u"WIN_None", none},
  };
  for (const auto& c : cases) {
    // The names are plain ASCII, so narrowing them character by character for the trace loses
    // nothing.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(pFindWindow(c.name), c.expected);
  }
  EXPECT_EQ(pFindWindow(nullptr), nullptr);
  pTheApplication()->SetCurrentWindow(nullptr);
  EXPECT_EQ(pFindWindow(u""), main) << "without a current window the empty name is the main window";
  EXPECT_EQ(pszMainWindowName(), u"WIN_MAIN");
  main->pszAliasName = u"Principal";
  EXPECT_EQ(pszMainWindowName(), u"PRINCIPAL") << "the alias is the name shown";
  main->pszAliasName.clear();
}

TEST_F(WindowFunctions, CloseByNameTakesTheReturnValueAndClosesOnceTheCodeHasEnded) {
  // The syntax number picks the form of the call: 2 takes a name and a return value, 1 a name
  // alone, 0 nothing.
  const ControlsFunctionRow& close = RowOf(WindowOpeningFunctionRows(), 2);
  CTypedValue value;
  value.SetInt32(42);
  caller.Call(close, 2, {u"Second", &value});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_TRUE(ui::IsWindow(other->hWnd())) << "the caller may be the window's own code";
  int32_t returned = 0;
  other->vReturnValue.nGetInt32(&returned);
  EXPECT_EQ(returned, 42);
  // The close waits in the queue until here; the return value was already stored when the call
  // came back.
  ui::RunUntilIdle();
  EXPECT_FALSE(ui::IsWindow(other->hWnd()));
  // The CWindow object outlives its system window, so its state and return value can still be
  // read.
  EXPECT_EQ(nWindowState(other), kStateClosed);

  caller.Call(close, 1, {u"WIN_Other"});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound) << "a closed window is not found";
  EXPECT_NE(caller.Message().find(u"WIN_Other"), std::u16string::npos);

  main->vReturnValue.SetInt32(7);
  caller.Call(close, 0, {});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  ui::RunUntilIdle();
  EXPECT_FALSE(ui::IsWindow(main->hWnd())) << "no name: the current window";
  main->vReturnValue.nGetInt32(&returned);
  EXPECT_EQ(returned, 7) << "without a value the earlier return value stays";
}

// The events a window runs, in their order.
struct EventLog final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
  std::vector<uint32_t> events;
};

TEST_F(WindowFunctions, TheProgramsCloseRunsTheClosingCodeButNotTheUsersCloseRequest) {
  const ControlsFunctionRow& close = RowOf(WindowOpeningFunctionRows(), 2);
  const ControlsFunctionRow& state = RowOf(WindowGeometryFunctionRows(), 74);
  // The two roads use different windows because each ends with its window destroyed.
  const struct {
    const char* road;
    CWindow* window;
    std::function<void()> call;
  } roads[] = {
      {"close by name", other, [&] { caller.Call(close, 1, {u"WIN_Other"}); }},
      {"the closed state", main, [&] { caller.Call(state, 2, {u"WIN_Main", kStateClosed}); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    EventLog log;
    road.window->pEventObserver = &log;
    // The window has code: its closing code runs.
    road.window->pCodeContext = &caller.Machine().windowCode;
    // The pointer is set directly, so the reference that the window now holds is counted by hand.
    ++caller.Machine().windowCode.references;
    road.call();
    ASSERT_EQ(caller.nErrorCode(), 0u);
    ui::RunUntilIdle();
    EXPECT_FALSE(ui::IsWindow(road.window->hWnd()));
    // log ends with this round of the loop, so the window must not keep its address.
    road.window->pEventObserver = nullptr;
    // The program's close leaves the validation event out altogether, and the closing event comes
    // exactly once even though the close is carried out later, from the queue.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), CWindow::kEventValidation), 0);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), CWindow::kEventClosing), 1);
  }
}

TEST_F(WindowFunctions, SetWindowRectMovesAndSizesOnlyWhatIsGiven) {
  // The first four numbers are the arguments, where -1 leaves a measure as it is; the last four
  // are what is expected. The rows build on each other: the third gives only the top, 60, and
  // expects the left 30 of the row before. An expected size of 0 stands for the size as opened,
  // except in the row with width -5, where the width really becomes 0.
  const struct {
    int32_t left, top, width, height;
    int32_t x, y, w, h;
  } cases[] = {
      {-1, -1, -1, -1, 10, 20, 0, 0},  // nothing changes (sizes: as opened)
      {30, 40, -1, -1, 30, 40, 0, 0},
      {-1, 60, -1, -1, 30, 60, 0, 0},  // one coordinate given, the other stays
      {-1, -1, 300, -1, 30, 60, 300, 0},
      {-1, -1, -1, 90, 30, 60, 300, 90},
      {-1, -1, -5, -1, 30, 60, 0, 90},  // a negative size counts as 0
  };
  const ControlsFunctionRow& rect = RowOf(WindowGeometryFunctionRows(), 89);
  const int32_t openedWidth = nWindowMeasure(*main, WindowMeasure::kWidth);
  const int32_t openedHeight = nWindowMeasure(*main, WindowMeasure::kHeight);
  // Gives the first row, which changes nothing, a known position to find again.
  SetWindowRect(*main, 10, 20, -1, -1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.width << "," << c.height);
    caller.Call(rect, 0, {u"WIN_Main", c.left, c.top, c.width, c.height});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    ui::Rect outer{};
    ui::WindowRect(main->hWnd(), &outer);
    EXPECT_EQ(outer.left, c.x);
    EXPECT_EQ(outer.top, c.y);
    EXPECT_EQ(outer.Width(), c.w ? c.w : (c.width == -5 ? 0 : openedWidth));
    EXPECT_EQ(outer.Height(), c.h ? c.h : openedHeight);
    EXPECT_EQ(nWindowMeasure(*main, WindowMeasure::kScreenLeft), c.x);
    EXPECT_EQ(nWindowMeasure(*main, WindowMeasure::kScreenTop), c.y);
  }
  caller.Call(rect, 0, {u"WIN_None", 1, 1, 1, 1});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
  // Sizes from the code are outside input: the largest ones do not bring
  // the display down.
  caller.Call(rect, 0, {u"WIN_Main", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  ui::UpdateWindow(main->hWnd());
  ui::RunUntilIdle();
  ASSERT_TRUE(ui::IsWindow(main->hWnd()));
  ui::Rect outer{};
  ui::WindowRect(main->hWnd(), &outer);
  // INT32_MIN and INT32_MAX are held to the window's own limit, so the left edge and the width end
  // up as the same number with opposite signs.
  EXPECT_EQ(outer.left, -CWindow::kNoMaximumSize);
  EXPECT_EQ(outer.Width(), CWindow::kNoMaximumSize);
}

TEST_F(WindowFunctions, TheGettersAnswerForTheNamedOrTheCurrentWindow) {
  const ControlsFunctionRow& width = RowOf(WindowGeometryFunctionRows(), 65);
  const ControlsFunctionRow& interiorLeft = RowOf(WindowGeometryFunctionRows(), 70);
  SetWindowRect(*other, 50, 60, 200, 100);
  caller.Call(width, 1, {u"WIN_Other"});
  EXPECT_EQ(caller.Result().integer, 200);
  caller.Call(width, 0, {});
  EXPECT_EQ(caller.Result().integer, main->nWidth) << "no name: the current window";
  caller.Call(interiorLeft, 1, {u"WIN_Other"});
  ui::Point interior{0, 0};
  ui::ClientToScreen(other->hWnd(), &interior);
  // The interior's left edge is given in screen coordinates, so the client area's origin is mapped
  // to the screen before the two are compared.
  EXPECT_EQ(caller.Result().integer, interior.x);
  EXPECT_GE(interior.x, 50) << "the interior lies inside the outer rectangle";
  caller.Call(width, 1, {u"WIN_None"});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
  // A refused getter answers 0 besides its error, so the error code has to be read to tell it from
  // a real measure.
  EXPECT_EQ(caller.Result().integer, 0);
}

TEST_F(WindowFunctions, ParkingKeepsTheFirstPositionAndStateZeroBringsTheWindowBack) {
  const ControlsFunctionRow& state = RowOf(WindowGeometryFunctionRows(), 74);
  SetWindowRect(*other, 70, 80, -1, -1);
  caller.Call(state, 2, {u"WIN_Other", kStateParked});
  EXPECT_EQ(caller.Result().integer, 0) << "the previous state";
  // A second parking that saved the position again would save the parked place, and the return to
  // the normal state would then bring the window back there and not to (70, 80).
  caller.Call(state, 2, {u"WIN_Other", kStateParked});
  EXPECT_EQ(caller.Result().integer, kStateParked);
  caller.Call(state, 1, {u"WIN_Other"});
  EXPECT_EQ(caller.Result().integer, kStateParked);
  caller.Call(state, 2, {u"WIN_Other", kStateNormal});
  ui::Rect outer{};
  ui::WindowRect(other->hWnd(), &outer);
  EXPECT_EQ(outer.left, 70) << "parked twice, the first saved position stays";
  EXPECT_EQ(outer.top, 80);
  caller.Call(state, 1, {u"WIN_Other"});
  EXPECT_EQ(caller.Result().integer, kStateNormal);
}

TEST_F(WindowFunctions, StatesOutsideTheTableAreRefusedAndMarkersSetTheZOrder) {
  const ControlsFunctionRow& state = RowOf(WindowGeometryFunctionRows(), 74);
  // The refused values include 3 and 5, small numbers close to real states, so the check goes by
  // the table and not just by a lower and an upper bound.
  for (int32_t value : {3, 5, -1, 4096}) {
    SCOPED_TRACE(value);
    caller.Call(state, 2, {u"WIN_Main", value});
    EXPECT_EQ(caller.nErrorCode(), kErrInvalidState);
  }
  // Syntax 4 takes a text in the place of the state number. A text that is not a marker answers
  // -1, while the marker in the next call is accepted and answers 0.
  caller.Call(state, 4, {u"WIN_Main", std::u16string(u"x")});
  EXPECT_EQ(caller.Result().integer, -1) << "a text that is no marker";
  caller.Call(state, 4, {u"WIN_Main", std::u16string(u"\x02")});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 0);
  caller.Call(state, 3, {kStateMinimised});
  EXPECT_EQ(main->nState, kStateMinimised) << "the form without a window: the current one";
  caller.Call(state, 2, {u"WIN_None", kStateNormal});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
}

TEST_F(WindowFunctions, TheScreenSizeIsTheScreensWidthAndHeightAfterTwoZeros) {
  const ControlsFunctionRow& screen = RowOf(WindowGeometryFunctionRows(), 343);
  caller.Call(screen, 0, {});
  const std::string width = std::to_string(ui::SystemMetric(ui::SM_CXSCREEN));
  const std::string height = std::to_string(ui::SystemMetric(ui::SM_CYSCREEN));
  // Four numbers parted by tabs; a screen of 1024 by 768 would give 0, 0, 1024 and 768. The sizes
  // are asked of the display, so the case does not depend on them.
  const std::string expected = "0\t0\t" + width + "\t" + height;
  EXPECT_EQ(caller.Result().text, std::u16string(expected.begin(), expected.end()));
  caller.Call(screen, 1, {u"WIN_None"});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
  // The failure gives an empty text and not four zeros, so it cannot be taken for a screen without
  // size.
  EXPECT_EQ(caller.Result().text, u"");
}

TEST_F(WindowFunctions, FieldsExistInTheCurrentWindowOrInANamedOne) {
  const ControlsFunctionRow& exists = RowOf(FieldReferenceFunctionRows(), 129);
  // A name without a window is looked up in the current one only: BTN[1] is a field of WIN_Other
  // and gives 0, while WIN_Other.BTN[1] gives 1. An unknown window gives 0 like an unknown field.
  const struct {
    const char16_t* name;
    int32_t expected;
  } cases[] = {{u"EDT_Name", 1}, {u"BTN[1]", 0}, {u"WIN_Other.BTN[1]", 1}, {u"", 0}, {u"Missing", 0},
               {u"WIN_None.EDT_Name", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    caller.Call(exists, 0, {c.name});
    EXPECT_EQ(caller.Result().type, kTypeBoolean);
    EXPECT_EQ(caller.Result().integer, c.expected);
  }
  const ControlsFunctionRow& first = RowOf(FieldReferenceFunctionRows(), 203);
  caller.Call(first, 0, {});
  // The first field is the first in the order of the window's description, in which OpenNamed
  // lists the names it is given.
  EXPECT_EQ(caller.Result().text, u"EDT_Name");
  caller.Call(first, 1, {u"WIN_Other"});
  EXPECT_EQ(caller.Result().text, u"BTN[1]");
  caller.Call(first, 1, {u"WIN_None"});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
}

TEST_F(WindowFunctions, ArrayElementsAreFoundByBracketOrUnderscoreAndCountedToTheFirstGap) {
  CField* first = other->pFindField(u"BTN[1]");
  CField* option = other->pFindField(u"OPT");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(pArrayElement(*first, 2), other->pFindField(u"BTN[2]"));
  EXPECT_EQ(pArrayElement(*first, 4), other->pFindField(u"BTN[4]"));
  EXPECT_EQ(pArrayElement(*first, 3), nullptr);
  EXPECT_EQ(pArrayElement(*option, 2), other->pFindField(u"OPT_2"));
  // The bare name does not pass for element 1: without a field OPT_1 or OPT[1] the search gives
  // null, although the count below is 1.
  EXPECT_EQ(pArrayElement(*option, 1), nullptr);
  EXPECT_EQ(nCountArrayElements(*first), 2) << "elements 1, 2 and 4: counting stops at 3";
  EXPECT_EQ(nCountArrayElements(*option), 1);
  const ControlsFunctionRow& count = RowOf(FieldReferenceFunctionRows(), 176);
  pTheApplication()->SetCurrentWindow(other);
  // The count does not start at the element given: asked for BTN[2], it still finds elements 1 and
  // 2 and answers 2.
  caller.Call(count, 0, {u"BTN[2]"});
  EXPECT_EQ(caller.Result().integer, 2);
  caller.Call(count, 0, {u"Missing"});
  EXPECT_EQ(caller.Result().integer, 0);

  const ControlsFunctionRow& focused = RowOf(FieldReferenceFunctionRows(), 178);
  const struct {
    const char16_t* field;
    int32_t index;
  } cases[] = {{u"BTN[4]", 4}, {u"OPT_2", 2}, {u"OPT", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field, c.field + std::char_traits<char16_t>::length(c.field)));
    // The answer is read from the focused field's name: BTN[4] gives 4, OPT_2 gives 2, and OPT,
    // which carries no number, gives 0.
    ui::SetFocus(other->pFindField(c.field)->hWnd());
    caller.Call(focused, 0, {});
    EXPECT_EQ(caller.Result().integer, c.index);
  }
}

// A box of options focused gives the option its focus mark is on.
TEST_F(WindowFunctions, TheFocusedIndexOfABoxOfOptionsIsItsFocusedOption) {
  fixture::FieldRecordSpec record;
  record.kind = CCheckBox::kControlType;
  record.base.name = u"CBX_Days";
  record.base.width = 120, record.base.height = 80;
  record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  record.kindPart = fixture::OptionsPart({.columns = 1, .captions = {u"Mon", u"Tue", u"Wed"}});
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Days";
  spec.fieldList = ListOf({fixture::FieldRecord(record)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  auto* days = dynamic_cast<CCheckBox*>(window->pFindField(u"CBX_Days"));
  ASSERT_NE(days, nullptr);
  ui::SetFocus(days->hWnd());
  ui::RunUntilIdle();
  // The key moves the focus mark from option 0 to option 1. The function counts options from 1, so
  // its answer is 1 + 1 = 2.
  ui::SendMessage(days->hWnd(), ui::WM_KEYDOWN, ui::VK_DOWN, 0);
  ASSERT_EQ(days->focusIndex, 1);
  caller.Call(RowOf(FieldReferenceFunctionRows(), 178), 0, {});
  EXPECT_EQ(caller.Result().integer, 2) << "the second option, not a number of the box's name";
}

TEST_F(WindowFunctions, AFieldsHandleIsItsSystemWindow) {
  const ControlsFunctionRow& handle = RowOf(FieldReferenceFunctionRows(), 30);
  caller.Call(handle, 0, {u"BTN_OK"});
  EXPECT_EQ(caller.Result().type, kTypeInt32Wide);
  EXPECT_EQ(caller.Result().handle, main->pFindField(u"BTN_OK")->hWnd());
  // The equality above would also hold if neither side had a system window, so the handle is
  // checked against 0 as well.
  EXPECT_NE(caller.Result().handle, 0u);
  caller.Call(handle, 0, {u"Missing"});
  EXPECT_EQ(caller.nErrorCode(), kErrNotAField);
}

// Only the commands a field's window takes as menu commands are sent; the
// window's own ones are left to it, any other is refused.
TEST_F(WindowFunctions, ACommandIsSentToTheFieldsWindowWhenItTakesIt) {
  const ControlsFunctionRow& command = RowOf(FieldCommandFunctionRows(), 255);
  // The accepted numbers form no single range: 31901 and 31904 are sent while 31903 between them
  // is refused, and so is 32114 right after 32113. A command has to be tested against the single
  // numbers.
  const struct {
    const char16_t* field;
    int32_t number;
    uint32_t error;
  } cases[] = {
      {u"BTN_OK", 31901, 0},  {u"BTN_OK", 31904, 0},     {u"BTN_OK", 31906, 0},
      {u"BTN_OK", 32113, 0},  {u"BTN_OK", 31926, 0},     {u"BTN_OK", 31930, 0},
      {u"BTN_OK", 31903, kErrBadMode}, {u"BTN_OK", 32114, kErrBadMode}, {u"Missing", 31901, kErrNotAField},
  };
  for (const auto& c : cases) {
    caller.Call(command, 0, {c.field, c.number});
    EXPECT_EQ(caller.nErrorCode(), c.error) << c.number;
  }
}

// The delay in hundredths of a second: armed, then stopped by a delay of
// 0, which gives back the one before.
TEST_F(WindowFunctions, TheAutomaticButtonIsArmedAndStoppedByItsDelay) {
  const ControlsFunctionRow& button = RowOf(FieldCommandFunctionRows(), 199);
  caller.Call(button, 1, {u"WIN_Main", u"BTN_OK", 500});
  EXPECT_EQ(caller.Result().integer, 0);
  // The delay is given in hundredths of a second and kept in milliseconds: 500 times 10 is 5000.
  // The next call turns it back into 500.
  EXPECT_EQ(main->nCountdownDelay, 5000);
  EXPECT_EQ(main->pszCountdownButton, u"BTN_OK");
  EXPECT_NE(main->idCountdownTimer, 0u);
  // The form without a delay counts as a delay of 0, so it stops the timer and clears its number,
  // and its result is the delay that was running.
  caller.Call(button, 0, {u"WIN_Main", u"BTN_OK"});
  EXPECT_EQ(caller.Result().integer, 500);
  EXPECT_EQ(main->nCountdownDelay, 0);
  EXPECT_EQ(main->idCountdownTimer, 0u);
  caller.Call(button, 1, {u"WIN_None", u"BTN_OK", 100});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
}

// Camera calls on other fields are refused; the device's recorder plays,
// stops and closes, and refuses an unknown command.
TEST_F(WindowFunctions, CameraCallsReportWhatIsMissingAndTheVoiceRecorderRuns) {
  // The recorder rows share one device and have to stay in this order: command 1 starts it, 3
  // follows, then it is started again before 4. The unknown command 7 answers 0 without an error
  // code, unlike the camera calls, which set one for a wrong field and for a missing field alike.
  const struct {
    uint32_t element, syntax;
    std::vector<functioncalls::Argument> arguments;
    uint32_t error;
    int32_t result;
  } cases[] = {
      {227, 1, {u"BTN_OK", 1}, kErrNotACamera, 0},
      {226, 1, {u"Missing", u"photo.jpg", 2}, kErrNotACamera, 0},
      {233, 2, {u"BTN_OK", 2, 0, 0}, kErrNotACamera, 0},
      {309, 1, {1, u"memo.wav"}, 0, 1},
      {309, 0, {3}, 0, 1},
      {309, 1, {1, u"memo.wav"}, 0, 1},
      {309, 0, {4}, 0, 1},
      {309, 0, {7}, 0, 0},
  };
  for (const auto& c : cases) {
    caller.Call(RowOf(DeviceFunctionRows(), c.element), c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error) << c.element;
    EXPECT_EQ(caller.Result().integer, c.result) << c.element;
  }
}

// A function given a field of a kind it does not take names the field's
// kind as the language shows it, not its system window class.
TEST_F(WindowFunctions, AFieldOfTheWrongKindIsReportedWithTheNameOfItsKind) {
  CField* button = main->pFindField(u"BTN_OK");
  ASSERT_NE(button, nullptr);
  const std::u16string kind = ComponentText(button->nTypeNameMessage());
  // An empty kind would turn the search below into one for a bare pair of brackets, which would
  // prove nothing about the name.
  ASSERT_FALSE(kind.empty());
  const std::u16string windowClass = button->pszWindowClassName();
  const struct {
    const ControlsFunctionRow& row;
    uint32_t syntax;
    std::vector<functioncalls::Argument> arguments;
    uint32_t error;
  } cases[] = {
      {RowOf(DeviceFunctionRows(), 227), 1, {u"BTN_OK", 1}, kErrNotACamera},
      {RowOf(ImageFunctionRows(), 419), 0, {u"BTN_OK", 0xFF}, 10044},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    caller.Call(c.row, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error);
    // The kind is searched for together with its brackets, so the same word elsewhere in the
    // message does not count.
    EXPECT_NE(caller.Message().find(u"(" + kind + u")"), std::u16string::npos);
    EXPECT_EQ(caller.Message().find(windowClass), std::u16string::npos);
  }
}

TEST_F(WindowFunctions, AMarkupLiteralEscapesItsBackslashesAndLineFeeds) {
  // The text stands between two marks; inside them a backslash is doubled and a line feed becomes
  // a backslash and an n. The five characters of the last text thus become seven. In the source,
  // the K also ends the hexadecimal escape before it, as it is no hexadecimal digit.
  const struct {
    std::u16string text, literal;
  } cases[] = {
      {u"", u"\x1bK\x1bK"},
      {u"plain", u"\x1bKplain\x1bK"},
      {u"a\\b\nc", u"\x1bKa\\\\b\\nc\x1bK"},
  };
  for (const auto& c : cases) {
    caller.Call(RowOf(MarkupFunctionRows(), 168), 0, {c.text});
    EXPECT_EQ(caller.Result().text, c.literal);
  }
}

TEST_F(WindowFunctions, APlainTextDropsTheFormattingOfARichText) {
  // Only a text that begins with the rich text header is converted; the second row has it further
  // in and comes back as it was. In the third the font table and the bold marks give no text, the
  // paragraph mark between the words becomes a carriage return and line feed, and the one at the
  // end adds nothing.
  const struct {
    std::u16string text, plain;
  } cases[] = {
      {u"", u""},
      {u"not {\\rtf1 rich", u"not {\\rtf1 rich"},
      {u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b One\\b0\\par Two\\par}", u"One\r\nTwo"},
  };
  for (const auto& c : cases) {
    caller.Call(RowOf(PlainTextFunctionRows(), 180), 0, {c.text});
    EXPECT_EQ(caller.nErrorCode(), 0);
    EXPECT_EQ(caller.Result().text, c.plain);
  }
}

TEST_F(WindowFunctions, AFieldIsHiddenShownGreyedAndMadeActive) {
  CField* field = main->pFindField(u"EDT_Name");
  ASSERT_NE(field, nullptr);
  const auto call = [this](uint32_t element, const char16_t* name) {
    caller.Call(RowOf(FieldCommandFunctionRows(), element), 0, {name});
  };
  // Hiding and showing are checked on the system window, greying and activating on the field's own
  // state.
  call(382, u"EDT_Name");
  EXPECT_FALSE(ui::IsWindowVisible(field->hWnd()));
  call(377, u"EDT_Name");
  EXPECT_TRUE(ui::IsWindowVisible(field->hWnd()));
  call(383, u"EDT_Name");
  EXPECT_EQ(field->nState, CField::kGreyed);
  call(384, u"EDT_Name");
  EXPECT_EQ(field->nState, CField::kActive);
  call(383, u"Missing");
  EXPECT_EQ(caller.nErrorCode(), kErrNotAField);
}

// The palettes' own colours, then their shades: lighter for the first
// steps, darker after, the light palette always between 80 and 99 percent.
TEST_F(WindowFunctions, PaletteColoursAreThePalettesOwnThenTheirShades) {
  // The indices read as eleven colours to a palette, with (index - 1) / 11 as the step and the
  // remainder as the colour. Index 12 is thus colour 1 at step 1, 56 is colour 1 at step 5, and
  // 122 is colour 1 at step 11, where the shades start over.
  const auto colour = [this](int32_t index, int32_t palette) {
    caller.Call(RowOf(PaletteFunctionRows(), 413), 1, {index, palette});
    return uint32_t(caller.Result().integer);
  };
  const auto lightness = [](uint32_t value) {
    HslColour hsl{};
    RgbToHsl(&hsl, value);
    return hsl.lightness;
  };
  EXPECT_EQ(colour(1, 0), 0x69BFFFu);
  EXPECT_EQ(colour(11, 0), 0x40D4FFu);
  EXPECT_EQ(colour(1, 1), 0x2DBF8Eu);
  EXPECT_EQ(colour(0, 1), 0x2DBF8Eu) << "an index below 1 is the first";
  EXPECT_EQ(colour(11, 7), 0x40D4FFu) << "another palette number is the first palette";
  EXPECT_EQ(colour(1 + 11 * 11, 0), 0x69BFFFu) << "the steps start again after 11";
  EXPECT_GT(lightness(colour(12, 0)), lightness(0x69BFFF)) << "step 1 is lighter";
  EXPECT_LT(lightness(colour(1 + 11 * 5, 0)), lightness(0x69BFFF)) << "step 5 is darker";
  // The bounds lie half a percent outside 80 and 99, because a colour rounded to whole red, green
  // and blue values does not give back its exact lightness.
  for (const int32_t index : {1, 12, 60}) {
    EXPECT_GE(lightness(colour(index, 2)), 79.5) << index;
    EXPECT_LE(lightness(colour(index, 2)), 99.5) << index;
  }
  caller.Call(RowOf(PaletteFunctionRows(), 413), 0, {-1});
  const uint32_t first = uint32_t(caller.Result().integer);
  // The same call again must answer differently, so the place reached in the palette is kept from
  // one call to the next.
  caller.Call(RowOf(PaletteFunctionRows(), 413), 0, {-1});
  EXPECT_NE(uint32_t(caller.Result().integer), first) << "-1 takes the next colour";
}

// The keys the drop-down calendar gets once its modal run has started.
std::vector<uint32_t> calendarKeys;

// A timer's procedure gets no data of its own, which is why the keys come from a variable outside
// it. Stopping the timer first makes it fire once, since it would otherwise repeat while the keys
// are being handled.
void PressCalendarKeys(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
  ui::KillTimer(0, id);
  const ui::Hwnd popup = ui::FindTopLevelWindow(u"KelvaraCalendarPopup", u"");
  // The keys go to the popup's child window and not to the popup itself. Without a popup there is
  // no child, and no key is sent.
  const ui::Hwnd shown = popup ? ui::RelatedWindow(popup, ui::GW_CHILD) : 0;
  for (uint32_t key : calendarKeys)
    if (shown) ui::SendMessage(shown, ui::WM_KEYDOWN, key, 0);
}

TEST_F(WindowFunctions, ADateFieldOpensItsCalendarAndTakesTheDatePicked) {
  CWindow* window = OpenEditWindow(u"EDT_Date", CEdit::kDate);
  auto* edit = dynamic_cast<CEdit*>(window->pFindField(u"EDT_Date"));
  ASSERT_NE(edit, nullptr);
  CTypedValue value;
  value.SetString(u"20081215");
  edit->SetProperty1(&value);
  calendarKeys = {ui::VK_RIGHT, ui::VK_RETURN};
  // The timer has to be armed before the call, which returns only when the calendar has closed;
  // the keys reach it from inside its own message loop. The right arrow moves from the 15th to the
  // 16th, and Return picks that day.
  ui::SetTimer(0, 0, 10, PressCalendarKeys);
  caller.Call(RowOf(FieldCommandFunctionRows(), 368), 0, {u"EDT_Date"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  edit->GetProperty1(&value);
  EXPECT_EQ(TextOf(&value), u"20081216");
  // A field that is no date field and a name without a field give the same error.
  for (const char16_t* name : {u"BTN", u"Missing"}) {
    caller.Call(RowOf(FieldCommandFunctionRows(), 368), 0, {name});
    EXPECT_EQ(caller.nErrorCode(), kErrNoCalendar);
  }
  pTheApplication()->SetCurrentWindow(main);
}

// The opener "EDT_Qty_3" of an edit array EDT_Qty gives 3; an opener
// whose base is no edit field, or without a mark, gives 0.
TEST_F(WindowFunctions, TheCurrentArrayIndexIsTheOpenersWhenItsBaseIsAnEditField) {
  CWindow* popup = OpenEditWindow(u"EDT_Qty", 0);
  // The opener's name is split into a base and a number: EDT_Qty_3 gives 3 and EDT_Qty[12] gives
  // 12, since EDT_Qty is an edit field of this window. BTN_2 has a number too, but its base BTN is
  // a plain field, so the answer is 0.
  const struct {
    const char16_t* opener;
    int32_t index;
  } cases[] = {{u"EDT_Qty_3", 3}, {u"EDT_Qty[12]", 12}, {u"BTN_2", 0}, {u"EDT_Qty", 0}, {u"", 0}};
  for (const auto& c : cases) {
    popup->pszOpenerField = c.opener;
    caller.Call(RowOf(FieldReferenceFunctionRows(), 184), 0, {});
    // The length of the opener's name tells the rows apart in a failure: 9, 11, 5, 7 and 0.
    EXPECT_EQ(caller.Result().integer, c.index) << std::u16string(c.opener).size();
  }
  pTheApplication()->SetCurrentWindow(main);
}

TEST_F(WindowFunctions, FocusRequestsNameTheFieldOrItsArrayElement) {
  const ControlsFunctionRow& now = RowOf(FieldReferenceFunctionRows(), 41);
  const ControlsFunctionRow& later = RowOf(FieldReferenceFunctionRows(), 127);
  caller.Call(now, 0, {u"BTN_OK"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // Taking the request also empties the place where it is kept, so each check sees what its own
  // call recorded and nothing older.
  TakePendingFocusRequest(&taken);
  EXPECT_EQ(taken.object, main->pFindField(u"BTN_OK"));
  EXPECT_EQ(taken.kind, 1);

  pTheApplication()->SetCurrentWindow(other);
  caller.Call(later, 1, {u"BTN[1]", 4});
  TakePendingFocusRequest(&taken);
  EXPECT_EQ(taken.object, other->pFindField(u"BTN[4]"));
  // The two functions record different kinds: 1 for the focus asked for now, 2 for the one asked
  // for later.
  EXPECT_EQ(taken.kind, 2);
  caller.Call(now, 1, {u"BTN[1]", 3});
  TakePendingFocusRequest(&taken);
  EXPECT_EQ(taken.object, other->pFindField(u"BTN[1]")) << "no element 3: the array field itself";

  caller.Call(now, 0, {u"Missing"});
  EXPECT_EQ(caller.nErrorCode(), kErrNotAField);
  EXPECT_NE(caller.Message().find(u"Missing"), std::u16string::npos);
  TakePendingFocusRequest(&taken);
  EXPECT_EQ(taken.object, nullptr) << "a refused request records nothing";
}

// Code of a field's exit event that asks for the focus later.
class ExitAsksForFocus : public IEventObserver {
 public:
  // Keeps a reference and a bare pointer, so the caller and the field's name must outlive the
  // observer.
  ExitAsksForFocus(Caller& caller, const char16_t* field) : caller_(caller), field_(field) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event != CField::kEventExit) return;
    // Counted before the call, so every exit is included, also one whose request leads to nothing
    // more.
    ++exits;
    caller_.Call(RowOf(FieldReferenceFunctionRows(), 127), 0, {field_});
  }
  int32_t exits = 0;

 private:
  Caller& caller_;
  const char16_t* field_;
};

// A focus asked for later by a field's exit code cancels the move under
// way; once the code has ended the field asked for takes the focus, and
// the field is left for it once more without a second cancel.
TEST_F(WindowFunctions, AFocusAskedForLaterInAnExitEventReplacesTheMoveUnderWay) {
  pTheApplication()->SetCurrentWindow(other);
  CField* first = other->pFindField(u"BTN[1]");
  CField* second = other->pFindField(u"BTN[2]");
  CField* asked = other->pFindField(u"OPT");
  ASSERT_TRUE(first && second && asked);
  ASSERT_TRUE(first->bTakeFocus(CField::kReasonUser, nullptr));
  ExitAsksForFocus exit(caller, u"OPT");
  first->pEventObserver = &exit;
  // The move makes the first field run its exit code, whose request for OPT is recorded while the
  // move is still under way. bTakeFocus then gives false and the system focus has not left the
  // first field.
  EXPECT_FALSE(second->bTakeFocus(CField::kReasonUser, nullptr)) << "the move under way is cancelled";
  EXPECT_EQ(ui::GetFocus(), first->hWnd());
  ui::RunUntilIdle();
  // The observer is a local of this case, so the field must let go of it before the case ends.
  first->pEventObserver = nullptr;
  EXPECT_EQ(ui::GetFocus(), asked->hWnd());
  // One exit belongs to the cancelled move to BTN[2], the other to the move to OPT that the queue
  // carried out. The second exit asks for OPT again, which is already the target, so the move goes
  // through.
  EXPECT_EQ(exit.exits, 2);
  pTheApplication()->SetCurrentWindow(main);
}

// The current records' items, as the database context will give them.
class RecordItems : public IItemValues {
 public:
  static constexpr int32_t kItemNotFound = 70123;
  bool bReadItem(std::u16string_view item, CTypedValue* value, CXError* error) noexcept override {
    // Noted before the lookup, so a read that fails is in the list too; the cases on failing reads
    // depend on this.
    reads.emplace_back(item);
    auto found = values.find(std::u16string(item));
    if (found == values.end()) {
      error->nLevel = 2;
      error->nCode = kItemNotFound;
      return false;
    }
    value->SetInt32(found->second);
    return true;
  }
  bool bWriteItem(std::u16string_view item, const CTypedValue& value, CXError*) noexcept override {
    // The index operator makes the entry when the item is not there yet, so after a clear the map
    // holds exactly the items that were written.
    value.nGetInt32(&values[std::u16string(item)]);
    return true;
  }
  std::map<std::u16string, int32_t> values;
  std::vector<std::u16string> reads;
};

class FieldTransfers : public WindowFunctions {
 protected:
  void SetUp() override {
    WindowFunctions::SetUp();
    main->pFindField(u"EDT_Name")->Binding.text = u"CONTACT.NAME";
    main->pFindField(u"BTN_OK")->Binding.text = u"CONTACT.AGE";
    // The store is registered by address with the library, so it has to be taken out again in
    // TearDown while items still exists.
    SetItemValues(&items);
  }
  void TearDown() override {
    SetItemValues(nullptr);
    WindowFunctions::TearDown();
  }
  int32_t ValueOf(const char16_t* field) {
    CTypedValue value;
    main->pFindField(field)->GetProperty1(&value);
    // The start value -1 is used by no item here, so a field that holds no integer can be told
    // from one that was filled.
    int32_t number = -1;
    value.nGetInt32(&number);
    return number;
  }
  RecordItems items;
};

TEST_F(FieldTransfers, LinkedFieldsReadTheirItemsAndWriteThemBack) {
  const ControlsFunctionRow& from = RowOf(WindowFieldsFunctionRows(), 3);
  const ControlsFunctionRow& to = RowOf(WindowFieldsFunctionRows(), 4);
  items.values = {{u"CONTACT.NAME", 11}, {u"CONTACT.AGE", 42}};
  caller.Call(from, 0, {});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(ValueOf(u"EDT_Name"), 11);
  EXPECT_EQ(ValueOf(u"BTN_OK"), 42);

  items.reads.clear();
  items.values = {{u"CONTACT.NAME", 12}, {u"CONTACT.AGE", 43}};
  // The filter is written in small letters and still finds BTN_OK. EDT_Name does not match, so it
  // keeps 11 although its item now has 12.
  caller.Call(from, 2, {u"WIN_Main", u"btn_ok"});
  EXPECT_EQ(items.reads, std::vector<std::u16string>{u"CONTACT.AGE"}) << "the filter names the field";
  EXPECT_EQ(ValueOf(u"EDT_Name"), 11);
  EXPECT_EQ(ValueOf(u"BTN_OK"), 43);

  items.values.clear();
  caller.Call(to, 1, {u"WIN_Main"});
  // The whole map is compared, which also shows that no other item was written: 11 from the first
  // read and 43 from the filtered one.
  EXPECT_EQ(items.values, (std::map<std::u16string, int32_t>{{u"CONTACT.NAME", 11}, {u"CONTACT.AGE", 43}}));
  items.values.clear();
  caller.Call(to, 2, {u"WIN_Main", u"Nothing"});
  EXPECT_TRUE(items.values.empty()) << "a filter that matches no field does nothing";
}

// A binding that links the field through a key to a display item still
// reads and writes its own item; an element index stays part of its name.
TEST_F(FieldTransfers, ABindingsLinksAreNotPartOfItsItem) {
  const ControlsFunctionRow& from = RowOf(WindowFieldsFunctionRows(), 3);
  // The part before the tab is the field's own item and the part after it the link to the display
  // item, so CONTACT.TOWN is what gets read. In the next binding the index in brackets belongs to
  // the item's name.
  ASSERT_EQ(main->pFindField(u"EDT_Name")->Binding.SetText(u"CONTACT.TOWN\tTOWN.CODE.LABEL", nullptr), 1);
  ASSERT_EQ(main->pFindField(u"BTN_OK")->Binding.SetText(u"CONTACT.PHONE[2]", nullptr), 1);
  items.values = {{u"CONTACT.TOWN", 7}, {u"CONTACT.PHONE[2]", 8}};
  caller.Call(from, 1, {u"WIN_Main"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(items.reads, (std::vector<std::u16string>{u"CONTACT.TOWN", u"CONTACT.PHONE[2]"}));
  EXPECT_EQ(ValueOf(u"EDT_Name"), 7);
  EXPECT_EQ(ValueOf(u"BTN_OK"), 8);
}

TEST_F(FieldTransfers, TheFirstFailingFieldStopsTheWalk) {
  const ControlsFunctionRow& from = RowOf(WindowFieldsFunctionRows(), 3);
  // Only the second field's item has a value, so a walk that went on after the failure would show
  // 42 in BTN_OK.
  items.values = {{u"CONTACT.AGE", 42}};
  caller.Call(from, 1, {u"WIN_Main"});
  EXPECT_EQ(caller.nErrorCode(), uint32_t(RecordItems::kItemNotFound));
  EXPECT_EQ(items.reads, std::vector<std::u16string>{u"CONTACT.NAME"}) << "the walk stopped at the first field";
  EXPECT_NE(ValueOf(u"BTN_OK"), 42);

  // With no store registered the error is 10016 and not the store's own code, which tells a
  // missing source from a missing item.
  SetItemValues(nullptr);
  caller.Call(from, 1, {u"WIN_Main"});
  EXPECT_EQ(caller.nErrorCode(), 10016u) << "without the items' values a linked field cannot be filled";
  caller.Call(from, 1, {u"WIN_None"});
  EXPECT_EQ(caller.nErrorCode(), kErrWindowNotFound);
}

// A check box of several options binds option n to element n of its item;
// a check box of one option, and a radio button, bind their one value.
TEST_F(FieldTransfers, EachOptionOfACheckBoxTakesTheElementOfItsRank) {
  const ControlsFunctionRow& from = RowOf(WindowFieldsFunctionRows(), 3);
  const ControlsFunctionRow& to = RowOf(WindowFieldsFunctionRows(), 4);
  // Builds the record of a field with options; below, kind 5 makes the two check boxes and kind 6
  // the radio button.
  auto options = [](uint32_t kind, const std::u16string& name, std::vector<std::u16string> captions) {
    fixture::FieldRecordSpec record;
    record.kind = kind;
    record.base.name = name;
    record.base.width = 120, record.base.height = 80;
    record.appearance = fixture::DefaultAppearanceRecord(kind);
    record.kindPart = fixture::OptionsPart({.columns = 1, .captions = std::move(captions)});
    return fixture::FieldRecord(record);
  };
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Days";
  spec.fieldList = ListOf({options(5, u"CBX_Days", {u"Mon", u"Tue", u"Wed"}), options(5, u"CBX_One", {u"Open"}),
                           options(6, u"RAD_Size", {u"S", u"M", u"L"})});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  ASSERT_EQ(window->pFindField(u"CBX_Days")->Binding.SetText(u"WEEK.DAY", nullptr), 1);
  ASSERT_EQ(window->pFindField(u"CBX_One")->Binding.SetText(u"WEEK.OPEN", nullptr), 1);
  ASSERT_EQ(window->pFindField(u"RAD_Size")->Binding.SetText(u"WEEK.SIZE", nullptr), 1);
  items.values = {{u"WEEK.DAY[1]", 1}, {u"WEEK.DAY[2]", 0}, {u"WEEK.DAY[3]", 1}, {u"WEEK.OPEN", 1}, {u"WEEK.SIZE", 3}};
  caller.Call(from, 1, {u"WIN_Days"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // The order follows the fields in the window and, within the box, its options. The radio button
  // has three options as well, yet it is read once, since its value 3 stands for the choice among
  // them.
  EXPECT_EQ(items.reads, (std::vector<std::u16string>{u"WEEK.DAY[1]", u"WEEK.DAY[2]", u"WEEK.DAY[3]", u"WEEK.OPEN",
                                                      u"WEEK.SIZE"}));
  auto days = dynamic_cast<CCheckBox*>(window->pFindField(u"CBX_Days"));
  ASSERT_NE(days, nullptr);
  auto checked = [&](int32_t index) {
    CTypedValue value;
    // Options are counted from 0 and elements from 1, so option 0 holds what WEEK.DAY[1] gave.
    days->pOption(index)->GetProperty1(&value);
    int32_t number = -1;
    value.nGetInt32(&number);
    return number;
  };
  EXPECT_EQ(checked(0), 1);
  EXPECT_EQ(checked(1), 0);
  EXPECT_EQ(checked(2), 1);

  items.values.clear();
  caller.Call(to, 1, {u"WIN_Days"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(items.values, (std::map<std::u16string, int32_t>{
                              {u"WEEK.DAY[1]", 1}, {u"WEEK.DAY[2]", 0}, {u"WEEK.DAY[3]", 1}, {u"WEEK.OPEN", 1},
                              {u"WEEK.SIZE", 3}}));

  items.reads.clear();
  // Element 3 is left out. The filter limits the walk to the box, so the last read noted is the
  // one that failed.
  items.values = {{u"WEEK.DAY[1]", 1}, {u"WEEK.DAY[2]", 1}};
  caller.Call(from, 2, {u"WIN_Days", u"CBX_Days"});
  EXPECT_EQ(caller.nErrorCode(), uint32_t(RecordItems::kItemNotFound)) << "a missing element stops the read";
  EXPECT_EQ(items.reads.back(), u"WEEK.DAY[3]");
}

}  // namespace

namespace {

TEST_F(WindowFunctions, UseWindowClosesEveryWindowOnlyForADescriptionTheMachineGives) {
  const ControlsFunctionRow& use = RowOf(WindowOpeningFunctionRows(), 73);
  // An empty description is enough here: the function only needs the machine to have one under
  // that name, and no window is opened from it in this case.
  caller.Machine().descriptions = {{u"WIN_Third", {}}};
  caller.Call(use, 0, {u"WIN_Missing,10,20"});
  EXPECT_EQ(caller.nErrorCode(), 10019u);
  EXPECT_NE(caller.Message().find(u"WIN_Missing"), std::u16string::npos);
  EXPECT_FALSE(caller.Result().restarted);
  EXPECT_TRUE(ui::IsWindow(main->hWnd()));
  EXPECT_TRUE(ui::IsWindow(other->hWnd())) << "every window stays open";

  // The open text carries an alias, the description's name and a position. Only WIN_Third is
  // looked up, but the text is handed on whole, with its alias and its last character.
  caller.Call(use, 0, {u"Third =WIN_Third,5\x02"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_TRUE(caller.Result().restarted);
  EXPECT_EQ(caller.Result().restartText, u"Third =WIN_Third,5\x02") << "the machine opens the whole open text";
  // The windows close from the queue, so they are checked only after it has run.
  ui::RunUntilIdle();
  EXPECT_FALSE(ui::IsWindow(main->hWnd()));
  EXPECT_FALSE(ui::IsWindow(other->hWnd()));
  EXPECT_EQ(pGetMainWindow(), nullptr);
}

// Sister and child windows stay open after the call; the library keeps
// them until their system window is gone.
TEST_F(WindowFunctions, SisterAndChildWindowsStayOpenAfterTheCall) {
  const ControlsFunctionRow& sister = RowOf(WindowOpeningFunctionRows(), 12);
  const ControlsFunctionRow& child = RowOf(WindowOpeningFunctionRows(), 569);
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Kept";
  const Bytes bytes = fixture::WindowDescription(spec);
  caller.Machine().descriptions = {{u"WIN_Kept", std::vector<uint8_t>(bytes.begin(), bytes.end())}};
  // Counted with the fixture's two windows already open, so the checks below look at the
  // difference only.
  const size_t before = pTheApplication()->Windows().size();
  caller.Call(child, 0, {u"Kept=WIN_Kept,15,25"});
  ASSERT_EQ(caller.nErrorCode(), 0u) << std::string(caller.Message().begin(), caller.Message().end());
  ASSERT_EQ(pTheApplication()->Windows().size(), before + 1);
  CWindow* kept = pFindWindow(u"Kept");
  ASSERT_NE(kept, nullptr) << "found by its alias";
  EXPECT_TRUE(ui::IsWindow(kept->hWnd()));
  EXPECT_EQ(kept->pParentWindow, main);
  // The child shares the loop owner of its parent, so it starts no message loop of its own and the
  // call can return while the window stays open.
  EXPECT_EQ(kept->pLoopOwner, main->pLoopOwner);
  // The same description opens a second window, although one of that name is already there: the
  // count goes up to two more than before.
  caller.Call(sister, 0, {u"WIN_Kept"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(pTheApplication()->Windows().size(), before + 2);
  caller.Call(sister, 0, {u"WIN_Missing"});
  EXPECT_EQ(caller.nErrorCode(), 10019u) << "a description the machine does not give";
  EXPECT_NE(caller.Message().find(u"WIN_Missing"), std::u16string::npos);
  EXPECT_EQ(pTheApplication()->Windows().size(), before + 2) << "no window is left of the failed opening";
  // With no current window the call has nothing to be a sister to. It is refused with a code other
  // than that for a missing description, though the description is there.
  pTheApplication()->SetCurrentWindow(nullptr);
  caller.Call(sister, 0, {u"WIN_Kept"});
  EXPECT_EQ(caller.nErrorCode(), 10034u) << "a sister needs a current window";
  EXPECT_EQ(pTheApplication()->Windows().size(), before + 2);
}

// The closing code of a window opens a window while the application closes
// all its windows: what that opening answers.
std::vector<uint32_t> gOpenedWhileClosing;
void OpenWhileClosing(FakeContext*, uint32_t) {
  // This code runs for every event of the window, also while it opens. The first test lets only
  // the events of the general closing through, and the second keeps the nested call to a single
  // one.
  if (!pTheApplication()->bClosingAllWindows() || !gOpenedWhileClosing.empty()) return;
  // The window's code is handed only its context, so it needs a caller of its own to call the
  // function.
  Caller nested;
  nested.Call(RowOf(WindowOpeningFunctionRows(), 1), 0, {u"WIN_Other"});
  gOpenedWhileClosing.push_back(nested.nErrorCode());
}

TEST_F(WindowFunctions, AModalOpeningWhileAllWindowsCloseOpensNothing) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Kept";
  const Bytes bytes = fixture::WindowDescription(spec);
  caller.Machine().descriptions = {{u"WIN_Kept", std::vector<uint8_t>(bytes.begin(), bytes.end())}};
  caller.Machine().windowCode.code = OpenWhileClosing;
  caller.Call(RowOf(WindowOpeningFunctionRows(), 12), 0, {u"WIN_Kept"});
  ASSERT_EQ(caller.nErrorCode(), 0u);
  // The list outlives a case, and the code above does nothing unless it is empty.
  gOpenedWhileClosing.clear();
  const size_t before = pTheApplication()->Windows().size();
  pTheApplication()->CloseAllWindows();
  ui::RunUntilIdle();
  ASSERT_EQ(gOpenedWhileClosing.size(), 1u) << "the kept window's code ran while it closed";
  EXPECT_EQ(gOpenedWhileClosing[0], 0u) << "an empty value, no failure to report";
  // The kept window was counted before the closing, so the number has to fall; a window opened on
  // the way would show up in it.
  EXPECT_LT(pTheApplication()->Windows().size(), before) << "and no window was opened";
  // The code is taken off again so that whatever still closes after the case does not run it.
  caller.Machine().windowCode.code = nullptr;
}

}  // namespace

namespace {

// The popup's initialisation code notes the field it was opened for, sets
// its return value and closes it.
std::u16string gPopupOpener;
ui::Rect gPopupRect{};
bool gPopupWasCurrent = false;
// This runs inside the call that opens the popup, so it notes in globals what the case can no
// longer ask once the popup has gone: its opener field, its place on the screen and whether it was
// current.
void CloseThePopup(FakeContext*, uint32_t event) {
  if (event != kEventInitialisation) return;
  // The newest window is the last in the application's list. The test that follows leaves any
  // window alone that is not a popup.
  CWindow* popup = dynamic_cast<CWindow*>(pTheApplication()->Windows().back());
  if (!popup || !popup->bPopup) return;
  gPopupOpener = popup->pszOpenerField;
  gPopupWasCurrent = pGetCurrentWindow() == popup;
  ui::WindowRect(popup->hWnd(), &gPopupRect);
  popup->vReturnValue.SetInt32(99);
  // Posted and not sent, so the popup closes only after its initialisation code has returned, with
  // the return value already stored.
  ui::PostMessage(popup->hWnd(), ui::WM_CLOSE, 0, 0);
}

TEST_F(WindowFunctions, APopupOpensForAFieldAndGivesItsReturnValue) {
  const ControlsFunctionRow& popup = RowOf(WindowOpeningFunctionRows(), 237);
  const ControlsFunctionRow& popupAt = RowOf(WindowOpeningFunctionRows(), 238);
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Popup";
  const Bytes bytes = fixture::WindowDescription(spec);
  caller.Machine().descriptions = {{u"WIN_Popup", std::vector<uint8_t>(bytes.begin(), bytes.end())}};
  caller.Machine().windowCode.code = CloseThePopup;
  // The call does not return before the popup has closed, so its result is the 99 that the popup's
  // code stored. The third argument is the field the popup is opened for.
  caller.Call(popupAt, 1, {u"WIN_Popup", 8, u"BTN_OK"});
  ASSERT_EQ(caller.nErrorCode(), 0u) << std::string(caller.Message().begin(), caller.Message().end());
  EXPECT_EQ(caller.Result().type, kTypeVariant);
  EXPECT_EQ(caller.Result().integer, 99);
  EXPECT_EQ(gPopupOpener, u"BTN_OK");
  EXPECT_TRUE(gPopupWasCurrent) << "the popup's own code finds it as the current window";
  EXPECT_EQ(pGetCurrentWindow(), main) << "and its opener again once it closed";

  // Each row fails for a reason of its own and with its own code, and the result is then a text
  // and not the variant of a popup that ran.
  const struct {
    std::vector<functioncalls::Argument> arguments;
    uint32_t syntax, error;
  } refused[] = {
      {{u"WIN_Popup", 8}, 0, 10051},          // flag 8 without its field
      {{u"WIN_Popup", 8, u""}, 1, 10009},     // an empty field name
      {{u"WIN_Popup", 8, u"Missing"}, 1, 10019},  // no such field in the current window
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.error);
    caller.Call(popupAt, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(caller.Result().type, kTypeString) << "the empty text";
  }
  // The message is the one of the last row, so the row with the missing field has to stay at the
  // end of the table.
  EXPECT_NE(caller.Message().find(u"no field \"Missing\""), std::u16string::npos) << "the field is named";
  pTheApplication()->SetCurrentWindow(nullptr);
  caller.Call(popup, 0, {u"WIN_Popup"});
  EXPECT_EQ(caller.nErrorCode(), 10019u) << "no current window: no owner";
  EXPECT_NE(caller.Message().find(u"WIN_Popup"), std::u16string::npos);
  EXPECT_NE(caller.Message().find(u"No window is current"), std::u16string::npos);
}

}  // namespace

namespace {

TEST_F(WindowFunctions, APopupOpensBesideItsFieldByItsPlacementFlags) {
  const ControlsFunctionRow& popupAt = RowOf(WindowOpeningFunctionRows(), 238);
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Popup";
  spec.base.width = spec.base.height = 30;
  spec.clientWidth = spec.clientHeight = 20;
  const Bytes bytes = fixture::WindowDescription(spec);
  caller.Machine().descriptions = {{u"WIN_Popup", std::vector<uint8_t>(bytes.begin(), bytes.end())}};
  caller.Machine().windowCode.code = CloseThePopup;
  ui::Rect anchor{};
  ASSERT_TRUE(ui::WindowRect(main->pFindField(u"BTN_OK")->hWnd(), &anchor));
  // Flag 8 alone puts the popup under the field with the left edges in line. Adding 1 lines up the
  // right edges instead, and adding 2 and 4 puts the popup's bottom edge on the field's top edge.
  const struct {
    int32_t flags;
    bool right, above;
  } cases[] = {{8, false, false}, {8 | 1, true, false}, {8 | 2 | 4, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Cleared for each round, so a popup whose code did not run leaves zeros and not the rectangle
    // of the round before.
    gPopupRect = {};
    caller.Call(popupAt, 1, {u"WIN_Popup", c.flags, u"BTN_OK"});
    ASSERT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(c.right ? gPopupRect.right : gPopupRect.left, c.right ? anchor.right : anchor.left);
    EXPECT_EQ(c.above ? gPopupRect.bottom : gPopupRect.top, c.above ? anchor.top : anchor.bottom);
  }
}

}  // namespace

namespace {

TEST_F(WindowFunctions, ThePointerPositionOfTheRunningEventInFourCoordinateSystems) {
  const ControlsFunctionRow& pointerX = RowOf(PointerFunctionRows(), 136);
  const ControlsFunctionRow& pointerY = RowOf(PointerFunctionRows(), 137);
  CField* button = main->pFindField(u"BTN_OK");
  // Both points start as the field's own origin and are then mapped, so they hold the distance to
  // add for the screen and for the window.
  ui::Point onScreen{0, 0}, inWindow{0, 0};
  ui::ClientToScreen(button->hWnd(), &onScreen);
  ui::MapPoints(button->hWnd(), main->hWnd(), &inWindow, 1);
  // Builds the value as a mouse message carries it, with x in the low 16 bits and y in the high
  // ones: 5 and 7 give 7 * 65536 + 5 = 458757. Each number is cut to 16 bits first, since a
  // negative x would otherwise fill the half that belongs to y.
  const auto packed = [](int32_t x, int32_t y) { return int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); };
  constexpr uint32_t kButtonDown = 0x0201, kContextMenu = 0x007B;
  // A button message holds a point relative to the field, a context menu message one on the
  // screen. The last row therefore packs the field's origin plus (4, 6) and expects (4, 6) back.
  // The row with -2 and -3 shows that each half is read back with its sign.
  const struct {
    const char* what;
    uint32_t message;
    int32_t lParam;
    std::vector<functioncalls::Argument> mode;
    int32_t x, y;
  } cases[] = {
      {"in the field by default", kButtonDown, packed(5, 7), {}, 5, 7},
      {"in the field", kButtonDown, packed(5, 7), {2}, 5, 7},
      {"on the screen", kButtonDown, packed(5, 7), {1}, onScreen.x + 5, onScreen.y + 7},
      {"in the window", kButtonDown, packed(5, 7), {0}, inWindow.x + 5, inWindow.y + 7},
      {"as allowed", kButtonDown, packed(5, 7), {3}, 5, 7},
      {"left of and above the field", kButtonDown, packed(-2, -3), {}, -2, -3},
      {"a context menu's screen point", kContextMenu, packed(onScreen.x + 4, onScreen.y + 6), {}, 4, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The event is written straight into the window, and the functions read the field, the message
    // and the point from there. No message is sent.
    main->CurrentEvent.fieldName = u"BTN_OK";
    main->CurrentEvent.message = c.message;
    main->CurrentEvent.lParam = c.lParam;
    // An empty mode picks the form without an argument, which answers like mode 2, relative to the
    // field.
    caller.Call(pointerX, c.mode.empty() ? 0 : 1, c.mode);
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(caller.Result().integer, c.x);
    caller.Call(pointerY, c.mode.empty() ? 0 : 1, c.mode);
    EXPECT_EQ(caller.Result().integer, c.y);
  }
  caller.Call(pointerX, 1, {4});
  EXPECT_EQ(caller.nErrorCode(), 10042u) << "an unknown mode";
  EXPECT_EQ(caller.Result().integer, -1);
  main->CurrentEvent.fieldName = u"Missing";
  caller.Call(pointerY, 0, {});
  EXPECT_EQ(caller.Result().integer, -1) << "no field for the event";
  pTheApplication()->SetCurrentWindow(nullptr);
  caller.Call(pointerX, 0, {});
  EXPECT_EQ(caller.Result().integer, -1) << "no current window";
}

}  // namespace
