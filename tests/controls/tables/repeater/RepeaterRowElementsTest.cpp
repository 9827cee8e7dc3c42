/*
 * Checks how a repeater row gives access to the fields of its template: a row object looked up by
 * number hands out an element for a named control, and reading or writing that element reaches the
 * cell of that row. The fixture gives each test one repeater, one edit field in its template and
 * three empty rows. The tests cross-check writes through the repeater's linked column, whose rows
 * count from 0 while row objects count from 1. A last test covers the integer receiver on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/rows/RowElement.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

class RepeaterRowElements : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    repeater_ = Make<CRepeater>(CRepeater::kControlType);
    ASSERT_NE(repeater_, nullptr);
    repeater_->SetName(u"REP");
    edit_ = Make<CEdit>(CEdit::kControlType);
    edit_->SetName(u"NOM");
    repeater_->Template().AddField(edit_);
    // Gives up the creation reference once the template has the field. From here edit_ is a
    // borrowed pointer that the tests use while repeater_ lives.
    edit_->nReleaseReference();
    for (int i = 0; i < 3; ++i) repeater_->nAddRowText(u"");
  }
  void TearDown() override {
    repeater_->nReleaseReference();
    KindsTest::TearDown();
  }
  // With name true it reads property 0, the qualified name such as REP[1].NOM; with false it reads
  // property 1, the value.
  static std::u16string Text(ILanguageObject* object, bool name) {
    CTypedValue out;
    name ? object->GetProperty0(&out) : object->GetProperty1(&out);
    return CTableColumn::TextOf(out);
  }
  CRepeater* repeater_ = nullptr;
  CEdit* edit_ = nullptr;
};

TEST_F(RepeaterRowElements, TheRowAnswersATemplateFieldWithItsElement) {
  CXError* none = nullptr;
  ILanguageObject* row = repeater_->pGetElement(1, none);
  ASSERT_NE(row, nullptr);
  ILanguageObject* element = row->pFindByName(u"NOM", 0);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Text(element, true), u"REP[1].NOM");
  EXPECT_EQ(element->nGetControlType(), 54u);
  EXPECT_EQ(std::u16string(element->pszGetName()), u"NOM") << "the control answers for its name";
  EXPECT_EQ(Text(element, false), u"") << "a row never written";
  EXPECT_EQ(row->pFindByName(u"AUTRE", 0), nullptr);
  // Only the row is released; the element found through it gets no release of its own here.
  row->nReleaseReference();
}

TEST_F(RepeaterRowElements, AValueWrittenIntoARowStaysInThatRow) {
  CXError* none = nullptr;
  ILanguageObject* second = repeater_->pGetElement(2, none);
  ILanguageObject* element = second->pFindByName(u"NOM", 0);
  CTypedValue value;
  value.SetString(u"Dupont");
  element->SetProperty1(&value);
  int32_t column = -1;
  // The column linking the field's property 1 exists only once a value has been written, so it is
  // looked up after the write. Row object 2 is then row 1 in CellText.
  ASSERT_NE(repeater_->pFindLinkedColumn(edit_, 1, &column), nullptr) << "the write makes the attribute";
  EXPECT_EQ(repeater_->CellText(column, 1), u"Dupont");
  EXPECT_EQ(repeater_->CellText(column, 0), u"");
  EXPECT_EQ(Text(element, false), u"Dupont");
  ILanguageObject* first = repeater_->pGetElement(1, none);
  EXPECT_EQ(Text(first->pFindByName(u"NOM", 0), false), u"");
  first->nReleaseReference();
  second->nReleaseReference();
}

TEST_F(RepeaterRowElements, TheCurrentRowMarkTakesTheRowCurrentAtTheWrite) {
  repeater_->SetCurrentRow(2);
  // The mark stands in for a row number. The first write replaces it with the current row, here 2,
  // and the element keeps that row when the current one changes to 0.
  CRowElement* element = CRowElement::pMake(repeater_, edit_, CRowElement::kCurrentRow);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Text(element, false), u"") << "no row before the first write";
  CTypedValue value;
  value.SetString(u"Martin");
  element->SetProperty1(&value);
  EXPECT_EQ(element->nRow(), 2);
  CTypedValue shown;
  edit_->GetProperty1(&shown);
  EXPECT_EQ(CTableColumn::TextOf(shown), u"Martin") << "the current row's template shows the value";
  repeater_->SetCurrentRow(0);
  EXPECT_EQ(Text(element, false), u"Martin");
  int32_t column = -1;
  repeater_->pFindLinkedColumn(edit_, 1, &column);
  EXPECT_EQ(repeater_->CellText(column, 2), u"Martin");
  EXPECT_EQ(repeater_->CellText(column, 0), u"");
  element->nReleaseReference();
}

TEST_F(RepeaterRowElements, NoRowWritesNothingAndProperty78IsRefused) {
  CRowElement* element = CRowElement::pMake(repeater_, edit_, -1);
  CTypedValue value;
  value.SetString(u"x");
  EXPECT_FALSE(element->SetProperty(1, &value));
  EXPECT_EQ(repeater_->pFindLinkedColumn(edit_, 1, nullptr), nullptr);
  // Empties the pending code first, so that the next check sees only what reading property 78
  // raised.
  TakePendingCode();
  element->GetProperty78(&value);
  EXPECT_EQ(TakePendingCode(), uint32_t(kErrRowElementProperty));
  element->SetProperty78(&value);
  EXPECT_EQ(TakePendingCode(), uint32_t(kErrRowElementProperty));
  element->nReleaseReference();
}

TEST_F(RepeaterRowElements, AControlHoldingFieldsHandsTheElementOnToTheFieldNamed) {
  CRepeater* inner = Make<CRepeater>(CRepeater::kControlType);
  ASSERT_NE(inner, nullptr);
  inner->SetName(u"DETAIL");
  CEdit* price = Make<CEdit>(CEdit::kControlType);
  price->SetName(u"PRIX");
  inner->Template().AddField(price, CWindowFieldList::kAddRegister);
  price->nReleaseReference();
  repeater_->Template().AddField(inner);
  inner->nReleaseReference();
  CXError* none = nullptr;
  ILanguageObject* row = repeater_->pGetElement(2, none);
  auto* element = static_cast<CRowElement*>(row->pFindByName(u"DETAIL", 0));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->pFindByName(u"DETAIL", 1), element) << "its own name";
  // The failed lookup has to come before the one for PRIX, because a successful lookup changes the
  // element itself.
  EXPECT_EQ(element->pFindByName(u"AUTRE", 1), nullptr);
  EXPECT_EQ(element->pControl(), inner) << "no field of that name: unchanged";
  // The same object comes back, now aimed at the inner field: pControl() goes from inner to price,
  // and the name becomes REP[2].PRIX with no trace of DETAIL.
  EXPECT_EQ(element->pFindByName(u"PRIX", 1), element);
  EXPECT_EQ(element->pControl(), price);
  EXPECT_EQ(Text(element, true), u"REP[2].PRIX");
  auto* edit = static_cast<CRowElement*>(row->pFindByName(u"NOM", 0));
  EXPECT_EQ(edit->pFindByName(u"PRIX", 1), nullptr) << "a control that holds no fields";
  EXPECT_EQ(edit->pControl(), edit_);
  ASSERT_NE(edit_->pGetParent(), nullptr);
  EXPECT_EQ(edit->pGetParent(), edit_->pGetParent()) << "the control answers for the parent";
  row->nReleaseReference();
}

TEST(TypedValueReceiver, GivesTheTargetAsAnIntegerOnlyWhenItIsOne) {
  CTypedValue target;
  CTypedValueReceiver receiver(&target);
  receiver.bTakeInteger(42);
  EXPECT_EQ(receiver.nGetInt32(), 42);
  // The receiver reads the target afresh through its pointer, and a text is not converted: "12"
  // gives 0, not 12.
  target.SetString(u"12");
  EXPECT_EQ(receiver.nGetInt32(), 0);
}

}  // namespace
