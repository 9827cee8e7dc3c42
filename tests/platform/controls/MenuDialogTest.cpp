/*
 * Drives the modal loops of dialogs, message boxes and popup menus from the inside. A modal call
 * does not return until it is answered, so a test first gives spy_ a handler that waits for
 * WM_ENTERIDLE, the message an owner gets while such a loop has nothing to do, and sends the key
 * or tap from there. The value the modal call returns then tells which choice was made. Dialog
 * templates are built byte by byte with TemplateWriter, then either parsed or run with
 * AskProcedure, which leaves its start parameter in a global.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Menu.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

// A template writer for the tests: header, no menu or class, a title, then
// items DWORD-aligned.
class TemplateWriter {
 public:
  // Style and extended style take bytes 0 to 7, so the item count lies at byte 8; it starts at 0
  // and Item raises it. The title begins at byte 22.
  explicit TemplateWriter(uint32_t style, int16_t cx, int16_t cy, const char16_t* title) {
    U32(style);
    U32(0);
    countAt_ = bytes_.size();
    U16(0);
    for (int16_t v : {int16_t(0), int16_t(0), cx, cy}) U16(static_cast<uint16_t>(v));
    U16(0);
    U16(0);
    Text(title);
  }
  // Pads before the item, counted from the start of the buffer, and not after it: with the title
  // "Ask" the header ends at byte 30, so the first item starts at 32. Returns the writer so that
  // calls can be chained.
  TemplateWriter& Item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t id, uint16_t atom,
                       const char16_t* title) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    U32(style | WS_CHILD | WS_VISIBLE);
    U32(0);
    for (int16_t v : {x, y, cx, cy}) U16(static_cast<uint16_t>(v));
    U16(id);
    // The word 0xFFFF says that a class atom follows in place of a class name: 0x80 is a button,
    // 0x81 an edit field.
    U16(0xFFFF);
    U16(atom);
    Text(title);
    // No creation data follows the item.
    U16(0);
    ++count_;
    // Rewrites the low byte of the count while the high byte stays 0, so the count holds up to 255
    // items.
    bytes_[countAt_] = static_cast<uint8_t>(count_);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  // Low byte first, whatever the order of the machine: 0x0081 becomes 81 00.
  void U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Writes the closing zero too, so an empty title still takes two bytes.
  void Text(const char16_t* t) {
    for (; *t; ++t) U16(*t);
    U16(0);
  }
  std::vector<uint8_t> bytes_;
  size_t countAt_ = 0;
  int count_ = 0;
};

TEST(DialogTemplates, ParseAndRefuseCutTemplates) {
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 60, u"Ask");
  writer.Item(BS_DEFPUSHBUTTON, 10, 40, 30, 12, IDOK, 0x80, u"OK").Item(0, 10, 10, 80, 12, 100, 0x81, u"text");
  const std::vector<uint8_t>& bytes = writer.Bytes();
  DialogTemplate parsed;
  ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
  EXPECT_EQ(parsed.title, u"Ask");
  ASSERT_EQ(parsed.items.size(), 2u);
  EXPECT_EQ(parsed.items[0].className, u"BUTTON");
  EXPECT_EQ(parsed.items[1].className, u"EDIT");
  EXPECT_EQ(parsed.items[1].title, u"text");
  EXPECT_EQ(parsed.items[1].id, 100u);
  // The template has 98 bytes, with its items at 32 and 64. Cutting 1 or 2 bytes damages the last
  // word, the creation data size of the second item; cutting 17 leaves 81 bytes, which end in the
  // middle of that item's id.
  for (size_t cut : {size_t(1), size_t(2), size_t(17)})
    EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size() - cut, &parsed)) << cut;
  // Byte 8 is the low byte of the item count, so the header will claim 255 items where two are
  // present.
  std::vector<uint8_t> many = bytes;
  many[8] = 0xFF;  // more items than the bytes hold
  EXPECT_FALSE(ParseDialogTemplate(many.data(), many.size(), &parsed));
}

int32_t gInitialised = 0;
// Ends the dialog with 42 for IDOK and 7 for another id up to IDCANCEL, values that cannot be
// mistaken for the button ids themselves. Commands with higher ids, such as those of the edit
// field 100, are answered with 0, not handled.
int32_t AskProcedure(Hwnd dialog, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == WM_INITDIALOG) {
    gInitialised = lParam;
    return 1;
  }
  if (message == WM_COMMAND && (wParam & 0xFFFF) <= IDCANCEL) {
    EndDialog(dialog, static_cast<int32_t>(wParam & 0xFFFF) == IDOK ? 42 : 7);
    return 1;
  }
  return 0;
}

class DialogTest : public UiTest {
 protected:
  std::vector<uint8_t> Template() {
    TemplateWriter writer(WS_POPUP | WS_CAPTION, 120, 60, u"Ask");
    writer.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 40, 14, IDOK, 0x80, u"OK")
        .Item(WS_TABSTOP, 10, 10, 80, 12, 100, 0x81, u"");
    // Returned by value, since the bytes belong to the local writer and go with it.
    return writer.Bytes();
  }
};

// No button is tapped: 42 shows that Enter came out as IDOK, the id of the default button. The 99
// travels through RunDialog to the lParam of WM_INITDIALOG. The owner is checked because a modal
// dialog disables it while it runs.
TEST_F(DialogTest, EnterPressesTheDefaultButton) {
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message == WM_ENTERIDLE) Key(VK_RETURN, u'\r');
    return std::nullopt;
  });
  std::vector<uint8_t> bytes = Template();
  EXPECT_EQ(RunDialog(nullptr, bytes.data(), bytes.size(), owner, AskProcedure, 99), 42);
  EXPECT_EQ(gInitialised, 99);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// The template has no cancel button, so the 7 must come from a command that the Escape key itself
// gives rise to.
TEST_F(DialogTest, EscapeCancels) {
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message == WM_ENTERIDLE) Key(VK_ESCAPE);
    return std::nullopt;
  });
  std::vector<uint8_t> bytes = Template();
  EXPECT_EQ(RunDialog(nullptr, bytes.data(), bytes.size(), owner, AskProcedure, 0), 7);
}

TEST_F(DialogTest, MessageBoxIsADialogWithADefaultButton) {
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Hwnd seenBox = 0;
  bool defaultFound = false;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_ENTERIDLE) return std::nullopt;
    seenBox = FindTopLevelWindow(u"Dialog", u"Question");
    // Asks the children for their dialog codes and taps the one that answers as default button.
    // MB_DEFBUTTON2 makes that the second of Yes and No, hence the expected IDNO.
    for (Hwnd c = RelatedWindow(seenBox, GW_CHILD); c; c = RelatedWindow(c, GW_HWNDNEXT)) {
      if (!(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) continue;
      defaultFound = true;
      Rect r;
      WindowRect(c, &r);
      Tap({r.left + 2, r.top + 2});
    }
    return std::nullopt;
  });
  EXPECT_EQ(MessageBox(owner, u"Really?", u"Question", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
  EXPECT_NE(seenBox, 0u);
  EXPECT_TRUE(defaultFound);
  EXPECT_FALSE(IsWindow(seenBox));
}

// A message box on display closes when another thread asks, whatever its
// buttons, answering 0 (no button chosen); a close asked with no box on
// display does not close the next one.
TEST_F(DialogTest, AMessageBoxClosedFromAnotherThreadAnswersNoButton) {
  // The hook the layer installs at its start.
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook(
      {[](void*, uint32_t owner, std::u16string_view text, std::u16string_view caption, uint32_t flags) {
         // The views need not end in a zero, so they are copied to strings; these temporaries live
         // until MessageBox returns.
         return MessageBox(owner, std::u16string(text).c_str(), std::u16string(caption).c_str(), flags);
       },
       nullptr, [](void*) { CloseShownMessageBoxes(); }});
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // The last type offers no Cancel button, which must not keep the box from closing.
  for (uint32_t type : {MB_OK, MB_OKCANCEL, MB_YESNO | MB_DEFBUTTON2}) {
    SCOPED_TRACE(type);
    Hwnd seenBox = 0;
    spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
      // seenBox serves as a flag too: the close is asked once for a box, at its first idle.
      if (e.message != WM_ENTERIDLE || seenBox) return std::nullopt;
      seenBox = FindTopLevelWindow(u"Dialog", u"Closing");
      // The join holds up the thread that runs the box, so CloseMessageBoxes has to return without
      // waiting for the box to close.
      std::thread([] { platform::CloseMessageBoxes(); }).join();
      return std::nullopt;
    });
    EXPECT_EQ(platform::ShowMessageBox(owner, u"Bye", u"Closing", type), 0);
    EXPECT_NE(seenBox, 0u);
    EXPECT_FALSE(IsWindow(seenBox));
  }
  // Had this request been kept, the next box would answer 0 instead of the IDOK that Enter gives.
  platform::CloseMessageBoxes();
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message == WM_ENTERIDLE) Key(VK_RETURN, u'\r');
    return std::nullopt;
  });
  EXPECT_EQ(platform::ShowMessageBox(owner, u"Again", u"Closing", MB_OK), IDOK);
  platform::InstallMessageBoxHook(previous);
}

constexpr uint32_t kOpen = 400, kSave = 401;

// Without TPM_RETURNCMD the result 1 only tells success; the id travels in a posted WM_COMMAND,
// which must already be in the queue when TrackPopupMenu returns.
TEST_F(UiTest, PopupMenuPostsTheChosenCommandBeforeItReturns) {
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Hmenu menu = CreatePopupMenu();
  AppendMenuItem(menu, MF_STRING, kOpen, u"Open");
  AppendMenuItem(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuItem(menu, MF_STRING | MF_GRAYED, kSave, u"Save");
  EXPECT_EQ(MenuItemCount(menu), 3);
  // The answer is the state before the change, hence unchecked; the new state is read separately.
  EXPECT_EQ(CheckMenuItem(menu, kOpen, MF_CHECKED), static_cast<int32_t>(MF_UNCHECKED));
  EXPECT_EQ(MenuItemState(menu, kOpen, MF_BYCOMMAND) & MF_CHECKED, static_cast<int32_t>(MF_CHECKED));
  int32_t idles = 0;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_ENTERIDLE) return std::nullopt;
    Rect r;
    // The separator takes a position, so index 2 is Save. A tap on it must leave the menu open, or
    // there would be no second idle in which to tap Open.
    if (++idles == 1 && MenuItemRect(owner, menu, 2, &r)) Tap({r.left + 3, r.top + 3});  // grayed: nothing
    if (idles == 2 && MenuItemRect(owner, menu, 0, &r)) Tap({r.left + 3, r.top + 3});
    return std::nullopt;
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_LEFTALIGN, 20, 20, owner), 1);
  EXPECT_EQ(spy_.Count(owner, WM_INITMENUPOPUP), 1u);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, kOpen);
  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(menu));
}

// One handler serves both runs, as it captures tapOutside by reference. The point 190, 190 lies in
// the owner but away from the menu opened at 20, 20. Under TPM_RETURNCMD the result is the chosen
// id, or 0 for none, and no WM_COMMAND is posted.
TEST_F(UiTest, TapOutsideCancelsAndReturnCommandAnswersTheId) {
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Hmenu menu = CreatePopupMenu();
  AppendMenuItem(menu, MF_STRING, kOpen, u"Open");
  bool tapOutside = true;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_ENTERIDLE) return std::nullopt;
    Rect r;
    MenuItemRect(owner, menu, 0, &r);
    Tap(tapOutside ? Point{190, 190} : Point{r.left + 2, r.top + 2});
    return std::nullopt;
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, owner), 0);
  tapOutside = false;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, owner), static_cast<int32_t>(kOpen));
  Message m;
  EXPECT_FALSE(PeekMessage(&m, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  DestroyMenu(menu);
}

// A bitmap of one colour.
Hgdi SolidBitmap(int32_t width, int32_t height, gdi::ColourRef colour) {
  Hdc screen = ClientDc(0);
  // Made compatible with the screen and not with the memory context, which starts with a
  // monochrome bitmap and would lead to another one without colour.
  Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, width, height);
  Hdc memory = gdi::CreateMemoryDc(screen);
  Hgdi previous = gdi::SelectObject(memory, bitmap);
  Hgdi brush = gdi::CreateSolidBrush(colour);
  gdi::FillRect(memory, {0, 0, width, height}, brush);
  gdi::DeleteObject(brush);
  // Takes the bitmap out of the context before that is deleted. The caller then owns it and must
  // delete it or hand it to a menu.
  gdi::SelectObject(memory, previous);
  gdi::DeleteDc(memory);
  ReleaseDc(0, screen);
  return bitmap;
}

// An item's image is drawn in the column before the texts, which widens
// to hold it; the menu deletes the bitmap with the item.
TEST_F(UiTest, APopupDrawsTheImageOfAnItemBeforeItsText) {
  constexpr gdi::ColourRef kRed = 0x0000FF;
  Hwnd owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Hmenu menu = CreatePopupMenu();
  AppendMenuItem(menu, MF_STRING, kOpen, u"Open");
  AppendMenuItem(menu, MF_STRING, kSave, u"Save");
  const Hgdi image = SolidBitmap(20, 20, kRed), replaced = SolidBitmap(4, 4, 0);
  EXPECT_FALSE(SetMenuItemImage(menu, 999, MF_BYCOMMAND, image)) << "no such item";
  EXPECT_EQ(gdi::ObjectType(image), gdi::OBJ_BITMAP) << "left to the caller";
  EXPECT_FALSE(SetMenuItemImage(menu, kOpen, MF_BYCOMMAND, 0));
  ASSERT_TRUE(SetMenuItemImage(menu, kOpen, MF_BYCOMMAND, replaced));
  // Position 0 is the kOpen item again, so this replaces the image set just before.
  ASSERT_TRUE(SetMenuItemImage(menu, 0, MF_BYPOSITION, image));
  EXPECT_EQ(gdi::ObjectType(replaced), 0u) << "the image it replaced is deleted";
  Rect open{}, save{};
  gdi::ColourRef inImage = 0, besideSave = 0;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_ENTERIDLE) return std::nullopt;
    MenuItemRect(owner, menu, 0, &open);
    MenuItemRect(owner, menu, 1, &save);
    Hdc screen = ClientDc(0);
    // The pixels are read while the menu is still on display, before Escape ends it. A point 14
    // from the left falls within the image, which is 20 wide, and in the Save row within the same
    // column, left empty.
    inImage = gdi::GetPixel(screen, open.left + 14, open.top + open.Height() / 2);
    besideSave = gdi::GetPixel(screen, save.left + 14, save.top + save.Height() / 2);
    ReleaseDc(0, screen);
    Key(VK_ESCAPE);
    return std::nullopt;
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, owner), 0);
  EXPECT_EQ(inImage, kRed);
  EXPECT_NE(besideSave, kRed) << "the other item has no image";
  EXPECT_GE(open.Height(), 22) << "the row holds the image";
  DeleteMenuItem(menu, kSave, MF_BYCOMMAND);
  EXPECT_EQ(gdi::ObjectType(image), gdi::OBJ_BITMAP) << "kept while its item is";
  DestroyMenu(menu);
  EXPECT_EQ(gdi::ObjectType(image), 0u) << "deleted with the menu";
}

}  // namespace
}  // namespace platform::ui
