/*
 * Checks the edit control through typed keys, taps and EM_ messages, reading back its text,
 * selection and notifications. Tests start with MakeEdit(), which leaves a focused control and an
 * empty spy_; typed input takes effect in RunUntilIdle(), while sent messages act at once.
 */
#include <gtest/gtest.h>

#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

class EditTest : public UiTest {
 protected:
  // Focus comes first because typed keys go to the focused window, and the spy is cleared last so
  // that notices from creation and focusing are not counted.
  Hwnd MakeEdit(uint32_t style, Rect rect = {10, 10, 110, 30}) {
    parent_ = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    Hwnd edit = Make(WS_CHILD | WS_VISIBLE | style, rect, parent_, 0, u"EDIT", 7);
    RunUntilIdle();
    SetFocus(edit);
    spy_.Clear();
    return edit;
  }
  // Counts one notification code from control 7 alone, so the extra edits that tests create with
  // other ids do not disturb it.
  size_t Notices(uint32_t code) {
    size_t count = 0;
    for (const auto& e : spy_.Entries())
      if (e.window == parent_ && e.message == WM_COMMAND && (e.wParam >> 16) == code && (e.wParam & 0xFFFF) == 7)
        ++count;
    return count;
  }
  Hwnd parent_ = 0;
};

TEST_F(EditTest, TypingSelectingAndCutting) {
  Hwnd edit = MakeEdit(0);
  TypeText(u"ab");
  RunUntilIdle();
  InjectKey(VK_SHIFT, true, 0);
  Key(VK_LEFT);
  InjectKey(VK_SHIFT, false, 0);
  InjectKey(VK_CONTROL, true, 0);
  Key('X');
  InjectKey(VK_CONTROL, false, 0);
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(edit), u"a");
  std::u16string clip;
  ASSERT_TRUE(ClipboardText(0, &clip));
  EXPECT_EQ(clip, u"b");
  // One change for each typed letter and one for the cut.
  EXPECT_EQ(Notices(EN_CHANGE), 3u);
  EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), 1);
  SendMessage(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(WindowTextOf(edit), u"ab");
}

TEST_F(EditTest, PasteStopsAtTheLimit) {
  Hwnd edit = MakeEdit(0);
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  PutClipboardText(0, u"12345");
  // Three of the five characters fit and are kept; the rest are dropped with a single EN_MAXTEXT.
  // The 4 typed below finds no room and brings the second.
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowTextOf(edit), u"123");
  EXPECT_EQ(Notices(EN_MAXTEXT), 1u);
  TypeText(u"4");
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(edit), u"123");
  EXPECT_EQ(Notices(EN_MAXTEXT), 2u);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditTest, PasswordShowsStarsAndGivesTheRealText) {
  Hwnd password = MakeEdit(ES_PASSWORD, {10, 10, 110, 30});
  Hwnd plain = Make(WS_CHILD | WS_VISIBLE, {10, 40, 110, 60}, parent_, 0, u"EDIT", 8);
  SetWindowText(password, u"abc");
  SetWindowText(plain, u"***");
  // Without focus the password edit shows no caret, which could make its pixels differ from those
  // of the plain edit.
  SetFocus(0);
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(password), u"abc");
  EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), u'*');
  Hdc dc = ClientDc(parent_);
  int32_t differences = 0, inked = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      gdi::ColourRef a = gdi::GetPixel(dc, 10 + x, 10 + y), b = gdi::GetPixel(dc, 10 + x, 40 + y);
      differences += a != b;
      inked += a != gdi::Rgb(255, 255, 255);
    }
  ReleaseDc(parent_, dc);
  EXPECT_EQ(differences, 0);
  // Two blank controls would match as well, so some pixels must differ from white.
  EXPECT_GT(inked, 0);
}

TEST_F(EditTest, SelectionMessages) {
  Hwnd edit = MakeEdit(0);
  SetWindowText(edit, u"hello world");
  // An end of -1 selects to the end of the text, giving 6 to 11, the word "world".
  SendMessage(edit, EM_SETSEL, 6, -1);
  uint32_t start = 0, end = 0;
  int32_t both = SendMessage(edit, EM_GETSEL, reinterpret_cast<uintptr_t>(&start), ToLParam(&end));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 11u);
  EXPECT_EQ(both, MakeLParam(6, 11));
  SendMessage(edit, EM_REPLACESEL, 1, ToLParam(u"there"));
  EXPECT_EQ(WindowTextOf(edit), u"hello there");
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(WindowTextOf(edit), u"hello there");
}

TEST_F(EditTest, MultilineLines) {
  // CR and LF count as characters, so the lines start at 0, 5 and 10. EM_LINELENGTH takes a
  // character position rather than a line number: 10 lies in "three", hence 5.
  Hwnd edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, {10, 10, 110, 100});
  SetWindowText(edit, u"one\r\ntwo\r\nthree");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 10);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 6, 0), 1);
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 5);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 3, 0), -1);
  // The first element tells EM_GETLINE how many characters fit. The line is copied without a
  // terminating null, so the string below is built from the returned count.
  char16_t line[8] = {8};
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, ToLParam(line)), 3);
  EXPECT_EQ(std::u16string(line, 3), u"two");
  SendMessage(edit, EM_SETSEL, 6, 6);
  Key(VK_RETURN, u'\r');
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(edit), u"one\r\nt\r\nwo\r\nthree");
  int32_t position = SendMessage(edit, EM_POSFROMCHAR, 10, 0);
  int32_t back = SendMessage(edit, EM_CHARFROMPOS, 0, position);
  EXPECT_EQ(LowWord(back), 10);
  EXPECT_EQ(HighWord(back), 2);
}

TEST_F(EditTest, FiltersOfTheStyles) {
  Hwnd upper = MakeEdit(ES_UPPERCASE);
  TypeText(u"ab");
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(upper), u"AB");
  Hwnd number = Make(WS_CHILD | WS_VISIBLE | ES_NUMBER, {0, 50, 50, 70}, parent_, 0, u"EDIT", 9);
  SetFocus(number);
  TypeText(u"1a2");
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(number), u"12");
  Hwnd readOnly = Make(WS_CHILD | WS_VISIBLE | ES_READONLY, {0, 80, 50, 100}, parent_, 0, u"EDIT", 10);
  SetFocus(readOnly);
  TypeText(u"x");
  RunUntilIdle();
  EXPECT_EQ(WindowTextOf(readOnly), u"");
}

TEST_F(EditTest, TapsPlaceTheCaret) {
  Hwnd edit = MakeEdit(0);
  SetWindowText(edit, u"abcdef");
  Tap({11 + 200, 20});  // far right of the text: after the last character
  Tap({11, 20});
  RunUntilIdle();
  // The text has six characters, so 9 cannot be a real position and the zeros must come from
  // EM_GETSEL.
  uint32_t start = 9, end = 9;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<uintptr_t>(&start), ToLParam(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
}  // namespace platform::ui
