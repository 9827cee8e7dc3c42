// Each standard kind names itself to the language through its kind-name
// message; a field of a kind without one answers the plain object's.
#include <gtest/gtest.h>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/standard/options/Option.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

TEST_F(StandardTest, EachKindAnswersItsKindNameMessageAsTheLanguagesTypeName) {
  const struct {
    uint32_t kind, message;
  } cases[] = {
      {2, 738},     // edit: the interactive field's
      {4, 7265},    // button
      {5, 754},     // check box
      {6, 755},     // radio button
      {11, 756},    // spin button
      {12, 7366},   // slider
      {40, 2171},   // field group
      {43, 7370},   // field group of type 43
      {47, 25590},  // calendar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CField* field = Make<CField>(c.kind);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->nGetKindNameMessage(), c.message);
    EXPECT_EQ(static_cast<ILanguageObject*>(field)->nTypeNameMessage(), c.message);
    field->nReleaseReference();
  }
  // The static text has no kind name of its own.
  CField* plain = Make<CField>(CStatic::kControlType);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->nTypeNameMessage(), uint32_t(kTypeNameObject));
  plain->nReleaseReference();
}

TEST_F(StandardTest, AnOptionNamesItselfAsACheckOrARadioOption) {
  for (uint32_t kind : {CCheckBox::kControlType, 6u}) {
    SCOPED_TRACE(kind);
    auto* box = Make<CCheckBox>(kind);
    ASSERT_NE(box, nullptr);
    box->SetOptionCount(1);
    ASSERT_NE(box->pOption(0), nullptr);
    EXPECT_EQ(box->pOption(0)->nTypeNameMessage(), kind == 6 ? COption::kRadioOptionKindText
                                                               : COption::kCheckOptionKindText);
    box->nReleaseReference();
  }
}

}  // namespace
}  // namespace standardtest
