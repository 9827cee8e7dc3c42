// The reset of fields to their initial value called as the machine calls
// it, on windows opened from their descriptions on the headless display.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
using functioncalls::Caller;
using functioncalls::RowOf;

// Two elements of the same topic: the first resets the window or a named element, depending on its
// syntax, the second the window only.
constexpr uint32_t kReset = 5, kResetWindow = 148;
constexpr uint32_t kErrNoCurrentWindow = 10034, kErrElementNotReset = 10144;

// Opens a window with two edit fields, one whose initial value is "Ann" and one whose initial
// value is empty. Tests overwrite the values, call a reset and read the texts back.
class FieldResets : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7125);
    // The window needs a known name because a later test addresses a field as WIN_Form.EDT_Name.
    spec.base.name = u"WIN_Form";
    spec.fieldList = ListOf({EditEntry(u"EDT_Name", u"Ann"), EditEntry(u"EDT_Note", u"")});
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    // The forms without a name act on the current window, so it has to be set before any call.
    pTheApplication()->SetCurrentWindow(window_);
  }
  static Bytes EditEntry(const std::u16string& name, const std::u16string& initial) {
    fixture::FieldRecordSpec spec;
    spec.kind = CEdit::kControlType;
    spec.base.name = name;
    spec.base.width = 120, spec.base.height = 24;
    spec.initialValue = initial;
    spec.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
    spec.kindPart = fixture::EditPart({});
    return fixture::FieldRecord(spec);
  }
  // Changes the current value through property 1 and leaves the initial value alone, which is what
  // gives a reset something to undo.
  void Type(const char16_t* field, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    window_->pFindField(field)->SetProperty1(&value);
  }
  std::u16string Text(const char16_t* field) {
    CTypedValue value;
    window_->pFindField(field)->GetProperty1(&value);
    const char16_t* text = nullptr;
    // The value is converted before its text is read. A failure at any step gives "?", which no
    // test expects as a field's text, so a failed read cannot pass for an empty field.
    if (value.nConvert(kTypeOwnWideText, 0, nullptr) != 0 || value.nGetTextW(&text) != 0 || !text) return u"?";
    return text;
  }
  void TypeEverywhere() {
    Type(u"EDT_Name", u"Bob");
    Type(u"EDT_Note", u"typed");
  }

  CWindow* window_ = nullptr;
  Caller caller_;
};

TEST_F(FieldResets, EveryFieldOfTheCurrentWindowGetsItsInitialValueBack) {
  // Three calls with the same effect: the window reset without an argument, with the integer 1,
  // and through the element of its own.
  const struct {
    uint32_t element;
    uint32_t syntax;
    std::vector<functioncalls::Argument> arguments;
  } calls[] = {{kReset, 0, {}}, {kReset, 1, {int32_t(1)}}, {kResetWindow, 0, {}}};
  for (const auto& call : calls) {
    SCOPED_TRACE(call.element * 10 + call.syntax);
    // Typed again in each round, as otherwise the values restored by the previous call would make
    // the next one pass without doing anything.
    TypeEverywhere();
    caller_.Call(RowOf(FieldResetFunctionRows(), call.element), call.syntax, call.arguments);
    EXPECT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(Text(u"EDT_Name"), u"Ann");
    EXPECT_EQ(Text(u"EDT_Note"), u"") << "no initial value: the empty text";
  }
}

TEST_F(FieldResets, AnInitialValueTheCodeStoredIsTheOneRestored) {
  CTypedValue initial;
  initial.SetString(u"Cleo");
  // Property 34 replaces the initial value taken from the description, so the reset must give
  // "Cleo" and not "Ann".
  window_->pFindField(u"EDT_Name")->SetProperty34(&initial);
  TypeEverywhere();
  caller_.Call(RowOf(FieldResetFunctionRows(), kReset), 0, {});
  EXPECT_EQ(Text(u"EDT_Name"), u"Cleo");
}

// A pane (control type 31) holding one of the two edit fields.
class PaneReset : public FieldResets {
 protected:
  static constexpr uint32_t kPaneType = 31;
  void SetUp() override {
    // Calls the base of FieldResets directly, because FieldResets::SetUp would open its own window
    // without a pane.
    WindowOpening::SetUp();
    // The creator for type 31 must be registered before the window is loaded, since loading is
    // what creates the pane from its record.
    SetKindCreator(kPaneType, nCreateFieldOfKind<testkinds::CTestField<kPaneType>>);
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Form";
    spec.fieldList = ListOf({EditEntry(u"EDT_Name", u"Ann"), FieldEntry(kPaneType, u"PNL_Box"),
                             EditEntry(u"EDT_Note", u"Inside")});
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    pTheApplication()->SetCurrentWindow(window_);
    // The link to the pane is set by hand and alone decides what the pane holds: EDT_Note is
    // inside, EDT_Name outside, although all three are entries of the same field list.
    window_->pFindField(u"EDT_Note")->pContainerField = window_->pFindField(u"PNL_Box");
  }
  void TearDown() override {
    // Undoes the setup in reverse: the link goes while the window still exists, the creator only
    // after the base teardown.
    window_->pFindField(u"EDT_Note")->pContainerField = nullptr;
    FieldResets::TearDown();
    SetKindCreator(kPaneType, nullptr);
  }
};

TEST_F(PaneReset, APaneResetsTheFieldsItHoldsOnly) {
  // Both syntaxes name the pane; syntax 3 adds an integer, here 1, and must have the same effect.
  for (uint32_t syntax : {2u, 3u}) {
    SCOPED_TRACE(syntax);
    Type(u"EDT_Name", u"Bob");
    Type(u"EDT_Note", u"typed");
    std::vector<functioncalls::Argument> arguments{std::u16string(u"PNL_Box")};
    if (syntax == 3) arguments.emplace_back(int32_t(1));
    caller_.Call(RowOf(FieldResetFunctionRows(), kReset), syntax, arguments);
    EXPECT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(Text(u"EDT_Note"), u"Inside");
    EXPECT_EQ(Text(u"EDT_Name"), u"Bob") << "outside the pane";
  }
}

// Gives the test a suite of its own in which no window is opened or made current.
class NoWindowOpen : public WindowOpening {};

TEST_F(NoWindowOpen, TheResetOfTheWindowFailsWithoutAnyWindow) {
  Caller caller;
  for (uint32_t element : {kReset, kResetWindow}) {
    caller.Call(RowOf(FieldResetFunctionRows(), element), 0, {});
    EXPECT_EQ(caller.nErrorCode(), kErrNoCurrentWindow) << element;
  }
}

TEST_F(FieldResets, AnElementThatHoldsNoFieldsIsRefusedAndKeepsItsValue) {
  // Elements that exist but hold no fields, and names that lead to nothing, share one error code.
  // A non-null second is a text the message must also contain; the other rows leave the message
  // unchecked.
  const struct {
    const char16_t* name;
    uint32_t syntax;
    const char16_t* second;
  } rows[] = {{u"EDT_Name", 2, nullptr}, {u"EDT_Name", 3, nullptr}, {u"EDT_None", 2, u"?"},
              {u"WIN_Form.EDT_Name", 2, nullptr}, {u"WIN_None.EDT_Name", 3, u"?"}};
  for (const auto& row : rows) {
    // Narrows the name one character at a time, which is enough for these plain ASCII names.
    SCOPED_TRACE(std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)));
    Type(u"EDT_Name", u"Bob");
    std::vector<functioncalls::Argument> arguments{std::u16string(row.name)};
    if (row.syntax == 3) arguments.emplace_back(int32_t(0));
    caller_.Call(RowOf(FieldResetFunctionRows(), kReset), row.syntax, arguments);
    EXPECT_EQ(caller_.nErrorCode(), kErrElementNotReset);
    if (row.second) EXPECT_NE(caller_.Message().find(row.second), std::u16string::npos) << "the name and \"?\"";
    // The typed value must survive: a refused call may not reset the very field it was given.
    EXPECT_EQ(Text(u"EDT_Name"), u"Bob");
  }
}

}  // namespace
