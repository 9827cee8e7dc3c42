#include <gtest/gtest.h>

#include <string>

#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

TEST(TypeDescriptorTest, KeyAndNumbers) {
  struct Case { const char16_t* text; const char16_t* key; int32_t component, index; } cases[] = {
      {u"+:070:0:MODEL:RendezVous", u"+:070:0", 70, 0},
      {u"+:000:13:VM:2`TâcheParallèle", u"+:000:13", 0, 13},
      {u"+:070:0", u"+:070:0", -1, -1},
      {u"Libre", u"Libre", -1, -1},
  };
  for (const Case& c : cases) {
    STypeDescriptor parsed = ParseTypeDescriptor(c.text);
    EXPECT_EQ(parsed.key, c.key);
    EXPECT_EQ(parsed.component, c.component);
    EXPECT_EQ(parsed.typeIndex, c.index);
  }
  EXPECT_EQ(TypeKey(7, 12), u"+:007:12");
}

TEST(TypeDescriptorTest, DescriptionNames) {
  struct Case { int32_t column; const char16_t* name; int32_t kind; const char16_t* expected; } cases[] = {
      {0, u"Procédure", 0, u"Description Procédure"},
      {0, u"une", 1, u"Description d'une"},
      {0, u"Élément", 1, u"Description de Élément"},
      {0, u"Objet", 2, u"Descriptions d'Objet"},
      {0, u"Cadre", 2, u"Descriptions de Cadre"},
      {1, u"Frame", 1, u"Frame Description"},
      {1, u"Frame", 2, u"Frame Descriptions"},
      {2, u"框架", 0, u"框架描述"},
      {kColumnEvery, u"X", 2, u"X"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeDescriptionName(c.column, c.name, c.kind), c.expected) << c.column;
}

class TypeRegistryTest : public ::testing::Test {
protected:
  FakeComponent vm{0}, com{10}, model{70};
  CLanguageDictionary dictionary;
};

TEST_F(TypeRegistryTest, DescriptorWithAndWithoutNameFindTheSameType) {
  const CValueType* full = dictionary.pFindOrCreateType(u"+:070:0:MODEL:RendezVous");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->nCode(), kVtNamedType);
  EXPECT_EQ(dictionary.pFindOrCreateType(u"+:070:0"), full);
  EXPECT_EQ(dictionary.pFindOrCreateType(u"+:070:0:AUTRE:Nom"), full);
  EXPECT_NE(dictionary.pFindOrCreateType(u"+:070:1"), full);
  CValueType byId;
  ASSERT_TRUE(dictionary.bFindTypeById(70, 0, byId));
  EXPECT_EQ(byId.pObject(), full->pObject());
  byId.Release();
  EXPECT_FALSE(dictionary.bFindTypeById(70, 9, byId));
}

TEST_F(TypeRegistryTest, RecordsRegisterNamesAliasesAndSlots) {
  model.AddType("+:070:0:MODEL:RendezVous", model.Names({{0, 0, 0, u"RendezVous,RendezVousPluriel"}, {1, 1, 1, u"Appointment"}}));
  model.Seal();
  com.AddType("+:010:15:COM:RendezVous_COM>+:070:0:MODEL:RendezVous", com.Names({{0, 0, 0, u"RendezVousCOM"}}));
  com.Seal();
  // A reference from compiled code before the owner registered.
  const CValueType* early = dictionary.pFindOrCreateType(u"+:070:0");
  ASSERT_TRUE(dictionary.bRegisterComponent(com, true, nullptr));
  ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));

  auto* type = static_cast<CComponentType*>(early->pNamedType());
  EXPECT_EQ(type->record, model.typeRecords[0]);
  EXPECT_EQ(dictionary.pFindOrCreateType(u"+:010:15"), early);
  for (const char16_t* name : {u"rendezvous", u"RendezVousPluriel", u"APPOINTMENT", u"RendezVousCOM"})
    EXPECT_EQ(dictionary.pFindTypeByName(name), early) << std::u16string(name).size();
  EXPECT_EQ(dictionary.pFindTypeByName(u"Inconnu"), nullptr);
  EXPECT_EQ(std::u16string(dictionary.pszTypeName(70, 0, 1)), u"Appointment");
  EXPECT_EQ(std::u16string(dictionary.pszTypeName(70, 0, 2)), u"Appointment");
  EXPECT_EQ(type->secondName[0], u"RendezVousPluriel");
  EXPECT_EQ(type->name, u"RendezVous");
}

TEST_F(TypeRegistryTest, VmTypesGetDescriptionNamesAndGenericFormsLink) {
  vm.AddType("+:000:5:VM:Procédure", vm.Names({{0, 0, 0, u"Procédure"}, {1, 1, 1, u"Procedure"}}));
  vm.AddType("+:000:10:VM:TâcheParallèle", vm.Names({{0, 0, 0, u"TâcheParallèle"}}));
  vm.AddType("+:000:13:VM:2`TâcheParallèle", vm.Names({{0, 0, 0, u"2`TâcheParallèle"}}));
  vm.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, true, nullptr));

  auto* procedure = static_cast<CComponentType*>(dictionary.pFindOrCreateType(u"+:000:5")->pNamedType());
  EXPECT_TRUE(procedure->hasDescriptionNames);
  EXPECT_EQ(procedure->firstName[0], u"Description de Procédure");
  EXPECT_EQ(procedure->firstName[1], u"Procedure Description");
  EXPECT_EQ(procedure->plainName[0], "Procedure");
  EXPECT_EQ(dictionary.pFindTypeByName(u"procedure"), dictionary.pFindOrCreateType(u"+:000:5"));

  auto* task = static_cast<CComponentType*>(dictionary.pFindOrCreateType(u"+:000:10")->pNamedType());
  auto* generic = static_cast<CComponentType*>(dictionary.pFindOrCreateType(u"+:000:13")->pNamedType());
  EXPECT_EQ(task->genericForm2, generic);
  EXPECT_TRUE(generic->name.empty());  // a generic form registers no name
}

TEST_F(TypeRegistryTest, ValueTypeWordsResolveThroughTheDescriptorList) {
  model.descriptors = {"+:070:0:MODEL:RendezVous", "+:070:1:MODEL:Agenda", "+:070:2:MODEL:Tache"};
  model.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));
  CValueType out;
  ASSERT_TRUE(dictionary.bResolveValueType(70, 3u << 16 | 111, out));
  EXPECT_EQ(out.nCode(), 111);
  EXPECT_EQ(out.pObject(), dictionary.pFindOrCreateType(u"+:070:2")->pObject());
  out.Release();
  EXPECT_FALSE(dictionary.bResolveValueType(70, 4u << 16 | 111, out));
  EXPECT_FALSE(dictionary.bResolveValueType(71, 1u << 16 | 133, out));
  ASSERT_TRUE(dictionary.bResolveValueType(70, 8, out));  // a plain code
  EXPECT_EQ(out.nCode(), 8);
  EXPECT_EQ(out.pObject(), nullptr);
}

TEST_F(TypeRegistryTest, DamagedTypeRecordsAreRefusedWithoutHarm) {
  struct Case { const char* descriptor; const char16_t* name; bool kept; } cases[] = {
      {"+:070:3:MODEL:Carnet", u"Carnet", true},
      {"+:070:4:", u"Bloc", true},                  // the last fields may be empty
      {"+:070:5", u"Court", false},                 // one field short
      {"+:070:", u"Vide", false},                   // one byte and two fields short
      {"+:071:6:MODEL:Autre", u"Autre", false},     // another component's number
      {"+:070:-1:MODEL:Negatif", u"Negatif", false},
      {"", u"Rien", false},
      {nullptr, u"Nul", false},
  };
  for (const Case& c : cases) model.AddType(c.descriptor, model.Names(c.name, c.name));
  model.AddType("+:070:7:MODEL:SansNom", 99);  // a name number past the block
  model.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));
  for (const Case& c : cases) EXPECT_EQ(dictionary.pFindTypeByName(c.name) != nullptr, c.kept) << c.descriptor;
  CValueType out;
  EXPECT_FALSE(dictionary.bFindTypeById(70, 5, out));
  EXPECT_FALSE(dictionary.bFindTypeById(71, 6, out));
  EXPECT_FALSE(dictionary.bFindTypeById(70, 7, out));
  ASSERT_TRUE(dictionary.bFindTypeById(70, 3, out));
  out.Release();
}

}  // namespace
