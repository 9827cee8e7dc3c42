#include "vm/builtins/propertynodes/PropertyReferences.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/code/memberpaths/AccessPaths.h"

namespace {

using namespace dictionary_test;

// The control library (component 1) publishes its properties for the gate
// family, the machine (component 0) its own.
class PropertyReferencesTest : public ::testing::Test {
 protected:
  PropertyReferencesTest() {
    controls.AddProperty(controls.Names(u"Libellé", u"Caption"), 7, {0, 12});
    controls.Seal();
    vm.AddProperty(vm.Names(u"Valeur", u"Value"), 3, {0, 8});
    vm.Seal();
    EXPECT_TRUE(dictionary.bRegisterComponent(controls, true, nullptr));
    EXPECT_TRUE(dictionary.bRegisterComponent(vm, true, nullptr));
  }

  FakeComponent vm{0}, controls{1};
  CLanguageDictionary dictionary;
};

struct ReferenceCase {
  int32_t family;
  const char16_t* name;
  bool found;
};

TEST_F(PropertyReferencesTest, PropertiesAreFoundInTheirFamilyOnly) {
  const ReferenceCase cases[] = {
      {kFamilyGate, u"Caption", true},
      {kFamilyGate, u"Libellé", true},
      {kFamilyGate, u"Value", false},         // a property of another family
      {kFamilyOwnProperty, u"Caption", false},
      {kFamilyGate, u"Unknown", false},
      {-1, u"Caption", false},                // no such family
      {9, u"Caption", false},
  };
  for (const ReferenceCase& c : cases) {
    CXError error;
    IPathNode* pReference = pPropertyRefByNameIn(&dictionary, c.family, c.name, &error);
    EXPECT_EQ(pReference != nullptr, c.found) << c.family;
    EXPECT_EQ(error.nCode, c.found ? 0u : uint32_t(kErrUnknownComponentProperty)) << c.family;
    if (pReference) pReference->Release();
  }
}

TEST(PropertyReferences, NodeAsksItsOwnFamilyAndForwardsItsDescription) {
  FakeTarget control{u"BTN", kTargetFamilyControl, 1};
  control.AddRef();
  CAccessNode* pNode = pNewControlNode(&control, 0);
  ASSERT_NE(pNode, nullptr);
  // Without a running machine no family knows a property.
  CXError error;
  EXPECT_EQ(pNode->pPropertyRefByName(u"Caption", &error), nullptr);
  EXPECT_EQ(error.nCode, uint32_t(kErrUnknownComponentProperty));

  EXPECT_EQ(pNode->pGetElement(), nullptr);
  IElement* pDescription = reinterpret_cast<IElement*>(&control);
  control.description = pDescription;
  EXPECT_EQ(pNode->pGetDescription(), pDescription);
  EXPECT_EQ(pNode->pGetElement(), pDescription);
  pNode->Release();
  EXPECT_EQ(control.refs, 1);
}

}  // namespace
