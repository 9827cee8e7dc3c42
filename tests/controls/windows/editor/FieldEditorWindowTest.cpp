// The full-screen editor of a multiline edit field on a Smartphone: Enter
// in the field opens it over the whole screen with a copy of the field,
// every change typed into the copy reaches the field, and its two soft
// keys accept or cancel.
#include <gtest/gtest.h>

#include <string>

#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/editor/FieldEditorWindow.h"
#include "platform/controls/Edit.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;
namespace display = platform::display;

// The comparison adds 1 for a modification and 0 for other events, so the count is not disturbed
// by whatever else the field reports.
struct ModificationCount final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { count += event == CEdit::kEventModified; }
  int count = 0;
};

// The kind of an edit field: text, or a number shown through a mask.
struct EditKind {
  int32_t kind = 0;
  uint16_t valueType = 110;
  std::u16string mask;
};

// Builds the stored form of one edit field. The two fields of the test window differ only in name,
// position, multiline flag and kind, so a difference in behaviour comes from those.
Bytes NotesRecord(const std::u16string& name, int32_t tabIndex, int32_t y, int32_t multiline,
                  const EditKind& kind = {}) {
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = y, record.base.width = 120, record.base.height = 40;
  // The mark before the N is deliberate: the editor takes its title from this caption and has to
  // drop the mark.
  record.caption = u"&Notes";
  record.tabIndex = tabIndex;
  // The order counts from 1 while the tab index counts from 0.
  record.order = tabIndex + 1;
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  fixture::EditPartSpec edit;
  // Zero does not mean that no characters fit: the tests type and set text in fields made with it.
  edit.maxLength = 0;
  edit.multiline = multiline;
  edit.settings[9] = 0;
  edit.minimum = edit.maximum = edit.hint = u"";
  edit.kind = kind.kind, edit.valueType = kind.valueType, edit.mask = kind.mask;
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

// Gives the description the field itself draws with, not a copy, so a shape set through the
// reference changes the field. The reference cast throws when the description is of another type.
CFontFrameStyleDesc& DescriptionOf(CEdit& edit) {
  auto* appearance = dynamic_cast<CDescAppearance*>(edit.pAppearance);
  EXPECT_NE(appearance, nullptr);
  return dynamic_cast<CFontFrameStyleDesc&>(*appearance->Description);
}

class FieldEditorWindowTest : public FormWindowTest {
 protected:
  // The observer is a member of this fixture, so the field lets go of it before the base class
  // takes the window down. The device profile is global and would otherwise carry over into the
  // next test.
  void TearDown() override {
    if (notes_) notes_->pEventObserver = nullptr;
    display::SetDeviceProfile(display::DefaultDeviceProfile());
    FormWindowTest::TearDown();
  }
  // Has to be called before OpenNotes, because the field gets its editor, or none, by the time the
  // window is open. Only the platform type differs from the default profile.
  static void UseProfile(display::PlatformType type) {
    display::DeviceProfile profile = display::DefaultDeviceProfile();
    profile.platform = type;
    display::SetDeviceProfile(profile);
  }
  void OpenNotes(const EditKind& kind = {}) {
    fixture::WindowSpec spec = FormWindow();
    spec.fieldList = ListOf({NotesRecord(u"EDT_Line", 0, 10, 0), NotesRecord(u"EDT_Notes", 1, 60, 1, kind)});
    window_ = Loaded(spec);
    ASSERT_TRUE(Open(window_, false));
    ui::RunUntilIdle();
    notes_ = dynamic_cast<CEdit*>(Field(u"EDT_Notes"));
    ASSERT_NE(notes_, nullptr);
    // Attached after the window has opened and settled, so that nothing reported while loading is
    // counted.
    notes_->pEventObserver = &modifications_;
  }
  // A result that is not null does not prove that the editor opened: on a Smartphone the multiline
  // field has its editor object from the start. bPrepared and the window's visibility tell whether
  // Enter worked.
  CFieldEditorWindow* EnterInNotes() {
    Focus(u"EDT_Notes");
    Press(ui::VK_RETURN);
    return notes_->pFullScreenEditor;
  }
  // Sends the soft key's command straight to the editor window, with the command number in wParam,
  // instead of tapping the menu bar.
  void Command(CFieldEditorWindow* editor, uint32_t command) {
    ui::SendMessage(editor->hWnd(), ui::WM_COMMAND, command, 0);
    ui::RunUntilIdle();
  }

  CEdit* notes_ = nullptr;
  ModificationCount modifications_;
};

TEST_F(FieldEditorWindowTest, OnlyAMultilineFieldOnASmartphoneKeepsAnEditor) {
  struct Case {
    display::PlatformType platform;
    const char16_t* field;
    bool editor;
  };
  const Case cases[] = {{display::PlatformType::kSmartphone, u"EDT_Notes", true},
                        {display::PlatformType::kSmartphone, u"EDT_Line", false},
                        {display::PlatformType::kPocketPc, u"EDT_Notes", false}};
  for (const Case& c : cases) {
    UseProfile(c.platform);
    OpenNotes();
    auto* edit = dynamic_cast<CEdit*>(Field(c.field));
    ASSERT_NE(edit, nullptr);
    // Nothing has been pressed yet, so this is about the editor object being kept, not about it
    // being open.
    EXPECT_EQ(edit->pFullScreenEditor != nullptr, c.editor) << int(c.platform);
    // The next round opens another window and points notes_ to its field. The observer is taken
    // off here because TearDown reaches only the field notes_ points to at the end.
    notes_->pEventObserver = nullptr;
    notes_ = nullptr;
  }
}

// On a Smartphone the multiline field keeps a strip of 28 pixels on its
// right for its full-screen button: the text keeps out of it and a press
// on it opens the editor. A single-line field, or any field elsewhere,
// has no full-screen button.
TEST_F(FieldEditorWindowTest, TheFullScreenButtonNarrowsTheTextAndItsPressOpensTheEditor) {
  UseProfile(display::PlatformType::kPocketPc);
  OpenNotes();
  EXPECT_TRUE(notes_->ButtonArea().IsEmpty()) << "not a Smartphone";
  // The width is given even though no button is there, so it cannot be used to tell whether a
  // button is shown; an empty ButtonArea does that.
  EXPECT_EQ(notes_->nButtonAreaWidth(), CEdit::kDropDownButtonWidth);
  notes_ = nullptr;

  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes();
  EXPECT_EQ(notes_->nButtonAreaWidth(), CEdit::kFullScreenButtonWidth);
  const ui::Rect area = notes_->ButtonArea();
  ui::Rect client{}, format{};
  ASSERT_TRUE(ui::ClientRect(notes_->hWnd(), &client));
  // The strip lies against the right edge: in a client area 120 pixels wide it would run from 92
  // to 120.
  EXPECT_EQ(area.Width(), 28);
  EXPECT_EQ(area.right, client.right);
  ui::SendMessage(notes_->hWnd(), ui::EM_GETRECT, 0, int32_t(uintptr_t(&format)));
  // The formatting rectangle is in client coordinates, as the button area is, so the two edges can
  // be compared directly.
  EXPECT_LE(format.right, area.left) << "the text keeps left of the button";
  auto* line = dynamic_cast<CEdit*>(Field(u"EDT_Line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->nButtonAreaWidth(), CEdit::kDropDownButtonWidth) << "a single line: no full-screen button";
  // A single-line field can still have its history button, so the area is 16 wide or empty
  // depending on the field's own answer.
  EXPECT_EQ(line->ButtonArea().Width(), line->bShowsHistoryButton() ? 16 : 0);
  ASSERT_NE(notes_->pFullScreenEditor, nullptr);
  EXPECT_FALSE(ui::IsWindowVisible(notes_->pFullScreenEditor->hWnd()));

  // The middle of the strip, first in the field's client coordinates. Tap works on the screen, so
  // the point is converted before it is used.
  ui::Point press{area.left + area.Width() / 2, area.top + area.Height() / 2};
  ui::ClientToScreen(notes_->hWnd(), &press);
  ui::Tap(press);
  ui::RunUntilIdle();
  CFieldEditorWindow* editor = notes_->pFullScreenEditor;
  ASSERT_TRUE(editor->bPrepared()) << "the press opens the editor";
  EXPECT_TRUE(ui::IsWindowVisible(editor->hWnd()));
  // The copy is multiline and on a Smartphone too, so it would qualify for a button by the same
  // rule as the field.
  EXPECT_TRUE(editor->pContent()->ButtonArea().IsEmpty()) << "the editor's copy has no button of its own";
}

TEST_F(FieldEditorWindowTest, EnterOpensTheEditorOverTheScreenWithTheSoftKeys) {
  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes();
  CFieldEditorWindow* editor = EnterInNotes();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->bPrepared());
  EXPECT_TRUE(ui::IsWindowVisible(editor->hWnd()));
  ui::Rect rect{};
  ui::WindowRect(editor->hWnd(), &rect);
  EXPECT_EQ(rect.Width(), ui::SystemMetric(ui::SM_CXSCREEN));
  ui::Rect client{};
  // The copy is measured against the client area and not the window rectangle, because a child
  // window has only the client area to fill.
  ui::ClientRect(editor->hWnd(), &client);
  const CEdit* copy = editor->pContent();
  EXPECT_EQ(copy->nWidth, client.Width()) << "the copy fills the client area";
  EXPECT_EQ(copy->nHeight, client.Height());
  EXPECT_EQ(editor->pszTitle, u"Notes") << "the mnemonic mark is dropped";
  // With the focus in the copy, text typed in the tests below goes to the editor, and the field
  // changes only through it.
  EXPECT_EQ(ui::GetFocus(), editor->pContent()->hWnd());
  auto* menu = dynamic_cast<CMenu*>(editor->MenuBar);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items.size(), 2u);
  EXPECT_EQ(menu->Items[0]->Caption, u"Done");
  EXPECT_EQ(menu->Items[0]->wCommand, CFieldEditorWindow::kAcceptCommand);
  EXPECT_EQ(menu->Items[1]->wCommand, CFieldEditorWindow::kCancelCommand);
}

TEST_F(FieldEditorWindowTest, TypedTextReachesTheFieldAndAcceptingKeepsIt) {
  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes();
  CFieldEditorWindow* editor = EnterInNotes();
  ASSERT_NE(editor, nullptr);
  ui::TypeText(u"abc");
  ui::RunUntilIdle();
  EXPECT_EQ(notes_->GetControlText(0), u"abc") << "the field follows every change";
  // Checked before the accept command: the field already has the text while the editor is open, so
  // accepting has nothing left to copy.
  EXPECT_EQ(modifications_.count, 3);
  Command(editor, CFieldEditorWindow::kAcceptCommand);
  // Closing hides the editor and does not destroy it, which is why its window handle can still be
  // asked.
  EXPECT_FALSE(ui::IsWindowVisible(editor->hWnd()));
  EXPECT_EQ(ui::GetFocus(), notes_->hWnd());
  EXPECT_EQ(notes_->GetControlText(0), u"abc");
}

TEST_F(FieldEditorWindowTest, CancellingGivesBackTheTextShownAndNothingWithoutAChange) {
  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes();
  CTypedValue before;
  before.SetString(u"Before");
  // Set after the window, and with it the editor object, was made: the copy has to take the value
  // when the editor opens, not when it is created.
  notes_->SetValue(&before);
  CFieldEditorWindow* editor = EnterInNotes();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->pContent()->GetControlText(0), u"Before") << "the copy shows the field's value";
  Command(editor, CFieldEditorWindow::kCancelCommand);
  // The observer was already attached when SetValue ran, so zero also shows that setting a value
  // from code is not reported as a modification.
  EXPECT_EQ(modifications_.count, 0) << "nothing changed, nothing restored";
  EXPECT_FALSE(ui::IsWindowVisible(editor->hWnd()));

  ASSERT_EQ(EnterInNotes(), editor) << "the same editor opens again";
  ui::TypeText(u"x");
  ui::RunUntilIdle();
  // Only a difference is asked for; where in the text the x lands is left open.
  EXPECT_NE(notes_->GetControlText(0), u"Before");
  Command(editor, CFieldEditorWindow::kCancelCommand);
  EXPECT_EQ(notes_->GetControlText(0), u"Before");
  // The shown text and the stored value are checked apart, since restoring only the text would
  // leave the value with the typed x.
  CTypedValue value;
  notes_->GetValue(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Before") << "the value follows the restored text";
  EXPECT_EQ(ui::GetFocus(), notes_->hWnd());
}

// The copy fills the screen without the field's border: both its frames
// are plain, whatever the field's own frames are.
TEST_F(FieldEditorWindowTest, TheCopyHasPlainFramesWithoutMargins) {
  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes();
  CFontFrameStyleDesc& own = DescriptionOf(*notes_);
  // Shapes and margins are given to the field before the editor opens, so plain frames and zero
  // margins in the copy cannot be values merely taken over from it.
  own.Frame.SetShape(CFrameStyle::kSunken);
  own.ContentFrame.SetShape(CFrameStyle::kRaised);
  notes_->nLeftMargin = notes_->nRightMargin = 3;
  CFieldEditorWindow* editor = EnterInNotes();
  ASSERT_NE(editor, nullptr);
  CFontFrameStyleDesc& copy = DescriptionOf(*editor->pContent());
  EXPECT_EQ(copy.Frame.nShape, CFrameStyle::kBackgroundOnly);
  EXPECT_EQ(copy.ContentFrame.nShape, CFrameStyle::kBackgroundOnly);
  EXPECT_EQ(editor->pContent()->nLeftMargin, 0);
  EXPECT_EQ(editor->pContent()->nRightMargin, 0);
  // Fails if copy and field share one description: flattening the copy's frames would then flatten
  // the field's as well.
  EXPECT_EQ(own.Frame.nShape, CFrameStyle::kSunken) << "the edited field keeps its own frames";
  EXPECT_EQ(own.ContentFrame.nShape, CFrameStyle::kRaised);
}

// The restored text becomes the value through the field's mask: the
// unit the mask shows is no part of it.
TEST_F(FieldEditorWindowTest, CancellingTakesTheRestoredTextThroughTheMask) {
  UseProfile(display::PlatformType::kSmartphone);
  OpenNotes({1, 8, u"999 m2"});
  CTypedValue twelve;
  twelve.SetString(u"12");
  notes_->SetValue(&twelve);
  Focus(u"EDT_Notes");
  // Read while the field has the focus, the state it comes back to when the editor closes, so both
  // readings are made under the same conditions.
  const std::u16string shown = notes_->GetControlText(0);
  CFieldEditorWindow* editor = EnterInNotes();
  ASSERT_NE(editor, nullptr);
  ui::TypeText(u"4");
  ui::RunUntilIdle();
  CTypedValue typed;
  notes_->GetValue(&typed);
  const char16_t* typedText = nullptr;
  ASSERT_EQ(typed.nGetTextW(&typedText), 0);
  // Without a real change the cancel would have nothing to restore, and the checks below would
  // pass without testing anything.
  ASSERT_NE(std::u16string(typedText), u"12") << "the typed digit reached the field";
  Command(editor, CFieldEditorWindow::kCancelCommand);
  EXPECT_EQ(notes_->GetControlText(0), shown);
  CTypedValue value;
  notes_->GetValue(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  // The unit holds a digit of its own: a reading that took each digit of a text like "12 m2" would
  // give 122 instead of 12.
  EXPECT_EQ(std::u16string(text), u"12");
}

}  // namespace
