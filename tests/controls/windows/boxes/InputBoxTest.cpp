// The input field of an input box on the headless display: the field the
// variable's type gives (a check box or an edit field of an input kind),
// its size, and the value read back when a button is pressed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/component/RegionalInputMasks.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/windows/boxes/BoxDialogWindow.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "controls/windows/boxes/ShowBox.h"
#include "platform/MessageBox.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;

// A machine whose project knows no box window: the library's own dialog
// shows the box.
FakeContext gMachine{kTable.entries};
void* const kContext = &gMachine;

// A person answers the boxes.
int32_t AnswerWithTheDefault(void*, uint32_t, std::u16string_view, std::u16string_view, uint32_t flags) {
  return platform::DefaultMessageBoxAnswer(flags);
}

class InputBox : public ::testing::Test {
 protected:
  // The display has to run before the library starts, and the hook goes in last so that TearDown
  // can take it out first.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(kContext), 1);
    TheBoxState().delay = 0;
    previousHook_ = platform::InstallMessageBoxHook({AnswerWithTheDefault, nullptr, nullptr});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previousHook_);
    ui::RunUntilIdle();
    nEndControlsLibrary();
  }

  // Shows an OK/Cancel input box for the variable and runs `inside` from
  // its modal loop, with the box's request; the box's answer.
  int32_t Show(BoxInput& variable, std::function<void(CDialogRequest&)> inside) {
    CDialogRequest request;
    // Empty captions give OK and Cancel with the values 1 and 2, so Enter answers 1 and Escape
    // answers 2 in the tests below.
    PrepareBox(request, u"", 1, -1, u"@1");
    request.input = &variable;
    action_ = [&request, inside] { inside(request); };
    // The timer is set before the call because nShowBox does not return until the box is answered.
    // It fires in the box's loop, when the input field already exists.
    ui::SetTimer(0, 0, 0, Fire);
    BoxCall call{kContext, {}};
    const int32_t answer = nShowBox(call, u"How many?", 0, 0, nullptr, &request, nullptr);
    // The action refers to the request, which is a local of this function, so it must not outlive
    // the call.
    action_ = nullptr;
    EXPECT_EQ(variable.field, nullptr) << "the field is given back with the box";
    return answer;
  }

 private:
  static inline std::function<void()> action_;
  platform::MessageBoxHook previousHook_;
  static void Fire(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
    // The timer would fire again while the box is still up, so it is stopped before the action
    // runs.
    ui::KillTimer(0, id);
    if (action_) action_();
  }
};

BoxInput Variable(const CTypedValue& value) {
  BoxInput variable;
  variable.value = value;
  return variable;
}

CTypedValue Integer(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

// Gives a value that has a type but was never assigned anything, for tests in which the type alone
// decides the field.
CTypedValue OfType(uint16_t code) {
  CTypedValue value;
  value.SetType(code);
  return value;
}

// The number a stored decimal text holds (the machine converts it for
// the variable); -1 for a value that is no such text.
int64_t DecimalOf(const CTypedValue& value) {
  // Reading the text needs a value that can be changed, so it is done on a copy and the caller's
  // stays as it was.
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text || !*text) return -1;
  int64_t n = 0;
  for (; *text; ++text) {
    if (*text < u'0' || *text > u'9') return -1;
    // Digits are added from the left: "42" gives 4, then 4 * 10 + 2. With 64 bits, 2147483648 is
    // still exact. A sign or a space ends in -1.
    n = n * 10 + (*text - u'0');
  }
  return n;
}

TEST(InputTypes, TheSimpleTypesAreSupportedByTheirLowByte) {
  const struct {
    uint16_t code;
    bool supported;
    int32_t kind;
  } cases[] = {
      {kTypeEmpty, false, CEdit::kText},      {kTypeBoolean, true, CEdit::kText},
      {kTypeUInt8, true, CEdit::kNumeric},    {kTypeInt32, true, CEdit::kNumeric},
      {kTypeCurrency, true, CEdit::kCurrency}, {kTypeReal64, true, CEdit::kNumeric},
      {kTypeInt32Alias, true, CEdit::kNumeric}, {kTypeString, true, CEdit::kText},
      {kTypeDateText, true, CEdit::kDate},    {kTypeTimeText, true, CEdit::kTime},
      {kTypeDateTime, true, CEdit::kText},    {kTypeVariant, true, CEdit::kText},
      {32, false, CEdit::kText},              {72, false, CEdit::kText},
      {73, true, CEdit::kText},               {74, false, CEdit::kText},
      {kTypeWideChar, true, CEdit::kText},    {kTypeValueArray, false, CEdit::kText},
      {kTypeOwnWideText, true, CEdit::kText}, {kTypeAnsiDateText, true, CEdit::kDate},
      {kTypeAnsiTimeText, true, CEdit::kTime}, {130, false, CEdit::kText},
      {134, true, CEdit::kText},              {135, false, CEdit::kText},
      {uint16_t(kTypeInt32 | kTypeNullBit), true, CEdit::kNumeric},
  };
  // Unsupported types also answer with the text kind, so the kind alone does not tell whether a
  // field can be made. A boolean is supported with that kind too, although it gets a check box.
  // The null bit lies above the low byte and changes neither result.
  for (const auto& c : cases) {
    EXPECT_EQ(bIsInputTypeSupported(c.code), c.supported) << c.code;
    EXPECT_EQ(nInputKindOf(c.code), c.kind) << c.code;
  }
}

TEST(InputTypes, TheFieldIsNamedByTheRequestsIdentifierSecondWordFirst) {
  CDialogRequest request;
  EXPECT_EQ(InputFieldName(request), u"KVINPUTBOX_INPUT_00000000_00000000");
  request.identifier[0] = 0x1A;
  // Each half is written as eight lowercase hexadecimal digits filled with zeros, so the name
  // keeps its length whatever the identifier is.
  request.identifier[1] = 0xBEEF;
  EXPECT_EQ(InputFieldName(request), u"KVINPUTBOX_INPUT_0000beef_0000001a");
}

TEST(InputTypes, AnIntegersMaskLosesItsDecimalsInEverySection) {
  const struct {
    const char16_t* mask;
    const char16_t* integer;
  } cases[] = {
      {u"+99 999,99", u"+99 999"},         {u"+99,99;(99,99)", u"+99;(99)"},
      {u"99,99-", u"99-"},                 {u"99,9+9", u"99+9"},
      {u"9,99;-9,99;zero", u"9;-9;zero"}, {u"99", u"99"},
      {u",", u""},                         {u"", u""},
      {u"1,2,3", u"1"},                    {u"9,99 $", u"9"},
  };
  // The cut starts at the first comma of a section and stops at a sign, a closing bracket or the
  // semicolon: "(99,99)" becomes "(99)" and "99,99-" becomes "99-". Other characters after the
  // comma go too, so "9,99 $" loses its currency sign. A section without a comma is left alone.
  for (const auto& c : cases) EXPECT_EQ(MaskWithoutDecimals(c.mask), c.integer);
}

TEST_F(InputBox, ARealKeepsTheDecimalsOfItsNumberMask) {
  // The value's type is all the box has to go on here. The mask it leads to has 26 characters: 3
  // for "+99", 20 for five groups of a space and three digits, and 3 for ",99".
  BoxInput variable = Variable(OfType(kTypeReal64));
  Show(variable, [](CDialogRequest& request) {
    auto* edit = dynamic_cast<CEdit*>(request.input->field);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nInputKind, CEdit::kNumeric);
    EXPECT_EQ(edit->nValueType, kTypeReal64);
    // "+99 999 999 999 999 999,99"
    EXPECT_EQ(edit->nWidth, SizeForText(*edit, 26, true).cx + 6);
    ui::Key(ui::VK_RETURN);
  });
}

TEST_F(InputBox, AnIntegerGetsANumericEditSizedForItsMaskAndTypedDigitsGoBack) {
  // The highest integer and one past it are stored as typed: the variable
  // takes or refuses them when they are written back.
  const struct {
    const char16_t* typed;
    int64_t want;
  } cases[] = {{u"42", 42}, {u"2147483647", INT32_MAX}, {u"2147483648", int64_t(INT32_MAX) + 1}, {u"0", 0}};
  for (const auto& c : cases) {
    BoxInput variable = Variable(Integer(5));
    const int32_t answer = Show(variable, [&c](CDialogRequest& request) {
      auto* edit = dynamic_cast<CEdit*>(request.input->field);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->nInputKind, CEdit::kNumeric);
      EXPECT_EQ(edit->nValueType, kTypeInt32);
      EXPECT_EQ(edit->bMultiline, 0u);
      EXPECT_EQ(ui::GetFocus(), edit->hWnd());
      EXPECT_EQ(edit->nOrder, 100) << "the input's place in the field order";
      // The device's number mask without its decimals: "+99 999 999 999 999 999".
      const ui::Size digits = SizeForText(*edit, 23, true);
      // The field is larger than its text by a fixed margin, 6 in width and 4 in height.
      EXPECT_EQ(edit->nWidth, digits.cx + 6);
      EXPECT_EQ(edit->nHeight, digits.cy + 4);
      // The field opens with the 5 of the variable. The caret is moved behind it and the digit
      // deleted, so the typed text stands alone.
      ui::Key(ui::VK_END);
      ui::Key(ui::VK_BACK);
      ui::TypeText(c.typed);
      ui::Key(ui::VK_RETURN);
    });
    EXPECT_EQ(answer, 1);
    // Checked before the value, since a variable that was not read back would still hold the 5 it
    // started with.
    ASSERT_TRUE(variable.readBack);
    EXPECT_EQ(DecimalOf(variable.value), c.want) << c.want;
  }
}

TEST_F(InputBox, ABooleanGetsACheckBoxNoSmallerThanItsSquare) {
  BoxInput variable = Variable(OfType(kTypeBoolean));
  variable.yesNoCaption = u"Again";
  const int32_t answer = Show(variable, [](CDialogRequest& request) {
    auto* box = dynamic_cast<CCheckBox*>(request.input->field);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->nOptionCount(), 1);
    // The caption could be narrower or lower than the square, whose side is 13 scaled to the
    // display, so the square sets the least size.
    EXPECT_GE(box->nWidth, box->nScaleMetric(13));
    EXPECT_GE(box->nHeight, box->nScaleMetric(13));
    // The space goes to the check box, which has the focus, and changes its state. Enter then
    // presses the default button of the box.
    ui::Key(ui::VK_SPACE);
    ui::Key(ui::VK_RETURN);
  });
  EXPECT_EQ(answer, 1);
  ASSERT_TRUE(variable.readBack);
  // The value comes back as a boolean, so the caller gets the type it passed in and not a number
  // or a text.
  EXPECT_EQ(variable.value.nLowType(), kTypeBoolean);
  int32_t checked = 0;
  EXPECT_EQ(variable.value.nGetInt32(&checked), 0);
  EXPECT_NE(checked, 0) << "the space checked the box";
}

TEST_F(InputBox, ATextWithALineBreakGetsAMultiLineEditTallerThanOneLine) {
  BoxInput variable = Variable(Text(u"first\r\nsecond\r\nthird"));
  Show(variable, [](CDialogRequest& request) {
    auto* edit = dynamic_cast<CEdit*>(request.input->field);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nInputKind, CEdit::kText);
    EXPECT_EQ(edit->bMultiline, 1u);
    // The height of one line with its margin is the measure, and a field that overlooked the line
    // breaks would be no taller.
    EXPECT_GT(edit->nHeight, SizeForText(*edit, 1, false).cy + 4) << "three lines are measured";
    // Escape and Enter stay in a multi-line text: the button is clicked.
    ui::Key(ui::VK_ESCAPE);
    // Button 2 is Cancel. The text has to be there afterwards all the same, because the field is
    // read back whichever button ends the box.
    bPressBoxButton(ui::GetActiveWindow(), 2);
  });
  ASSERT_TRUE(variable.readBack);
  const char16_t* text = nullptr;
  ASSERT_EQ(variable.value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text ? text : u""), u"first\r\nsecond\r\nthird");
}

TEST_F(InputBox, ATextInputTakesTheBoxsWidthAndAsksRoomForItsCharacters) {
  const struct {
    const char16_t* text;
    int32_t characters;
  } cases[] = {{u"", 50}, {u"a", 1}, {u"abc", 3}};
  // An empty text has no length to measure, so room is asked for 50 characters. Otherwise the
  // text's own length counts, as with 3 for "abc".
  for (const auto& c : cases) {
    BoxInput variable = Variable(Text(c.text));
    Show(variable, [&c](CDialogRequest& request) {
      CField* field = request.input->field;
      ASSERT_NE(field, nullptr);
      const ui::Size letters = SizeForText(*field, c.characters, false);
      EXPECT_EQ(ComputeInputFieldSize(*field), letters) << c.characters;
      ui::Rect client{};
      ui::ClientRect(ui::GetActiveWindow(), &client);
      // The text size is what the field asks for, but its width is what the box leaves over. In a
      // client area 300 wide with the field at 20, that is 300 - 20 - 12 + 6 = 274.
      EXPECT_EQ(field->nWidth, client.right - field->nX - client.left - 12 + 6);
      ui::Key(ui::VK_RETURN);
    });
  }
}

// The project's regional settings give each kind its mask; an integer's number mask loses its decimals in
// both sections, a text takes no mask.
TEST_F(InputBox, TheProjectsRegionalSettingsGiveTheInputItsMask) {
  SRegionalInputMasks regional;
  const auto copy = [](char16_t* to, std::u16string_view from) { from.copy(to, from.size()); };
  copy(regional.numberMask, u"+99 999,999;(99 999,999)");
  copy(regional.dateMask, u"MM-JJ-AAAA");
  copy(regional.timeMask, u"HH.MM");
  copy(regional.currencyMask, u"+99 999,99 $");
  // The machine outlives this test and the settings are a local, so the pointer has to be taken
  // back at the end.
  gMachine.regional = &regional;
  const struct {
    CTypedValue value;
    int32_t kind;
    const char16_t* mask;
  } rows[] = {
      {Integer(5), CEdit::kNumeric, u"+99 999;(99 999)"},
      {OfType(kTypeReal64), CEdit::kNumeric, u"+99 999,999;(99 999,999)"},
      {OfType(kTypeDateText), CEdit::kDate, u"MM-JJ-AAAA"},
      {OfType(kTypeTimeText), CEdit::kTime, u"HH.MM"},
      // A currency is a numeric edit of the currency value type.
      {OfType(kTypeCurrency), CEdit::kNumeric, u"+99 999,99 $"},
      {Text(u"abc"), CEdit::kText, u""},
  };
  for (const auto& row : rows) {
    BoxInput variable = Variable(row.value);
    // The mask is read from the live field inside the loop, since the field is given back when the
    // box ends.
    Show(variable, [&row](CDialogRequest& request) {
      auto* edit = dynamic_cast<CEdit*>(request.input->field);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->nInputKind, row.kind);
      // The mask comes out as a value of the field's property 16. A text that cannot be read
      // counts as an empty mask.
      CTypedValue mask;
      edit->GetProperty16(&mask);
      const char16_t* text = nullptr;
      mask.nGetTextW(&text);
      EXPECT_EQ(std::u16string(text ? text : u""), row.mask) << row.kind;
      ui::Key(ui::VK_ESCAPE);
    });
  }
  gMachine.regional = nullptr;
}

TEST_F(InputBox, AnUnsupportedTypeGivesNoFieldAndTheBoxStillRuns) {
  BoxInput variable = Variable(OfType(kTypeValueArray));
  CDialogRequest request;
  BoxHookContext hook{request, 0};
  request.input = &variable;
  bool textInput = true;
  // The first check calls the creating function directly, without a box or a window. The second
  // part goes through a whole box with the same variable.
  EXPECT_EQ(pCreateInputField(hook, textInput), nullptr);
  const int32_t answer = Show(variable, [](CDialogRequest& shown) {
    EXPECT_EQ(shown.input->field, nullptr);
    // Without an input the box itself gets the key, so Escape reaches Cancel and the answer is 2.
    ui::Key(ui::VK_ESCAPE);
  });
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(variable.readBack) << "no field, nothing read back";
}

}  // namespace
