/*
 * Drives the edit field CEdit through gtest cases, from the bytes of its record up to the texts,
 * values, focus and pixels a user would see. The usual path is an EditSpec turned into bytes by
 * EditPart, wrapped by Record, read by Load into window_, then given a native control by
 * bCreateFieldWindow; Open walks that path for one field. Input then arrives as typed keys, window
 * messages or property setters, and the checks read back the control's text, the stored value, the
 * written record or the pending error. Cases that switch the application's settings, the device
 * profile or environment variables put them back at their end, because the whole process shares
 * them. A loop that needs a fresh field per row calls ClearFields, or TearDown followed by SetUp,
 * before the next one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/EditEventHandler.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/edit/RichEditEventHandler.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/masks/base/InputMask.h"
#include "controls/masks/dates/DateMask.h"
#include <cstring>
#include "platform/controls/Edit.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

// The items of an edit field's record as the writer of a version lays them.
using EditSpec = fixture::EditPartSpec;
using fixture::EditPart;

// Adds one for a modification event and nothing for other events, so focus and hover traffic does
// not disturb the counts the cases compare.
struct EventCounter final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { modified += event == CEdit::kEventModified ? 1 : 0; }
  int modified = 0;
};

// Fixture of the edit cases. It owns the event counter that Open hooks into the field, so the
// field must let go of it before the fixture ends.
class Edit : public StandardTest {
 protected:
  // Opens the top-level window first, since the field's own window is made as its child. The
  // counter is attached after the creation, so events raised while loading and creating are not
  // counted, and the queue is drained before the caller starts. A field that was not made is
  // recorded as a failure and answered as null, which is why callers stop on ASSERT_NE.
  CEdit* Open(const EditSpec& spec = {}) {
    EXPECT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, EditPart(spec), u"")}));
    EXPECT_NE(edit, nullptr) << "type 2 is made by the factory from library start";
    if (!edit) return nullptr;
    EXPECT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    edit->pEventObserver = &counter_;
    ui::RunUntilIdle();
    return edit;
  }
  // Detaches the counter before the base class takes the window down, so a late event cannot reach
  // it. A window already emptied by ClearFields has no field 0 and is skipped. Loops in the cases
  // call this themselves and must call SetUp right after, because the test framework calls it once
  // more at the end.
  void TearDown() override {
    if (CField* field = window_->pFieldAt(0)) field->pEventObserver = nullptr;
    StandardTest::TearDown();
  }
  // Reads what the native control displays, which can differ from the stored value; ValueText
  // further down reads the value.
  static std::u16string Text(CEdit* edit) { return edit->pGetControlInterface()->GetText(); }
  // The pixels of the hint's grey in the field's client area on a
  // screenshot of the repainted window.
  int GreyPixels(CEdit* edit) {
    // The field is a child window, so the children are invalidated too, and the queue is drained
    // so that the painting has happened before the screenshot is taken.
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    // The process number in the name keeps test processes running side by side from overwriting
    // each other's picture; the file is removed as soon as it has been decoded.
    const std::string path = "/tmp/kp-edit-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    int grey = 0;
    ui::Point corner{0, 0};
    // The screenshot is indexed in screen coordinates while the text area is in the field's client
    // coordinates, so the client origin is mapped once and added to each pixel.
    ui::ClientToScreen(edit->hWnd(), &corner);
    // Inside the field's sunken frame only: the frame and the history's
    // button are grey too.
    const ui::Rect inside = edit->TextArea();
    // A picture that could not be decoded ends the loop at once and the count stays 0. Only the
    // exact value 0x808080 counts, which is also the grey, 128 per channel, that the hint's fade
    // starts from.
    for (int32_t y = inside.top; shot && y < inside.bottom; ++y)
      for (int32_t x = inside.left; x < inside.right; ++x)
        grey += shot->Read(corner.x + x, corner.y + y) == 0x808080 ? 1 : 0;
    return grey;
  }
  static int32_t Command(CEdit* edit, uint32_t command) {
    // The command number travels in wParam with 0 in lParam, the form a menu choice has, so the
    // command passes through the field's message handler and not straight to OnCommand.
    return ui::SendMessage(edit->hWnd(), ui::WM_COMMAND, command, 0);
  }

  // Counts from the first Open of the case onwards. TearDown and SetUp called inside a loop do not
  // set it back, as the fixture object stays the same.
  EventCounter counter_;
};

std::u16string TextOfValue(const CTypedValue& value) {
  // Works on a copy because the value comes in as const, and returns an owned string so nothing
  // points into the copy afterwards. A failed conversion and a null text both come out as the
  // empty string.
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

TEST_F(Edit, AWindowDescriptionMakesItAndItWritesItsRecordBackByteForByte) {
  // Only the mask is set here; the other expected settings, such as the length 12, the hint "Nom"
  // and the minimum "A", are EditSpec's defaults. The field gets no window, so the case covers
  // reading and writing alone. The last check compares whole records, so an item that is read but
  // not written back, or written in another place, fails even if no single setting is checked for
  // it.
  EditSpec spec;
  spec.mask = u"XXXX";
  const Bytes record = Record(CEdit::kControlType, EditPart(spec), u"");
  auto* edit = dynamic_cast<CEdit*>(Load({record}));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(edit->nMaxLength, 12);
  EXPECT_EQ(edit->nAlignment, 2);
  EXPECT_EQ(edit->bSelectAllOnFocus, 1u);
  EXPECT_EQ(edit->bTypingOption, 1u);
  EXPECT_EQ(edit->HintText, u"Nom");
  EXPECT_EQ(TextOfValue(edit->MaskValue), u"XXXX");
  EXPECT_EQ(TextOfValue(edit->Minimum), u"A");
  EXPECT_EQ(edit->nHScroll, 1);
  EXPECT_EQ(edit->TextOption, u"option");
  EXPECT_EQ(Written(edit), record);
}

TEST_F(Edit, EachOlderVersionTakesItsItemsFromWhereItsWriterPutThem) {
  // Version 601: three words; 603: the password and four scroll words; 619:
  // the block's old scroll flags; 620 the scroll bars of their own item.
  struct Row {
    // The settings a row expects include those its version does not store: the 601 part has no
    // password or scroll items, so its row expects the defaults 0, 2 and 2.
    int32_t version;
    Bytes part;
    uint32_t password;
    int32_t vScroll, hScroll;
    uint32_t selectAll;
  };
  // Builds the start shared by the hand-made parts: five 32-bit words beginning with the version,
  // then one 16-bit word. The fifth word sits at byte 4 x 4 = 16 and is the input kind, the same
  // place the damaged-record case overwrites.
  auto head = [](int32_t version) {
    Bytes out;
    Put(out, {uint32_t(version), 0, 0, 0, 1});
    fixture::AppendU16(out, 8);
    return out;
  };
  Bytes v601 = head(601);
  // The option word is written as 7 and the row expects bSelectAllOnFocus to be 7, so this
  // version's word is taken over whole and not reduced to one bit. The 603 row expects 1.
  Put(v601, {0, 1, 7});  // alignment, zero is empty, the whole option word
  Put(v601, {0});
  PutText(v601, u"999");
  Bytes v603 = head(603);
  Put(v603, {0, 1, 1, 1, 0, 1, 1, 0});
  Put(v603, {0});
  PutText(v603, u"999");
  std::vector<Row> rows = {{601, v601, 0, 2, 2, 7}, {603, v603, 1, 0, 2, 1}};
  // The third row comes from the writer itself, set to version 642, so the hand-made layouts are
  // checked next to one that EditPart produces.
  EditSpec spec;
  spec.kind = 1;
  spec.version = 642;
  rows.push_back({642, EditPart(spec), 0, 2, 1, 1});
  for (Row& row : rows) {
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, row.part, u""),
                                            Record(CEdit::kControlType, EditPart({}), u"", 2)}));
    ASSERT_NE(edit, nullptr) << row.version;
    EXPECT_TRUE(NoPendingError()) << row.version;
    EXPECT_EQ(window_->nCount(), 2u) << "the next record is read after this one, version " << row.version;
    EXPECT_EQ(edit->bPassword, row.password) << row.version;
    EXPECT_EQ(edit->nVScroll, row.vScroll) << row.version;
    EXPECT_EQ(edit->nHScroll, row.hScroll) << row.version;
    EXPECT_EQ(edit->bSelectAllOnFocus, row.selectAll) << row.version;
    // Only the hand-made parts carry the mask "999"; the row from EditPart keeps the default mask
    // of EditSpec and is left out.
    if (row.version < 615) EXPECT_EQ(TextOfValue(edit->MaskValue), u"999") << row.version;
    // The window is emptied so that the count of two fields holds for the next row as well.
    window_->ClearFields();
  }
}

TEST_F(Edit, AnOlderNumericMaskHasItsSignsDoubledAndANewerOneIsKept) {
  // The two versions stand on either side of the change: for 614 the mask "-9 $ %" becomes "--9 $$
  // %%", while 615 keeps it as written. Digits and spaces are untouched in both.
  for (int32_t version : {614, 615}) {
    Bytes part;
    Put(part, {uint32_t(version), 0, 0, 0, 1});
    fixture::AppendU16(part, 8);
    Put(part, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0});
    Put(part, {0});
    PutText(part, u"-9 $ %");
    Put(part, {0, 0});
    PutText(part, u"");
    PutText(part, u"");
    // The extension is built apart because its length goes in front of it, and that length counts
    // its own four bytes. Version 614 has four words, so 16 + 4 = 20 is written; 615 has one word
    // more, so 24. A reader that did not count the length word itself would end four bytes off.
    Bytes extension;
    Put(extension, {0, 0, 0, 0});
    if (version > 614) Put(extension, {0});
    Put(part, {uint32_t(extension.size() + 4)});
    part.insert(part.end(), extension.begin(), extension.end());
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, part, u"")}));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(NoPendingError()) << version;
    EXPECT_EQ(TextOfValue(edit->MaskValue), version == 614 ? u"--9 $$ %%" : u"-9 $ %") << version;
    window_->ClearFields();
  }
}

TEST_F(Edit, ADamagedRecordStopsTheReadingWithItsError) {
  const Bytes whole = EditPart({});
  // Overwrites one 32-bit word, lowest byte first, in a copy of an intact part. with(16, 6) writes
  // 06 00 00 00 over bytes 16 to 19, where the input kind lies, and leaves the rest valid, so the
  // error can only come from that word.
  auto with = [&](size_t at, uint32_t word) {
    Bytes out = whole;
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(word >> (8 * i));
    return out;
  };
  // A calendar's record begins with type 47, as the calendar button case below shows, so a first
  // byte of 46 makes the nested record invalid while the field's own items are sound.
  EditSpec calendar;
  calendar.calendar = 1;
  calendar.calendarRecord = {46, 0, 0, 0};
  // Version 600 lies one below the oldest version read above, 601. The two shortened parts end
  // inside the last item and a little before it; both must be reported as an overrun and not read
  // past their end.
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
  } rows[] = {
      {"version 600", with(0, 600), kErrDescriptionTooOld},
      {"version 711", with(0, 711), kErrDescriptionTooNew},
      {"input kind 6", with(16, 6), kErrBadInputKind},
      {"a calendar of type 46", EditPart(calendar), kErrInvalidDescription},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", Bytes(whole.begin(), whole.end() - 5), kErrRecordOverrun},
  };
  for (const Row& row : rows) {
    // The result of Load is not looked at: a damaged part shows itself through the pending error,
    // which TakePendingCode fetches before the next row loads.
    Load({Record(CEdit::kControlType, row.part, u"")});
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    window_->ClearFields();
  }
}

TEST_F(Edit, TypedTextBecomesItsValueAndRunsTheModificationEvent) {
  // Checks both directions of a value: typing goes through the focused control and is read with
  // GetProperty1, an assignment goes through SetProperty1 and is read from the control. The five
  // letters of "Marie" give five events, and the count must still be 5 after "Jean" is assigned.
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  ui::SetFocus(edit->hWnd());
  ui::TypeText(u"Marie");
  ui::RunUntilIdle();
  CTypedValue value;
  edit->GetProperty1(&value);
  EXPECT_EQ(TextOfValue(value), u"Marie");
  EXPECT_EQ(counter_.modified, 5) << "one modification per character";
  CTypedValue assigned;
  assigned.SetString(u"Jean");
  edit->SetProperty1(&assigned);
  EXPECT_EQ(Text(edit), u"Jean");
  EXPECT_EQ(counter_.modified, 5) << "an assignment is no user change";
}

TEST_F(Edit, TheEditCommandsRunThroughTheFieldsWindow) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"Bonjour", true);
  // The clipboard is emptied first, so the text the paste step brings back can only be what the
  // copy and cut steps put there.
  ui::PutClipboardText(0, u"");
  // Each step starts from the state the step before it left, so the order matters: the cut works
  // on the selection of the first step, the paste on the clipboard of the cut, and the undo on the
  // delete.
  struct Step {
    uint32_t command;
    std::u16string text;
  } steps[] = {{CEdit::kCommandSelectAll, u"Bonjour"}, {CEdit::kCommandCopy, u"Bonjour"},
               {CEdit::kCommandCut, u""},              {CEdit::kCommandPaste, u"Bonjour"},
               {CEdit::kCommandSelectAll, u"Bonjour"}, {CEdit::kCommandDelete, u""},
               {CEdit::kCommandUndo, u"Bonjour"}};
  for (const Step& step : steps) {
    Command(edit, step.command);
    EXPECT_EQ(Text(edit), step.text) << step.command;
  }
  // The undo changes the text as well, from nothing back to "Bonjour", yet adds no event, so the
  // count is 3 for four changes.
  EXPECT_EQ(counter_.modified, 3) << "cut, paste and delete each changed the text once";
  // A command number the field does not know is answered with 0 and is otherwise ignored.
  EXPECT_EQ(edit->OnCommand(12345), 0);
}

TEST_F(Edit, TheReservedMenuNamesShowNoMenuOrTheControlsOwn) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  constexpr uint32_t kContextMenu = 0x007B;
  // Both reserved names are handled before any menu of that name is looked for. One asks for no
  // menu and the other for the control's own, and in both cases the message is answered with 0 and
  // bMenuOpen stays false.
  for (const char16_t* name : {kNoContextMenu, kNoAutoMenu}) {
    edit->pszBaseText9 = name;
    EXPECT_EQ(ui::SendMessage(edit->hWnd(), kContextMenu, uint32_t(edit->hWnd()), 0), 0);
    EXPECT_FALSE(edit->pEventHandler()->bMenuOpen()) << "no menu of the library was opened";
  }
  // A command of all ones, with 0xFFFF as the other word, must not be taken for a request to open
  // a menu either.
  ui::SendMessage(edit->hWnd(), ui::WM_COMMAND, 0xFFFFFFFFu, 0xFFFF);
  EXPECT_FALSE(edit->pEventHandler()->bMenuOpen());
}

TEST_F(Edit, ItsMenuOffersTheCommandsTheTextAllows) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // With a text on the clipboard the paste command is expected in all three rows, so the rows
  // differ only by what the field itself holds.
  ui::PutClipboardText(0, u"x");
  // The commands follow the field's state: select-all needs a text, and cut, copy and delete need
  // a selection as well. The vectors are compared in order, so they also fix the order in which
  // the commands stand in the menu.
  struct Row {
    const char16_t* text;
    bool select;
    std::vector<uint32_t> enabled;
  } rows[] = {
      {u"", false, {CEdit::kCommandPaste}},
      {u"abc", false, {CEdit::kCommandPaste, CEdit::kCommandSelectAll}},
      {u"abc", true,
       {CEdit::kCommandCut, CEdit::kCommandCopy, CEdit::kCommandPaste, CEdit::kCommandDelete,
        CEdit::kCommandSelectAll}},
  };
  for (const Row& row : rows) {
    edit->SetControlText(row.text, true);
    // An end of -1 means up to the end of the text, so the last row selects everything; (0, 0) is
    // only a caret before the first character.
    edit->pGetControlInterface()->SetSelection(0, row.select ? -1 : 0, false);
    const ui::Hmenu menu = edit->BuildContextMenu();
    ASSERT_NE(menu, ui::Hmenu(0));
    std::vector<uint32_t> enabled;
    // Items are walked by position since separators have no command number to look them up by; the
    // test for an id above 0 drops such entries from the list.
    for (int32_t i = 0; i < ui::MenuItemCount(menu); ++i) {
      const int32_t id = ui::MenuItemId(menu, i);
      if (id > 0 && !(ui::MenuItemState(menu, uint32_t(i), ui::MF_BYPOSITION) & ui::MF_GRAYED))
        enabled.push_back(uint32_t(id));
    }
    EXPECT_EQ(enabled, row.enabled) << std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text));
    EXPECT_EQ(ui::MenuItemText(menu, CEdit::kCommandCut, ui::MF_BYCOMMAND), u"Cut");
    // BuildContextMenu makes a new menu per call and hands it to the caller, so each row destroys
    // its own.
    ui::DestroyMenu(menu);
  }
}

TEST_F(Edit, APasteTakesTheClipboardsTextAndLeavesTheClipboardAsItWas) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The text has a letter outside ASCII, so the check also covers its way through the clipboard
  // unchanged.
  ASSERT_TRUE(ui::PutClipboardText(0, u"collé"));
  ui::SendMessage(edit->hWnd(), ui::WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), u"collé");
  std::u16string clipboard;
  ASSERT_TRUE(ui::ClipboardText(0, &clipboard));
  EXPECT_EQ(clipboard, u"collé");
  // The state is written straight into the field, without the property. A paste that got through
  // would add the same five characters again, so the unchanged text shows that it was refused.
  edit->nState = CField::kReadOnly;
  ui::SendMessage(edit->hWnd(), ui::WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), u"collé") << "a read-only field takes no paste";
}

TEST_F(Edit, AThirdTapNearADoubleTapSelectsEverything) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"un deux trois", true);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  constexpr uint32_t kHeld = 1;
  // Packs a point as mouse messages carry it, x in the low 16 bits and y in the high ones: at(30,
  // 5) is 5 x 65536 + 30 = 327710. It holds for coordinates that are not negative and stay below
  // 65536.
  auto at = [](int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | uint32_t(x)); };
  // A third press counts as a triple tap while it lies no more than 10 pixels away and comes
  // within the double-tap time. The rows at 10 and 11 pixels fix the distance limit, and the last
  // row waits 50 ms too long.
  struct Row {
    int32_t thirdDx;
    uint32_t delay;
    bool all;
  } rows[] = {{0, 0, true}, {10, 0, true}, {11, 0, false}, {0, ui::kDoubleTapMs + 50, false}};
  for (const Row& row : rows) {
    // Clears the selection the row before may have left, so a select-all is credited only to the
    // row that caused it.
    edit->pGetControlInterface()->SetSelection(0, 0, false);
    // The messages are sent directly, so the field cannot rely on the system to recognise the
    // taps: it sees down, up, double click, up, and must relate the next plain press to the double
    // click by place and time.
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONDOWN, kHeld, at(30, 5));
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONUP, 0, at(30, 5));
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONDBLCLK, kHeld, at(30, 5));
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONUP, 0, at(30, 5));
    // Real time passes here because no test clock is installed in this case.
    if (row.delay) std::this_thread::sleep_for(std::chrono::milliseconds(row.delay));
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONDOWN, kHeld, at(30 + row.thirdDx, 5));
    ui::SendMessage(edit->hWnd(), ui::WM_LBUTTONUP, 0, at(30 + row.thirdDx, 5));
    int32_t start = -1, end = -1;
    edit->pGetControlInterface()->GetSelection(&start, &end);
    // "un deux trois" has 2 + 1 + 4 + 1 + 5 = 13 characters, so a selection from 0 to 13 is the
    // whole text.
    EXPECT_EQ(start == 0 && end == 13, row.all) << row.thirdDx << " " << row.delay;
  }
}

TEST_F(Edit, ThreeTapsOnTheScreenSelectEverything) {
  EditSpec spec;
  spec.hScroll = 2;
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"un deux trois", true);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // The counterpart of the case above with real input: the taps are made at a screen position and
  // the system itself has to turn the second one into a double click, with the queue drained after
  // each so that the messages arrive in order.
  ui::Point at{30, 4};
  ui::ClientToScreen(edit->hWnd(), &at);
  int32_t start = -1, end = -1;
  // Two taps may select something, but not the whole text; without this check a double tap that
  // already selected everything would let the third one pass unnoticed.
  for (int tap = 0; tap < 2; ++tap) {
    ui::Tap(at);
    ui::RunUntilIdle();
  }
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_FALSE(start == 0 && end == 13) << "a double tap alone";
  ui::Tap(at);
  ui::RunUntilIdle();
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 13);
}

TEST_F(Edit, ThePasswordValueIsSavedScrambledAndReadBack) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"s3cret été", true);
  EXPECT_EQ(edit->GetSavedValueText(), u"s3cret été") << "another field saves its value itself";
  // The flag decides at the time of saving: the same text comes out readable before this line and
  // scrambled after it.
  edit->bPassword = 1;
  const std::u16string saved = edit->GetSavedValueText();
  EXPECT_NE(saved, u"s3cret été");
  EXPECT_EQ(saved.find(u'='), std::u16string::npos) << "no padding";
  // The saved form uses letters, digits, "+" and "/" alone, so it can be stored as ordinary text.
  // The space and the two "é" of the password must survive the way there and back.
  for (char16_t c : saved) EXPECT_TRUE(std::isalnum(int(c)) || c == u'+' || c == u'/') << int(c);
  // The field is emptied before the saved text is read back, so the last check cannot pass on the
  // text that was there already.
  edit->SetControlText(u"", true);
  edit->SetSavedValueText(saved);
  EXPECT_EQ(Text(edit), u"s3cret été");
}

TEST_F(Edit, ARememberedPasswordIsStoredScrambledAndRestored) {
  CMapStore store;
  // The store is a local object and the application keeps its address, so the last line must
  // detach it before this function ends.
  pTheApplication()->SavedState().SetPersistence(&store);
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  window_->SetName(u"Login");
  edit->nRememberMode = 1;
  edit->bPassword = 1;
  edit->SetControlText(u"s3cret", true);
  edit->SaveValue();
  // The key is made of the window's name, the field's name and the item, which is why the window
  // is named before the value is saved; a changed name would lead to another entry.
  const std::u16string stored = store.values[u"Login\\FIELD1|Val"];
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find(u"s3cret"), std::u16string::npos) << "never in the clear";
  // Emptied so that the restored text must come from the store.
  edit->SetControlText(u"", true);
  EXPECT_TRUE(edit->bRestoreValue());
  EXPECT_EQ(Text(edit), u"s3cret");
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

TEST_F(Edit, TheHintFadesInTenStepsOfTwentyMillisecondsAndEndsOnTheApplicationsGrey) {
  // The test clock is installed before the field is opened, so the hint's timer runs on it and the
  // steps do not depend on how fast the machine is.
  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock_};
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // A final colour unlike both the starting grey and the black text makes the last step
  // distinguishable from a computed one.
  pTheApplication()->clrHintText = 0x00A0A0A0;
  EXPECT_TRUE(edit->bHintVisible());
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  std::vector<uint32_t> colours;
  // Stops after ten steps or as soon as the hint is gone, whichever comes first; a fade that ends
  // too early leaves fewer than ten colours and fails the size check.
  for (int step = 0; step < 10 && edit->bHintShown(); ++step) {
    // Moving the clock only makes the timer due; the queue must then run so that the step is
    // carried out before its colour is read.
    ui::AdvanceClock(clock_, CEdit::kHintTimerMs);
    ui::RunUntilIdle();
    colours.push_back(edit->nHintColour());
  }
  ASSERT_EQ(colours.size(), 10u);
  EXPECT_EQ(colours[0], 0x737373u) << "(10 x 0 + 90 x 128) / 100 for a black text";
  // The ninth step mixes 90 parts of the black text with 10 parts of the grey: (90 x 0 + 10 x 128)
  // / 100 = 12, which is 0x0C per channel. By the same sum the tenth step would be black, but it
  // takes the application's hint colour instead.
  EXPECT_EQ(colours[8], 0x0C0C0Cu);
  EXPECT_EQ(colours[9], 0x00A0A0A0u);
  EXPECT_FALSE(edit->bHintShown());
  // Time for several more steps passes; a timer still running would move the colour away from its
  // final value.
  ui::AdvanceClock(clock_, 200);
  EXPECT_EQ(ui::RunUntilIdle() >= 0, true);
  EXPECT_EQ(edit->nHintColour(), 0x00A0A0A0u) << "the timer stopped";
}

// A field without a hint text has no hint to show or to fade, even empty.
TEST_F(Edit, AFieldWithoutAHintShowsNone) {
  EditSpec spec;
  // EditSpec describes the hint "Nom" by default, so a field without one has to clear it
  // explicitly.
  spec.hint.clear();
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->bHintShown());
  EXPECT_FALSE(edit->bHintVisible());
  CTypedValue hint;
  hint.SetString(u"Nom");
  // The hint is set on a field that is open and still empty, so it has to appear without the field
  // being loaded or made again.
  edit->SetProperty153(&hint);
  EXPECT_TRUE(edit->bHintShown()) << "a hint given later is shown";
  EXPECT_TRUE(edit->bHintVisible());
}

TEST_F(Edit, AnEmptyFieldShowsItsHintInGreyOnTheScreenshot) {
  EditSpec spec;
  spec.hScroll = 2;  // no scroll bar over the single line
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // More than ten grey pixels shows that letters were painted without tying the case to exact
  // glyph shapes. Once a text is set the count must be exactly 0, so the old hint has to be erased
  // as well as no longer drawn.
  EXPECT_GT(GreyPixels(edit), 10) << "the hint of an empty field";
  edit->SetControlText(u"x", true);
  EXPECT_EQ(GreyPixels(edit), 0) << "a field with a text shows no hint";
}

TEST_F(Edit, ARichInkFieldRunsOnThePlainControlWhenTheRichInkModuleDoesNotLoad) {
  EditSpec spec;
  spec.richInk = 1;
  spec.hScroll = 2;
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // Three choices are made apart: the wrapper and the message handler follow the record's rich-ink
  // flag, while the native window class follows whether the module was loaded. Without the module
  // the rich pair therefore runs over a plain EDIT control.
  EXPECT_NE(dynamic_cast<CInkEdit*>(edit->pGetControlInterface()), nullptr);
  EXPECT_NE(dynamic_cast<CRichEditEventHandler*>(edit->pEventHandler()), nullptr);
  CApplication* application = pTheApplication();
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(application->bRichInkLoadTried);
  EXPECT_EQ(application->hRichInk, nullptr) << "no RichInk module on this system";
  EXPECT_EQ(std::u16string(edit->pszWindowClassName()), u"EDIT") << "the native child the field's window is made of";
  EXPECT_TRUE(edit->bHintVisible());
  // bHintVisible is true and still nothing grey is painted, so for this kind of field the state of
  // the hint and its drawing are separate questions.
  EXPECT_EQ(GreyPixels(edit), 0) << "the rich-ink control paints itself: no hint over it";

  edit->SetControlText(u"Dupont", true);
  // This message is answered by the rich-ink handler; the plain field's case below sends it as
  // well and expects no selection. "Dupont" has six characters, hence the range 0 to 6.
  ui::SendMessage(edit->hWnd(), CRichEditEventHandler::kMsgSelectAll, 0, 0);
  int32_t start = -1, end = -1;
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(ui::SendMessage(edit->hWnd(), ui::WM_ERASEBKGND, 0, 0), 0) << "no device context, nothing drawn";
  // The erase message carries its device context in wParam: with 0 the handler answers 0, with a
  // real one it paints and answers 1. The context is borrowed from the window and must be released
  // again.
  const ui::Hdc dc = ui::ClientDc(edit->hWnd());
  EXPECT_EQ(ui::SendMessage(edit->hWnd(), ui::WM_ERASEBKGND, uint32_t(dc), 0), 1);
  ui::ReleaseDc(edit->hWnd(), dc);
}

TEST_F(Edit, APlainFieldKeepsThePlainWrapperAndHandler) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The casts must fail here: with the flag absent from the record, neither the rich wrapper nor
  // the rich handler may be chosen.
  EXPECT_EQ(dynamic_cast<CInkEdit*>(edit->pGetControlInterface()), nullptr);
  EXPECT_EQ(dynamic_cast<CRichEditEventHandler*>(edit->pEventHandler()), nullptr);
  edit->SetControlText(u"Dupont", true);
  ui::SendMessage(edit->hWnd(), CRichEditEventHandler::kMsgSelectAll, 0, 0);
  int32_t start = -1, end = -1;
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(end - start, 0) << "the select-all message is the rich-ink handler's only";
}

TEST_F(Edit, RichInkModeIsSwitchedForTextFieldsOnlyAndRemakesTheControlKeepingItsText) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"gardé", true);
  // The rows run on one field and switch the setting on, then off, then ask for it on a numeric
  // field, where it has to stay off although 1 was assigned.
  struct Row {
    int32_t kind;
    int32_t asked;
    bool richInk;
  } rows[] = {{CEdit::kText, 1, true}, {CEdit::kText, 0, false}, {CEdit::kNumeric, 1, false}};
  for (const Row& row : rows) {
    edit->SetInputKind(row.kind);
    CTypedValue asked;
    asked.SetBoolean(row.asked);
    // The answer is checked in two places: the property tells what the field believes, and the
    // ES_NOHIDESEL bit tells what its native control was really made with.
    edit->SetProperty42(&asked);
    CTypedValue answer;
    edit->GetProperty42(&answer);
    int32_t shown = -1;
    answer.nGetInt32(&shown);
    EXPECT_EQ(shown != 0, row.richInk) << row.kind << row.asked;
    EXPECT_EQ((ui::WindowWord(edit->hWnd(), ui::GWL_STYLE) & ui::ES_NOHIDESEL) != 0, row.richInk)
        << row.kind << row.asked;
  }
  edit->SetInputKind(CEdit::kText);
  // By now the control has been remade and the kind changed twice, and the text must have come
  // through all of it. The wrapper is still the plain one, so it is chosen when the field is made
  // and not when the setting changes.
  EXPECT_EQ(Text(edit), u"gardé");
  EXPECT_EQ(dynamic_cast<CInkEdit*>(edit->pGetControlInterface()), nullptr) << "the wrapper lives as long as the field";
  CTypedValue on, view;
  on.SetBoolean(1);
  // The ink view is stored and answered on its own, even though rich ink is off at this point.
  edit->SetProperty158(&on);
  edit->GetProperty158(&view);
  int32_t inkView = 0;
  view.nGetInt32(&inkView);
  EXPECT_EQ(inkView, 1);
}

TEST_F(Edit, TheOptionBitsSetTheFieldsSettingsAndReadThemBack) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"12", true);
  // The first two rows cover between them 0x2FD, that is each of the ten bits except 0x2 and
  // 0x100; the last row, 0x3FF, sets all ten. The row with 0 between them shows that bits are
  // cleared as well as set.
  struct Row {
    int32_t bits, answer;
  } rows[] = {
      {0x1 | 0x4 | 0x10 | 0x40 | 0x80, 0x1 | 0x4 | 0x10 | 0x40 | 0x80},
      {0x8 | 0x20 | 0x200, 0x8 | 0x20 | 0x200},
      {0, 0},
      {0x100, 0x100},  // the conversion makes it a currency field
      {0x3FF, 0x3FF},
  };
  for (const Row& row : rows) {
    CTypedValue bits, answer;
    bits.SetInt32(row.bits);
    // The bits replace the whole set of options at once, so what one row leaves behind cannot show
    // in the next row's answer.
    edit->SetProperty65(&bits);
    edit->GetProperty65(&answer);
    int32_t shown = -1;
    answer.nGetInt32(&shown);
    EXPECT_EQ(shown, row.answer) << row.bits;
    // Bit 0x4 asks for a vertical scroll bar, but only a text field gets one. In the last row the
    // bit is set and read back, yet the style stays without it because 0x100 has made the field a
    // currency field.
    EXPECT_EQ((ui::WindowWord(edit->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL) != 0,
              (row.bits & 0x4) != 0 && edit->nInputKind == CEdit::kText)
        << row.bits;
  }
  EXPECT_TRUE(edit->bIsCurrency());
  EXPECT_NE(edit->pCurrencyOptions(), nullptr);
  EXPECT_EQ(edit->bMandatory, 1u);
}

TEST_F(Edit, TheConversionsCurrenciesAreReadAndWrittenOnlyWithAConversion) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // Takes the getter as a pointer to member, so one lambda serves both properties. It starts from
  // -1, which a conversion that writes nothing would leave visible.
  auto read = [&](auto get) {
    CTypedValue out;
    (edit->*get)(&out);
    int32_t number = -1;
    out.nGetInt32(&number);
    return number;
  };
  auto write = [&](auto set, int32_t number) {
    CTypedValue in;
    in.SetInt32(number);
    (edit->*set)(&in);
  };
  // Without a conversion these writes have no place to go and both properties read 0. Setting
  // option 0x100 creates the conversion, and the same two writes, made again after it, are then
  // kept.
  write(&CEdit::SetProperty18, 2);
  write(&CEdit::SetProperty19, 3);
  EXPECT_EQ(read(&CEdit::GetProperty18), 0) << "no conversion";
  EXPECT_EQ(read(&CEdit::GetProperty19), 0);
  write(&CEdit::SetProperty65, 0x100);
  write(&CEdit::SetProperty18, 2);
  write(&CEdit::SetProperty19, 3);
  EXPECT_EQ(read(&CEdit::GetProperty18), 2);
  EXPECT_EQ(read(&CEdit::GetProperty19), 3);
}

TEST_F(Edit, ATextRequestWithNoRoomWritesNothingAndAnswersTheLength) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"Dupont", true);
  // The last element stays 0 and is not refilled, so the buffer is a terminated string even in the
  // row where nothing is written and the "#" marks must all survive.
  char16_t buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', 0};
  // The size counts the closing zero: 4 leaves room for "Dup" and answers 3, 8 holds all of
  // "Dupont" and answers 6, and 1 has room for the zero alone. A size of 0 touches nothing and
  // answers the full length, 6.
  struct Row {
    uint32_t size;
    int32_t answer;
    std::u16string text;
  } rows[] = {{0, 6, u"#######"}, {1, 0, u""}, {4, 3, u"Dup"}, {8, 6, u"Dupont"}};
  for (const Row& row : rows) {
    std::fill(buffer, buffer + 7, u'#');
    EXPECT_EQ(ui::SendMessage(edit->hWnd(), ui::WM_GETTEXT, row.size, int32_t(uintptr_t(buffer))), row.answer)
        << row.size;
    EXPECT_EQ(std::u16string(buffer), row.text) << row.size;
  }
}

TEST_F(Edit, OnlyAPasswordTextIsMadeWithoutSeveralLines) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The password flag counts for text fields only. The last row sets it on a numeric field, which
  // must stay multiline and unhidden; a plain EDIT control cannot hide a text over several lines,
  // so the two styles exclude each other.
  struct Row {
    int32_t kind;
    uint32_t password;
    bool multiline, hidden;
  } rows[] = {{CEdit::kText, 0, true, false}, {CEdit::kText, 1, false, true}, {CEdit::kNumeric, 1, true, false}};
  for (const Row& row : rows) {
    edit->SetInputKind(row.kind);
    edit->bPassword = row.password;
    // The flag is written directly and the style is asked from ComputeStyle, so the case tests the
    // computation and not the window the field has at the moment.
    const uint32_t style = edit->ComputeStyle(0);
    EXPECT_EQ((style & ui::ES_MULTILINE) != 0, row.multiline) << row.kind << row.password;
    EXPECT_EQ((style & ui::ES_PASSWORD) != 0, row.hidden) << row.kind << row.password;
  }
}

TEST_F(Edit, NumericKindsReportTheirValueType) {
  // The field is made without a record or a window, as the kind and value type need neither; the
  // reference is given back at the end.
  auto* edit = Make<CEdit>(CEdit::kControlType);
  // Kind 6 is accepted but reads back as 2 and has the same value type 110, so it is another way
  // of asking for kind 2. The other kinds read back as they were set.
  struct Row {
    int32_t set, reported;
    uint16_t type;
  } rows[] = {{4, 4, 10}, {7, 7, 13}, {1, 1, 9}, {2, 2, 110}, {6, 2, 110}};
  for (const Row& row : rows) {
    CTypedValue kind;
    kind.SetInt32(row.set);
    edit->SetProperty61(&kind);
    CTypedValue read;
    edit->GetProperty61(&read);
    int32_t reported = -1;
    read.nGetInt32(&reported);
    EXPECT_EQ(reported, row.reported) << row.set;
    EXPECT_EQ(edit->nValueType, row.type) << row.set;
  }
  edit->nReleaseReference();
}

TEST_F(Edit, TextsLoseTheirTrailingBlanksOnlyWhenAskedAndMarkupIsShownPlain) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // Trailing blanks go only when the application asks for it and the text is not given as raw; the
  // third row has both and keeps its blanks. The escape sequence of the last row is shown as it
  // stands, with no marked-up text kept. Its literal is split because "\x1B" would otherwise take
  // the following B as a third hexadecimal digit.
  struct Row {
    bool trim, raw;
    std::u16string text, shown;
    bool marked;
  } rows[] = {
      {true, false, u"abc  ", u"abc", false},  {false, false, u"abc  ", u"abc  ", false},
      {true, true, u"abc  ", u"abc  ", false}, {false, false, u"\x1B" u"Bbold", u"\x1B" u"Bbold", false},
  };
  for (const Row& row : rows) {
    pTheApplication()->bTrimTrailingBlanks = row.trim;
    edit->SetControlText(row.text, row.raw);
    EXPECT_EQ(Text(edit), row.shown);
    EXPECT_EQ(!edit->MarkedUpText().empty(), row.marked);
  }
  // The trimming is a setting of the application, not of the field, so it is switched back for the
  // cases that follow.
  pTheApplication()->bTrimTrailingBlanks = false;
}

TEST_F(Edit, AProposedSizeIsKeptWithinTheLimitsOnlyForTheLibrarysOwnSenders) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->nMaxWidth = 50, edit->nMaxHeight = 30;
  // Two equal rectangles are sent with the same message, and only the registered one may be
  // changed: 400 x 400 becomes 50 x 30. An address nobody registered is never followed.
  ui::Rect forged{0, 0, 400, 400}, sent{0, 0, 400, 400};
  // The address travels in a 32-bit message parameter, so this works only where the address of a
  // local variable fits in 32 bits.
  ui::SendMessage(edit->hWnd(), CInteractiveField::kMsgSizeLimits, 0, int32_t(uintptr_t(&forged)));
  EXPECT_EQ(forged.right, 400);
  // The address is registered just for the time of the call. It belongs to a local variable, and
  // leaving it in the registry would let a later use of the same address pass as genuine.
  LivePrivateRequests().Add(&sent);
  ui::SendMessage(edit->hWnd(), CInteractiveField::kMsgSizeLimits, 0, int32_t(uintptr_t(&sent)));
  LivePrivateRequests().Remove(&sent);
  EXPECT_EQ(sent.right - sent.left, 50);
  EXPECT_EQ(sent.bottom - sent.top, 30);
}

TEST_F(Edit, TheLanguagesPositionsAndSelectedTextCountFromOne) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"Bonjour Marie", true);
  // The property setters share one signature, so the helper takes a pointer to the setter; the
  // object they return is not needed.
  auto set = [&](ILanguageObject* (CEdit::*setter)(CTypedValue*), int32_t number) {
    CTypedValue value;
    value.SetInt32(number);
    (edit->*setter)(&value);
  };
  auto get = [&](ILanguageObject* (CEdit::*getter)(CTypedValue*)) {
    CTypedValue value;
    (edit->*getter)(&value);
    return value;
  };
  set(&CEdit::SetProperty28, 9);  // the caret before "Marie"
  set(&CEdit::SetProperty23, 14);
  int32_t caret = 0, end = 0;
  get(&CEdit::GetProperty28).nGetInt32(&caret);
  get(&CEdit::GetProperty23).nGetInt32(&end);
  // "Bonjour " has eight characters, so the letter M stands at index 8 and is position 9 when
  // counting from one. The text has 13 characters, and the position after the last one is 14.
  EXPECT_EQ(caret, 9);
  EXPECT_EQ(end, 14);
  EXPECT_EQ(TextOfValue(get(&CEdit::GetProperty160)), u"Marie");
  CTypedValue replacement;
  replacement.SetString(u"Jean");
  // Assigning the selected text replaces the selection and leaves what stands before it alone.
  edit->SetProperty160(&replacement);
  EXPECT_EQ(Text(edit), u"Bonjour Jean");
}

// A multiline field made again for a new alignment shows its text from the
// line it showed from.
TEST_F(Edit, AMultilineFieldMadeAgainKeepsItsFirstShownLine) {
  EditSpec spec;
  spec.multiline = 1;
  // The default limit of 12 characters would be too short for the thirty lines used here.
  spec.maxLength = 0;
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  std::u16string text;
  for (int line = 1; line <= 30; ++line) text += u"ligne " + std::u16string(1, char16_t(u'A' + line % 26)) + u"\r\n";
  edit->SetControlText(text, true);
  INativeEdit* native = edit->pGetControlInterface();
  // The line to scroll to counts from one and the first visible line from zero, so 8 is read back
  // as 7.
  native->nScrollToLine(8);
  ASSERT_EQ(native->nFirstVisibleLine(), 7);
  CTypedValue centred;
  centred.SetInt32(1);
  // The new alignment makes the control again, which would by itself show the text from its top.
  // The interface is asked for anew afterwards instead of using the pointer taken before.
  edit->SetProperty40(&centred);
  EXPECT_EQ(Text(edit), text);
  EXPECT_EQ(edit->pGetControlInterface()->nFirstVisibleLine(), 7);
}

TEST_F(Edit, StyleSettingsRemakeTheControlAndKeepItsText) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"gardé", true);
  CTypedValue on;
  on.SetBoolean(1);
  // Turning the password on needs a new control, since the style bit is read from the window
  // itself here, and the text must be carried over to it.
  edit->SetProperty43(&on);
  EXPECT_TRUE(ui::WindowWord(edit->hWnd(), ui::GWL_STYLE) & ui::ES_PASSWORD);
  EXPECT_EQ(Text(edit), u"gardé");
  CTypedValue right;
  right.SetInt32(2);
  edit->SetProperty40(&right);
  CTypedValue alignment;
  edit->GetProperty40(&alignment);
  int32_t shown = -1;
  alignment.nGetInt32(&shown);
  // The alignment 2 was assigned just before, but while the password flag is on the field answers
  // 0.
  EXPECT_EQ(shown, 0) << "a password field reports no alignment";
  CTypedValue comma;
  comma.SetString(u"2,5");
  // The field becomes numeric before the bound is assigned; "2,5" is then kept as "2.5", with a
  // point as the stored decimal separator whatever was given.
  edit->SetInputKind(CEdit::kNumeric);
  edit->SetProperty56(&comma);
  EXPECT_EQ(TextOfValue(edit->Minimum), u"2.5");
  CTypedValue negative;
  negative.SetInt32(-4);
  // A negative margin is taken as 0 and not refused.
  edit->SetProperty149(&negative);
  EXPECT_EQ(edit->nLeftMargin, 0);
}

TEST_F(Edit, ATextMessageIsTakenOnlyFromTheLibrarysOwnSenders) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The message carries the address of a text. The first one is not registered and must leave the
  // field empty; the second is sent in the same way and differs only by its entry in the registry.
  const char16_t forged[] = u"forged";
  ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgSetControlText, uint32_t(uintptr_t(forged)), 0);
  EXPECT_EQ(Text(edit), u"");
  const char16_t sent[] = u"sent";
  LivePrivateRequests().Add(sent);
  ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgSetControlText, uint32_t(uintptr_t(sent)), 0);
  LivePrivateRequests().Remove(sent);
  EXPECT_EQ(Text(edit), u"sent");
}


// Message boxes the field shows, caught instead of shown.
struct ShownBoxes {
  // The hook gives back the context it was installed with, which is the ShownBoxes object. Texts
  // are collected, while only the flags of the last box are kept; the answer 1 stands for the OK
  // button, so the field goes on as if the user had closed the box.
  static int32_t Show(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t flags) {
    auto* boxes = static_cast<ShownBoxes*>(context);
    boxes->texts.emplace_back(text);
    boxes->flags = flags;
    return 1;
  }
  // Installing returns the hook that was there, and the destructor puts it back, so objects may be
  // nested as long as they end in reverse order. The hook holds this object's address: it must
  // stay where it was made while installed.
  ShownBoxes() : previous(platform::InstallMessageBoxHook({&Show, this, nullptr})) {}
  ~ShownBoxes() { platform::InstallMessageBoxHook(previous); }
  platform::MessageBoxHook previous;
  std::vector<std::u16string> texts;
  uint32_t flags = 0;
};

// A number field of the value type and mask, without bounds.
EditSpec NumericSpec(uint16_t valueType, std::u16string mask) {
  EditSpec spec;
  spec.kind = CEdit::kNumeric;
  spec.valueType = valueType;
  spec.mask = std::move(mask);
  // EditSpec's default minimum is "A", which is no number, so both bounds are emptied.
  spec.minimum = spec.maximum = u"";
  return spec;
}

// The letters J, M and A of the mask stand for day, month and year: 31 December 2008 shows as
// 31/12/2008, while its value is the compact 20081231. The bounds are emptied for the same reason
// as in NumericSpec.
EditSpec DateSpec() {
  EditSpec spec;
  spec.kind = CEdit::kDate;
  spec.mask = u"JJ/MM/AAAA";
  spec.minimum = spec.maximum = u"";
  return spec;
}

// A real typed value; its data is a whole value's size.
CTypedValue RealValue(double real) {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &real, sizeof real);
  CTypedValue value;
  // Type 12 is the real type, the one the mask cases below expect for numbers with decimals.
  value.AttachRaw(12, data);
  return value;
}

std::u16string ValueText(CEdit* edit) {
  CTypedValue value;
  // Goes through the value property, so the result is independent of the display: a field that
  // shows "1234,56" gives "1234.56" here.
  edit->GetProperty1(&value);
  return TextOfValue(value);
}

// A value assigned while the whole text of a focused field is selected
// (its caret at the end) leaves the new text selected too.
TEST_F(Edit, AnAssignmentKeepsTheWholeTextSelectedInAFocusedField) {
  CEdit* edit = Open(NumericSpec(12, u"999 999,99"));
  ASSERT_NE(edit, nullptr);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  INativeEdit* native = edit->pGetControlInterface();
  // Each row assigns a first number, sets the selection, then assigns a second one, so the text is
  // replaced under a known selection. The caret at position 1 must not grow into a selection.
  struct Row {
    const char* what;
    int32_t caret;  // -1: the whole text selected
    bool selected;
  } rows[] = {{"the whole text selected", -1, true}, {"the caret inside", 1, false}};
  for (const Row& row : rows) {
    CTypedValue first = RealValue(1234.5);
    edit->SetProperty1(&first);
    if (row.caret < 0) native->SetSelection(0, -1, false);
    else native->SetSelection(row.caret, row.caret, false);
    CTypedValue second = RealValue(2.25);
    edit->SetProperty1(&second);
    int32_t start = -1, end = -1;
    native->GetSelection(&start, &end);
    // The check for an end above 0 keeps an empty text, where 0 to 0 is also everything, from
    // passing as selected.
    EXPECT_EQ(start == 0 && end == native->nTextLength() && end > 0, row.selected) << row.what;
  }
}

// A field typed full, with the caret at its end, gives the focus to the
// next field; a date is full when it has all its digits.
TEST_F(Edit, AFieldTypedFullMovesTheFocusToTheNextField) {
  EditSpec text;
  text.maxLength = 4;
  struct Row {
    const char* what;
    EditSpec spec;
    const char16_t* typed;
    bool moved;
  } rows[] = {{"three of four characters", text, u"abc", false},
              {"four of four characters", text, u"abcd", true},
              {"seven digits of a date", DateSpec(), u"3112200", false},
              {"a whole date", DateSpec(), u"31122008", true}};
  // Two fields are needed, so the window is opened by hand; Open would load a single record.
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  for (const Row& row : rows) {
    Load({Record(CEdit::kControlType, EditPart(row.spec), u"", 1), Record(CEdit::kControlType, EditPart(text), u"", 2)});
    auto* first = dynamic_cast<CEdit*>(window_->pFieldAt(0));
    CField* second = window_->pFieldAt(1);
    ASSERT_TRUE(first && second);
    // Both fields need a window and a tab stop, since the focus can only move to a field that
    // exists on the screen and takes part in tabbing.
    for (CField* field : {static_cast<CField*>(first), second}) {
      ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
      field->SetTabStop(true);
    }
    // Only the first field advances by itself. The date rows show that digits are counted and not
    // the limit of four: eight of them fill 31/12/2008, as the mask supplies the slashes.
    first->bAutoAdvance = 1;
    ui::SetFocus(first->hWnd());
    ui::RunUntilIdle();
    ui::TypeText(row.typed);
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus() == second->hWnd(), row.moved) << row.what;
    window_->ClearFields();
  }
}

// Shift+End selects to the end of a long single-line text, not to the end
// of the line the control lays it out on; a shorter text is left to the
// control.
TEST_F(Edit, ShiftEndSelectsToTheEndOfALongSingleLineText) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->bAutoHScroll = 0;  // the control wraps the text on lines
  // Whether the control scrolls sideways or wraps is a style of its window, so the changed flag
  // takes effect only once the control is made again.
  edit->Recreate();
  // A word with its blank is five characters, so 204 and 205 words come to 1020 and 1025. The
  // field's own handling must begin between the two; below that the selection ends where the
  // control's first line ends.
  struct Row {
    int32_t words;
    bool whole;
  } rows[] = {{204, false}, {205, true}};  // 1020 and 1025 characters
  for (const Row& row : rows) {
    std::u16string text;
    for (int32_t i = 0; i < row.words; ++i) text += u"word ";
    edit->SetControlText(text, true);
    ui::SetFocus(edit->hWnd());
    edit->pGetControlInterface()->SetSelection(0, 0, false);
    // Shift is pressed and released by hand around the End key so that it is held while the key is
    // handled, which extends the selection instead of moving the caret.
    ui::InjectKey(ui::VK_SHIFT, true, 0);
    ui::Key(ui::VK_END);
    ui::InjectKey(ui::VK_SHIFT, false, 0);
    ui::RunUntilIdle();
    int32_t start = -1, end = -1;
    edit->pGetControlInterface()->GetSelection(&start, &end);
    EXPECT_EQ(start, 0) << row.words;
    EXPECT_EQ(end == int32_t(text.size()), row.whole) << row.words;
  }
}

// A kind switch starts the field from the kind's own empty value.
TEST_F(Edit, AnInputKindSwitchStartsFromTheKindsInitialValue) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The field is given "abc" first, so a switch that kept the old content would show up in the
  // checks.
  CTypedValue typed;
  typed.SetString(u"abc");
  edit->SetProperty1(&typed);
  struct Row {
    int32_t kind;
    uint16_t type;
  } rows[] = {{CEdit::kNumeric, 8}, {CEdit::kCurrency, 10}, {CEdit::kDate, 110}, {CEdit::kSecondNumeric, 13}};
  // The rows run on one field, so each kind starts from the one before it. A date begins as an
  // empty text; the others begin with eight zero bytes, the number 0.
  for (const Row& row : rows) {
    edit->SetInputKind(row.kind);
    CTypedValue value;
    edit->GetProperty1(&value);
    EXPECT_EQ(value.nLowType(), row.type) << row.kind;
    if (row.type == 110) EXPECT_EQ(ValueText(edit), u"") << row.kind;
    else EXPECT_TRUE(std::all_of(value.pData(), value.pData() + 8, [](uint8_t b) { return b == 0; })) << row.kind;
  }
}

// A null value shows the null text; while focused, a text field is left
// empty and a date shows its mask's empty edit form.
class EditNull : public Edit {
 protected:
  // The null text belongs to the application and is cleared at the end for the cases that follow.
  // The field is made optional, because a mandatory field left empty would hold the focus back and
  // the last step could not happen.
  void Check(const EditSpec& spec, const std::u16string& focused) {
    pTheApplication()->DisplayTexts[3] = u"(null)";
    CEdit* edit = Open(spec);
    ASSERT_NE(edit, nullptr);
    edit->bMandatory = 0;
    // A plain control next to the field gives the focus somewhere to go, so leaving and entering
    // can be tried in turn.
    const ui::Hwnd other = ui::CreateWindow(0, u"EDIT", u"", ui::WS_CHILD | ui::WS_VISIBLE, 0, 60, 50, 20,
                                            window_->hWnd(), 0, 0, nullptr);
    ui::SetFocus(other);
    CTypedValue null;
    null.SetString(u"");
    // The marker makes the value null and not just empty; without it the field would have no
    // reason to show the null text.
    null.SetMarkerBits(kTypeMarkerBit);  // the edit field's null flag
    edit->SetProperty1(&null);
    EXPECT_EQ(Text(edit), u"(null)");
    ui::SetFocus(edit->hWnd());
    ui::RunUntilIdle();
    EXPECT_EQ(Text(edit), focused);
    ui::SetFocus(other);
    ui::RunUntilIdle();
    EXPECT_EQ(Text(edit), u"(null)") << "shown again on leaving";
    pTheApplication()->DisplayTexts[3].clear();
  }
};

// The two cases differ in what takes the null text's place while editing: nothing for a text
// field, the mask's blanks for a date.
TEST_F(EditNull, ATextFieldIsEmptyWhileFocused) { Check(EditSpec{}, u""); }

TEST_F(EditNull, ADateShowsItsEmptyEditFormWhileFocused) { Check(DateSpec(), u"__/__/____"); }

TEST_F(Edit, ADateIsTypedPartByPartThroughItsMaskAndStoredCompact) {
  CEdit* edit = Open(DateSpec());
  ASSERT_NE(edit, nullptr);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"__/__/____") << "the edit form of an empty date";
  ui::TypeText(u"31122008");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"31/12/2008");
  EXPECT_EQ(ValueText(edit), u"20081231");
  // Eight digits give eight events although ten characters were filled in; the slashes come from
  // the mask and are not counted as changes by the user.
  EXPECT_EQ(counter_.modified, 8);
  ui::TypeText(u"x");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"31/12/2008") << "a letter is refused";
  // A refused key changes neither the text nor the number of modifications; nRefusals is the trace
  // it leaves.
  EXPECT_EQ(edit->nRefusals, 1);
  // The keypad's plus and minus move the date a day, over the year's end.
  ui::Key(0x6B, u'+');
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"01/01/2009");
  EXPECT_EQ(ValueText(edit), u"20090101");
  // Two steps back from 01/01/2009 lead over 31/12/2008 to 30/12/2008, so the year turns back too.
  ui::Key(0x6D, u'-');
  ui::Key(0x6D, u'-');
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"30/12/2008");
  // Backspace blanks the character before the caret.
  edit->pGetControlInterface()->SetSelection(2, 2, false);
  // The caret at 2 stands after "30", so the 0 is blanked. The mask keeps its length: the place
  // becomes "_" and the characters behind it do not move up.
  ui::Key(ui::VK_BACK, 8);
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"3_/12/2008");
}

// A digit typed over the whole text starts from the display of an empty
// date when that is as long as the edit text; else it goes into the day.
TEST_F(Edit, ADigitTypedOverTheWholeDateStartsFromTheEmptyDisplayWhenItLinesUp) {
  // In both rows the edit text is "05/03/2024", ten characters, because the edit form writes two
  // digits for day and month even under J/M/AAAA. The empty display has ten characters for the
  // first mask and only eight for the second, so only the first lines up.
  struct Row {
    const char16_t *mask, *typed;
  } const rows[] = {
      {u"JJ/MM/AAAA", u"1_/__/____"},
      {u"J/M/AAAA", u"1_/03/2024"},  // "_/_/____" is shorter than the edit text
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(&row - rows);
    EditSpec spec = DateSpec();
    spec.mask = row.mask;
    CEdit* edit = Open(spec);
    ASSERT_NE(edit, nullptr);
    CTypedValue value;
    value.SetString(u"20240305");
    edit->SetProperty1(&value);
    ui::SetFocus(edit->hWnd());
    ui::RunUntilIdle();
    ASSERT_EQ(Text(edit), u"05/03/2024");
    edit->pGetControlInterface()->SetSelection(0, -1, false);
    ui::TypeText(u"1");
    ui::RunUntilIdle();
    EXPECT_EQ(Text(edit), row.typed);
    // Open makes a new top-level window, so the fixture is taken down and set up again between the
    // rows.
    TearDown();
    SetUp();
  }
}

TEST_F(Edit, ALeftDateFieldShowsItsDisplayFormAndAnAssignedValueItsEditForm) {
  EditSpec spec = DateSpec();
  spec.mask = u"Jjjj J Mmmm AAAA";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  CTypedValue value;
  // The value is assigned in its compact form. Out of focus it appears with the names of day and
  // month; with the focus the weekday disappears and the month turns into two digits, while the
  // mask's blanks remain as separators.
  value.SetString(u"20240226");
  edit->SetProperty1(&value);
  EXPECT_EQ(Text(edit), u"Monday 26 February 2024");
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"26 02 2024");
}

TEST_F(Edit, ADateTypesItsYearWithinTheFieldsBounds) {
  // Years from 1000 or up to 3000 are typed digit by digit within the
  // bounds; others by the mask's own first digits (5 gives 195_).
  struct Row {
    const char16_t *described, *assignedLow, *assignedHigh, *shown;
  } const rows[] = {
      {u"", u"", u"", u"01/01/195_"},                          // the mask's own years, 1900 to 2089
      {u"10000101", u"", u"", u"01/01/15__"},                  // bounds read with the description
      {u"", u"10000101", u"30001231", u"01/01/15__"},          // bounds assigned to the field
      {u"10000101", u"19000101", u"20891231", u"01/01/195_"},  // assigned bounds replace the described ones
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(&row - rows);
    EditSpec spec = DateSpec();
    spec.minimum = row.described;
    // The upper bound is described only together with the lower one; a dereferenced empty string
    // is the closing zero and counts as false.
    spec.maximum = *row.described ? u"30001231" : u"";
    CEdit* edit = Open(spec);
    ASSERT_NE(edit, nullptr);
    // Rows without assigned bounds leave the described ones alone, so the assignment itself is
    // tested only where the row asks for it.
    if (*row.assignedLow) {
      CTypedValue low, high;
      low.SetString(row.assignedLow);
      high.SetString(row.assignedHigh);
      edit->SetProperty56(&low);
      edit->SetProperty57(&high);
    }
    ui::SetFocus(edit->hWnd());
    // Day 01, month 01, then a 5 as the year's first digit. Within 1000 to 3000 no year can begin
    // with 5, so the 1 is put before it and the year reads 15__; with the mask's own range the
    // same key gives 195_.
    ui::TypeText(u"01015");
    ui::RunUntilIdle();
    EXPECT_EQ(Text(edit), row.shown);
    TearDown();
    SetUp();
  }
}

TEST_F(Edit, AnIncompleteDateKeepsTheFocusWhenTheUserLeaves) {
  CEdit* edit = Open(DateSpec());
  ASSERT_NE(edit, nullptr);
  ui::SetFocus(edit->hWnd());
  // Day and month are complete and the year is missing, so the text cannot become a date. Leaving
  // is undone, with one refusal and without losing what was typed.
  ui::TypeText(u"3112");
  ui::RunUntilIdle();
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), edit->hWnd());
  EXPECT_EQ(edit->nRefusals, 1) << "one beep";
  EXPECT_EQ(Text(edit), u"31/12/____");
  // Position 6 is the first place after "31/12/", so the year is typed into the blanks; the date
  // is then whole and the focus may leave.
  edit->pGetControlInterface()->SetSelection(6, 6, false);
  ui::TypeText(u"2008");
  ui::RunUntilIdle();
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), window_->hWnd());
}

TEST_F(Edit, LeavingAnEmptyMandatoryFieldShowsItsErrorAndKeepsTheFocus) {
  EditSpec spec = NumericSpec(8, u"");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->bMandatory = 1;
  // Must be in place before the focus moves, as the box is shown while the field is being left.
  // The value 64 checked below is the flag of an information icon.
  ShownBoxes boxes;
  ui::SetFocus(edit->hWnd());
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(u"must be filled in"), std::u16string::npos);
  EXPECT_EQ(boxes.flags, 64u);
  EXPECT_EQ(ui::GetFocus(), edit->hWnd());
}

TEST_F(Edit, AValueOutsideItsBoundsNamesTheBoundsThatAreSet) {
  // The bounds are inclusive: 10 and 100 pass, 9 and 101 do not. The message depends on which
  // bounds are set, naming both or just the one that exists.
  struct Row {
    const char16_t* minimum;
    const char16_t* maximum;
    const char16_t* typed;
    const char16_t* message;  // null: accepted
  } rows[] = {
      {u"10", u"100", u"101", u"between 10 and 100"},
      {u"10", u"100", u"9", u"between 10 and 100"},
      {u"10", u"100", u"100", nullptr},
      {u"10", u"100", u"10", nullptr},
      {u"10", u"", u"9", u"at least 10"},
      {u"", u"100", u"101", u"at most 100"},
      {u"", u"100", u"100", nullptr},
  };
  for (const Row& row : rows) {
    EditSpec spec;
    spec.kind = CEdit::kNumeric;
    spec.valueType = 8;
    spec.mask = u"";
    spec.minimum = row.minimum;
    spec.maximum = row.maximum;
    CEdit* edit = Open(spec);
    ASSERT_NE(edit, nullptr);
    // One collector per row, so the expected count of one box, or none, is that row's alone.
    ShownBoxes boxes;
    ui::SetFocus(edit->hWnd());
    ui::TypeText(row.typed);
    ui::RunUntilIdle();
    ui::SetFocus(window_->hWnd());
    ui::RunUntilIdle();
    // An accepted number lets the focus go and shows nothing. A refused one shows exactly one box
    // and the focus returns to the field.
    if (!row.message) {
      EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : std::string(boxes.texts[0].begin(), boxes.texts[0].end()));
      EXPECT_EQ(ui::GetFocus(), window_->hWnd());
    } else {
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_NE(boxes.texts[0].find(row.message), std::u16string::npos) << std::string(boxes.texts[0].begin(), boxes.texts[0].end());
      EXPECT_EQ(ui::GetFocus(), edit->hWnd());
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Edit, AssignedValuesAreRoundedForIntegerFields) {
  struct Row {
    uint16_t valueType;
    int kind;  // 0 text, 1 real
    const char16_t* text;
    double real;
    int64_t expected;
  } rows[] = {
      {8, 0, u"2.5", 0, 3}, {8, 0, u"2.4", 0, 2}, {8, 1, nullptr, -2.5, -2},
      {8, 1, nullptr, 2.5, 3}, {13, 1, nullptr, -2.7, -2}, {8, 0, u"-0.5", 0, 0},
  };
  for (const Row& row : rows) {
    // A field on the stack without window or record is enough, since the conversion depends on the
    // value type set on the next line.
    CEdit edit;
    edit.nValueType = row.valueType;
    CTypedValue value;
    if (row.kind == 0) value.SetString(row.text);
    else value = RealValue(row.real);
    CTypedValue stored = edit.ConvertForAssign(value);
    int64_t number = 0;
    // An integer value keeps its number at the start of its data, so eight bytes are read for the
    // comparison.
    std::memcpy(&number, stored.pData(), sizeof(number));
    EXPECT_EQ(number, row.expected) << row.real;
  }
  CEdit small;
  // Type 6 is limited to a signed byte: 200 does not wrap to a negative number but stops at 127.
  small.nValueType = 6;
  CTypedValue big;
  big.SetInt32(200);
  int32_t clamped = 0;
  small.ConvertForAssign(big).nGetInt32(&clamped);
  EXPECT_EQ(clamped, 127);
}

// Currency amounts keep their type, the second numeric form unless build
// flag 2; a hexadecimal mask leaves the type the default mask gave.
TEST_F(Edit, ANumberMaskChoosesTheStoredValueType) {
  auto* edit = Make<CEdit>(CEdit::kControlType);
  // Nine places still give type 8 and ten need type 9, the 8-byte integer. A decimal part or a
  // percent sign leads to type 12.
  struct Row {
    int32_t kind;
    const char16_t* mask;
    uint32_t flags;
    uint16_t type;
  } rows[] = {
      {CEdit::kNumeric, u"999 999 999", 0, 8},     {CEdit::kNumeric, u"9 999 999 999", 0, 9},
      {CEdit::kNumeric, u"999,99", 0, 12},         {CEdit::kNumeric, u"99 %", 0, 12},
      {CEdit::kNumeric, u"NumSystemMask", 0, 12},  {CEdit::kNumeric, u"DiskSize", 0, 9},
      {CEdit::kCurrency, u"999,99", 2, 10},        {CEdit::kSecondNumeric, u"999,99", 1, 13},
      {CEdit::kSecondNumeric, u"999,99", 2, 12},   {CEdit::kNumeric, u"0xFFFF", 0, 9},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // Switching the kind gives the type a fresh start for each row. The row before the hexadecimal
    // one ends on 12, so the 9 expected there comes from this switch and not from what was left
    // over.
    edit->SetInputKind(row.kind);
    CTypedValue mask;
    mask.SetString(row.mask);
    edit->ApplyMask(mask, nullptr, u"", row.flags);
    EXPECT_EQ(edit->nValueType, row.type) << "row " << i;
  }
  edit->nReleaseReference();
}

TEST_F(Edit, ANumericFieldWithDecimalsKeepsTheDecimalsOfAnAssignedValue) {
  auto* edit = Make<CEdit>(CEdit::kControlType);
  edit->SetInputKind(CEdit::kNumeric);
  CTypedValue mask;
  mask.SetString(u"999,99");
  // The mask is set through the property, which also settles the value type, before the value is
  // converted; converted first, 2.25 would meet the kind's integer type.
  edit->SetProperty16(&mask);
  CTypedValue stored = edit->ConvertForAssign(RealValue(2.25));
  EXPECT_EQ(stored.nLowType(), 12) << "it was rounded to an integer";
  double real = 0;
  // The bytes are read as a real only if the type says so; otherwise the 0 stays and the next
  // check fails plainly.
  if (stored.nLowType() == 12) std::memcpy(&real, stored.pData(), sizeof real);
  EXPECT_EQ(real, 2.25);
  edit->nReleaseReference();
}

TEST_F(Edit, PastesGoThroughTheMask) {
  EditSpec spec;
  spec.mask = u"regexp:[0-9 ]*";
  spec.minimum = spec.maximum = u"";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"12", true);
  edit->pGetControlInterface()->SetSelection(2, 2, false);
  // Under a regular expression a paste is taken as a whole: "3a" would give "123a", which does not
  // match, so even the 3 is dropped and one refusal is counted. The date below behaves
  // differently, going character by character and skipping the two dashes.
  edit->PasteText(u"3a");
  EXPECT_EQ(Text(edit), u"12") << "a paste the expression refuses is taken back";
  EXPECT_EQ(edit->nRefusals, 1);
  edit->PasteText(u" 34");
  EXPECT_EQ(Text(edit), u"12 34");
  TearDown();
  SetUp();
  CEdit* date = Open(DateSpec());
  ASSERT_NE(date, nullptr);
  ui::SetFocus(date->hWnd());
  ui::RunUntilIdle();
  ASSERT_TRUE(ui::PutClipboardText(0, u"31-12-2008"));
  ui::SendMessage(date->hWnd(), ui::WM_PASTE, 0, 0);
  EXPECT_EQ(Text(date), u"31/12/2008") << "each character typed; the ones refused left out";
  EXPECT_EQ(ValueText(date), u"20081231");
}

TEST_F(Edit, ANumberIsTypedThroughItsMaskAndShownInItsDisplayFormOnExit) {
  EditSpec spec = NumericSpec(8, u"999 999,99");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // Optional, so that no question of an empty field interferes with leaving it at the end.
  edit->bMandatory = 0;
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // Everything is selected first so that the typing replaces the text the field starts with.
  edit->pGetControlInterface()->SetSelection(0, -1, false);
  // The number 1234.5 is typed without the blank between thousands, and none appears while
  // editing; it comes with the display form on leaving, as "1 234,56". The value keeps a point
  // whichever separator is shown.
  ui::TypeText(u"1234.5x");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"1234,5") << "the point typed as the separator, the letter refused";
  ui::TypeText(u"678");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"1234,56") << "no third decimal";
  EXPECT_EQ(ValueText(edit), u"1234.56");
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"1 234,56");
}

// The device's regional settings are read once for the process: each
// locale runs in a process of its own, with KP_DEVICE_LOCALE set for it.
TEST_F(Edit, NumberFieldsTypeAndShowTheDevicesSeparatorsAndCurrency) {
  // In this style the test program is started anew for each exit check, so the child reads the
  // regional settings afresh; a plain fork would inherit those already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* locale;
    const char16_t *edited, *shown, *money;
  } rows[] = {
      {"fr-FR", u"1234,5", u"1 234,50", u"1 234,50 \u20AC"},
      {"en-US", u"1234.5", u"1,234.50", u"$1,234.50"},
      {"de-DE", u"1234,5", u"1.234,50", u"1.234,50 \u20AC"},
  };
  const char* saved = std::getenv("KP_DEVICE_LOCALE");
  // The text is copied because the pointer from getenv need not stay valid once setenv changes the
  // variable.
  const std::string previous = saved ? saved : "";
  for (const Row& row : rows) {
    // Set before the child is started, so the child finds the locale in its environment from the
    // beginning.
    setenv("KP_DEVICE_LOCALE", row.locale, 1);
    // Runs in the child only, where failed checks are not seen by the parent. The outcome is
    // therefore collected with HasFailure and passed on as the exit code, 0 for success.
    auto run = [&] {
      CEdit* edit = Open(NumericSpec(8, u"999 999,99"));
      if (!edit) return false;
      edit->bMandatory = 0;
      ui::SetFocus(edit->hWnd());
      ui::RunUntilIdle();
      ui::TypeText(u"1234.5");
      ui::RunUntilIdle();
      EXPECT_EQ(Text(edit), row.edited) << "the point typed as the device's separator";
      EXPECT_EQ(ValueText(edit), u"1234.5");
      ui::SetFocus(window_->hWnd());
      ui::RunUntilIdle();
      EXPECT_EQ(Text(edit), row.shown);
      TearDown();
      SetUp();
      // The currency mask leaves both the separators and the place of the symbol to the device:
      // before the number for en-US, behind it with a blank for fr-FR and de-DE.
      CEdit* money = Open(NumericSpec(12, u"MoneySystemMask$"));
      if (!money) return false;
      CTypedValue value;
      value = RealValue(1234.5);
      money->SetProperty1(&value);
      EXPECT_EQ(Text(money), row.money);
      const bool passed = !HasFailure();
      // The child leaves through std::exit and never returns to the framework, so it takes the
      // fixture down itself and does not set it up again.
      TearDown();
      return passed;
    };
    EXPECT_EXIT(std::exit(run() ? 0 : 1), testing::ExitedWithCode(0), "") << row.locale;
  }
  // A variable that was not set before is removed and not set to an empty text, which would be a
  // different state.
  if (saved) setenv("KP_DEVICE_LOCALE", previous.c_str(), 1);
  else unsetenv("KP_DEVICE_LOCALE");
}

TEST_F(Edit, AComposedTextGoesThroughTheMaskWhenTheCompositionEnds) {
  EditSpec spec = NumericSpec(8, u"999 999,99");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->bMandatory = 0;
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // A composed text is judged whole when the composition ends: a letter or a third decimal brings
  // back "12,5" from before the start and counts one refusal, while "12,55" is kept.
  struct Row {
    std::u16string composed, shown;
    int32_t refusals;
  } rows[] = {{u"12,5x", u"12,5", 1}, {u"12,555", u"12,5", 1}, {u"12,55", u"12,55", 0}};
  for (const Row& row : rows) {
    edit->SetControlText(u"12,5", true);
    // The counter is not reset between rows, so the difference is compared.
    const int32_t refusals = edit->nRefusals;
    ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgCompositionStart, 0, 0);
    // Writes into the control directly, as an input method does while composing; the mask must not
    // interfere until the end message arrives.
    edit->pGetControlInterface()->SetText(row.composed);
    ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgCompositionEnd, 0, 0);
    ui::RunUntilIdle();
    EXPECT_EQ(Text(edit), row.shown) << std::string(row.composed.begin(), row.composed.end());
    EXPECT_EQ(edit->nRefusals - refusals, row.refusals);
  }
  ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgCompositionEnd, 0, 0);
  EXPECT_EQ(Text(edit), u"12,55") << "an end without a start checks nothing";
}

TEST_F(Edit, AssignedNumbersAreRoundedToTheMasksDecimals) {
  EditSpec spec = NumericSpec(12, u"999 999,99");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // The rounding follows the two decimals of the mask, and missing ones are filled up: 1234.567
  // becomes "1 234,57", 0.5 becomes "0,50" and 12 becomes "12,00".
  struct Row {
    double real;
    const char16_t* shown;
  } rows[] = {{1234.567, u"1 234,57"}, {0.5, u"0,50"}, {-2.345, u"-2,35"}, {12.0, u"12,00"}};
  for (const Row& row : rows) {
    CTypedValue value;
    value = RealValue(row.real);
    edit->SetProperty1(&value);
    EXPECT_EQ(Text(edit), row.shown) << row.real;
  }
}

TEST_F(Edit, ADiskSizeFieldShowsItsByteCountWithItsUnitAndIsEditedAsANumber) {
  // The record asks for value type 12, but the mask decides and makes it 9.
  EditSpec spec = NumericSpec(12, u"DiskSize");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->bMandatory = 0;
  EXPECT_EQ(edit->nValueType, 9) << "a byte count is an 8-byte integer";
  // Given as a text: this suite binds no conversion of integers to text.
  CTypedValue value;
  value.SetString(u"1536");
  edit->SetProperty1(&value);
  // 1536 / 1024 = 1.5, shown with two decimals and the unit. The 2 typed further down is below
  // 1024 and is shown in bytes without decimals.
  EXPECT_EQ(Text(edit), u"1,50 KB");
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"1536") << "the edit form";
  edit->pGetControlInterface()->SetSelection(0, -1, false);
  ui::TypeText(u"2x");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"2") << "the letter refused";
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"2 bytes");
}

TEST_F(Edit, ADurationIsTypedWithItsUnitWordAndShownByItsLargestUnits) {
  EditSpec spec;
  spec.kind = CEdit::kDuration;
  spec.mask = u"+2J j HH h MM m SS s CC";
  spec.minimum = spec.maximum = u"";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->bMandatory = 0;
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // Emptied so that the typing starts from nothing and not within an initial duration.
  edit->SetControlText(u"", true);
  ui::TypeText(u"9 0m");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"90m") << "a space is refused";
  EXPECT_EQ(ValueText(edit), u"0013000000");
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  // 90 minutes are regrouped into one hour and thirty minutes. The days, being zero, are left out,
  // and the units below the minute are not shown either.
  EXPECT_EQ(Text(edit), u"01 h 30 m ");
}

TEST_F(Edit, PredefinedMasksHelpTheTypingAndCheckTheTextOnExit) {
  EditSpec spec;
  spec.minimum = spec.maximum = u"";
  spec.mask = u"";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  CTypedValue mask;
  mask.SetInt32(22);
  edit->SetProperty16(&mask);
  EXPECT_EQ(edit->nGetMaxLength(), 15);
  ui::SetFocus(edit->hWnd());
  ui::TypeText(u"12");
  // The third digit completes "127", and the mask then fills in the rest of the address by itself.
  ui::TypeText(u"7");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"127.0.0.1");
  ui::TypeText(u"a");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"127.0.0.1") << "the input expression refuses a letter";
  // A text set by the program is not checked like typing, so "300" gets into the field and only
  // the check on leaving can catch it.
  edit->SetControlText(u"300", true);
  {
    // Limited to this block, so its count covers the refused attempt and the collector made after
    // it starts empty.
    ShownBoxes boxes;
    ui::SetFocus(window_->hWnd());
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), edit->hWnd()) << "the final expression refuses the text";
    ASSERT_EQ(boxes.texts.size(), 1u) << "the message the mask names is shown";
    EXPECT_NE(boxes.texts[0].find(u"four numbers from 0 to 255"), std::u16string::npos)
        << std::string(boxes.texts[0].begin(), boxes.texts[0].end());
  }
  ShownBoxes later;
  edit->SetControlText(u"127.0.0.1", true);
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), window_->hWnd()) << "an accepted text lets the user leave";
  EXPECT_TRUE(later.texts.empty());
  CTypedValue broken;
  // The prefix without an expression behind it is refused. The property has no error object to
  // fill, so the error is left pending; the case takes it and has to release it after reading the
  // message.
  broken.SetString(u"regexp:");
  edit->SetProperty16(&broken);
  CXError* error = pTakePendingError();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->nCode, int32_t(kErrBadMaskExpression));
  ASSERT_NE(error->pszMessage, nullptr);
  EXPECT_NE(std::u16string(error->pszMessage).find(u"regexp:"), std::u16string::npos) << "the message names it";
  error->Release();
  // The earlier mask does not stay in force after a refused one.
  EXPECT_EQ(edit->pMask(), nullptr);
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(Edit, ANewMaskShowsTheValueAgain) {
  EditSpec spec = NumericSpec(12, u"999 999,99");
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // The value is assigned before the mask changes. "2,250" then has to come from the stored 2.25,
  // with no further assignment in between.
  CTypedValue value = RealValue(2.25);
  edit->SetProperty1(&value);
  EXPECT_EQ(Text(edit), u"2,25");
  CTypedValue mask;
  mask.SetString(u"999 999,999");
  edit->SetProperty16(&mask);
  EXPECT_EQ(Text(edit), u"2,250") << "a new mask shows the value again";
}

// Dates are stored in the field's own storage format when it has one,
// else in the one given with the mask.
TEST_F(Edit, ADateMaskTakesTheGivenStorageFormatWhenTheFieldHasNone) {
  struct Case {
    const char* name;
    const char16_t* own;
    const char16_t* given;
    const char16_t* stored;
  };
  const Case cases[] = {
      {"none: the given one", u"", u"JJMMAAAA", u"JJMMAAAA"},
      {"its own wins", u"AAAAMMJJ", u"JJMMAAAA", u"AAAAMMJJ"},
  };
  CEdit* edit = Open(DateSpec());
  ASSERT_NE(edit, nullptr);
  // Both cases run on the same field: the mask is applied again after the field's own format
  // changes, since the storage format is handed to the mask when it is built.
  for (const Case& c : cases) {
    edit->StorageFormat = c.own;
    CTypedValue mask;
    mask.SetString(u"JJ/MM/AAAA");
    // Called directly because the third argument, the format given with the mask, is what the case
    // varies.
    edit->ApplyMask(mask, nullptr, c.given, 0);
    auto* dates = dynamic_cast<CDateMask*>(edit->pMask());
    ASSERT_NE(dates, nullptr) << c.name;
    EXPECT_EQ(dates->StorageMask(), std::u16string(c.stored)) << c.name;
  }
}

TEST_F(Edit, ARefusedExpressionLeavesNoMaskAnEmptyMaskValueAndItsErrorInTheGivenObject) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  CTypedValue mask;
  // A valid mask is put in place first, so the later checks show that a refusal removes it and
  // does not merely fail to add one.
  mask.SetInt32(22);
  edit->ApplyMask(mask, nullptr, u"", 0);
  ASSERT_NE(edit->pMask(), nullptr);
  EXPECT_EQ(edit->MaskValue.nLowType(), kTypeInt32) << "a predefined mask is kept as its number";
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  mask.SetString(u"regexp:[");
  // With an error object given, the refusal is answered by 1 and written into that object, and
  // nothing is left pending. Without one, as in the property's case above, the same error becomes
  // the pending one.
  EXPECT_EQ(edit->ApplyMask(mask, error, u"", 0), 1);
  EXPECT_EQ(error->nCode, int32_t(kErrBadMaskExpression));
  ASSERT_NE(error->pszMessage, nullptr);
  EXPECT_NE(std::u16string(error->pszMessage).find(u"regexp:["), std::u16string::npos) << "the message names it";
  // The object was made by this case, so it is released here, once its message has been read.
  error->Release();
  EXPECT_EQ(pTakePendingError(), nullptr) << "the error went to the given object";
  EXPECT_EQ(edit->pMask(), nullptr);
  // The number 22 is gone from the mask value as well, so the value and the missing mask agree.
  EXPECT_EQ(TextOfValue(edit->MaskValue), u"");
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// Another thread reads and writes an edit field's properties through
// message 1902 and 1911, served on the window's thread through the
// property table; the same number with a word nobody registered is refused.
TEST_F(Edit, AnotherThreadWritesAndReadsItsPropertiesAndAForgedRequestIsRefused) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  bool wrote = false, read = false, refused = false;
  std::u16string seen;
  int32_t missing = 0;
  // The flag is atomic because the main thread polls it. That thread must keep running its queue
  // while it waits: the other thread's requests are served there, and a join without it would wait
  // forever.
  std::atomic<bool> done{false};
  std::thread other([&] {
    CTypedValue value;
    value.SetString(u"Marie");
    wrote = bWriteFieldProperty(edit, 1, &value, nullptr);
    CTypedValue out;
    read = bReadFieldProperty(edit, 1, &out, nullptr);
    seen = TextOfValue(out);
    CXError* error = pNewControlsError();
    // The number 254 belongs to no property of the field, so the request fails and the reason is
    // written into the error object made on this thread.
    refused = !bWriteFieldProperty(edit, 254, &value, error);
    missing = error ? error->nCode : 0;
    if (error) error->Release();
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  // The plain variables written by the other thread are read only after this join, which makes
  // them visible here without further locking.
  other.join();
  EXPECT_TRUE(wrote);
  EXPECT_TRUE(read);
  EXPECT_EQ(seen, u"Marie");
  EXPECT_EQ(Text(edit), u"Marie");
  EXPECT_TRUE(refused) << "a property the field lacks";
  EXPECT_EQ(missing, int32_t(kErrPropertyNotImplemented));
  CTypedValue forged;
  forged.SetString(u"Paul");
  // The right message number alone is not enough: the address was not registered, so the answer is
  // 0 and "Paul" is not written. The direct call further down takes the same value and succeeds,
  // which shows the value itself was not the obstacle.
  EXPECT_EQ(ui::SendMessage(edit->hWnd(), kMsgWriteProperty, 1, int32_t(reinterpret_cast<uintptr_t>(&forged))), 0);
  EXPECT_EQ(Text(edit), u"Marie") << "an address nobody registered is not taken as a value";
  EXPECT_EQ(edit->nGetPropertyThroughTable(1, &forged, true, nullptr), 1) << "the table road itself";
  EXPECT_EQ(Text(edit), u"Paul");
}

TEST_F(Edit, AStateTheFieldRefusesIsAnErrorNamingItAndLeavesTheStateAsItWas) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The rows build on each other: 5 and -1 are refused and leave the 4 of the row before. The bit
  // 0x4000 is accepted on top of a state and not kept, so 0x4000 with 0 gives 0, and with 7 it is
  // refused like 7 itself.
  struct Row {
    int32_t written, state;
    uint32_t error;
  } rows[] = {{1, 1, 0}, {4, 4, 0}, {5, 4, 10618}, {-1, 4, 10618}, {0x4000 | 0, 0, 0}, {0x4000 | 7, 0, 10618}};
  for (const Row& row : rows) {
    CTypedValue value;
    value.SetInt32(row.written);
    edit->SetProperty22(&value);
    EXPECT_EQ(edit->nState, row.state) << row.written;
    EXPECT_EQ(TakePendingCode(), row.error) << row.written;
  }
  CTypedValue format;
  format.SetString(u"AAAAMMJJ");
  edit->SetProperty75(&format);
  EXPECT_EQ(TakePendingCode(), 10617u) << "a text field has no storage format";
}

TEST_F(Edit, AScrolledTextRepaintsUnlessTheFieldIsFullyShownOverItsOwnBackground) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  // The vertical notice asks for 0x2100, which is 0x2000 and 0x0100 together; plain scrolling and
  // the horizontal notice ask for one of the two each.
  struct Row {
    const char* what;
    uint32_t message, wParam, redraw;
  } rows[] = {
      {"scrolled", ui::WM_HSCROLL, 0, 0x2000},
      {"the control's horizontal notice", 1741, 0x0601u << 16, 0x0100},
      {"the control's vertical notice", 1741, 0x0602u << 16, 0x2100},
  };
  for (const Row& row : rows) {
    for (uint32_t background : {kNoColour, 0xFFFFFFu}) {
      edit->pAppearance->SetBackColour(background);
      // Over its own background only a partly covered field repaints.
      const uint32_t expected = background == kNoColour || edit->bIsPartlyHidden() ? row.redraw : 0;
      // Cleared before each message, so a message that causes no repaint is seen as 0 and not as
      // the flags of the one before.
      edit->nLastInvalidateFlags = 0;
      ui::SendMessage(edit->hWnd(), row.message, row.wParam, 0);
      EXPECT_EQ(edit->nLastInvalidateFlags, expected) << row.what << ", background " << background;
    }
  }
  EXPECT_EQ(ui::SendMessage(edit->hWnd(), CEditEventHandler::kMsgIgnoredRequest, 1, 1), 0);
}

TEST_F(Edit, OnASmartphoneAFieldShownWithTheFocusTakesItAgain) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"abc", true);
  edit->bSelectAllOnFocus = 1;  // a focus taken again shows as the whole text selected
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // Kept to be put back at the end, as the device profile holds for the whole process, and used as
  // the base for each row so that only the platform differs.
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  // Two conditions must meet, the Smartphone platform and a position change that shows the window.
  // Each of the other rows lacks one of them.
  struct Row {
    const char* what;
    platform::display::PlatformType platform;
    uint32_t flags;
    bool refocused;
  } rows[] = {
      {"shown on a Smartphone", platform::display::PlatformType::kSmartphone, ui::SWP_SHOWWINDOW, true},
      {"moved on a Smartphone", platform::display::PlatformType::kSmartphone, ui::SWP_NOSIZE, false},
      {"shown on a Pocket PC", platform::display::PlatformType::kPocketPc, ui::SWP_SHOWWINDOW, false},
  };
  setenv("KP_SYSTEM_VERSION", "5.1.0", 1);
  for (const Row& row : rows) {
    platform::display::DeviceProfile profile = kept;
    profile.platform = row.platform;
    platform::display::SetDeviceProfile(profile);
    // A caret without a selection is the starting point, so a focus taken again is seen as three
    // selected characters and its absence as none.
    edit->pGetControlInterface()->SetSelection(1, 1, false);
    ui::WindowPos position{};
    position.flags = row.flags;
    ui::SendMessage(edit->hWnd(), ui::WM_WINDOWPOSCHANGED, 0, int32_t(reinterpret_cast<uintptr_t>(&position)));
    ui::RunUntilIdle();
    int32_t start = 0, end = 0;
    edit->pGetControlInterface()->GetSelection(&start, &end);
    EXPECT_EQ(end - start, row.refocused ? 3 : 0) << row.what;
    // The focus itself stays on the field in all rows, so it cannot tell them apart; only the
    // selection can.
    EXPECT_EQ(ui::GetFocus(), edit->hWnd()) << row.what;
  }
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
}

TEST_F(Edit, TheCalendarButtonAddsAPlainCalendarToTheRecordAndTakesItAwayAgain) {
  EditSpec spec;
  spec.kind = CEdit::kDate;
  spec.mask = u"JJ/MM/AAAA";
  // The record without the button is the yardstick: switching on and off again must lead back to
  // exactly these bytes.
  const Bytes record = Record(CEdit::kControlType, EditPart(spec), u"");
  auto* edit = dynamic_cast<CEdit*>(Load({record}));
  ASSERT_NE(edit, nullptr);
  CTypedValue on, off, read;
  on.SetBoolean(1);
  off.SetBoolean(0);
  edit->SetProperty168(&on);
  edit->GetProperty168(&read);
  int32_t shown = 0;
  read.nGetInt32(&shown);
  EXPECT_EQ(shown, 1);
  // Written while the button is on and used further down as the input of a second field, so what
  // the field writes is also shown to be readable.
  const Bytes withCalendar = Written(edit);
  edit->SetProperty168(&off);
  EXPECT_EQ(Written(edit), record) << "switched off, the record is the one without the button";
  window_->ClearFields();
  auto* again = dynamic_cast<CEdit*>(Load({withCalendar}));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(NoPendingError()) << "the calendar's record reads back";
  EXPECT_EQ(again->bCalendarButton, 1u);
  // The size is checked before the first byte is looked at, so an empty calendar record fails
  // cleanly.
  ASSERT_GE(again->CalendarRecord.size(), 4u);
  EXPECT_EQ(again->CalendarRecord[0], 47) << "a calendar's record";
  EXPECT_EQ(Written(again), withCalendar);
}

// A record that ends inside its calendar's record stops with an error.
TEST_F(Edit, ARecordEndingInsideItsCalendarStopsWithAnError) {
  EditSpec spec;
  spec.kind = CEdit::kDate;
  spec.mask = u"JJ/MM/AAAA";
  // A throwaway field is made only to obtain a valid calendar record; the window is cleared before
  // the shortened ones are loaded.
  auto* made = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, EditPart(spec), u"")}));
  ASSERT_NE(made, nullptr);
  CTypedValue on;
  on.SetBoolean(1);
  made->SetProperty168(&on);
  spec.calendar = 1;
  spec.calendarRecord = made->CalendarRecord;
  window_->ClearFields();
  const Bytes whole = EditPart(spec);
  // The calendar's bytes are looked up inside the whole part, so the cut is measured from their
  // start and does not depend on the sizes of the items before them.
  const auto at = std::search(whole.begin(), whole.end(), spec.calendarRecord.begin(), spec.calendarRecord.end());
  ASSERT_NE(at, whole.end());
  // Cuts after four bytes, in the middle, and one byte before the end, so the end of the data
  // falls into different stages of reading the calendar.
  for (size_t kept : {size_t(4), spec.calendarRecord.size() / 2, spec.calendarRecord.size() - 1}) {
    Load({Record(CEdit::kControlType, Bytes(whole.begin(), at + std::ptrdiff_t(kept)), u"")});
    EXPECT_NE(TakePendingCode(), 0u) << kept << " bytes of the calendar";
    window_->ClearFields();
  }
}

// The options after a calendar's record are the field's as in any record:
// read, and written back once when the button is switched off.
TEST_F(Edit, TheOptionsAfterTheCalendarAreReadAndKeptWhenTheButtonGoesOff) {
  EditSpec plain;
  plain.kind = CEdit::kDate;
  plain.mask = u"JJ/MM/AAAA";
  const Bytes withoutButton = Record(CEdit::kControlType, EditPart(plain), u"");
  auto* made = dynamic_cast<CEdit*>(Load({withoutButton}));
  ASSERT_NE(made, nullptr);
  CTypedValue on;
  on.SetBoolean(1);
  made->SetProperty168(&on);
  // The spec with the calendar is a copy of the plain one, so the two records have the same
  // options and may differ only by the calendar and what announces it.
  EditSpec spec = plain;
  spec.calendar = 1;
  spec.calendarRecord = made->CalendarRecord;
  window_->ClearFields();
  auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, EditPart(spec), u"")}));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(NoPendingError());
  // Had the reader ended at the wrong byte of the calendar, these later items would come out
  // shifted.
  EXPECT_EQ(edit->TextOption, u"option") << "the text option follows the calendar";
  EXPECT_EQ(edit->OptionWords[3], 33);
  CTypedValue off;
  off.SetBoolean(0);
  edit->SetProperty168(&off);
  EXPECT_EQ(Written(edit), withoutButton) << "no option written twice";
}

TEST_F(Edit, ACharacterTypedIntoAFullFieldBeeps) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  CTypedValue limit;
  limit.SetInt32(3);
  edit->SetProperty17(&limit);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  const int32_t before = edit->nRefusals;
  // Sent as character messages straight to the field, so the limit of three is met by the field's
  // own handling of characters.
  for (char16_t c : std::u16string(u"abc")) ui::SendMessage(edit->hWnd(), ui::WM_CHAR, c, 1);
  EXPECT_EQ(edit->nRefusals, before) << "the characters fit";
  ui::SendMessage(edit->hWnd(), ui::WM_CHAR, u'd', 1);
  ui::RunUntilIdle();
  EXPECT_EQ(Text(edit), u"abc");
  // Exactly one refusal for the fourth character, which is left out while the first three stay.
  EXPECT_EQ(edit->nRefusals, before + 1);
}

TEST_F(Edit, DraggingAcrossTheTextSelectsIt) {
  EditSpec spec;
  spec.hScroll = 2;
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  edit->SetControlText(u"un deux trois", true);
  // Both points are on the first line, near the left edge and 100 pixels in; they are given in
  // client coordinates and turned into screen positions for the drag.
  ui::Point from{1, 4}, to{100, 4};
  ui::ClientToScreen(edit->hWnd(), &from);
  ui::ClientToScreen(edit->hWnd(), &to);
  ui::Drag(from, to);
  ui::RunUntilIdle();
  int32_t start = -1, end = -1;
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  // "un deux" has seven characters. The exact end depends on the font, so only going past it is
  // asked for.
  EXPECT_GT(end, 7) << "the native control follows the held button past \"un deux\"";
  EXPECT_TRUE(edit->bHovered()) << "the hover look is still asked first";
}

// The keypad's input mode of a Smartphone reaches the control while the
// field has the focus; the automatic mode gives digits to a numeric field.
TEST_F(Edit, OnASmartphoneTheInputModeReachesTheFocusedControl) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  platform::display::DeviceProfile smartphone = kept;
  smartphone.platform = platform::display::PlatformType::kSmartphone;
  // The platform and the system version are set before the field is opened, since the control
  // receives its first input mode when it is made.
  platform::display::SetDeviceProfile(smartphone);
  setenv("KP_SYSTEM_VERSION", "5.1.0", 1);
  EditSpec numeric;
  numeric.kind = CEdit::kNumeric;
  CEdit* edit = Open(numeric);
  ASSERT_NE(edit, nullptr);
  // Asks the native control itself, past the field's own handler, so the answer is what has
  // reached the control and not what the field remembers.
  auto shown = [&] { return edit->CallDefaultProc(ui::EM_GETINPUTMODE, 0, 0); };
  EXPECT_EQ(shown(), 2) << "made with the automatic mode: digits for numbers";
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // The first column is the number given to the property, the second the word the control ends up
  // with: 3 becomes 0x20003 and 10 becomes 0x2020000. The property still reads back the plain
  // number. The last row, -1, is the automatic mode and gives 2 on this numeric field.
  struct Row {
    int32_t mode, word;
  } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0x20003}, {10, 0x2020000}, {11, 0x2020001}, {13, 0x2020003}, {-1, 2}};
  for (const Row& row : rows) {
    CTypedValue mode, read;
    mode.SetInt32(row.mode);
    edit->SetProperty139(&mode);
    EXPECT_EQ(shown(), row.word) << row.mode;
    edit->GetProperty139(&read);
    int32_t kept139 = 0;
    read.nGetInt32(&kept139);
    EXPECT_EQ(kept139, row.mode);
  }
  // The control holds 2 from the last row, so if the 3 were passed on without the focus it would
  // be seen.
  ui::SetFocus(0);
  CTypedValue three;
  three.SetInt32(3);
  edit->SetProperty139(&three);
  EXPECT_EQ(shown(), 2) << "a field without the focus keeps its control's mode";
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
  // The focus is given back before the last check, so the platform is the only reason left for the
  // mode not to reach the control.
  ui::SetFocus(edit->hWnd());
  CTypedValue one;
  one.SetInt32(1);
  edit->SetProperty139(&one);
  EXPECT_EQ(shown(), 2) << "elsewhere than on a Smartphone the mode is only kept";
}

// The margins keep the typed text inside them, as the field changes size;
// with both back to 0 the control has its own rectangle again.
TEST_F(Edit, TheMarginsKeepTheTextWithinThemAsTheFieldChangesSize) {
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  auto formatRect = [&] {
    ui::Rect rect{};
    ui::SendMessage(edit->hWnd(), ui::EM_GETRECT, 0, int32_t(uintptr_t(&rect)));
    return rect;
  };
  ui::Rect client{};
  ASSERT_TRUE(ui::ClientRect(edit->hWnd(), &client));
  const ui::Rect own = formatRect();
  // The distance of the control's own rectangle from the right edge is noted before any margin is
  // set; the field is resized later, so an absolute position could not be compared.
  const int32_t ownRight = client.right - own.right;
  CTypedValue left, right;
  left.SetInt32(12);
  right.SetInt32(7);
  edit->SetProperty149(&left);
  edit->SetProperty268(&right);
  EXPECT_EQ(formatRect().left, client.left + 12);
  EXPECT_EQ(formatRect().right, client.right - 7);
  edit->SetControlText(u"abc", true);
  // The answer packs the character's position with x in the low word. It shows that the text is
  // really laid out inside the rectangle, beyond the rectangle being reported.
  const int32_t first = ui::SendMessage(edit->hWnd(), ui::EM_POSFROMCHAR, 0, 0);
  EXPECT_GE(ui::LowWord(first), client.left + 12) << "the first character stands after the left margin";

  ASSERT_TRUE(ui::SetWindowPosition(edit->hWnd(), 0, 0, 0, 150, 30, ui::SWP_NOMOVE | ui::SWP_NOZORDER));
  // The client area is read again after the resize; the old one would give the wrong right edge.
  ASSERT_TRUE(ui::ClientRect(edit->hWnd(), &client));
  // The field keeps a history: once tall enough, its button's strip shows.
  const int32_t buttons = edit->ButtonArea().Width();
  EXPECT_EQ(formatRect().right, client.right - 7 - buttons) << "the right margin follows the new width";

  CTypedValue huge;
  // The largest number there is must neither overflow when added to the left edge nor push the
  // left side past the right one.
  huge.SetInt32(INT32_MAX);
  edit->SetProperty149(&huge);
  EXPECT_LE(formatRect().left, formatRect().right) << "a margin wider than the field leaves an empty rectangle";

  CTypedValue none;
  none.SetInt32(0);
  edit->SetProperty149(&none);
  edit->SetProperty268(&none);
  EXPECT_EQ(formatRect().left, own.left) << "the control's own rectangle again";
  EXPECT_EQ(formatRect().right, client.right - ownRight - buttons);
}

// A number too wide for its field shows the overflow text, never a part
// of its digits; the value stays whole, and the user edits it whole.
TEST_F(Edit, ANumberTooWideForTheFieldShowsTheOverflowTextUntilEdited) {
  CEdit* edit = Open(NumericSpec(8, u"9999999999"));
  ASSERT_NE(edit, nullptr);
  CTypedValue number;
  number.SetString(u"1234567890");
  edit->SetProperty1(&number);
  EXPECT_EQ(Text(edit), u"1234567890") << "the number fits a field 120 wide";

  // Makes the field far too narrow for ten digits. The same number is then assigned again, so its
  // display is worked out for the new width.
  ASSERT_TRUE(ui::SetWindowPosition(edit->hWnd(), 0, 0, 0, 24, 24, ui::SWP_NOMOVE | ui::SWP_NOZORDER));
  edit->SetProperty1(&number);
  EXPECT_EQ(Text(edit), u"+++++");

  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // The ten digits are back without a new assignment, so they come from the stored value; the plus
  // signs were only its display.
  EXPECT_EQ(Text(edit), u"1234567890") << "focused, the value shows whole to be edited";
}

// The longest text a mask allows holds over the maximum length given: the
// control keeps the mask's limit and the field answers it; a number field
// answers the length it was given.
TEST_F(Edit, TheMaximumLengthGivenYieldsToTheMasksOwnLimit) {
  // Each row assigns a length of 20 and looks at two answers, the property's and the control's
  // limit. With four places both give 4, for the number mask the property keeps 20 while the
  // control stops at 10, and without a mask both give 20.
  struct Row {
    const char* what;
    EditSpec spec;
    int32_t answered, limit;
  } rows[] = {
      {"a text mask of four places", [] {
         EditSpec spec;
         spec.mask = u"XXXX";
         return spec;
       }(), 4, 4},
      {"a number mask of ten places", NumericSpec(8, u"9999999999"), 20, 10},
      {"no mask", [] {
         EditSpec spec;
         spec.minimum = spec.maximum = u"";
         return spec;
       }(), 20, 20},
  };
  // One window serves the three rows, so the fields are loaded by hand and cleared in between
  // instead of going through Open.
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  for (const Row& row : rows) {
    window_->ClearFields();
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, EditPart(row.spec), u"")}));
    ASSERT_NE(edit, nullptr) << row.what;
    ASSERT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    CTypedValue length;
    length.SetInt32(20);
    // Assigned after the record has brought its mask, so the larger length meets a limit that is
    // already there.
    edit->SetProperty17(&length);
    CTypedValue read;
    edit->GetProperty17(&read);
    int32_t answered = -1;
    read.nGetInt32(&answered);
    EXPECT_EQ(answered, row.answered) << row.what;
    EXPECT_EQ(ui::SendMessage(edit->hWnd(), ui::EM_GETLIMITTEXT, 0, 0), row.limit) << row.what;
  }
}

}  // namespace
}  // namespace standardtest
