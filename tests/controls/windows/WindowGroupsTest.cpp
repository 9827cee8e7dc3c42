/*
 * Exercises named groups of fields on a window. The window keeps the group names as text, one name
 * per line, while each field lists its own groups in its note, so members are found by matching
 * the two. The tests load a small window and work on its groups through the window's methods or
 * through the group object that a lookup by name gives. Writes to a group are then checked on the
 * member fields themselves. Group objects without a window, or left behind by one, must answer as
 * empty groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

using namespace windowfixtures;

constexpr uint32_t kFindChild = 1;

// The groups go into the record's note as a comma-separated list, and an empty text leaves the
// field in no group. The y position is a parameter because the ordering test sorts by it.
Bytes MemberEntry(const std::u16string& name, const std::u16string& groups, int32_t y) {
  fixture::FieldRecordSpec spec;
  spec.kind = testkinds::kPlainKind;
  spec.appearance = testkinds::AppearancePart(0x00112233);
  spec.base.name = name;
  spec.y = y;
  spec.base.width = 40, spec.base.height = 20;
  spec.note = groups;
  return fixture::FieldRecord(spec);
}

class WindowGroups : public WindowSuite {
 protected:
  // EDT_Street and EDT_Town in Address, EDT_Town and EDT_Sum in Totals,
  // BTN_OK in none; their y positions 30, 10 and 20.
  CWindow* LoadGrouped(const std::u16string& groups = u"Address\r\nTotals\r\n") {
    fixture::WindowSpec spec = BasicWindow(7125);
    // The list of names is independent of the fields' notes, so a test can load another list while
    // the memberships stay the same.
    spec.groups = groups;
    // EDT_Town writes "address" in lower case on purpose: membership must ignore case, and this
    // field must count in both groups.
    spec.fieldList = ListOf({MemberEntry(u"EDT_Street", u"Address", 30), MemberEntry(u"EDT_Town", u"address,Totals", 10),
                             MemberEntry(u"EDT_Sum", u"Totals", 20), MemberEntry(u"BTN_OK", u"", 40)});
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    // A fatal ASSERT can only stand in a function returning void, so a failed load is reported
    // here and the pointer still goes back.
    EXPECT_EQ(code, 0u);
    return window;
  }
  // Keeps the order of the members, so a comparison with an expected list also checks that order.
  static std::vector<std::u16string> Names(const std::vector<ILanguageObject*>& members) {
    std::vector<std::u16string> names;
    for (ILanguageObject* member : members) names.emplace_back(member->pszGetName());
    return names;
  }
  // Null when the name is unknown and also when the object found is not a group. The pointer is
  // borrowed: a test that keeps the group beyond its window first takes a reference of its own.
  static CFieldGroup* GroupOf(CWindow* window, const char16_t* name) {
    return dynamic_cast<CFieldGroup*>(window->pFindByName(name, kFindChild));
  }
};

TEST_F(WindowGroups, TheGroupListKeepsOneLinePerName) {
  // A row sets the list to start, runs change and compares the whole text, so line ends and order
  // are checked as well. Renaming A onto the existing B leaves both lines as they were, which
  // avoids a duplicate.
  struct Case {
    const char* what;
    std::u16string start;
    void (*change)(CWindow*);
    std::u16string after;
  } cases[] = {
      {"an empty name is not added", u"A\r\n", [](CWindow* w) { w->AddGroup(u""); }, u"A\r\n"},
      {"a present name is not added again", u"A\r\n", [](CWindow* w) { w->AddGroup(u"a"); }, u"A\r\n"},
      {"a new name is appended", u"A\r\n", [](CWindow* w) { w->AddGroup(u"B"); }, u"A\r\nB\r\n"},
      {"the first group list", u"", [](CWindow* w) { w->AddGroup(u"B"); }, u"B\r\n"},
      {"removed from the middle", u"A\r\nB\r\nC\r\n", [](CWindow* w) { w->RemoveGroup(u"b"); }, u"A\r\nC\r\n"},
      {"an absent name removes nothing", u"A\r\n", [](CWindow* w) { w->RemoveGroup(u"Z"); }, u"A\r\n"},
      {"renamed", u"A\r\nB\r\n", [](CWindow* w) { w->RenameGroup(u"A", u"N"); }, u"N\r\nB\r\n"},
      {"renamed onto an existing name", u"A\r\nB\r\n", [](CWindow* w) { w->RenameGroup(u"A", u"B"); }, u"A\r\nB\r\n"},
      {"an absent name is not renamed", u"A\r\n", [](CWindow* w) { w->RenameGroup(u"Z", u"N"); }, u"A\r\n"},
      {"a leading empty name goes at position 0", u"\r\nA\r\n", [](CWindow* w) { w->pszGroupAt(0); }, u"A\r\n"},
  };
  CWindow* window = LoadGrouped();
  for (const Case& c : cases) {
    // Replacing the whole text makes the rows independent of each other. In the last row a mere
    // lookup changes the text: asking for position 0 drops the empty first line, so "\r\nA\r\n"
    // becomes "A\r\n".
    window->pszGroups = c.start;
    c.change(window);
    EXPECT_EQ(window->pszGroups, c.after) << c.what;
  }
}

TEST_F(WindowGroups, NamesAreFoundByPositionAndWithoutRegardToCase) {
  CWindow* window = LoadGrouped(u"\r\nAddress\r\nTotals\r\n");
  // The empty first line takes no position, so Address is 0, Totals is 1 and 2 lies past the end.
  // The check must be fatal because a string cannot be built from null.
  ASSERT_NE(window->pszGroupAt(0), nullptr);
  EXPECT_EQ(std::u16string(window->pszGroupAt(0)), u"Address");
  EXPECT_EQ(std::u16string(window->pszGroupAt(1)), u"Totals");
  EXPECT_EQ(window->pszGroupAt(2), nullptr);
  EXPECT_TRUE(window->bHasGroup(u"TOTALS"));
  // Only a whole name matches: "Total" is a mere prefix of "Totals", and an empty name is no
  // group.
  EXPECT_FALSE(window->bHasGroup(u"Total"));
  EXPECT_FALSE(window->bHasGroup(u""));
  window->pszGroups.clear();
  EXPECT_FALSE(window->bHasGroup(u"Totals"));
}

TEST_F(WindowGroups, AGroupsMembersAreTheFieldsThatNameIt) {
  CWindow* window = LoadGrouped();
  // Members come in the order of the field list, not by position: EDT_Street at y 30 stands before
  // EDT_Town at y 10.
  EXPECT_EQ(Names(window->CollectGroup(u"ADDRESS")), (std::vector<std::u16string>{u"EDT_Street", u"EDT_Town"}));
  EXPECT_EQ(Names(window->CollectGroup(u"Totals")), (std::vector<std::u16string>{u"EDT_Town", u"EDT_Sum"}));
  EXPECT_TRUE(window->CollectGroup(u"Tot").empty());
  EXPECT_TRUE(window->CollectGroup(u"").empty());
}

TEST_F(WindowGroups, TheLanguageReachesAGroupByItsNameAndActsOnEveryMember) {
  CWindow* window = LoadGrouped();
  CFieldGroup* group = GroupOf(window, u"Address");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(GroupOf(window, u"address"), group) << "one object per group";
  EXPECT_EQ(window->pFindByName(u"Nowhere", kFindChild), nullptr);
  EXPECT_EQ(group->nMemberCount(), 2);
  CTypedValue type;
  ASSERT_TRUE(bGetPropertyThroughTable(group, 26, &type));
  int32_t number = 0;
  type.nGetInt32(&number);
  EXPECT_EQ(number, 58);
  EXPECT_EQ(group->nTypeNameMessage(), 986u);

  // The state as a text holding a number reaches every member.
  CTypedValue state;
  state.SetString(u"4");
  ASSERT_TRUE(bSetPropertyThroughTable(group, 22, &state, nullptr));
  EXPECT_EQ(window->pFindField(u"EDT_Street")->nState, CField::kGreyed);
  EXPECT_EQ(window->pFindField(u"EDT_Town")->nState, CField::kGreyed);
  // EDT_Sum is only in Totals, so a write to Address must leave it active although EDT_Town
  // belongs to both groups.
  EXPECT_EQ(window->pFindField(u"EDT_Sum")->nState, CField::kActive);
  EXPECT_EQ(group->nState(), CField::kGreyed);
  CTypedValue greyed;
  ASSERT_TRUE(bGetPropertyThroughTable(group, 211, &greyed));
  greyed.nGetInt32(&number);
  EXPECT_EQ(number, 1);

  EXPECT_TRUE(group->bVisible());
  CTypedValue hidden;
  hidden.SetBoolean(0);
  ASSERT_TRUE(bSetPropertyThroughTable(group, 73, &hidden, nullptr));
  EXPECT_FALSE(window->pFindField(u"EDT_Street")->bVisible);
  EXPECT_FALSE(window->pFindField(u"EDT_Town")->bVisible);
  EXPECT_TRUE(window->pFindField(u"EDT_Sum")->bVisible);
  EXPECT_TRUE(window->pFindField(u"BTN_OK")->bVisible);
  EXPECT_FALSE(window->bGroupVisible(u"Address"));
  // A group's visibility is read from its first member. Totals begins with EDT_Town, hidden above
  // through Address, so the group counts as hidden while EDT_Sum still shows.
  EXPECT_FALSE(window->bGroupVisible(u"Totals")) << "its first member is hidden";
}

TEST_F(WindowGroups, AMemberWithoutThePropertyIsPassedOverSilently) {
  CWindow* window = LoadGrouped();
  constexpr uint32_t kThreeStates = 90, kCaption = 5;
  CTypedValue value;
  value.SetInt32(1);
  // The plain fields have no such property. Their refusals must not leave the not-available flag
  // set, since the write to the group as a whole is no error.
  window->SetGroupProperty(u"Address", kThreeStates, &value);
  EXPECT_FALSE(bNotAvailable()) << "the members' refusals leave no flag behind";
  CTypedValue out;
  EXPECT_FALSE(window->bGetGroupProperty(u"Address", kThreeStates, &out)) << "no member answers";
  EXPECT_FALSE(window->bGetGroupProperty(u"Nowhere", kCaption, &out));
  CTypedValue caption;
  caption.SetString(u"Town");
  // EDT_Town is the first member of Totals, so its caption is the one the group must return.
  window->pFindField(u"EDT_Town")->SetProperty5(&caption);
  ASSERT_TRUE(window->bGetGroupProperty(u"Totals", kCaption, &out)) << "the first member answers";
  const char16_t* text = nullptr;
  ASSERT_EQ(out.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Town");
}

TEST_F(WindowGroups, MembersAreOrderedByTheIntegerOfAProperty) {
  CWindow* window = LoadGrouped();
  window->AddGroup(u"All");
  // "Address" becomes "Address,All" and so on. BTN_OK is left out, which gives the group three
  // members and valid orders 0 to 2.
  for (const char16_t* name : {u"EDT_Street", u"EDT_Town", u"EDT_Sum"}) window->pFindField(name)->pszNote += u",All";
  CFieldGroup* group = GroupOf(window, u"All");
  ASSERT_NE(group, nullptr);
  constexpr uint32_t kPropertyY = 9;
  // y: Street 30, Town 10, Sum 20.
  EXPECT_EQ(std::u16string(group->pMemberByOrder(0, kPropertyY)->pszGetName()), u"EDT_Town");
  EXPECT_EQ(std::u16string(group->pMemberByOrder(1, kPropertyY)->pszGetName()), u"EDT_Sum");
  EXPECT_EQ(std::u16string(group->pMemberByOrder(2, kPropertyY)->pszGetName()), u"EDT_Street");
  // An order equal to the member count is already outside, and a negative one gives null too.
  EXPECT_EQ(group->pMemberByOrder(3, kPropertyY), nullptr);
  EXPECT_EQ(group->pMemberByOrder(-1, kPropertyY), nullptr);
}

TEST_F(WindowGroups, IndexingAGroupGivesItsMembersInCreationOrder) {
  CWindow* window = LoadGrouped();
  CFieldGroup* group = GroupOf(window, u"Totals");
  ASSERT_NE(group, nullptr);
  // Indexes here start at 1, unlike the orders of pMemberByOrder, which start at 0. With two
  // members, 0, 3 and -1 are the outside cases.
  struct Row {
    int32_t number;
    const char16_t* name;  // null: outside the group
  } rows[] = {{1, u"EDT_Town"}, {2, u"EDT_Sum"}, {0, nullptr}, {3, nullptr}, {-1, nullptr}};
  for (const Row& row : rows) {
    // A new error for each row, so the code left by a failed index cannot be mistaken for the
    // result of the next one.
    CXError error;
    ILanguageObject* member = group->pMemberAt(row.number, &error);
    if (!row.name) {
      EXPECT_EQ(member, nullptr) << row.number;
      EXPECT_EQ(error.nCode, 10055) << row.number;
      continue;
    }
    ASSERT_NE(member, nullptr) << row.number;
    EXPECT_EQ(std::u16string(member->pszGetName()), row.name);
    EXPECT_FALSE(error.bIsError());
    // pMemberAt hands the member over with a reference that the caller has to give back.
    member->nReleaseReference();
  }
}

TEST_F(WindowGroups, AGroupObjectOfTheFactoryAnswersNothing) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CFieldGroup::kControlType, &made), 0);
  // The cast relies on the type asked for in the line above, since the factory returns only the
  // base interface.
  auto* group = static_cast<CFieldGroup*>(made);
  EXPECT_EQ(group->nMemberCount(), 0);
  EXPECT_FALSE(group->bVisible());
  EXPECT_EQ(group->pMemberByOrder(0, 9), nullptr);
  CTypedValue value;
  value.SetInt32(3);
  // Writing to a group without members succeeds, as there is nobody to refuse it.
  EXPECT_TRUE(bSetPropertyThroughTable(group, 22, &value, nullptr));
  ASSERT_TRUE(bGetPropertyThroughTable(group, 20, &value));
  // Starting from -1 proves that the 0 comes from the property and is not left over.
  int32_t number = -1;
  value.nGetInt32(&number);
  EXPECT_EQ(number, 0);
  group->Release();
}

TEST_F(WindowGroups, AGroupObjectOutlivingItsWindowAnswersNothing) {
  CWindow* window = LoadGrouped();
  CFieldGroup* group = GroupOf(window, u"Totals");
  ASSERT_NE(group, nullptr);
  // Without this reference the group could be gone together with its window, and the calls below
  // would use a dead object.
  group->AddReference();
  windows.clear();
  window->DestroyOwnWindow();
  window->nReleaseReference();
  EXPECT_EQ(group->nMemberCount(), 0);
  group->Release();
}

TEST_F(WindowGroups, AResetReachesTheGroupsMembersOnly) {
  CWindow* window = LoadGrouped();
  // Counts the value writes of one field. The count is never set back here, so later expectations
  // build on earlier resets.
  auto writes = [&](const char16_t* name) { return static_cast<CPlainField*>(window->pFindField(name))->valueWrites; };
  window->ResetGroup(u"Totals", 2);
  EXPECT_EQ(writes(u"EDT_Street"), 0);
  EXPECT_EQ(writes(u"EDT_Town"), 1);
  EXPECT_EQ(writes(u"EDT_Sum"), 1);
  window->ResetGroup(u"Nowhere", 2);
  window->ResetGroup(u"", 2);
  // Still 1 from the reset of Totals: an unknown group and an empty name reach no field.
  EXPECT_EQ(writes(u"EDT_Sum"), 1);
  window->ResetFields(2);
  EXPECT_EQ(writes(u"EDT_Street"), 1);
  // BTN_OK is in no group, so its first write comes from the reset of the whole window.
  EXPECT_EQ(writes(u"BTN_OK"), 1);
}

}  // namespace
