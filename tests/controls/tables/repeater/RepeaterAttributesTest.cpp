/*
 * Checks how a repeater keeps the property values of its template fields row by row, in columns
 * that each link one template field to one property. The fixture gives every test that uses it a
 * fresh repeater; such a test adds fields, then gets its columns by calling pCreateAttribute or
 * EnsureValueAttributes, or by changing a field's value while a row is current. Data runs both
 * ways: LoadRowIntoTemplate puts a row's cells into the fields, and a changed field writes into
 * the current row's cell. The loadingGuard counter keeps the two apart, so that a value being
 * loaded is not stored again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/text/CellTextRules.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

// A template field that notes the properties applied to it, in turn.
class CNotingField final : public CTestField<kPlainKind> {
 public:
  // The numbers of the setters called, in call order, until a test clears the list.
  std::vector<int32_t> applied;
// Each expansion overrides one property setter that only notes its number; the base setter is not
// called, so the value itself goes no further.
#define NOTE(id)                                                                 \
  ILanguageObject* SetProperty##id(CTypedValue*) noexcept override {             \
    applied.push_back(id);                                                       \
    return this;                                                                 \
  }
  NOTE(16)
  NOTE(57)
  NOTE(164)
#undef NOTE
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override {
    // Unlike the setters made by NOTE, this one also hands the value to the base class after
    // noting the call.
    applied.push_back(1);
    return CTestField<kPlainKind>::SetProperty1(value);
  }
};

// Owns one reference to the repeater for the length of a test; the fields belong to the repeater's
// template, and tests use them through plain pointers.
class RepeaterAttributes : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    repeater_ = Make<CRepeater>(CRepeater::kControlType);
    ASSERT_NE(repeater_, nullptr);
  }
  // The repeater goes before the base class takes down what it set up, in the reverse order of
  // SetUp.
  void TearDown() override {
    repeater_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Names the field, adds it to the template and gives up the creator's reference. The tests go on
  // using the returned pointer, so they rely on the template holding the field; they must not
  // release it themselves.
  template <class Kind>
  Kind* AddTemplateField(Kind* field, const char16_t* name) {
    field->SetName(name);
    repeater_->Template().AddField(field);
    field->nReleaseReference();
    return field;
  }
  CRepeater* repeater_ = nullptr;
};

TEST(AttributeNameText, EveryOccurrenceOfTheCharacterBecomesAnUnderscore) {
  // One call handles one character: "A[1][2]" with '[' loses its two opening brackets, giving
  // "A_1]_2]", and keeps the closing ones. Replacing '_' by itself counts 0, although "A_B"
  // contains one.
  const struct {
    std::u16string text;
    char16_t character;
    int32_t replaced;
    std::u16string result;
  } cases[] = {
      {u"A[1][2]", u'[', 2, u"A_1]_2]"}, {u"A_B", u'_', 0, u"A_B"}, {u"", u'[', 0, u""}, {u"AB", u'[', 0, u"AB"},
  };
  for (const auto& c : cases) {
    // The function edits its argument in place, so each case works on a copy.
    std::u16string text = c.text;
    EXPECT_EQ(tabletext::nReplaceCharWithUnderscore(text, c.character), c.replaced);
    EXPECT_EQ(text, c.result);
  }
}

// "LIGNE[2]" becomes "LIGNE_2_" once both brackets are replaced, and the prefix makes it
// "ATT_LIGNE_2_". The second field has that name already without any replacing, so the two
// attribute names clash and the later one gets a number at its end: 1 column + 2 = 3, hence
// "ATT_LIGNE_2_3".
TEST_F(RepeaterAttributes, NamesReplaceBracketsAndCountOnClashes) {
  CField* first = AddTemplateField(new CNotingField, u"LIGNE[2]");
  CField* second = AddTemplateField(new CNotingField, u"LIGNE_2_");
  int32_t index = -1;
  ASSERT_NE(repeater_->pCreateAttribute(first, 1, &index), nullptr);
  EXPECT_EQ(repeater_->pGetColumn(index)->Name(), u"ATT_LIGNE_2_");
  ASSERT_NE(repeater_->pCreateAttribute(second, 1, &index), nullptr);
  EXPECT_EQ(repeater_->pGetColumn(index)->Name(), u"ATT_LIGNE_2_3") << "the column count (1) plus 2";
  int32_t found = -1;
  EXPECT_EQ(repeater_->pFindLinkedColumn(second, 1, &found), repeater_->pGetColumn(index));
  EXPECT_EQ(found, index);
  // A column is found by field and property together: this field has an attribute for property 1
  // but none for 57. The failed search also sets the index to -1, where it held the found column
  // before.
  EXPECT_EQ(repeater_->pFindLinkedColumn(second, 57, &found), nullptr);
  EXPECT_EQ(found, -1);
  // Template fields are looked up by their own names, brackets included; only the column names are
  // changed.
  EXPECT_EQ(repeater_->pFindTemplateField(u"LIGNE[2]"), first);
  EXPECT_EQ(repeater_->pFindTemplateField(u"LIGNE_2_"), second);
  EXPECT_EQ(repeater_->pFindTemplateField(u"AUTRE"), nullptr);
  EXPECT_EQ(first->pContainerField, repeater_) << "the repeater contains its template";
}

TEST_F(RepeaterAttributes, LoadingAppliesTheOrderingPropertiesFirst) {
  auto* field = AddTemplateField(new CNotingField, u"CHAMP");
  // The columns are made in the order 1, 16, 57, 164, so in the row below "a" belongs to property
  // 1 and "d" to property 164. Loading does not follow that order: the value, property 1, has to
  // come last.
  for (int32_t property : {1, 16, 57, 164}) ASSERT_NE(repeater_->pCreateAttribute(field, property, nullptr), nullptr);
  repeater_->nAddRowText(u"a\tb\tc\td");
  // A property of -1 loads every attribute of the row; a property number, as in the second load,
  // applies that one alone.
  repeater_->LoadRowIntoTemplate(0, -1);
  EXPECT_EQ(field->applied, (std::vector<int32_t>{164, 57, 16, 1}));
  // Without this the second load would be noted behind the four calls of the first.
  field->applied.clear();
  repeater_->LoadRowIntoTemplate(0, 57);
  EXPECT_EQ(field->applied, (std::vector<int32_t>{57}));
  // The guard must be back at 0 after loading; left raised, it would keep later field changes out
  // of the rows.
  EXPECT_EQ(repeater_->loadingGuard, 0);
}

// The rows keep the template's visible and state values as text; loading a
// row gives the field the numbers that text reads.
TEST_F(RepeaterAttributes, LoadingARowAppliesItsVisibleAndStateNumbers) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  // The cells follow this order: "Dupont\t0\t1" is value "Dupont", property 73 at 0 and property
  // 22 at 1.
  for (int32_t property : {1, 73, 22}) ASSERT_NE(repeater_->pCreateAttribute(edit, property, nullptr), nullptr);
  repeater_->nAddRowText(u"Dupont\t0\t1");
  repeater_->nAddRowText(u"Martin\t1\t0");
  // Reads a property as a number through the property table. A result of 0 from nGetInt32 means
  // success, and n starts at -1 so that a failed read matches neither 0 nor 1.
  const auto number = [edit](uint32_t property) {
    CTypedValue value;
    EXPECT_TRUE(bGetPropertyThroughTable(edit, property, &value));
    int32_t n = -1;
    EXPECT_EQ(value.nGetInt32(&n), 0);
    return n;
  };
  repeater_->LoadRowIntoTemplate(0, -1);
  EXPECT_EQ(number(73), 0) << "row 0 hides the field";
  EXPECT_EQ(number(22), 1);
  // The second row has both numbers the other way round, so a value left over from row 0 would be
  // noticed.
  repeater_->LoadRowIntoTemplate(1, -1);
  EXPECT_EQ(number(73), 1) << "row 1 shows it again";
  EXPECT_EQ(number(22), 0);
  CTypedValue shown;
  edit->GetProperty1(&shown);
  EXPECT_EQ(CTableColumn::TextOf(shown), u"Martin") << "a text value stays text";
}

// A field hidden in one row by the program stays shown in the rows that
// say nothing of it; a field the template hides starts hidden in them.
TEST_F(RepeaterAttributes, ARowWithoutItsOwnStateShowsTheFieldAsTheTemplateDoes) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  auto* note = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOTE");
  CTypedValue hidden;
  hidden.SetInt32(0);
  // Hidden before its attribute exists, so this is the template's own state and not that of a row.
  note->SetProperty73(&hidden);
  for (int32_t row = 0; row < 3; ++row) repeater_->nAddRowText(u"");
  int32_t shown = -1, noteShown = -1;
  ASSERT_NE(repeater_->pCreateAttribute(edit, 73, &shown), nullptr);
  ASSERT_NE(repeater_->pCreateAttribute(note, 73, &noteShown), nullptr);
  // Only two cells get a state of their own: row 1 hides the first field and row 2 shows the
  // second. All the other rows depend on the template's state.
  ASSERT_TRUE(repeater_->bWriteCellText(shown, 1, u"0"));
  ASSERT_TRUE(repeater_->bWriteCellText(noteShown, 2, u"1"));
  const struct {
    int32_t row;
    bool edit, note;
  } cases[] = {{1, false, false}, {0, true, false}, {2, true, true}, {1, false, false}};
  // The order matters. Row 0 right after row 1 proves that the first field is shown again, and row
  // 1 once more after row 2 proves that the second one goes back to hidden; a field that merely
  // kept the state of the last row loaded would fail.
  for (const auto& c : cases) {
    repeater_->LoadRowIntoTemplate(c.row, -1);
    EXPECT_EQ(edit->bVisible != 0, c.edit) << "row " << c.row;
    EXPECT_EQ(note->bVisible != 0, c.note) << "row " << c.row;
  }
}

// An attribute is a column bound to the template field's property; a
// repeater read back from its description binds it to its own template
// field of that name and keeps using it.
TEST_F(RepeaterAttributes, AnAttributeIsAPropertyColumnThatADescriptionKeepsBound) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  repeater_->nAddRowText(u"");
  // A row must be current before the field changes: the change of value below is what makes the
  // attribute, and no call to pCreateAttribute is needed.
  repeater_->SetCurrentRow(0);
  CTypedValue value;
  value.SetString(u"Dupont");
  edit->SetProperty1(&value);
  int32_t column = -1;
  auto* attribute = dynamic_cast<CPropertyColumn*>(repeater_->pFindLinkedColumn(edit, 1, &column));
  ASSERT_NE(attribute, nullptr) << "a property-bound column";
  EXPECT_EQ(attribute->pLinkedField(), edit) << "linked by its name among the template fields";
  EXPECT_EQ(attribute->linkedProperty, 1);

  CBinaryStream stream;
  ASSERT_TRUE(repeater_->bWriteDescription(stream));
  stream.bSetPosition(4);  // after the kind word
  CRepeater* copy = Make<CRepeater>(CRepeater::kControlType);
  ASSERT_NE(copy, nullptr);
  copy->ReadDescription(stream);
  EXPECT_EQ(TakePendingCode(), 0u);
  // The copy has a template field of its own with the same name; the column read back must link to
  // this one, not to the field of the repeater that was written.
  CField* copied = copy->Template().pFindField(u"NOM");
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copy->nColumnCount(), 1);
  auto* read = dynamic_cast<CPropertyColumn*>(copy->pGetColumn(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pLinkedField(), copied);
  int32_t found = -1;
  EXPECT_EQ(copy->pFindLinkedColumn(copied, 1, &found), read) << "bound: no second attribute is made";
  EXPECT_EQ(found, 0);
  // The fixture releases only repeater_, so the copy is released here.
  copy->nReleaseReference();
}

TEST_F(RepeaterAttributes, AnEditFieldsValueGoesIntoTheCurrentRow) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  repeater_->nAddRowText(u"\t");
  repeater_->nAddRowText(u"\t");
  repeater_->SetCurrentRow(1);
  CTypedValue value;
  value.SetString(u"Dupont");
  edit->SetProperty1(&value);
  int32_t column = -1;
  ASSERT_NE(repeater_->pFindLinkedColumn(edit, 1, &column), nullptr) << "the first change makes the attribute";
  EXPECT_EQ(repeater_->CellText(column, 1), u"Dupont");
  EXPECT_EQ(repeater_->CellText(column, 0), u"");
  EXPECT_FALSE(repeater_->bRowIsEmpty(1));
  EXPECT_TRUE(repeater_->bRowIsEmpty(0));
  // Raised by hand to stand for a row being loaded: the field takes "Martin", but the current
  // row's cell keeps "Dupont".
  repeater_->loadingGuard = 1;
  value.SetString(u"Martin");
  edit->SetProperty1(&value);
  EXPECT_EQ(repeater_->CellText(column, 1), u"Dupont") << "a change while a row loads is not stored";
  repeater_->loadingGuard = 0;
  // Row 0 is made current while row 1 is loaded, so if loading stored anything it would land in
  // row 0, whose cell is checked to be still empty.
  repeater_->SetCurrentRow(0);
  repeater_->LoadRowIntoTemplate(1, -1);
  CTypedValue shown;
  edit->GetProperty1(&shown);
  EXPECT_EQ(CTableColumn::TextOf(shown), u"Dupont") << "loading the row shows its value";
  EXPECT_EQ(repeater_->CellText(column, 0), u"") << "loading stores nothing";
}

// A value attribute made on the fly in a repeater reading a file takes
// its template field's item; other properties and a repeater filled by the
// program stay unbound.
TEST_F(RepeaterAttributes, AValueAttributeOfABrowsingRepeaterTakesItsFieldsItem) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  // The file and the item are joined with a dot to name the column's item: "CLIENT" and "NOM" give
  // "CLIENT.NOM".
  edit->Binding.Set(u"CLIENT", u"NOM", CFieldBinding::kNoIndex);
  const struct {
    int32_t fillMode, property;
    const char16_t* item;
  } cases[] = {
      {CListBox::kFillBrowse, 1, u"CLIENT.NOM"},
      {CListBox::kFillBrowse, 73, u""},
      {CListBox::kFillByProgram, 1, u""},
  };
  for (const auto& c : cases) {
    // The fill mode has to be set before the attribute is made, since the item is chosen at that
    // moment. The third pass asks for property 1 a second time and expects an unbound column, so
    // the one made in the first pass must not be handed back.
    repeater_->fillMode = c.fillMode;
    CTableColumn* column = repeater_->pCreateAttribute(edit, c.property, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->boundItem, c.item) << "fill mode " << c.fillMode << ", property " << c.property;
  }
}

// A template field of any kind bound to an item of the file the repeater
// reads keeps its value in the rows; one bound to another file does not.
TEST_F(RepeaterAttributes, AFieldBoundToTheBrowsedFileGetsAValueAttribute) {
  // Two plain fields, neither of them an edit field, and neither changes its value: only the call
  // to EnsureValueAttributes can make the column found below.
  CField* name = AddTemplateField(new CNotingField, u"NOM");
  CField* stock = AddTemplateField(new CNotingField, u"REF");
  name->Binding.Set(u"CLIENT", u"NOM", CFieldBinding::kNoIndex);
  stock->Binding.Set(u"STOCK", u"REF", CFieldBinding::kNoIndex);
  repeater_->fillMode = CListBox::kFillBrowse;
  repeater_->linkedFile = u"CLIENT";
  repeater_->EnsureValueAttributes();
  CTableColumn* column = repeater_->pFindLinkedColumn(name, 1, nullptr);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->boundItem, u"CLIENT.NOM");
  EXPECT_EQ(repeater_->pFindLinkedColumn(stock, 1, nullptr), nullptr);
  // One column in all: the field bound to STOCK got none, for any property.
  EXPECT_EQ(repeater_->nColumnCount(), 1);
}

// An attribute's cell shows the template field's value without its
// trailing blanks when the application asks for it; the row keeps them.
TEST_F(RepeaterAttributes, ACellShowsTheFieldsValueTrimmed) {
  auto* edit = AddTemplateField(Make<CEdit>(CEdit::kControlType), u"NOM");
  repeater_->nAddRowText(u"");
  CTableColumn* attribute = repeater_->pCreateAttribute(edit, 1, nullptr);
  ASSERT_NE(attribute, nullptr);
  CApplication* application = pTheApplication();
  ASSERT_NE(application, nullptr);
  const struct {
    bool trim;
    const char16_t* written;
    const char16_t* shown;
  } cases[] = {
      {true, u"Dupont  ", u"Dupont"},
      {true, u"Dupont", u"Dupont"},
      {true, u"  ", u""},
      {false, u"Dupont  ", u"Dupont  "},
  };
  for (const auto& c : cases) {
    application->bTrimTrailingBlanks = c.trim;
    CTypedValue value;
    value.SetString(c.written);
    ASSERT_TRUE(attribute->bWriteCellValue(0, &value));
    // The two reads differ on purpose: CellText gives what the row stores, blanks included, while
    // GetCellText with kTextDisplay gives what is shown. "Dupont  " is thus stored with its two
    // blanks and shown as "Dupont".
    EXPECT_EQ(repeater_->CellText(0, 0), c.written) << "stored as given";
    std::u16string text;
    repeater_->GetCellText(0, 0, text, CTable::kTextDisplay);
    EXPECT_EQ(text, c.shown) << "trimming " << c.trim;
  }
  // The setting belongs to the application, not to this repeater, so it is switched off again for
  // whatever runs next.
  application->bTrimTrailingBlanks = false;
}

// A check box of three options held by the repeater: an empty value
// written into its attribute's cell stands for no option checked.
TEST_F(RepeaterAttributes, AnEmptyValueForAJoinedCheckBoxIsNoOptionChecked) {
  auto* box = AddTemplateField(Make<CCheckBox>(CCheckBox::kControlType), u"CHOIX");
  // The value holds one number per option, joined by semicolons, so three options with none
  // checked read "0;0;0".
  box->SetOptionCount(3);
  repeater_->nAddRowText(u"");
  CTableColumn* attribute = repeater_->pCreateAttribute(box, 1, nullptr);
  ASSERT_NE(attribute, nullptr);
  const struct {
    bool empty;
    const char16_t* stored;
  } cases[] = {{true, u"0;0;0"}, {false, u"1;0;1"}};
  for (const auto& c : cases) {
    CTypedValue value;
    // In the empty case the value stays as constructed, with nothing set in it.
    if (!c.empty) value.SetString(c.stored);
    ASSERT_TRUE(attribute->bWriteCellValue(0, &value));
    EXPECT_EQ(repeater_->CellText(0, 0), c.stored);
  }
}

// A combo box's value is copied as the text of the row it names.
TEST_F(RepeaterAttributes, AComboBoxsValueShowsAsItsRowsText) {
  auto* combo = AddTemplateField(Make<CComboBox>(CComboBox::kControlType), u"VILLE");
  ASSERT_NE(combo->pListPart(), nullptr);
  for (const char16_t* city : {u"Paris", u"Lyon"}) combo->pListPart()->nAddRowText(city);
  // The numbers count rows from 1: of the two cities, 1 is "Paris" and 2 is "Lyon". 3 is past the
  // last row and gives an empty text, not an error.
  for (const auto& [number, shown] : {std::pair{2, u"Lyon"}, std::pair{1, u"Paris"}, std::pair{3, u""}}) {
    CTypedValue value;
    value.SetInt32(number);
    EXPECT_EQ(CRepeater::GetValueText(combo, value), shown) << number;
  }
}

TEST_F(RepeaterAttributes, RowTextsJoinTheValueAttributes) {
  // Starts non-empty so that the first check proves the call clears the text when there is nothing
  // to join.
  std::u16string text = u"x";
  repeater_->nAddRowText(u"\t");
  repeater_->GetTemplateRowText(0, 0, text);
  EXPECT_EQ(text, u"") << "no field keeps a value";
  CField* a = AddTemplateField(new CNotingField, u"A");
  CField* b = AddTemplateField(new CNotingField, u"B");
  repeater_->pCreateAttribute(a, 1, nullptr);
  repeater_->pCreateAttribute(b, 1, nullptr);
  repeater_->GetTemplateRowText(0, 0, text);
  // Two value attributes with empty cells still give their separator: one tab between two empty
  // texts.
  EXPECT_EQ(text, u"\t");
  repeater_->nAddRowText(u"Dupont\tParis");
  // Rows are joined by a line break that stands only between them, with none after the last.
  EXPECT_EQ(repeater_->GetAllRowsText(), u"\t\r\nDupont\tParis");
}

}  // namespace
