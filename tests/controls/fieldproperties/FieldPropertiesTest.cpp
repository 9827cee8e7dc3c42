/*
 * Writes and reads a field's numbered properties and checks both the value read back and the
 * members and windows they act on. The fixture opens a real window on a headless display with one
 * field in it, because several properties reach through to the window. Further tests build chains
 * of container fields, where a field's origin and whether it is hidden depend on the containers
 * above it. The last tests need no field: they check which type codes count as text and which
 * values count as empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

// Holds the open window, one plain field inside it and the error object that the property calls
// report into. The display is started before the base fixture is set up and before windows are
// made.
class FieldProperties : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    field_ = Make();
    // The described, base and current positions start equal, so a later difference in one of them
    // comes from the property under test.
    field_->nDescX = 10, field_->nDescY = 20, field_->nDescWidth = 40, field_->nDescHeight = 30;
    field_->nBaseX = 10, field_->nBaseY = 20, field_->nBaseWidth = 40, field_->nBaseHeight = 30;
    field_->nX = 10, field_->nY = 20;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    error_ = pNewControlsError();
  }
  void TearDown() override {
    // The error, the field and the window each give back the one reference this fixture holds.
    error_->Release();
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Takes the language's way through bSetProperty, which refuses some writes that
  // bSetPropertyThroughTable accepts, such as property 29.
  bool Set(uint32_t id, int32_t n) {
    CTypedValue value;
    value.SetInt32(n);
    return bSetProperty(field_, id, &value, error_);
  }
  bool SetText(uint32_t id, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    return bSetProperty(field_, id, &value, error_);
  }
  // Converts a copy of the value to wide text, so that properties of other types can be read as
  // text as well. The characters belong to the local value, so they are copied into the returned
  // string before it goes; a null pointer gives an empty string.
  std::u16string GetText(uint32_t id) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(field_, id, &out, error_)) << id;
    CTypedValue text(out);
    const uint32_t westernCodePage = 1252;
    text.nConvert(kTypeOwnWideText, 0, &westernCodePage);
    const char16_t* chars = nullptr;
    text.nGetTextW(&chars);
    return chars ? chars : u"";
  }
  int32_t Get(uint32_t id) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(field_, id, &out, error_)) << id;
    // Starts at a number that no test here expects, so a read that writes nothing shows up as a
    // mismatch.
    int32_t n = -999;
    out.nGetInt32(&n);
    return n;
  }
  CTestWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
  CXError* error_ = nullptr;
};

TEST_F(FieldProperties, PlanesReadAndWriteAsTheLanguageWritesThem) {
  ASSERT_TRUE(SetText(36, u"2,5"));
  // The first number becomes the field's plane and the rest go to the extra planes.
  EXPECT_EQ(field_->nPlane, 2);
  EXPECT_EQ(field_->pExtraPlanes, std::vector<int32_t>{5});
  EXPECT_EQ(GetText(36), u"2,5");
  EXPECT_FALSE(field_->bExistsInPlane(1, 0));
  EXPECT_TRUE(SetText(36, u"0,-1,3,3"));
  EXPECT_EQ(Get(36), 3) << "zero and negative numbers are ignored; the first plane is not repeated";
  EXPECT_TRUE(Set(36, 0));
  // With plane 0 the field exists even in a plane it never named, here 9.
  EXPECT_TRUE(field_->bExistsInPlane(9, 0));
  EXPECT_EQ(Get(36), 0);
}

// The colours written in a row, each read back; -3 is the colour the
// field's appearance had when its window was made.
TEST_F(FieldProperties, TextAndBackgroundColoursGoToTheAppearance) {
  // The cast keeps the bits of a value too large for a positive int32_t. The property reads back
  // the RGB it resolves to, not the number written.
  const int32_t systemWindow = int32_t(0xF4800000u);
  // The rows run in order on the same field and some depend on the one before: the second reads
  // 0x00112233 because its own write leaves the first row's colour in place. Reordering them
  // changes the expected values.
  struct Row {
    uint32_t id;
    int32_t written, read;
  } const rows[] = {
      {21, 0x00112233, 0x00112233},
      {21, -16777215, 0x00112233},  // 0xFF000001 changes nothing
      {21, systemWindow, int32_t(nColourToRgb(0xF4800000u))},
      {21, int32_t(kNoColour), -1},
      {21, int32_t(kNoColourAlt), -1},
      {21, 0x00445566, 0x00445566},
      {21, -3, -1},  // the appearance had none
      {20, 0x000000FF, 0x000000FF},
      {20, -3, 0},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(Set(row.id, row.written)) << row.written;
    EXPECT_EQ(Get(row.id), row.read) << row.id << " " << row.written;
  }
}

TEST_F(FieldProperties, GreyedAndEditableStatesFormPairs) {
  // The states 0, 1, 3 and 4 combine two yes/no properties. With 211 set the state is 3 or 4, and
  // with 212 set it is 0 or 4. Writing one keeps the other: state 3 has 211 set and 212 clear, so
  // setting 212 gives 4, where both are set.
  struct Row {
    int32_t state;
    uint32_t property;
    int32_t value;
    int32_t result;
  } rows[] = {{1, 211, 1, 3}, {3, 211, 0, 1}, {0, 211, 1, 4}, {4, 211, 0, 0},
              {1, 212, 0, 1}, {1, 212, 1, 0}, {3, 212, 1, 4}, {4, 212, 0, 3}};
  for (const Row& row : rows) {
    // Written to the member directly, so a row does not depend on the result of the row before.
    field_->nState = row.state;
    CTypedValue value;
    value.SetBoolean(row.value);
    EXPECT_TRUE(bSetProperty(field_, row.property, &value, error_)) << row.property;
    EXPECT_EQ(field_->nState, row.result) << "state " << row.state << " property " << row.property;
  }
  field_->nState = 4;
  EXPECT_EQ(Get(212), 1);
}

TEST_F(FieldProperties, AStateOutOfRangeIsRefusedWithItsError) {
  field_->nState = 0;
  // The refusal is reported twice with different codes: one in the error object passed in, one as
  // the field's last warning.
  EXPECT_FALSE(Set(22, 5));
  EXPECT_EQ(field_->nState, 0);
  EXPECT_EQ(error_->nCode, 10072u) << "the write is refused";
  EXPECT_EQ(field_->nLastWarning, 10618u);
  // The show bit makes the field visible, then the state applies.
  field_->ShowField(false);
  // 0x4001 is the show bit 0x4000 together with state 1, so it is accepted although the whole
  // number lies far above the states.
  Set(22, 0x4001);
  EXPECT_EQ(field_->nState, 1);
  EXPECT_TRUE(field_->bVisible);
  // Takes what is pending, so that the refused write leaves no error behind for a later test.
  TakePendingCode();
}

TEST_F(FieldProperties, TabOrderOrderNumberAndGeometry) {
  EXPECT_TRUE(Set(76, 0));
  EXPECT_EQ(Get(76), 1) << "position 0 gives the first place";
  field_->SetTabStop(false);
  // Without a tab stop the field has no position in the tab order, which reads as -1.
  EXPECT_EQ(Get(76), -1);
  EXPECT_TRUE(Set(65, 3));
  EXPECT_EQ(Get(65), 3);
  EXPECT_EQ(Get(77), 1);
  // Properties 8 and 11 move and size the field, and the base values must go along, since they are
  // what anchoring measures from.
  EXPECT_TRUE(Set(8, 30));
  EXPECT_EQ(Get(8), 30);
  EXPECT_EQ(field_->nBaseX, 30) << "the anchoring reference follows";
  EXPECT_TRUE(Set(11, 60));
  EXPECT_EQ(Get(11), 60);
  EXPECT_EQ(field_->nBaseWidth, 60);
  EXPECT_TRUE(Set(94, 500));
  EXPECT_EQ(Get(94), 500);
  EXPECT_TRUE(Set(47, 0x14));
  // 0x14 is 0x10 + 4, and just the 4 is kept.
  EXPECT_EQ(Get(47), 4);
  EXPECT_TRUE(SetText(79, u"alpha,Beta"));
  // The list is split at the comma and compared without regard to case, so "beta" finds "Beta".
  EXPECT_TRUE(field_->bInNoteList(u"beta"));
  EXPECT_FALSE(field_->bInNoteList(u"gamma"));
  EXPECT_EQ(Get(2), int32_t(kPlainKind));
}

TEST_F(FieldProperties, PaintingEnabledChangesOnlyOnAChange) {
  EXPECT_TRUE(Set(131, 0));
  EXPECT_TRUE(field_->byPaintState & CField::kPaintSuspended);
  EXPECT_EQ(Get(131), 0);
  // The bit is cleared behind the property's back, while the value the property remembers is still
  // 0. If the second write of 0 acted at all, the bit would be set again.
  field_->byPaintState &= uint8_t(~CField::kPaintSuspended);
  EXPECT_TRUE(Set(131, 0));
  EXPECT_FALSE(field_->byPaintState & CField::kPaintSuspended) << "the same value twice changes nothing";
  EXPECT_TRUE(Set(131, 1));
  EXPECT_EQ(Get(131), 1);
}

TEST_F(FieldProperties, PaintingEnabledAgainOnAHiddenFieldRepaintsItsAreaInTheWindow) {
  // The area to repaint is worked out from the client size, so it is given a known one here.
  field_->nClientWidth = 40, field_->nClientHeight = 30;
  field_->ShowField(false);
  EXPECT_TRUE(Set(131, 0));
  // Empties the window's update area, so that what is found below comes from the next write alone.
  platform::ui::ValidateRect(window_->hWnd(), nullptr);
  EXPECT_TRUE(Set(131, 1));
  platform::ui::Rect dirty{};
  ASSERT_TRUE(platform::ui::UpdateRect(window_->hWnd(), &dirty, false));
  // The area is in the window's coordinates: from the field's position 10, 20 to 10 + 40 = 50 and
  // 20 + 30 = 50.
  EXPECT_EQ(dirty.left, 10);
  EXPECT_EQ(dirty.top, 20);
  EXPECT_EQ(dirty.right, 50);
  EXPECT_EQ(dirty.bottom, 50);
}

// Property 24 is the modified mark, also set on the window when set.
TEST_F(FieldProperties, TheModifiedMarkIsSetOnTheFieldAndItsWindow) {
  EXPECT_TRUE(Set(24, 1));
  EXPECT_EQ(Get(24), 1);
  EXPECT_TRUE(window_->bIsModified());
  EXPECT_TRUE(Set(24, 0));
  EXPECT_EQ(Get(24), 0);
  EXPECT_TRUE(window_->bIsModified()) << "clearing leaves the window's";
}

TEST_F(FieldProperties, TheDescribedStateTakesOnlyAStateInRangeThroughTheTable) {
  // The rows build on each other: 4 is the last value taken, and 5, -1 and 0x4001 leave it there.
  // The show bit that property 22 accepts is out of range here.
  struct Row {
    int32_t value;
    int32_t kept;
  } rows[] = {{3, 3}, {0, 0}, {4, 4}, {5, 4}, {-1, 4}, {0x4001, 4}};
  // The language reads it only; the library writes it through the table.
  EXPECT_FALSE(Set(29, 1));
  for (const Row& row : rows) {
    CTypedValue value;
    value.SetInt32(row.value);
    // The call reports success even for a value that is not taken, so the result does not tell
    // whether the state changed.
    EXPECT_TRUE(bSetPropertyThroughTable(field_, 29, &value, nullptr)) << row.value;
    EXPECT_EQ(field_->nBaseInt1, row.kept) << row.value;
  }
  EXPECT_EQ(field_->nState, 0) << "the field's own state stays";
}

TEST_F(FieldProperties, APropertyTheKindLacksIsReportedNotTakenForSuccess) {
  // A range's bound belongs to the range kinds; the base has none.
  CTypedValue value;
  value.SetInt32(0x00FF0000);
  // The false result matters as much as the code: a caller that looks at the result alone must not
  // believe that the colour was stored.
  EXPECT_FALSE(bSetProperty(field_, 15, &value, error_));
  EXPECT_EQ(error_->nCode, 10017u) << "the property is not implemented for the base";
}

TEST_F(FieldProperties, AliasesMatchAloneOrBeforeADot) {
  field_->pszAlias = u"Customer";
  // Case is ignored, one leading colon is skipped, and the alias must be followed by the end or a
  // dot. "Customer.Name" matches for that reason, "CustomerName" goes on with a letter and fails,
  // and "::Customer" still has a colon left after the first is skipped.
  struct Row {
    const char16_t* name;
    bool matches;
  } rows[] = {
      {u"Customer", true},      {u"customer", true},  {u":Customer", true},   {u"Customer.Name", true},
      {u"CustomerName", false}, {u"Custom", false},   {u"", false},           {u"::Customer", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(field_->bMatchesAlias(row.name), row.matches) << std::string(row.name, row.name + 0);
  field_->pszAlias.clear();
  // Without this rule a field with no alias would answer to an empty name.
  EXPECT_FALSE(field_->bMatchesAlias(u"")) << "no alias matches nothing";
}

TEST_F(FieldProperties, AFieldOutsideTheShownPlaneStaysHiddenWhenShown) {
  // The window is not showing plane 2, so from here on the field's wish to be visible and the
  // state of its window differ.
  ASSERT_TRUE(Set(36, 2));
  field_->ShowField(true);
  EXPECT_TRUE(field_->bShowNeedsNoAction());
  EXPECT_FALSE(platform::ui::IsWindowVisible(field_->hWnd()));
  field_->ShowIfVisible(true);
  EXPECT_FALSE(platform::ui::IsWindowVisible(field_->hWnd())) << "not visible in the window's plane";
  ASSERT_TRUE(Set(36, 0));
  // Hides the window itself without telling the field, so that the two ShowIfVisible calls start
  // from a hidden window. With false it stays hidden, with true it comes back.
  platform::ui::ShowWindow(field_->hWnd(), platform::ui::SW_HIDE);
  field_->ShowIfVisible(false);
  EXPECT_FALSE(platform::ui::IsWindowVisible(field_->hWnd()));
  field_->ShowIfVisible(true);
  EXPECT_TRUE(platform::ui::IsWindowVisible(field_->hWnd()));
}

// A container field without a window of its own, holding a list.
class CGroupField final : public CTestField<kPlainKind>, public CWindowFieldList {
 public:
  // The list is cleared while the object is still a CGroupField. In a base destructor the
  // pOwnerField override below would no longer be reached.
  ~CGroupField() override { ClearFields(); }

 protected:
  // Leads from the list part of the object back to its field part.
  CField* pOwnerField() noexcept override { return this; }
};

TEST_F(FieldProperties, ContainersWithoutWindowsOffsetTheOriginInTheWindow) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CGroupField>(&part), 0);
  // Creation hands out an interface pointer. The way to the class goes through pFieldOfInterface,
  // and the cast is valid because the object was created as a CGroupField just above.
  auto* group = static_cast<CGroupField*>(pFieldOfInterface(part));
  group->nX = 30, group->nY = 40;
  window_->AddField(group);
  CPlainField* inner = Make();
  group->AddField(inner);
  inner->AttachToContainerField(group);
  // The inner field was not added to the window itself; it gets its window by way of the group,
  // which is why the group is added first.
  EXPECT_EQ(inner->pWindow, window_);
  int32_t x = -1, y = -1;
  // The group has no window, so its own position 30, 40 is the origin for the fields inside it.
  inner->GetOriginInWindow(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  // The window point is turned into a position within the group: 35 - 30 = 5 and 47 - 40 = 7.
  inner->MoveToWindowPoint(35, 47);
  EXPECT_EQ(inner->nX, 5);
  EXPECT_EQ(inner->nY, 7);
  field_->GetOriginInWindow(&x, &y);
  EXPECT_EQ(x, 0) << "a field directly in the window";
  inner->nReleaseReference();
  group->nReleaseReference();
}

// A container that keeps the fields it names hidden.
class CHidingGroup final : public CTestField<kPlainKind>, public CWindowFieldList {
 public:
  ~CHidingGroup() override { ClearFields(); }
  bool bHidesField(const CField* field) noexcept override { return field == hidden; }
  // Compared by address and set by the test. While it is null, no field is hidden.
  const CField* hidden = nullptr;

 protected:
  CField* pOwnerField() noexcept override { return this; }
};

TEST_F(FieldProperties, AContainerOnTheWayUpCanHideAField) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CHidingGroup>(&part), 0);
  auto* outer = static_cast<CHidingGroup*>(pFieldOfInterface(part));
  ASSERT_EQ(nCreateFieldOfKind<CHidingGroup>(&part), 0);
  auto* inner = static_cast<CHidingGroup*>(pFieldOfInterface(part));
  window_->AddField(outer);
  outer->AddField(inner);
  CPlainField* leaf = Make();
  inner->AddField(leaf);
  // The chain is leaf, inner, outer, window. With argument 1 the nearest container alone is asked;
  // with 0 the question goes on upwards, and there outer is asked about inner, its own child, not
  // about the leaf.
  EXPECT_FALSE(leaf->bHiddenByContainer(0));
  outer->hidden = inner;
  EXPECT_FALSE(leaf->bHiddenByContainer(1)) << "its own list does not hide it";
  EXPECT_TRUE(leaf->bHiddenByContainer(0)) << "the outer group hides its container";
  inner->hidden = leaf;
  EXPECT_TRUE(leaf->bHiddenByContainer(1));
  leaf->nReleaseReference();
  inner->nReleaseReference();
  outer->nReleaseReference();
}

TEST_F(FieldProperties, TextTooltipValueAndBindingOfTheFieldBase) {
  ASSERT_TRUE(SetText(5, u"Total"));
  EXPECT_EQ(field_->pszCaption, u"Total") << "the base's text is its caption";
  EXPECT_EQ(GetText(5), u"Total");
  ASSERT_TRUE(SetText(4, u"Help"));
  EXPECT_EQ(field_->pszToolTipDesc, u"Help");
  EXPECT_EQ(field_->pszToolTip, u"Help") << "applied: the field has its window";
  // Frozen, the field keeps the text without applying it; a frozen column
  // of a table takes none.
  class CTableKind final : public CTestField<9> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTableKind>(&part), 0);
  CField* table = pFieldOfInterface(part);
  // Two rounds, first without a container and then with the table, to tell a frozen field from a
  // frozen column.
  for (CField* container : {static_cast<CField*>(nullptr), table}) {
    field_->pContainerField = container;
    field_->byFlags |= CField::kFlagFrozen;
    // True in both rounds: a text that the frozen column drops still counts as written.
    ASSERT_TRUE(SetText(4, u"Later"));
    EXPECT_EQ(field_->pszToolTipDesc, container ? u"Help" : u"Later");
    EXPECT_EQ(field_->pszToolTip, u"Help");
    field_->byFlags &= uint8_t(~CField::kFlagFrozen);
    // Brings both texts back to "Help", the state that the next round starts from.
    ASSERT_TRUE(SetText(4, u"Help"));
  }
  // The pointer was set by hand, so it is cleared before the table is released and cannot outlive
  // it.
  field_->pContainerField = nullptr;
  table->nReleaseReference();
  ASSERT_TRUE(Set(34, 42));
  EXPECT_EQ(Get(34), 42);
  // A leading colon makes the rest an alias, other text is a binding, and the two replace one
  // another. The rows run in order on one field, so the third finds the alias "Client" set and
  // must empty it.
  struct Row {
    const char16_t* written;
    const char16_t* alias;
    const char16_t* binding;
  } rows[] = {
      {u"CUSTOMER.NAME", u"", u"CUSTOMER.NAME"},
      {u":Client", u"Client", u""},
      {u"ORDERS.TOTAL", u"", u"ORDERS.TOTAL"},  // a binding drops the alias
      {u":", u"", u""},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(SetText(44, row.written));
    EXPECT_EQ(field_->pszAlias, row.alias) << std::string(row.written, row.written + 0);
    EXPECT_EQ(field_->Binding.text, row.binding);
    // An alias is read back with its colon, but a lone colon names nothing and reads back empty.
    EXPECT_EQ(GetText(44), std::u16string(row.written) == u":" ? u"" : row.written);
  }
}

// The text types by their codes, with the codes on either side of each
// run and a Null text.
TEST(EmptyText, TheTextTypesAreKnownByTheirCodes) {
  // The null bit does not change the answer: 16 with the bit is still a text type and 8 with it
  // still is not.
  const struct {
    uint16_t code;
    bool text;
  } codes[] = {{15, false},  {16, true},   {19, true},  {20, true},  {23, true},
               {24, false},  {80, false},  {81, true},  {82, false}, {109, false},
               {110, true},  {111, false}, {133, false}, {134, true}, {135, false},
               {16 | kTypeNullBit, true},  {8 | kTypeNullBit, false}};
  for (const auto& c : codes) EXPECT_EQ(IsTextTypeCode(c.code), c.text) << c.code;
}

// Only a value of a text type whose text is empty is an empty text: an
// empty date, time or buffer is not, nor is a text with a character.
TEST(EmptyText, OnlyATextTypeWithNoCharacterIsAnEmptyText) {
  const struct {
    uint16_t type;
    const char* text;  // null: the type's initial value
    bool empty;
  } cases[] = {{kTypeString, "", true},        {kTypeString, "a", false},       {kTypeChar, nullptr, true},
               {kTypeChar, "a", false},        {kTypeOwnAnsiText, "", true},    {kTypeOwnAnsiText, "a", false},
               {kTypeAnsiString, "", true},    {kTypeAnsiString, "a", false},   {kTypeWideChar, nullptr, true},
               {kTypeWideChar, "a", false},    {kTypeOwnWideText, "", true},    {kTypeOwnWideText, "a", false},
               {kTypeDateText, nullptr, false}, {kTypeTimeText, nullptr, false}, {kTypeAnsiDateText, nullptr, false},
               {kTypeBuffer, nullptr, false},  {kTypeInt32, nullptr, false},    {kTypeEmpty, nullptr, false}};
  for (const auto& c : cases) {
    CTypedValue value;
    value.SetType(c.type);
    // The own ANSI text has a setter of its own. The other types take a length without the
    // terminator, so "" is written as a text of length 0, which differs from the rows with null,
    // where nothing is written after SetType.
    if (c.type == kTypeOwnAnsiText) value.SetAnsiText(c.text);
    else if (c.text) ASSERT_EQ(value.nSetTextA(c.text, uint32_t(std::strlen(c.text))), 0) << c.type;
    EXPECT_EQ(bIsValueEmpty(value), c.empty) << c.type << " \"" << (c.text ? c.text : "") << "\"";
  }
}

}  // namespace
