// Completion of the edit field's typed text from the item its binding
// shows through a link: the link's data file "Note" of the engine, searched
// on its key "Title" ("Note 1" to "Note 3").
#include <gtest/gtest.h>

#include <string>

#include "controls/lists/source/ContextListSource.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "tests/controls/lists/ApplicationDataFile.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

// The tests share one engine file and one top-level window. Open puts a bound edit field in that
// window, Type plays the keystrokes, and Text and Selection read the result back from the native
// control.
class EditCompletion : public StandardTest {
 protected:
  void SetUp() override {
    StandardTest::SetUp();
    // The flag is set before Start, so that the file is started with the key the completion
    // searches.
    data_.file.titleKey = true;
    data_.Start(3);
  }
  // The fields, which keep the engine's context, go before the engine.
  void TearDown() override {
    window_->ClearFields();
    data_.Stop();
    StandardTest::TearDown();
  }
  // An edit field bound to an item shown through a link on the file.
  CEdit* Open(const std::u16string& binding) {
    // The window is opened on the first call only, because one test calls Open once per binding.
    if (!window_->hWnd()) EXPECT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 120}));
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, fixture::EditPart({}), u"")}));
    if (!edit) return nullptr;
    EXPECT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    EXPECT_NE(edit->Binding.SetText(binding, nullptr), 0);
    ui::SetFocus(edit->hWnd());
    // Messages left by the focus change are handled here, before any typing.
    ui::RunUntilIdle();
    return edit;
  }
  // Typing replaces the selection and puts the caret after it.
  static void Type(CEdit* edit, const std::u16string& text) {
    INativeEdit* native = edit->pGetControlInterface();
    for (char16_t c : text) {
      int32_t start = 0, end = 0;
      native->GetSelection(&start, &end);
      const std::u16string before = native->GetText();
      // A backspace with a selection removes just the selection: "Note 1" with 2 to 6 selected
      // becomes "No". Without one it removes the character before the caret, and at position 0 it
      // leaves nothing. Text behind the selection is dropped in both branches, so this helper only
      // suits typing at the end.
      const std::u16string after = c == u'\b' ? before.substr(0, start == end && start > 0 ? start - 1 : start)
                                              : before.substr(0, start) + c;
      edit->SetControlText(after, true);
      native->SetSelection(int32_t(after.size()), int32_t(after.size()), false);
      // OnModified comes last because completion needs the new text and the caret already in
      // place.
      edit->OnModified(true);
    }
  }
  static std::u16string Text(CEdit* edit) { return edit->pGetControlInterface()->GetText(); }
  static std::pair<int32_t, int32_t> Selection(CEdit* edit) {
    int32_t start = 0, end = 0;
    edit->pGetControlInterface()->GetSelection(&start, &end);
    return {start, end};
  }

  enginefile::ApplicationDataFile data_;
  enginefile::EngineDataFile& file_ = data_.file;
};

TEST_F(EditCompletion, TheTypedTextIsCompletedFromTheLinkedFileAndTheFileKeepsItsRecord) {
  CEdit* edit = Open(u"Order.Customer\tNote.Size.Title");
  ASSERT_NE(edit, nullptr);
  CContextListSource* program = CContextListSource::pNew(file_.context);
  ASSERT_TRUE(program->bReadLast(u"Note", u"Size", 0));
  // The completion searches the same file in the same context, so the position is noted before
  // typing and compared afterwards.
  const int64_t current = file_.CurrentRecord();
  // The second letter already meets a completion: "N" becomes "Note 1" with 1 to 6 selected, and
  // "o" replaces that selection before "No" is completed anew.
  Type(edit, u"No");
  EXPECT_EQ(Text(edit), u"Note 1") << "the first record in the key's order";
  EXPECT_EQ(Selection(edit), std::make_pair(2, 6)) << "the completed part is selected";
  EXPECT_EQ(edit->CompletionText(), u"Note 1");
  EXPECT_EQ(file_.CurrentRecord(), current) << "the program's record stays current";
  CTypedValue value;
  edit->GetValue(&value);
  EXPECT_EQ(enginefile::TextOf(value), u"Note 1") << "the value is the completed text";
  Type(edit, u"\b");
  EXPECT_EQ(Text(edit), u"No") << "a deletion takes the completed part away and is not completed again";
  // The last character replaces the selected "1" behind "Note ", so the text moves from the first
  // record to the third.
  Type(edit, u"te 3");
  EXPECT_EQ(Text(edit), u"Note 3");
  Type(edit, u"x");
  EXPECT_EQ(Text(edit), u"Note 3x") << "no record starts with it: the typed text stays";
  EXPECT_EQ(edit->CompletionText(), u"");
  program->Release();
}

TEST_F(EditCompletion, WithoutALinkOrARecordToFindTheTextStaysAndTheContextKeepsNoError) {
  // The first binding has no tab and so no link part; the other two have one but name a file or an
  // item that is not there.
  for (const char16_t* binding :
       {u"Note.Title", u"Order.Customer\tMissing.Id.Name", u"Order.Customer\tNote.Size.Nothing"}) {
    const std::u16string what(binding);
    CEdit* edit = Open(binding);
    ASSERT_NE(edit, nullptr);
    Type(edit, u"No");
    EXPECT_EQ(Text(edit), u"No") << std::string(what.begin(), what.end());
    // Either no error object or one with code 0 counts as no error.
    const auto* last = reinterpret_cast<const CXError*>(nCallContext(file_.context, kOpGetLastError));
    EXPECT_TRUE(!last || last->nCode == 0) << std::string(what.begin(), what.end());
    window_->ClearFields();
  }
}

// A field held by a field group completes from its link's file as any other.
TEST_F(EditCompletion, AFieldInAGroupCompletesFromItsLinkedFile) {
  // Open would load a lone edit field, so this test repeats its steps by hand: window, group, then
  // binding and focus on the child.
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 120}));
  fixture::FieldListSpec children;
  children.entries.push_back({Record(CEdit::kControlType, fixture::EditPart({}), u"")});
  fixture::FieldGroupPartSpec group;
  group.children = fixture::FieldList(children);
  auto* holder = dynamic_cast<CFieldGroupField*>(
      Load({Record(CFieldGroupField::kControlType, fixture::FieldGroupPart(group), u"")}));
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(holder->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  auto* edit = dynamic_cast<CEdit*>(holder->pFieldAt(0));
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->pContainerField, holder);
  ASSERT_NE(edit->pGetControlInterface(), nullptr);
  ASSERT_NE(edit->Binding.SetText(u"Order.Customer\tNote.Size.Title", nullptr), 0);
  ui::SetFocus(edit->hWnd());
  ui::RunUntilIdle();
  Type(edit, u"No");
  EXPECT_EQ(Text(edit), u"Note 1");
  EXPECT_EQ(Selection(edit), std::make_pair(2, 6));
}

}  // namespace
}  // namespace standardtest
