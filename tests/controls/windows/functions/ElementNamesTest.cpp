// The names of the library's language elements, and the error a function
// that takes calendars only raises for another field, called as the machine
// calls it on a window opened on the headless display.
#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
using functioncalls::Caller;
using functioncalls::RowOf;

constexpr uint32_t kCalendarSelectedDate = 375;
constexpr uint32_t kErrElementNotForObject = 10416, kErrNotAFieldObject = 10063;

std::u16string Text(uint32_t number) {
  char16_t* text = nullptr;
  std::u16string loaded;
  if (bLoadComponentString(number, &text) && text) loaded = text;
  HStrFree(&text);
  return loaded;
}

TEST(LanguageElementNames, AnElementIsNamedInTheRunsLanguageAndNothingPastTheTable) {
  const bool english = nRunLanguage() == kLanguageEnglish;
  EXPECT_EQ(GetLanguageElementName(kCalendarSelectedDate),
            english ? u"GetCalendarSelectedDate" : u"CalendrierDateSelectionnee");
  EXPECT_EQ(GetLanguageElementName(kControlsFunctionCount), u"");
  EXPECT_EQ(GetLanguageElementName(0xFFFFFFFF), u"");
  uint32_t unoffered = 0;
  auto offered = [](uint32_t element) {
    for (ControlsFunctionTopic topic : ControlsFunctionTopics())
      for (const ControlsFunctionRow& row : topic())
        if (row.element == element) return true;
    return false;
  };
  while (unoffered < kControlsFunctionCount && offered(unoffered)) ++unoffered;
  ASSERT_LT(unoffered, kControlsFunctionCount);
  EXPECT_EQ(GetLanguageElementName(unoffered), u"") << unoffered;
}

class CalendarOnlyFunction : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.base.name = u"WIN_Dates";
    fixture::FieldRecordSpec edit;
    edit.kind = CEdit::kControlType;
    edit.base.name = u"EDT_When";
    edit.base.width = 120, edit.base.height = 24;
    edit.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
    edit.kindPart = fixture::EditPart({});
    spec.fieldList = ListOf({fixture::FieldRecord(edit)});
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    pTheApplication()->SetCurrentWindow(window_);
  }
  CWindow* window_ = nullptr;
  Caller caller_;
};

TEST_F(CalendarOnlyFunction, AnotherKindOfFieldIsRefusedWithTheElementTheFieldAndItsKind) {
  caller_.Call(RowOf(CalendarFunctionRows(), kCalendarSelectedDate), 0, {std::u16string(u"EDT_When")});
  ASSERT_EQ(caller_.nErrorCode(), kErrElementNotForObject);
  const std::u16string message = caller_.Message();
  EXPECT_EQ(message.find(GetLanguageElementName(kCalendarSelectedDate) + u": EDT_When ("), 0u) << std::string(message.begin(), message.end());
  CField* field = window_->pFindField(u"EDT_When");
  ASSERT_NE(field, nullptr);
  EXPECT_NE(message.find(u"(" + Text(field->nTypeNameMessage()) + u") is not a " + Text(25590) + u"."),
            std::u16string::npos);
  EXPECT_EQ(caller_.Result().type, 0u) << "nothing is returned";
}

TEST_F(CalendarOnlyFunction, AFieldTheWindowDoesNotHoldIsReportedAsMissing) {
  caller_.Call(RowOf(CalendarFunctionRows(), kCalendarSelectedDate), 1, {std::u16string(u"CAL_None"), 1});
  EXPECT_EQ(caller_.nErrorCode(), kErrNotAFieldObject);
  EXPECT_NE(caller_.Message().find(u"CAL_None"), std::u16string::npos);
}

}  // namespace
