// The virtual machine's object types "Cadre", "COMObjet", "GUID", "API", "MembreVariant",
// "SignalAutomatique" and "SignalManuel": registered in the dictionary by descriptor, and a
// variable declared with one of them gets a new object from its creator.
#include "vm/variables/signals/VmObjectTypes.h"

#include <gtest/gtest.h>

#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/Signal.h"
#include "vm/variables/signals/VmComObject.h"
#include "vm/variables/signals/VmFrameSettings.h"
#include "vm/variables/signals/VmGuid.h"

namespace {

TEST(VmObjectTypes, EachRegisteredTypeMakesItsOwnObject) {
  CLanguageDictionary dictionary;
  ASSERT_TRUE(bRegisterVmObjectTypes(dictionary));
  struct Case {
    const char16_t* pszKey;  // how compiled code may name the type
    const void* pTypeInfo;
  };
  const Case cases[] = {
      {u"+:000:3", &kApiDescriptionType},
      {u"+:000:11:VM:SignalAutomatique", &kAutomaticSignalType},
      {u"+:000:12", &kManualSignalType},
      {u"+:000:0:VM:Cadre", &kFrameSettingsType},
      {u"+:000:2", &kGuidType},
      {u"+:000:1:VM:COMObjet", &kComObjectType},
  };
  for (const Case& c : cases) {
    const CValueType* type = dictionary.pFindOrCreateType(c.pszKey);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->nCode(), kVtNamedType);
    EXPECT_EQ(pComponentTypeOf(*type)->component, 0) << "registered with its full descriptor";
    IObjectBase* object = pCreateVmObject(*type, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->pGetStaticTypeInfo(), c.pTypeInfo);
    EXPECT_EQ(object->pGetElementRef()->Release(), 1) << "the creator's count is the caller's";
    static_cast<CVmTypeInstance*>(object)->Release();
  }
  // Another machine type, and a component's type, have no creator here.
  EXPECT_EQ(pVmObjectCreator(*dictionary.pFindOrCreateType(u"+:000:5:VM:Procédure")), nullptr);
  EXPECT_EQ(pVmObjectCreator(*dictionary.pFindOrCreateType(u"+:070:3:MODEL:Agenda")), nullptr);
  EXPECT_EQ(pVmObjectCreator(CValueType(8, 0)), nullptr);
}

// A variant member made by its type is an empty root node.
TEST(VmObjectTypes, ANewVariantMemberIsAnEmptyNode) {
  CLanguageDictionary dictionary;
  ASSERT_TRUE(bRegisterVmObjectTypes(dictionary));
  IObjectBase* object = pCreateVmObject(*dictionary.pFindOrCreateType(u"+:000:9"), nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->pGetStaticTypeInfo(), CVariantMember::pTypeInfo());
  CVariantMember* node = CVariantMember::pFromObject(object);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->Name().empty());
  EXPECT_EQ(node->pParent(), nullptr);
  EXPECT_EQ(node->nFlags(), 0u);
  EXPECT_TRUE(node->Value().bIsEmpty());
  EXPECT_EQ(node->nChildCount(), 0);
  EXPECT_EQ(node->Release(), 0) << "the creator's count is the caller's";
}

TEST(VmObjectTypes, SignalsStartClosedUnlessTheLanguageGivesZero) {
  CLanguageDictionary dictionary;
  ASSERT_TRUE(bRegisterVmObjectTypes(dictionary));
  const int32_t zero = 0, one = 1;
  struct Case {
    const char16_t* pszDescriptor;
    const int32_t* pnArgument;
    int nFirstWait, nSecondWait;
  };
  const Case cases[] = {
      {u"+:000:11", nullptr, 1, 1},  // no argument: closed
      {u"+:000:11", &one, 1, 1},
      {u"+:000:11", &zero, 0, 1},    // open; one waiter passes, then it closes itself
      {u"+:000:12", nullptr, 1, 1},
      {u"+:000:12", &zero, 0, 0},    // open until reset
  };
  for (const Case& c : cases) {
    IObjectBase* object = pCreateVmObject(*dictionary.pFindOrCreateType(c.pszDescriptor), c.pnArgument);
    ASSERT_NE(object, nullptr);
    auto* signal = static_cast<CSignalInstance*>(object);
    EXPECT_EQ(signal->Signal().nWaitTimeout(0), c.nFirstWait) << int(c.pnArgument ? *c.pnArgument : -1);
    EXPECT_EQ(signal->Signal().nWaitTimeout(0), c.nSecondWait);
    signal->Release();
  }
}

TEST(VmObjectTypes, ANewApiDescriptionIsEmpty) {
  CLanguageDictionary dictionary;
  ASSERT_TRUE(bRegisterVmObjectTypes(dictionary));
  auto* api = static_cast<CApiDescription*>(pCreateVmObject(*dictionary.pFindOrCreateType(u"+:000:3"), nullptr));
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->nNumber(), -1);
  EXPECT_EQ(api->nAddress(), 0u);
  EXPECT_EQ(api->Options(), 2u);
  EXPECT_EQ(api->Parameters().nCount(), 0);
  api->Release();
}

}  // namespace
