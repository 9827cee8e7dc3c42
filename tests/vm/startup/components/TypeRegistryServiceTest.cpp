// Service 9 as a component library uses it: through ITypeRegistry only.
#include <gtest/gtest.h>

#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/startup/components/TypeRegistryService.h"

namespace {

using namespace dictionary_test;

class TypeRegistryServiceTest : public ::testing::Test {
protected:
  CLanguageDictionary dictionary;
  CTypeRegistry service{*dictionary.pTypesInterface()};
  ITypeRegistry* registry = &service;
};

TEST_F(TypeRegistryServiceTest, DescriptorsFindOneTypeAndAliasesFindTheirTarget) {
  FakeComponent com{10}, model{70};
  model.AddType("+:070:0:MODEL:RendezVous", model.Names({{0, 0, 0, u"RendezVous"}}));
  model.Seal();
  com.AddType("+:010:15:COM:RendezVous_COM>+:070:0:MODEL:RendezVous", com.Names({{0, 0, 0, u"RendezVousCOM"}}));
  com.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(com, true, nullptr));
  ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));

  void* type = registry->FindOrCreateType(u"+:070:0:MODEL:RendezVous", 0);
  ASSERT_NE(type, nullptr);
  auto* valueType = static_cast<const CValueType*>(type);
  EXPECT_EQ(valueType->nCode(), kVtNamedType);
  auto* description = static_cast<CComponentType*>(valueType->pNamedType());
  EXPECT_EQ(description->record, model.typeRecords[0]);
  EXPECT_EQ(registry->FindOrCreateType(u"+:070:0", 0), type);
  EXPECT_EQ(registry->FindOrCreateType(u"+:010:15:COM:RendezVous_COM", 0), type);
  EXPECT_EQ(static_cast<const void*>(dictionary.pFindOrCreateType(u"+:070:0:MODEL:RendezVous")), type);
}

TEST_F(TypeRegistryServiceTest, UnknownDescriptorsAreCreatedOnceAndNullIsRefused) {
  void* first = registry->FindOrCreateType(u"+:055:3:AUTRE:Inconnu", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<CComponentType*>(static_cast<const CValueType*>(first)->pNamedType())->record, nullptr);
  EXPECT_EQ(registry->FindOrCreateType(u"+:055:3:AUTRE:Inconnu", 0), first);
  EXPECT_EQ(registry->FindOrCreateType(nullptr, 0), nullptr);
}

}  // namespace
