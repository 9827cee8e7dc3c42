#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

std::u16string Str(const char16_t* text) { return text ? text : u"(null)"; }

class MembersTest : public ::testing::Test {
protected:
  FakeComponent vm{0}, controls{1}, model{70};
  CLanguageDictionary dictionary;
};

TEST_F(MembersTest, UsablePropertiesBecomeMembersFoundByName) {
  vm.AddProperty(vm.Names(u"Valeur", u"Value"), 3, {0, 8, 0});
  vm.AddProperty(vm.Names(u"Inutile", u"Useless"), 4, {0, 1, 2});  // neither 8 nor 4
  vm.AddProperty(vm.Names(u"Cachée", u"Hidden"), 5, {4, 0, 0}, kElementHidden);
  vm.AddProperty(vm.Names(u"Libellé", u"libelle", true), 6, {4, 0, 0});
  vm.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, true, nullptr));

  CMemberName* value = dictionary.pFindMemberName(u"Value");
  ASSERT_NE(value, nullptr);
  CMemberDesc* member = value->members[2];
  ASSERT_NE(member, nullptr);
  ASSERT_NE(dictionary.pFindMemberName(u"Valeur"), nullptr);
  EXPECT_EQ(dictionary.pFindMemberName(u"Valeur")->members[2], member);
  EXPECT_TRUE(member->bReadableBy(1));
  EXPECT_FALSE(member->bWritableBy(1));
  EXPECT_EQ(member->restrictions, kMemberNoWrite);
  EXPECT_EQ(member->nMemberIndex(), 3u);
  EXPECT_EQ(dictionary.pFindMemberName(u"Useless"), nullptr);
  EXPECT_EQ(dictionary.pFindMemberName(u"Hidden"), nullptr);
  // Names differing only by case or accents register one entry.
  EXPECT_NE(dictionary.pFindMemberName(u"Libellé"), nullptr);
  EXPECT_EQ(dictionary.pFindMemberName(u"libelle"), nullptr);
  EXPECT_EQ(Str(dictionary.pszComponentMemberName(0, 3, 1)), u"Value");
  EXPECT_EQ(Str(dictionary.pszMemberName(&vm.properties[0], 0)), u"Valeur");
  EXPECT_EQ(Str(dictionary.pszModuleMemberName(2, 4, 0)), u"");

  CXError error;
  EXPECT_EQ(dictionary.pVmProperty(u"Valeur", &error), member);
  EXPECT_EQ(dictionary.pVmProperty(u"Inconnue", &error), nullptr);
  EXPECT_EQ(error.nCode, 1180);
}

TEST_F(MembersTest, HiddenPropertiesCountWithTheAllElementsSwitch) {
  vm.AddProperty(vm.Names(u"Cachée", u"Hidden"), 5, {4}, kElementHidden);
  vm.Seal();
  dictionary.SetAllElements(true);
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, true, nullptr));
  EXPECT_NE(dictionary.pFindMemberName(u"Hidden"), nullptr);
}

TEST_F(MembersTest, TwoComponentsShareOneEntryWithCombinedFlags) {
  vm.AddProperty(vm.Names(u"Nom", u"Name"), 1, {8}, 0x1 | 0x10 | 0x2);
  vm.Seal();
  controls.AddProperty(controls.Names(u"Nom", u"Name"), 7, {4}, 0x1 | 0x20);
  controls.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, false, nullptr));
  ASSERT_TRUE(dictionary.bRegisterComponent(controls, false, nullptr));
  EXPECT_EQ(dictionary.pFindMemberName(u"Name"), nullptr);  // names come on first need
  EXPECT_EQ(Str(dictionary.pszComponentMemberName(0, 1, 1)), u"Name");
  EXPECT_EQ(Str(dictionary.pszComponentMemberName(1, 7, 0)), u"Nom");
  CMemberName* entry = dictionary.pFindMemberName(u"Nom");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->nMemberSlots(), 2);
  EXPECT_NE(entry->members[2], nullptr);
  EXPECT_NE(entry->members[3], nullptr);
  EXPECT_EQ(entry->flagsLow, 0x1u);
  EXPECT_EQ(dictionary.pFirstMemberName(3), entry);
  EXPECT_EQ(dictionary.pNextMemberName(3), dictionary.pFindMemberName(u"Name"));
  EXPECT_EQ(dictionary.pNextMemberName(3), nullptr);
}

TEST_F(MembersTest, ComponentTypeMembersPerColumn) {
  uint32_t sameInTwo = model.Names({{0, 0, 0, u"Début"}, {1, 1, 0, u"debut"}, {2, 2, 2, u"开始"}});
  uint32_t onlyChinese = model.Names({{2, 2, 2, u"结束"}});
  uint32_t hidden = model.Names({{0, 0, 0, u"Secret"}});
  uint32_t indexer = model.Names({{0, 0, 0, u"Élément"}, {1, 1, 1, u"Item"}});
  static SPropertyMemberRecord properties[3] = {};
  properties[0].name = sameInTwo;
  properties[0].getter = 1;
  properties[0].bits = kPropertyDefault;
  properties[0].memberNumber = 40;
  properties[1].name = onlyChinese;
  properties[1].setter = 1;
  properties[2].name = hidden;
  properties[2].flags = kElementHidden;
  static SOperationMemberRecord operations[2] = {};
  operations[0].name = indexer;
  operations[0].kind = 8;
  operations[1].name = indexer;
  operations[1].kind = 13;
  operations[1].bits2 = kOperationPreferred;
  STypeRecord& record = model.AddType("+:070:0:MODEL:RendezVous", model.Names(u"RendezVous", u"Appointment"));
  record.propertyCount = 3;
  record.properties = reinterpret_cast<uintptr_t>(properties);
  record.operationCount = 2;
  record.operations = reinterpret_cast<uintptr_t>(operations);
  model.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));

  auto& type = *static_cast<CComponentType*>(dictionary.pFindOrCreateType(u"+:070:0")->pNamedType());
  ASSERT_EQ(type.properties.size(), 3u);  // Début (0, 1), 开始 (2), 结束
  CComponentPropertyEntry* start = type.propertyTable[0][0];
  EXPECT_EQ(type.propertyTable[1][0], start);
  EXPECT_EQ(start->columnBits, 3u);
  EXPECT_EQ(start->readWrite, 1);
  EXPECT_EQ(type.propertyTable[2][0]->name, u"开始");
  EXPECT_EQ(type.defaultMember, start);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(type.propertyTable[c][1]->name, u"结束");
  EXPECT_EQ(type.propertyTable[0][2], nullptr);
  EXPECT_EQ(type.propertyTable[0][1]->readWrite, 2);
  EXPECT_NE(dictionary.pFindMemberName(u"Début"), nullptr);  // declared

  EXPECT_EQ(pFindOperationOfKind(type, 13), type.namedItems[2].get());
  EXPECT_EQ(pFindOneIndexOperation(type, false)->operationKind, 8);
  EXPECT_EQ(pFindOneIndexOperation(type, true)->operationKind, 13);
  EXPECT_EQ(pFindTwoIndexOperation(type), nullptr);
  EXPECT_EQ(std::u16string(dictionary.pszTypeMemberName(70, 0, 0, 1)), u"Début");
}

}  // namespace
