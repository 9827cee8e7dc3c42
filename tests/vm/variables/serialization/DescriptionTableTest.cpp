// The table of data-file and class descriptions met by a serialisation:
// the items that take part, entries found and added, entries listed by the
// input matched by name, and the extension block of a member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/variables/serialization/DescriptionTable.h"

using namespace testclasses;

namespace {

// Checks how a CDescriptionTable turns descriptions of data files and classes into numbered
// entries, and which of their members those entries keep. Descriptions are built by hand, with
// Item supplying one item with its flags and attributes, and the entry that comes back is
// inspected. Two paths lead into the table: the FindOrAdd calls make an entry from a description,
// while pAddListed followed by MatchFileEntry ties a description to an entry that is already
// there. Entries point at the caller's items and files, so a description has to outlive the checks
// that compare those addresses.
SDataItemDescription Item(std::u16string name, uint32_t nFlags = 0, std::vector<SItemAttribute> attributes = {}) {
  return {std::move(name), nFlags, std::move(attributes)};
}

TEST(DescriptionTable, ItemTakesPartByItsFlagsAttributesAndTheMode) {
  const SItemAttribute modeOne{kItemAttrModeOne, kTypeBoolean, 1};
  struct SCase {
    const char* name;
    SDataItemDescription item;
    bool modes[4];  // modes 0 to 3
  };
  // Attribute 26 counts as true for a boolean 1 or an integer 7 and as false for zero. A Real64
  // holding 1 gives the same answer as false, so the attribute's type matters as well as its
  // value. The mode-one attribute swaps modes 0 and 2 for modes 0, 1 and 3.
  const SCase cases[] = {
      {"plain", Item(u"A"), {true, false, true, false}},
      {"flag 0x40", Item(u"A", kItemNotSerialised), {false, false, false, false}},
      {"other flags", Item(u"A", 0x3f), {true, false, true, false}},
      {"mode-one attribute", Item(u"A", 0, {modeOne}), {true, true, false, true}},
      {"attribute 26 boolean true", Item(u"A", 0, {{kItemAttrSerialised, kTypeBoolean, 1}}), {true, false, true, false}},
      {"attribute 26 boolean false", Item(u"A", 0, {{kItemAttrSerialised, kTypeBoolean, 0}}), {false, false, false, false}},
      {"attribute 26 integer 7", Item(u"A", 0, {{kItemAttrSerialised, kTypeInt32, 7}}), {true, false, true, false}},
      {"attribute 26 unsigned 0", Item(u"A", 0, {{kItemAttrSerialised, kTypeUInt32, 0}}), {false, false, false, false}},
      {"attribute 26 of another type", Item(u"A", 0, {{kItemAttrSerialised, kTypeReal64, 1}}), {false, false, false, false}},
      {"attribute 26 false with mode one", Item(u"A", 0, {modeOne, {kItemAttrSerialised, kTypeInt32, 0}}),
       {false, false, false, false}},
  };
  for (const SCase& c : cases)
    for (uint32_t mode = 0; mode < 4; ++mode)
      EXPECT_EQ(bMemberTakesPart(c.item, mode), c.modes[mode]) << c.name << ", mode " << mode;
}

// Numbers count from 0 in the order of adding. Owner and name are joined by a dot, and an empty
// owner adds no dot, so the second file is plain Loose in both its names.
TEST(DescriptionTable, FileEntriesAreNamedNumberedAndFoundAgain) {
  SDataFileDescription customers{u"Shop", u"Customer",
                                 {Item(u"Id"), Item(u"Hidden", kItemNotSerialised), Item(u"Name")},
                                 {Item(u"ById")}};
  SDataFileDescription loose{u"", u"Loose", {Item(u"X")}, {}};
  CDescriptionTable table;
  SClassEntry* pCustomers = table.FindOrAddFileEntry(customers);
  SClassEntry* pLoose = table.FindOrAddFileEntry(loose);
  EXPECT_EQ(pCustomers->nId, 0u);
  EXPECT_EQ(pLoose->nId, 1u);
  EXPECT_EQ(pCustomers->qualifiedName, u"Shop.Customer");
  EXPECT_EQ(pCustomers->shortName, u"Customer");
  EXPECT_EQ(pLoose->qualifiedName, u"Loose");
  EXPECT_EQ(pLoose->shortName, u"Loose");
  // One slot per item, the item set only when it takes part, unmatched.
  ASSERT_EQ(pCustomers->members.size(), 3u);
  // Addresses are compared, not names: the slot points into the caller's description, and slot
  // index equals item index even with the hidden item in between.
  EXPECT_EQ(pCustomers->members[0].pItem, &customers.items[0]);
  EXPECT_EQ(pCustomers->members[1].pItem, nullptr);
  EXPECT_EQ(pCustomers->members[2].pItem, &customers.items[2]);
  EXPECT_EQ(pCustomers->members[2].nPosition, -1);
  ASSERT_EQ(pCustomers->keys.size(), 1u);
  EXPECT_EQ(pCustomers->keys[0].pItem, &customers.keys[0]);
  // Unlike the slots, the list of names is packed: Name is slot 2 but the second of two names.
  EXPECT_EQ(pCustomers->memberNames, (std::vector<std::u16string>{u"Id", u"Name"}));
  // Found again, it becomes the current entry.
  EXPECT_EQ(table.pCurrent(), pLoose);
  EXPECT_EQ(table.FindOrAddFileEntry(customers), pCustomers);
  EXPECT_EQ(table.pCurrent(), pCustomers);
  EXPECT_EQ(table.Entries().size(), 2u);
}

TEST(DescriptionTable, ListedFileEntryIsMatchedByExactNames) {
  SDataFileDescription file{u"Shop", u"Customer",
                            {Item(u"Id"), Item(u"name"), Item(u"Name"), Item(u"Hidden", kItemNotSerialised),
                             Item(u"Gone")},
                            {Item(u"Id")}};
  CDescriptionTable table;
  // Stands for an entry as the input lists it: its number 7 is given, not counted by the table.
  SClassEntry listed;
  listed.nId = 7;
  listed.qualifiedName = u"Shop.Customer";
  listed.shortName = u"Customer";
  listed.memberNames = {u"Name", u"Hidden", u"Id", u"Name"};
  SClassEntry* pListed = table.pAddListed(listed);
  SClassEntry* pEntry = table.MatchFileEntry(file);
  ASSERT_EQ(pEntry, pListed);
  EXPECT_EQ(pEntry->pFile, &file);
  struct SRow {
    int32_t nPosition;
    bool bItem;
  };
  // The rows follow the file's items against the listed Name, Hidden, Id, Name. Id is at 2; name
  // differs in case and stays at -1; Name occurs at 0 and 3 and takes 0; Hidden is listed at 1 but
  // takes no part, so it gets neither item nor position; Gone takes part but is not listed.
  const SRow rows[] = {{2, true}, {-1, true}, {0, true}, {-1, false}, {-1, true}};
  ASSERT_EQ(pEntry->members.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pEntry->members[i].nPosition, rows[i].nPosition);  // case counts; the first equal name
    EXPECT_EQ(pEntry->members[i].pItem != nullptr, rows[i].bItem);
  }
  ASSERT_EQ(pEntry->keys.size(), 1u);
  // Keys are looked up in the same list of member names, where Id is at 2.
  EXPECT_EQ(pEntry->keys[0].nPosition, 2);
  // Matched once: a second description of that name leaves it alone.
  SDataFileDescription other{u"Shop", u"Customer", {Item(u"Name")}, {}};
  EXPECT_EQ(table.MatchFileEntry(other), pEntry);
  EXPECT_EQ(pEntry->pFile, &file);
  // A file the input does not list has no entry, nor has a file of the
  // listed file's short name under no owner or another owner.
  const SDataFileDescription absent[] = {
      {u"Shop", u"Order", {}, {}}, {u"", u"Customer", {}, {}}, {u"Bank", u"Customer", {}, {}}};
  for (size_t i = 0; i < std::size(absent); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.MatchFileEntry(absent[i]), nullptr);
  }
  EXPECT_EQ(table.pEntryById(7), pEntry);
  // Lookup goes by the number, not by the index: the single entry sits first but is number 7.
  EXPECT_EQ(table.pEntryById(0), nullptr);
}

// The class entry has a slot for each of its own variables, with a null member where one takes no
// part. The base appears by name and not through its members.
TEST(DescriptionTable, ClassEntriesKeepTheMembersThatTakePart) {
  CClassDescription* base = NewClass(u"Base");
  Finish(base);
  CClassDescription* cls = NewClass(u"Order", {base});
  CVariableEntry* total = AddVariable(cls, u"Total", 0);
  AddVariable(cls, u"Shared", 0, kMemberStatic | 2);
  CVariableEntry* count = AddVariable(cls, u"Count", 4);
  Finish(cls);
  CDescriptionTable table;
  SClassEntry* pBase = table.FindOrAddClassEntry(base, base);
  SClassEntry* pEntry = table.FindOrAddClassEntry(cls, cls);
  EXPECT_EQ(pBase->nId, 0u);
  EXPECT_EQ(pEntry->nId, 1u);
  EXPECT_EQ(pEntry->shortName, u"Order");
  EXPECT_EQ(pEntry->pScope, cls);
  ASSERT_EQ(pEntry->members.size(), 3u);
  EXPECT_EQ(pEntry->members[0].pMember, total);
  EXPECT_EQ(pEntry->members[1].pMember, nullptr);  // static: no part
  EXPECT_EQ(pEntry->members[2].pMember, count);
  EXPECT_EQ(pEntry->memberNames, (std::vector<std::u16string>{u"Total", u"Count"}));
  EXPECT_EQ(pEntry->baseNames, (std::vector<std::u16string>{u"Base"}));
  EXPECT_EQ(table.FindOrAddClassEntry(base, base), pBase);
  EXPECT_EQ(table.pCurrent(), pBase);
  EXPECT_EQ(table.Entries().size(), 2u);
  Free({cls, base});
}

// The last of the 16 bytes checked for zero is set to 9; a block made anew on a later request
// would lose it or lie at another address.
TEST(DescriptionTable, MemberExtensionIsMadeZeroFilledOnceAndKept) {
  CClassDescription* cls = NewClass(u"Order");
  CVariableEntry* member = AddVariable(cls, u"Total", 0);
  uint8_t* pBlock = pGetMemberExtension(*member);
  ASSERT_NE(pBlock, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(pBlock, pBlock + 16), std::vector<uint8_t>(16, 0));
  pBlock[15] = 9;
  EXPECT_EQ(pGetMemberExtension(*member), pBlock);
  EXPECT_EQ(pGetMemberExtension(*member)[15], 9);
  Free({cls});
}

}  // namespace
