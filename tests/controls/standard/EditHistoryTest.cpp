// The edit field's input history: kept in the saved state, offered while
// typing, chosen from the keyboard, and left alone where it does not apply.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/component/ValueOperationBinding.h"

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Messages.h"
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

// Counts just the event for an entry taken from the history. Other events leave the count alone,
// so a test can tell a list that closed by itself from one that closed because an entry was
// chosen.
struct ChosenCounter final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { chosen += event == CEdit::kEventHistoryChosen ? 1 : 0; }
  int chosen = 0;
};

// Runs an edit field against a saved state held in a map. A test puts the saved values in with
// Remember, then makes the field with Open, acts on it with Type, Key and Leave, and reads the
// outcome from the field or, through Stored, from the map.
class EditHistory : public StandardTest {
 protected:
  void SetUp() override {
    StandardTest::SetUp();
    // The keys in store_ start with this window name, so it is set before a field is opened.
    window_->SetName(u"Trip");
  }
  void TearDown() override {
    // The observer and the store are members of this fixture and are destroyed before the base
    // class's members. The field and the application let go of them here so that neither keeps a
    // dangling pointer.
    if (CField* field = window_->pFieldAt(0)) field->pEventObserver = nullptr;
    if (CApplication* application = pTheApplication()) application->SavedState().SetPersistence(nullptr);
    StandardTest::TearDown();
  }
  // An edit field and a second one to leave it for, made after the saved
  // state was given.
  CEdit* Open(const fixture::EditPartSpec& spec = {}) {
    // The window is opened on the first call only, since some tests call Open once per table row.
    // EXPECT is used because an ASSERT cannot return from a function that gives back a value.
    if (!window_->hWnd()) EXPECT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 120}));
    // Whether the field gets a history list is settled when its window is created below, so
    // Remember has to come before Open.
    pTheApplication()->SavedState().SetPersistence(&store_);
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, EditPart(spec), u"")}));
    if (!edit) return nullptr;
    EXPECT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // A plain sibling window that can take the focus. It covers x 10 to 110 and y 60 to 80 of the
    // window.
    other_ = ui::CreateWindow(0, u"EDIT", u"", ui::WS_CHILD | ui::WS_VISIBLE, 10, 60, 100, 20, window_->hWnd(), 0,
                              0, nullptr);
    // Attached after creation, so events raised while the window is made are not counted.
    edit->pEventObserver = &chosen_;
    // The field needs the focus first, otherwise the later Leave would not take it away from the
    // field.
    ui::SetFocus(edit->hWnd());
    ui::RunUntilIdle();
    return edit;
  }
  // Turns the history on and stores its entries, newest first with a line feed between them. An
  // empty history leaves the list's key untouched, which in a fresh store means that nothing was
  // ever saved.
  void Remember(const std::u16string& history) {
    store_.values[u"Trip\\FIELD1|MemoriserHistoriqueSaisie"] = u"1";
    if (!history.empty()) store_.values[u"Trip\\FIELD1|ListeHistoriqueSaisie"] = history;
  }
  // Replaces the whole text in one go and then reports the change as typing would. Typing "Pz"
  // after "PA" therefore leaves "Pz", not "PAPz".
  static void Type(CEdit* edit, const std::u16string& text) {
    edit->SetControlText(text, true);
    edit->OnModified(true);
  }
  // The key goes straight to the edit field's window and is handled before the call returns, also
  // while the list is open.
  static void Key(CEdit* edit, uint32_t key) { ui::SendMessage(edit->hWnd(), ui::WM_KEYDOWN, key, 0); }
  static std::u16string Text(CEdit* edit) { return edit->pGetControlInterface()->GetText(); }
  // The rows as the list holds them, top to bottom. A field without a list gives no rows, just
  // like an empty list.
  static std::vector<std::u16string> Rows(CEdit* edit) {
    std::vector<std::u16string> rows;
    CListBox* list = edit->pHistoryList();
    for (int32_t row = 0; list && row < list->nGetRowCount(); ++row) rows.push_back(*list->pszGetRowText(row));
    return rows;
  }
  // Looking a missing key up adds it with an empty value, so an absent list and an emptied one
  // read the same here.
  std::u16string Stored(const char16_t* name) { return store_.values[std::u16string(u"Trip\\FIELD1|") + name]; }
  void Leave(CEdit*) {
    // Losing the focus is what makes the field take its text into the history. Running the queue
    // lets the work that follows finish before the test looks at the store.
    ui::SetFocus(other_);
    ui::RunUntilIdle();
  }

  // The text's rectangle the control lays its text out in.
  static ui::Rect TextArea(CEdit* edit) {
    ui::Rect format{};
    // The control fills the rectangle through its address, which travels in a 32-bit message
    // parameter, so this relies on 32-bit pointers.
    ui::SendMessage(edit->hWnd(), kGetFormatRect, 0, int32_t(uintptr_t(&format)));
    return format;
  }
  static ui::Rect Client(CEdit* edit) {
    ui::Rect client{};
    ui::ClientRect(edit->hWnd(), &client);
    return client;
  }
  // The field's client area as the screen shows it, 0xRRGGBB per pixel.
  std::shared_ptr<platform::gdi::Surface> Shot() {
    // The window and its children are painted afresh first, so the picture shows the present state
    // of the field.
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture. The file is removed once it is read.
    const std::string path = "/tmp/kp-edit-button-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    return shot;
  }
  // Converts the system colour to the pixel form the picture is read in, so the two can be
  // compared directly.
  static uint32_t SystemPixel(int32_t index) {
    return platform::gdi::PixelOfColour(platform::display::SystemColour(index));
  }
  // Both the picture and the injected taps use screen coordinates, while the field's areas are
  // given in client coordinates.
  static ui::Point OnScreen(CEdit* edit, int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(edit->hWnd(), &point);
    return point;
  }
  // The number of EM_GETRECT, the edit control's message for its formatting rectangle.
  static constexpr uint32_t kGetFormatRect = 0x00B2;

  CMapStore store_;
  ChosenCounter chosen_;
  ui::Hwnd other_ = 0;
};

TEST_F(EditHistory, TextsLeftInTheFieldAreKeptNewestFirstAndWrittenAtOnce) {
  Remember(u"");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->pHistoryList(), nullptr) << "remembered in the saved state: the list is made at creation";
  Type(edit, u"Paris");
  Leave(edit);
  EXPECT_EQ(Stored(u"ListeHistoriqueSaisie"), u"Paris");
  // Without the focus back in the field, the second Leave would change nothing and "Lyon" would
  // not be recorded.
  ui::SetFocus(edit->hWnd());
  Type(edit, u"Lyon");
  Leave(edit);
  EXPECT_EQ(Stored(u"ListeHistoriqueSaisie"), u"Lyon\nParis");
  EXPECT_EQ(edit->HistoryText(), u"Lyon\nParis");
}

TEST_F(EditHistory, TypingOffersTheEntriesThatStartWithTheTextInAnyCase) {
  Remember(u"Paris\nLyon\nparma");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Type(edit, u"PA");
  EXPECT_TRUE(edit->bHistoryListOpen());
  // "PA" matches "Paris" and "parma" whatever their case, skips "Lyon", and the matches stay in
  // their stored order.
  EXPECT_EQ(Rows(edit), (std::vector<std::u16string>{u"Paris", u"parma"}));
  EXPECT_GE(edit->HistoryRect().top, edit->FieldRectToScreen({0, 0, edit->nWidth, edit->nHeight}).bottom)
      << "under the field";
  Type(edit, u"Pz");
  EXPECT_FALSE(edit->bHistoryListOpen()) << "nothing matches: closed";
}

TEST_F(EditHistory, EscapeKeepsTheTextAndEnterTakesTheEntryAndRunsItsEvent) {
  Remember(u"Paris\nLyon");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Type(edit, u"L");
  ASSERT_TRUE(edit->bHistoryListOpen());
  Key(edit, ui::VK_ESCAPE);
  EXPECT_FALSE(edit->bHistoryListOpen());
  EXPECT_EQ(Text(edit), u"L");
  EXPECT_EQ(chosen_.chosen, 0);
  // With the list closed, Down does not filter by the text: "L" is still in the field, yet both
  // entries are offered.
  Key(edit, ui::VK_DOWN);
  ASSERT_TRUE(edit->bHistoryListOpen()) << "Down opens it with every entry";
  EXPECT_EQ(Rows(edit).size(), 2u);
  // The first Down only opened the list. This one lands on "Lyon", the second row, and Enter takes
  // it.
  Key(edit, ui::VK_DOWN);
  Key(edit, ui::VK_RETURN);
  EXPECT_FALSE(edit->bHistoryListOpen());
  EXPECT_EQ(Text(edit), u"Lyon");
  EXPECT_EQ(chosen_.chosen, 1);
}

TEST_F(EditHistory, AClickOnAnEntryTakesIt) {
  Remember(u"Paris\nLyon");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Key(edit, ui::VK_DOWN);
  ASSERT_TRUE(edit->bHistoryListOpen());
  const ui::Hwnd list = edit->pHistoryList()->hWnd();
  const int32_t y = edit->pHistoryList()->nGetRowHeight() + 2;  // inside the second row
  // The position is packed with y in the upper 16 bits and x, here 5, in the lower 16. It is
  // relative to the list's window, not to the field.
  ui::SendMessage(list, ui::WM_LBUTTONDOWN, 1, (y << 16) | 5);
  ui::SendMessage(list, ui::WM_LBUTTONUP, 0, (y << 16) | 5);
  ui::RunUntilIdle();
  EXPECT_FALSE(edit->bHistoryListOpen());
  EXPECT_EQ(Text(edit), u"Lyon");
  EXPECT_EQ(chosen_.chosen, 1);
}

// A tap on the text while the list is open is the text's: the caret moves
// and the list stays; a tap beside the field closes the list and is lost.
TEST_F(EditHistory, ATapOnTheTextKeepsTheListOpenAndMovesTheCaret) {
  Remember(u"Paris\nparma");
  fixture::EditPartSpec spec;
  spec.hScroll = 2;  // no scroll bar under the text
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  Type(edit, u"PA");
  // The caret starts behind the text, so its move to 0 can only come from the tap.
  edit->pGetControlInterface()->SetSelection(2, 2, false);
  ASSERT_TRUE(edit->bHistoryListOpen());
  // Lifted once the press was handled, as a hand does.
  const ui::Point text = OnScreen(edit, 1, Client(edit).Height() / 2);
  // The tap is one pixel from the field's left edge, ahead of the first letter, and halfway down,
  // clear of the upper and lower borders.
  ui::InjectPointer(ui::PointerAction::kDown, text);
  ui::RunUntilIdle();
  ui::InjectPointer(ui::PointerAction::kUp, text);
  ui::RunUntilIdle();
  EXPECT_TRUE(edit->bHistoryListOpen());
  int32_t start = -1, end = -1;
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(start, 0) << "the caret went to the tap";
  EXPECT_EQ(end, 0);
  EXPECT_EQ(Text(edit), u"PA");
  EXPECT_EQ(chosen_.chosen, 0);
  // The list sees presses outside its own window through the capture. Had the text kept it after
  // the tap, the next press beside the field would not close the list.
  EXPECT_EQ(ui::GetCapture(), edit->pHistoryList()->hWnd()) << "the list holds the stylus again";
  ui::Rect window{};
  ui::ClientRect(window_->hWnd(), &window);
  // Three pixels in from the window's lower right corner, away from both the field and the second
  // edit window.
  ui::Point beside{window.right - 3, window.bottom - 3};
  ui::ClientToScreen(window_->hWnd(), &beside);
  ui::Tap(beside);
  ui::RunUntilIdle();
  EXPECT_FALSE(edit->bHistoryListOpen()) << "beside the field";
  EXPECT_EQ(chosen_.chosen, 0);
}

TEST_F(EditHistory, ALongListIsCutToTwoHundredPixels) {
  std::u16string history;
  // Every entry starts with "City", so typing that filters none out. The letter starts over at A
  // when i reaches 26, so the 40 entries hold 26 different texts.
  for (int i = 0; i < 40; ++i) history += (i ? u"\nCity " : u"City ") + std::u16string(1, char16_t(u'A' + i % 26));
  Remember(history);
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Type(edit, u"City");
  ASSERT_TRUE(edit->bHistoryListOpen());
  EXPECT_EQ(edit->HistoryRect().Height(), 200);
}

TEST_F(EditHistory, ASavedDropDownSizeIsTakenOnlyWithTwoNumbersAboveZero) {
  struct Row {
    std::u16string saved;
    int32_t width;
  };
  // Only "260,90" sets the width. A zero, a missing second number and text that is no number each
  // fall back to 120.
  for (const Row& row : {Row{u"260,90", 260}, Row{u"0,90", 120}, Row{u"260", 120}, Row{u"x,y", 120}}) {
    Remember(u"Paris");
    store_.values[u"Trip\\FIELD1|TailleDD"] = row.saved;
    CEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    Type(edit, u"P");
    EXPECT_EQ(edit->HistoryRect().Width(), row.width) << std::string(row.saved.begin(), row.saved.end());
    // The next round opens a new field in the same window, so the old one goes first, and the
    // second edit window with it, because Open overwrites its handle.
    window_->ClearFields();
    if (other_) ui::DestroyWindow(other_);
  }
}

TEST_F(EditHistory, ClearingEmptiesTheHistoryAndWritesIt) {
  Remember(u"Paris\nLyon");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ui::SendMessage(edit->hWnd(), ui::WM_COMMAND, CEdit::kCommandClearHistory, 0), 0);
  EXPECT_EQ(edit->HistoryText(), u"");
  EXPECT_EQ(Stored(u"ListeHistoriqueSaisie"), u"");
  // "P" would have offered "Paris" before, so a list that stays closed shows that the entries are
  // gone from the field too.
  Type(edit, u"P");
  EXPECT_FALSE(edit->bHistoryListOpen());
}

TEST_F(EditHistory, NoHistoryForPasswordsMultilineTextsOrWhenTheSavedSwitchIsOff) {
  struct Row {
    const char* what;
    int32_t multiline;
    uint32_t password;
    bool remembered;
  };
  for (const Row& row : {Row{"password", 0, 1, true}, Row{"multiline", 1, 0, true}, Row{"not kept", 0, 0, false}}) {
    // The store outlives each round, and a list left from the row before would spoil the check on
    // the next.
    store_.values.clear();
    if (row.remembered) Remember(u"Paris");
    else store_.values[u"Trip\\FIELD1|MemoriserHistoriqueSaisie"] = u"0";  // over the description's switch
    fixture::EditPartSpec spec;
    spec.multiline = row.multiline;
    CEdit* edit = Open(spec);
    ASSERT_NE(edit, nullptr);
    // Set after the field was made with its history on, so the refusal has to come when text is
    // typed or left, not just at creation.
    edit->bPassword = row.password;
    Type(edit, u"P");
    EXPECT_FALSE(edit->bHistoryListOpen()) << row.what;
    Leave(edit);
    // A remembered list must still read "Paris"; had the typed "P" been recorded, it would read
    // "P" ahead of it. The key is counted first because Stored would add it.
    EXPECT_EQ(store_.values.count(u"Trip\\FIELD1|ListeHistoriqueSaisie") ? Stored(u"ListeHistoriqueSaisie") : u"",
              row.remembered ? u"Paris" : u"")
        << row.what;
    window_->ClearFields();
    if (other_) ui::DestroyWindow(other_);
  }
}

TEST_F(EditHistory, TheShowBitOfAStateClosesTheListAndKeepsTheTypedText) {
  Remember(u"Paris\nLyon");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Type(edit, u"L");
  ASSERT_TRUE(edit->bHistoryListOpen());
  CTypedValue state;
  // The active state goes along with the bit, so the list cannot be closing because the field was
  // made inactive.
  state.SetInt32(0x4000 | CField::kActive);
  edit->SetProperty22(&state);
  EXPECT_FALSE(edit->bHistoryListOpen());
  EXPECT_EQ(Text(edit), u"L");
  EXPECT_EQ(chosen_.chosen, 0);
}

// A number left in the field is kept as it is shown, with its unit; taken
// back, only the digits between the mask's texts make the value.
TEST_F(EditHistory, ANumberTakenFromTheHistoryLeavesTheDigitsOfItsUnitOut) {
  Remember(u"");
  fixture::EditPartSpec spec;
  spec.kind = 1, spec.valueType = 8, spec.mask = u"999 m2";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  Type(edit, u"12");
  Leave(edit);
  EXPECT_EQ(edit->HistoryText(), u"12 m2");
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  // The field is emptied so that the value read below can only come from the chosen entry.
  Type(edit, u"");
  Key(edit, ui::VK_DOWN);
  ASSERT_TRUE(edit->bHistoryListOpen());
  Key(edit, ui::VK_DOWN);
  Key(edit, ui::VK_RETURN);
  // The entry "12 m2" holds the digits 1, 2 and 2. Collecting all of them would give 122; leaving
  // out the one in the mask's own text gives 12.
  CTypedValue value;
  edit->GetValue(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"12") << "the digits of \"m2\" are no part of it";
}

// Typed digits that begin like the mask's literal text stay whole.
TEST_F(EditHistory, TypedDigitsLikeTheMasksOwnTextAreKept) {
  fixture::EditPartSpec spec;
  spec.kind = 1, spec.valueType = 9, spec.mask = u"33999 999";
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  // The mask begins with the literal 33, but these digits were typed. Removing them as mask text
  // would leave 123.
  Type(edit, u"33123");
  CTypedValue value;
  edit->GetValue(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"33123");
}

// The machine's equality decides: an equal value leaves the text and the
// caret alone; another value is assigned.
TEST_F(EditHistory, AnEqualValueAssignedToAFieldWithAHistoryChangesNothing) {
  void* vm = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(vm, nullptr);
  // The comparison of two values comes from the loaded library, so it is bound before a value is
  // assigned.
  ASSERT_TRUE(BindCalcFromVm(vm, 2, 1));
  Remember(u"");
  CEdit* edit = Open();
  ASSERT_NE(edit, nullptr);
  Type(edit, u"Paris");
  // The caret is put in the middle of "Paris", where writing the same text again would be likely
  // to move it.
  edit->pGetControlInterface()->SetSelection(2, 2, false);
  CTypedValue value;
  value.SetString(u"Paris");
  edit->SetProperty1(&value);
  int32_t start = 0, end = 0;
  edit->pGetControlInterface()->GetSelection(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  value.SetString(u"Lyon");
  edit->SetProperty1(&value);
  EXPECT_EQ(Text(edit), u"Lyon");
  // The binding is undone before the library is unloaded, or it would point at code that is no
  // longer there.
  BindCalcFromVm(nullptr, 2, 1);
  dlclose(vm);
}

// A kept history puts its drop-down button in a strip of 16 pixels on the
// field's right: the text keeps out of it, the button shows its arrow, and
// a press on it opens the list with every entry (typing offers only the
// matching ones); a second press closes it.
TEST_F(EditHistory, TheDropDownButtonNarrowsTheTextAndItsPressOpensEveryEntry) {
  Remember(u"Paris\nLyon\nparma");
  fixture::EditPartSpec spec;
  spec.hScroll = 2;  // no scroll bar under the text
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->bShowsHistoryButton());
  EXPECT_EQ(edit->nButtonAreaWidth(), CEdit::kDropDownButtonWidth);
  const ui::Rect client = Client(edit), area = edit->ButtonArea();
  EXPECT_EQ(area.Width(), 16);
  EXPECT_EQ(area.right, client.right);
  EXPECT_EQ(area.Height(), client.Height());
  EXPECT_EQ(TextArea(edit).right, area.left - 4) << "the text keeps left of the button, inside the sunken frame "
                                                     "beside it and two pixels from that frame";
  edit->nRightMargin = 5;
  // The margin was changed directly in the field, so the control has to work out its text
  // rectangle again. The result is 16 for the button plus 5 for the margin, 21 in all; the margin
  // is not added to the 4 pixels kept before.
  edit->pGetControlInterface()->SetFormatRect();
  EXPECT_EQ(TextArea(edit).right, client.right - 21) << "and left of the right margin";

  const auto shot = Shot();
  ASSERT_TRUE(shot);
  // The arrow has a quarter as many rows as the strip's shorter side and is centred in height. In
  // a strip 16 wide and 20 high that is 4 rows from y 8 to 11, so the tip is sampled at x 8, y 11.
  const int32_t rows = std::min(area.Width(), area.Height()) / 4;
  const ui::Point tip = OnScreen(edit, area.left + area.Width() / 2, (area.Height() - rows) / 2 + rows - 1);
  // Both samples lie near the top edge, clear of the arrow: one just inside the strip, the other 3
  // pixels to its left.
  const ui::Point face = OnScreen(edit, area.left + 2, 1), text = OnScreen(edit, area.left - 3, 1);
  EXPECT_EQ(shot->Read(tip.x, tip.y), SystemPixel(platform::display::COLOR_BTNTEXT)) << "the arrow's tip";
  EXPECT_EQ(shot->Read(face.x, face.y), SystemPixel(platform::display::COLOR_BTNFACE));
  EXPECT_NE(shot->Read(text.x, text.y), SystemPixel(platform::display::COLOR_BTNFACE)) << "the text's area";

  // Typing comes first to show the filtered list of two, against the three entries the button's
  // press gives for the same text.
  Type(edit, u"PA");
  ASSERT_TRUE(edit->bHistoryListOpen());
  EXPECT_EQ(Rows(edit).size(), 2u);
  Key(edit, ui::VK_ESCAPE);
  ASSERT_FALSE(edit->bHistoryListOpen());
  const ui::Point button = OnScreen(edit, area.left + area.Width() / 2, area.Height() / 2);
  ui::Tap(button);
  ui::RunUntilIdle();
  EXPECT_TRUE(edit->bHistoryListOpen()) << "the press opens the list";
  EXPECT_EQ(Rows(edit), (std::vector<std::u16string>{u"Paris", u"Lyon", u"parma"}));
  EXPECT_EQ(Text(edit), u"PA") << "the text stays until an entry is chosen";
  // The list is open and holds the stylus, so this press must close it without the button opening
  // it again.
  ui::Tap(button);
  ui::RunUntilIdle();
  EXPECT_FALSE(edit->bHistoryListOpen()) << "a second press closes it";
  EXPECT_EQ(chosen_.chosen, 0);
}

// Without a kept history the field has no button: the text takes the
// whole width and a press there is the text's.
TEST_F(EditHistory, AFieldKeepingNoHistoryHasNoButtonArea) {
  store_.values[u"Trip\\FIELD1|MemoriserHistoriqueSaisie"] = u"0";
  fixture::EditPartSpec spec;
  spec.hScroll = 2;
  CEdit* edit = Open(spec);
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->bShowsHistoryButton());
  EXPECT_TRUE(edit->ButtonArea().IsEmpty());
  const int32_t whole = TextArea(edit).right;  // inside the frame round the whole control
  EXPECT_EQ(whole, Client(edit).right - 4);
  // The point lies where the button would be. A false result means the press was not taken and
  // stays with the text.
  EXPECT_FALSE(edit->bPressButtonArea(Client(edit).right - 2, 2));
  edit->ToggleKeptHistory();
  ASSERT_TRUE(edit->bShowsHistoryButton()) << "switched on from the menu";
  // The text now ends 4 + 16 = 20 pixels from the client's right edge, the same place as in a
  // field opened with its history on.
  EXPECT_EQ(TextArea(edit).right, whole - 16) << "narrowed by the button's width";
  edit->ToggleKeptHistory();
  EXPECT_EQ(TextArea(edit).right, whole) << "and off again";
}

}  // namespace
}  // namespace standardtest
