// The property-bound column (type 41): made by the factory, its description
// record read and written and its damaged records refused, its link to a
// field of the table's window, and the value types, values and
// conversions that follow the link; and what every column answers about
// its cell's kind.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/values/ValueOperationLink.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/tablecolumn/ColumnInterface.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

// Fixture that gives back the references its tests pile up. An entry in columns_ or tables_ stands
// for one reference that TearDown releases, so a test that pushes an object there must not release
// it as well, and a test that keeps a table or field out of the lists releases it itself.
class PropertyColumn : public StandardTest {
 protected:
  // Columns are released before the tables they were made for, and the base fixture is torn down
  // last, after both lists have been gone through.
  void TearDown() override {
    for (CTableColumn* column : columns_) column->nReleaseReference();
    for (CTable* table : tables_) table->nReleaseReference();
    StandardTest::TearDown();
  }
  // A column of a new table of the window, linked to the value of the
  // field, which the window holds under the name.
  CPropertyColumn* ColumnLinkedTo(CField* field, const char16_t* name) {
    // A table that cannot be made gives null, which the callers assert on. Table and column go to
    // the fixture's lists, but the field stays the caller's, who releases it at the end of the
    // test.
    auto* table = Make<CTable>(CTable::kControlType);
    if (!table) return nullptr;
    tables_.push_back(table);
    // The name is set before the field is registered, and registration comes before LinkField,
    // because the column finds its field by that name.
    field->SetName(name);
    window_->AddField(table);
    window_->AddField(field);
    window_->bRegisterField(field);
    CPropertyColumn* column = CPropertyColumn::pMake(table, u"C");
    columns_.push_back(column);
    // The link is asked for by name only; the field itself is never handed to the column. The
    // expectation below therefore proves the lookup and not just an assignment.
    column->linkedName = name;
    column->LinkField();
    EXPECT_EQ(column->pLinkedField(), field);
    return column;
  }
  // Goes through the factory by type number instead of pMake, so the column is given no table and
  // no name. A result of another class gives null and leaves the list alone.
  CPropertyColumn* Made() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CPropertyColumn::kControlType, &made), 0);
    auto* column = dynamic_cast<CPropertyColumn*>(made);
    if (column) columns_.push_back(column);
    return column;
  }
  // The record of a column as a writer of that version lays it out.
  static Bytes Record(int32_t version, const std::u16string& binding, const std::u16string& linked, int32_t property) {
    // The layout is version, name, the two numbers 7 and 8, then a body with its length in front.
    // The property number is the last value of the body, so cutting four bytes off the record
    // removes exactly that number.
    Bytes out;
    Put(out, {uint32_t(version)});
    PutText(out, u"COL1");
    Put(out, {7, 8});
    Bytes body;
    // The body starts with a flag, 1 when a binding is given and 0 for an empty one. The text of
    // the binding follows in both cases, so an empty binding still takes its place in the record.
    Put(body, {binding.empty() ? 0u : 1u});
    PutText(body, binding);
    PutText(body, linked);
    Put(body, {uint32_t(property)});
    const Bytes sized = Sized(body);
    out.insert(out.end(), sized.begin(), sized.end());
    return out;
  }
  // ReadDescription returns nothing: a refused record shows only as a pending error, which the
  // caller has to check or take. The stream is set back to 0 because writing the bytes leaves its
  // position behind them.
  static void Read(CTableColumn* column, const Bytes& bytes) {
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
    column->ReadDescription(stream);
  }
  // A failed write is reported but does not stop the test; whatever reached the stream by then is
  // returned for the comparison.
  static Bytes WrittenColumn(CTableColumn* column) {
    CBinaryStream out;
    EXPECT_TRUE(column->bWriteDescription(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }
  std::vector<CTableColumn*> columns_;
  std::vector<CTable*> tables_;
};

// Without a linked field the column answers from itself: property 1, its own wide text type, and
// values passed through with no conversion, so the number 12 comes out as 12 although the column
// calls itself a text column.
TEST_F(PropertyColumn, TypeFortyOneIsAnUnlinkedStaticTextColumn) {
  CPropertyColumn* column = Made();
  ASSERT_NE(column, nullptr) << "type 41 is installed at library start";
  EXPECT_EQ(column->nGetControlType(), 41u);
  EXPECT_EQ(column->nCellKind(), CTableColumn::kStaticCell);
  EXPECT_EQ(column->linkedProperty, 1);
  EXPECT_EQ(column->nValueType(), kTypeOwnWideText);
  // GetTypeName hands out a string that the caller frees with HStrFree. The null check in the
  // comparison turns a missing name into a failed expectation, since a string cannot be built from
  // a null pointer.
  char16_t* kind = nullptr;
  column->GetTypeName(&kind);
  EXPECT_EQ(column->nTypeNameMessage(), 745u);
  EXPECT_EQ(std::u16string(kind ? kind : u""), u"column") << "the kind's name in error texts";
  HStrFree(&kind);
  EXPECT_TRUE(column->bIsTextColumn());
  EXPECT_FALSE(column->bIsNumericColumn());
  CTypedValue in, out;
  in.SetInt32(12);
  column->NormaliseValue(&out, in);
  int32_t n = 0;
  EXPECT_EQ(out.nGetInt32(&n), 0);
  EXPECT_EQ(n, 12) << "an unlinked column takes values unchanged";
}

// Only the version 1000 record is compared byte for byte after writing. The 1050 record is checked
// just for what is read from it, so the test says nothing about the version a column read from it
// would write.
TEST_F(PropertyColumn, ItsRecordIsReadAndWrittenBackByteForByte) {
  CPropertyColumn* column = Made();
  const Bytes record = Record(1000, u"", u"NAME", 35);
  Read(column, record);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(column->linkedName, u"NAME");
  EXPECT_EQ(column->linkedProperty, 35);
  EXPECT_EQ(column->Name(), u"COL1");
  EXPECT_EQ(WrittenColumn(column), record);

  // A second column is used so that OTHER can only come from the second record and not be mixed up
  // with what the first one left.
  CPropertyColumn* later = Made();
  Read(later, Record(1050, u"", u"OTHER", 1));
  EXPECT_TRUE(NoPendingError()) << "1050 reads like 1000";
  EXPECT_EQ(later->linkedName, u"OTHER");
}

// The two kinds of damage have different codes: a version outside the accepted range is told apart
// as too old or too new, while a record that ends early is an overrun.
TEST_F(PropertyColumn, DamagedRecordsAreRefused) {
  const Bytes whole = Record(1000, u"", u"NAME", 35);
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t code;
  };
  // Version 999 lies just below 1000, which is read, and 1100 lies above 1050, which is read too.
  // The cuts remove one byte of the closing property number and then all four, so both a half
  // value and a missing one are covered.
  const Case cases[] = {
      {"version 999", Record(999, u"", u"NAME", 35), kErrDescriptionTooOld},
      {"version 1100", Record(1100, u"", u"NAME", 35), kErrDescriptionTooNew},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
  };
  // Each case reads into a column of its own, and its code is taken before the next case starts,
  // so an error is matched with the record that raised it.
  for (const Case& c : cases) {
    CPropertyColumn* column = Made();
    Read(column, c.bytes);
    EXPECT_EQ(TakePendingCode(), c.code) << c.what;
  }
}

// Runs one link through its whole life: no field found, field found, then different values of
// linkedProperty on the same link. LinkField is not called again after linkedProperty changes, so
// types and values must follow the number when they are asked for.
TEST_F(PropertyColumn, ALinkedColumnFollowsTheFieldOfItsName) {
  auto* table = Make<CTable>(CTable::kControlType);
  ASSERT_NE(table, nullptr);
  window_->AddField(table);
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateObjectOfType(2, &part), 0);
  auto* edit = dynamic_cast<CEdit*>(pFieldOfInterface(part));
  ASSERT_NE(edit, nullptr);
  edit->SetName(u"PRICE");
  window_->AddField(edit);
  ASSERT_TRUE(window_->bRegisterField(edit)) << "as the window registers the fields it loads";

  // A name that nobody holds is no error: LinkField leaves the link null and the column keeps
  // answering its own text type, as an unlinked one does.
  CPropertyColumn* missing = CPropertyColumn::pMake(table, u"M");
  columns_.push_back(missing);
  missing->linkedName = u"NOSUCH";
  missing->LinkField();
  EXPECT_EQ(missing->pLinkedField(), nullptr) << "no field of that name: unlinked";
  EXPECT_EQ(missing->nValueType(), kTypeOwnWideText);

  CPropertyColumn* column = CPropertyColumn::pMake(table, u"P");
  columns_.push_back(column);
  column->linkedName = u"PRICE";
  column->LinkField();
  ASSERT_EQ(column->pLinkedField(), edit);
  EXPECT_EQ(column->nValueType(), edit->nValueType) << "the edit's value type";
  // The expected type is read from the edit itself through its property table, so the test holds
  // whatever type the edit answers for property 5.
  CTypedValue property5;
  ASSERT_TRUE(bGetPropertyThroughTable(edit, 5, &property5));
  EXPECT_EQ(column->nPropertyType(5), property5.nLowType()) << "asked of the linked field";
  column->linkedProperty = 5;
  EXPECT_EQ(column->nValueType(), property5.nLowType());
  // For a number that is no property the type is 0, not the column's own text type: a linked
  // column does not fall back to its default here.
  column->linkedProperty = 295;
  EXPECT_EQ(column->nValueType(), 0) << "outside the property ids";
  // Properties 20 and 21 answer the number -3 through the column, whatever the linked edit holds.
  for (int32_t fixed : {20, 21}) {
    column->linkedProperty = fixed;
    CTypedValue out;
    column->GetValue(&out);
    int32_t n = 0;
    EXPECT_EQ(out.nGetInt32(&n), 0);
    EXPECT_EQ(n, -3) << fixed;
  }
  // A number below the property ids still gives a value: GetValue answers the column's own
  // default, a wide text, although the link to the edit stands.
  column->linkedProperty = -100;
  CTypedValue none;
  column->GetValue(&none);
  EXPECT_EQ(none.nType(), kTypeOwnWideText) << "the column's own default";
  // These are the references the test itself holds. The two columns are in columns_ and follow in
  // TearDown.
  table->nReleaseReference();
  edit->nReleaseReference();
}

// With the application's option, the value of a field the user types in
// (an edit field, a combo box with its edit part) loses its trailing
// blanks; any other field's value is shown as it is.
TEST_F(PropertyColumn, TheValueOfATypedFieldLosesItsTrailingBlanks) {
  auto* table = Make<CTable>(CTable::kControlType);
  ASSERT_NE(table, nullptr);
  window_->AddField(table);
  auto* edit = Make<CEdit>(CEdit::kControlType);
  auto* combo = Make<CComboBox>(CComboBox::kControlType);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(combo, nullptr);
  edit->SetName(u"PRICE");
  combo->SetName(u"CHOICE");
  for (CField* field : {static_cast<CField*>(edit), static_cast<CField*>(combo)}) {
    window_->AddField(field);
    ASSERT_TRUE(window_->bRegisterField(field));
  }
  // An edit is no combo and answers null here, yet its value is trimmed in the first case below.
  // The column must therefore recognise an edit separately from an editable combo.
  EXPECT_EQ(edit->pEditableCombo(), nullptr);
  CApplication* application = pTheApplication();
  ASSERT_NE(application, nullptr);
  // The option belongs to the application and not to the fixture, so it is set back before the
  // test ends; otherwise later tests in the same process would have their values trimmed.
  application->bTrimTrailingBlanks = true;
  struct Case {
    const char* what;
    const char16_t* linked;
    int32_t editable;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"an edit field", u"PRICE", 1, u"12"},
      {"a combo box the user types in", u"CHOICE", 1, u"12"},
      {"a combo box without an edit part", u"CHOICE", 0, u"12  "},
  };
  for (const Case& c : cases) {
    // The same combo serves both of its cases. Only bEditable decides whether it counts as typed
    // in: with 1 the value "12" and two blanks becomes "12", with 0 the blanks stay.
    combo->bEditable = c.editable;
    EXPECT_EQ(combo->pEditableCombo(), c.editable ? combo : nullptr) << c.what;
    CPropertyColumn* column = CPropertyColumn::pMake(table, u"P");
    columns_.push_back(column);
    column->linkedName = c.linked;
    column->LinkField();
    CTypedValue value;
    value.SetString(u"12  ");
    std::u16string text;
    // The formatting works on the value in place. The check below reads the changed value, not the
    // text handed out beside it.
    ASSERT_TRUE(column->bFormatForDisplay(&value, &text));
    EXPECT_EQ(CTableColumn::TextOf(value), c.shown) << c.what;
  }
  application->bTrimTrailingBlanks = false;
  table->nReleaseReference();
  edit->nReleaseReference();
  combo->nReleaseReference();
}

// A value given for an edit's column is read with the edit's own input
// rules: a signed byte edit caps whole numbers at 127.
TEST_F(PropertyColumn, AValueForAnEditsColumnFollowsTheEditsRules) {
  auto* edit = Make<CEdit>(CEdit::kControlType);
  ASSERT_NE(edit, nullptr);
  edit->nInputKind = CEdit::kNumeric;
  CPropertyColumn* column = ColumnLinkedTo(edit, u"QTY");
  ASSERT_NE(column, nullptr);
  // For a signed byte, 127 still fits and is kept, while 128 and 200 are both cut to 127. The last
  // row gives 200 again with a 32-bit type and gets it back whole, so the cap comes from the value
  // type and not from the numeric input kind.
  const struct {
    uint16_t valueType;
    int32_t given, taken;
  } cases[] = {{kTypeInt8, 127, 127}, {kTypeInt8, 128, 127}, {kTypeInt8, 200, 127}, {kTypeInt32, 200, 200}};
  for (const auto& c : cases) {
    // The type is changed after the column was linked, so the column has to ask the edit at each
    // conversion; a type remembered by LinkField would fail the last row.
    edit->nValueType = c.valueType;
    CTypedValue in, out;
    in.SetInt32(c.given);
    column->NormaliseValue(&out, in);
    int32_t n = 0;
    EXPECT_EQ(out.nGetInt32(&n), 0) << c.given;
    EXPECT_EQ(n, c.taken) << c.given << " for type " << c.valueType;
  }
  edit->nReleaseReference();
}

// The row on which the user starts a new one holds no value yet: its cell
// of a property column reads the column's own value through the link.
TEST_F(PropertyColumn, TheNewRowsCellReadsTheColumnsOwnValue) {
  auto* edit = Make<CEdit>(CEdit::kControlType);
  ASSERT_NE(edit, nullptr);
  CPropertyColumn* column = ColumnLinkedTo(edit, u"QTY");
  ASSERT_NE(column, nullptr);
  // ColumnLinkedTo has just pushed the table it made, so the last entry is the table of this
  // column.
  CTable* table = tables_.back();
  CTableColumn* typed = CTableColumn::pMake(table, u"E", CEdit::kControlType);
  ASSERT_NE(typed, nullptr);
  columns_.push_back(typed);
  table->AppendColumn(column);
  table->AppendColumn(typed);
  // The table has no rows, so with this option row 0 is the row for a new entry. The reads below
  // depend on that: they ask for a cell of row 0, which has no stored value.
  table->SetAddRowPlaceholderOption(1);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(0)) << "a table without rows shows the new row only";
  CTypedValue fifth;
  ASSERT_TRUE(bGetPropertyThroughTable(edit, 5, &fifth));
  // Properties 20 and 21 must give the number -3 in the cell too, and property 5 must have the
  // type that the edit itself answers. Comparing cell and column value first shows that both take
  // the same way through the link.
  for (int32_t property : {20, 21, 5}) {
    column->linkedProperty = property;
    CTypedValue cell, own;
    column->GetCellValue(0, &cell);
    column->GetValue(&own);
    EXPECT_EQ(cell.nType(), own.nType()) << property;
    EXPECT_EQ(cell.nType(), property == 5 ? fifth.nType() : kTypeInt32) << property;
    int32_t n = 0;
    if (property != 5) EXPECT_TRUE(cell.nGetInt32(&n) == 0 && n == -3) << property;
  }
  edit->nReleaseReference();
}

// A combo box's column takes the combo's value type, and texts for a combo
// that answers its rows' texts. Every conversion fails here, so a value that
// would need one is replaced by the column's own (empty) value.
int32_t nFailingConversion(const void*, uint32_t, void*, uint32_t, uint32_t, const uint32_t*) { return 106; }
// Changes nothing, so that the finishing step bound together with nFailingConversion leaves the
// value alone.
void NoFinishing(void*, uint32_t) {}

TEST_F(PropertyColumn, AComboBoxsColumnFollowsTheCombosValues) {
  auto* combo = Make<CComboBox>(CComboBox::kControlType);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->pListPart(), nullptr);
  CPropertyColumn* column = ColumnLinkedTo(combo, u"TOWN");
  ASSERT_NE(column, nullptr);
  // The bound operations are shared by the whole process. The present set is kept, only the two
  // conversion pointers are changed in a copy, and the kept set is bound again before the test
  // ends, so other tests get working conversions.
  const SValueOperationLink bound = BoundValueOperations();
  SValueOperationLink failing = bound;
  failing.pConversion = nFailingConversion;
  failing.pFinConversion = NoFinishing;
  BindValueOperations(failing);
  // Typed text needs no conversion and arrives as Paris. Numbered rows ask for a number, the
  // conversion fails with 106, and the column's empty value is taken instead. In the last row the
  // column's type is still a number, but bRowValueIsText lets the text through without a
  // conversion.
  const struct {
    const char* what;
    int32_t editable, rowValueIsText;
    uint16_t type;
    const char16_t* taken;
  } cases[] = {
      {"typed text", 1, 0, kTypeString, u"Paris"},
      {"numbered rows", 0, 0, kTypeInt32, u""},
      {"numbered rows answering their texts", 0, 1, kTypeInt32, u"Paris"},
  };
  for (const auto& c : cases) {
    combo->bEditable = c.editable;
    combo->bRowValueIsText = c.rowValueIsText;
    EXPECT_EQ(column->nValueType(), c.type) << c.what;
    CTypedValue in, out;
    in.SetString(u"Paris");
    column->NormaliseValue(&out, in);
    EXPECT_EQ(CTableColumn::TextOf(out), c.taken) << c.what;
  }
  BindValueOperations(bound);
  combo->nReleaseReference();
}

// A field group has no value for the column to convert to, so the number 12 must come out with the
// type it came in with. The type is checked as well because a text "12" could pass for the same
// value.
TEST_F(PropertyColumn, AValueForAContainersColumnIsTakenAsItIs) {
  auto* group = Make<CFieldGroupField>(CFieldGroupField::kControlType);
  ASSERT_NE(group, nullptr);
  CPropertyColumn* column = ColumnLinkedTo(group, u"BOX");
  ASSERT_NE(column, nullptr);
  CTypedValue in, out;
  in.SetInt32(12);
  column->NormaliseValue(&out, in);
  int32_t n = 0;
  EXPECT_EQ(out.nType(), in.nType()) << "not made a text";
  EXPECT_EQ(out.nGetInt32(&n), 0);
  EXPECT_EQ(n, 12);
  group->nReleaseReference();
}

// A check box of several options in a repeater's template keeps its
// options' values as one text: the column takes that text unchanged, and
// an empty value stands for no option checked.
TEST_F(PropertyColumn, AColumnOfAJoinedCheckBoxTakesItsText) {
  // The box goes into the repeater's template and is not registered with the window, so LinkField
  // has to find CHOICE through the table that the column was made for.
  auto* repeater = Make<CRepeater>(CRepeater::kControlType);
  auto* box = Make<CCheckBox>(CCheckBox::kControlType);
  ASSERT_NE(repeater, nullptr);
  ASSERT_NE(box, nullptr);
  box->SetName(u"CHOICE");
  window_->AddField(repeater);
  repeater->Template().AddField(box);
  CPropertyColumn* column = CPropertyColumn::pMake(repeater, u"A");
  columns_.push_back(column);
  column->linkedName = u"CHOICE";
  column->LinkField();
  ASSERT_EQ(column->pLinkedField(), box);
  struct Case {
    int32_t options;
    // Whether the box is attached to the repeater while the case runs; detached, it is an ordinary
    // check box, whatever its number of options.
    bool held;
    uint16_t type;
    // An empty value: the joined text of no option checked, else kept
    // (the boolean conversion belongs to the machine).
    const char16_t* empty;
    // Null marks the cases in which the column is boolean. The loop then checks only the empty
    // value and skips the joined text.
    const char16_t* joined;
  };
  // The joined text needs both conditions: more than one option and a repeater that holds the box.
  // An empty value then becomes one 0 for each option, "0;0;0" for three and "0;0" for two. The
  // second row takes "1;0;1" for two options, which shows that a given text is not matched against
  // their number.
  const Case cases[] = {
      {3, true, kTypeOwnWideText, u"0;0;0", u"1;0;1"},
      {2, true, kTypeOwnWideText, u"0;0", u"1;0;1"},
      {1, true, CTableColumn::kBooleanValue, u"", nullptr},
      {3, false, CTableColumn::kBooleanValue, u"", nullptr},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.options) + (c.held ? " held" : " alone");
    box->SetOptionCount(c.options);
    box->AttachToContainerField(c.held ? repeater : nullptr);
    EXPECT_EQ(column->nValueType(), c.type) << what;
    CTypedValue empty, out;
    column->NormaliseValue(&out, empty);
    EXPECT_EQ(out.nType(), c.joined ? kTypeOwnWideText : kTypeEmpty) << what;
    EXPECT_EQ(CTableColumn::TextOf(out), c.empty) << what;
    if (!c.joined) continue;
    CTypedValue text;
    text.AssignUnicode(c.joined);
    column->NormaliseValue(&out, text);
    EXPECT_EQ(CTableColumn::TextOf(out), c.joined) << what << ": kept, not made a boolean";
  }
  // The last case leaves the box detached, so it is attached to the repeater again before both are
  // released.
  box->AttachToContainerField(repeater);
  repeater->nReleaseReference();
  box->nReleaseReference();
}

// These columns have no table. The answers come from the cell alone, and the edit in the first
// column is switched from kind to kind, so they must be worked out anew each time.
TEST_F(PropertyColumn, ColumnsTellTheKindOfTheirCells) {
  CTableColumn* text = CTableColumn::pMake(nullptr, u"T", CTableColumn::kEditCell);
  columns_.push_back(text);
  EXPECT_TRUE(text->bIsTextColumn());
  auto* edit = dynamic_cast<CEdit*>(text->pCell());
  ASSERT_NE(edit, nullptr);
  struct Case {
    int32_t kind;
    bool text, numeric, dateTime;
  };
  // Numeric and currency count as numeric, date and time as date-time, and in these four cases
  // exactly one of the three answers is true.
  for (const Case& c : {Case{CEdit::kNumeric, false, true, false}, Case{CEdit::kCurrency, false, true, false},
                        Case{CEdit::kDate, false, false, true}, Case{CEdit::kTime, false, false, true}}) {
    edit->nInputKind = c.kind;
    EXPECT_EQ(text->bIsTextColumn(), c.text) << c.kind;
    EXPECT_EQ(text->bIsNumericColumn(), c.numeric) << c.kind;
    EXPECT_EQ(text->bIsDateTimeColumn(), c.dateTime) << c.kind;
  }
  CTableColumn* check = CTableColumn::pMake(nullptr, u"C", CTableColumn::kCheckCell);
  columns_.push_back(check);
  EXPECT_FALSE(check->bIsTextColumn() || check->bIsNumericColumn() || check->bIsDateTimeColumn());
  CTypedValue value;
  value.SetInt32(1);
  EXPECT_FALSE(text->SetInnerProperty(3, &value, 1)) << "no table to redraw";
}

TEST_F(PropertyColumn, TheExternalInterfaceSetsTheWidthThroughTheTable) {
  auto* table = Make<CTable>(CTable::kControlType);
  ASSERT_NE(table, nullptr);
  CTableColumn* column = table->pAddColumn(u"A", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  CColumnInterface* outside = column->pInterface();
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(column->pInterface(), outside) << "made once and kept";
  EXPECT_EQ(&outside->Owner(), column);
  struct Case {
    int32_t given, width;
  };
  // The width is kept within limits on its way through the table: 70 is taken as it is, 1 is
  // raised to the column's minimum, and 0x20000, which is 131072, is lowered to 65535.
  for (const Case& c : {Case{70, 70}, Case{1, column->nMinimumWidth()}, Case{0x20000, 0xFFFF}}) {
    outside->SetWidth(c.given);
    EXPECT_EQ(outside->nGetWidth(), c.width) << c.given;
  }
  outside->SetCaption(u"Price");
  EXPECT_EQ(outside->GetCaption(), u"Price");
  EXPECT_EQ(outside->nInnerKind(), CTableColumn::kStaticCell);
  // The first number becomes the low 32 bits and the second the high ones, so 5 and 6 read back as
  // 6 * 2^32 + 5.
  outside->SetIdentifier(5, 6);
  EXPECT_EQ(outside->nIdentifier(), 0x0000000600000005ull);
  // The inner interface comes with a reference that the caller gives back, unlike pInterface
  // above, whose result the column keeps.
  ILanguageObject* inner = outside->pInnerInterface();
  EXPECT_NE(inner, nullptr);
  if (inner) inner->nReleaseReference();
  // The column was made by the table's pAddColumn and is not in columns_, so only the table is
  // released here.
  table->nReleaseReference();
}

TEST_F(PropertyColumn, TheExternalInterfaceCarriesTheDescriptionInABuffer) {
  CPropertyColumn* column = Made();
  const Bytes record = Record(1000, u"", u"NAME", 35);
  column->pInterface()->DescriptionFromBuffer(record.data(), uint32_t(record.size()));
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(column->linkedName, u"NAME");
  // The three bytes already in the buffer must be gone afterwards: the description replaces the
  // content and is not added behind it.
  std::vector<uint8_t> buffer{1, 2, 3};
  ASSERT_TRUE(column->pInterface()->bDescriptionToBuffer(&buffer));
  EXPECT_EQ(buffer, record);
  // Three bytes end inside the four-byte version number, so the reader cannot even tell which
  // version it has.
  column->pInterface()->DescriptionFromBuffer(record.data(), 3);
  EXPECT_NE(TakePendingCode(), 0u) << "a cut buffer is refused";
}

}  // namespace
}  // namespace standardtest
