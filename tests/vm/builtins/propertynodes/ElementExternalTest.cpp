#include "vm/builtins/propertynodes/ElementExternal.h"

#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/builtins/propertynodes/AccessNodes.h"

namespace {

struct Tables {
  Tables() {
    for (auto& d : descriptors) d.declaredType = 8;
    InstallPropertyTable(kFamilyOwnProperty, &table);
  }
  ~Tables() { InstallPropertyTable(kFamilyOwnProperty, nullptr); }
  SNodePropertyDescriptor descriptors[4];
  SPropertyTable table{3, descriptors};
};

TEST(ElementExternal, AComponentReadsAndWritesTheElementAsTypedValues) {
  Tables tables;
  FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
  object.SetInt(0, 5);
  object.AddRef();
  CAccessNode* pNode = pNewObjectNode(&object, 0);
  IElementExternal* pExternal = IElementExternal::pCreate(pNode, nullptr, false);
  ASSERT_NE(pExternal, nullptr);
  EXPECT_TRUE(pExternal->bHasElement());
  EXPECT_EQ(pExternal->nGetKind(), kNodeKindOwnProperty);
  EXPECT_EQ(pExternal->nGetValueType(), 8);
  EXPECT_EQ(pExternal->nGetShape(), uint32_t(kShapeNone));
  EXPECT_EQ(pExternal->nCheckIndex(0), kCheckNotApplicable);
  CTypedValue value;
  ASSERT_TRUE(pExternal->bReadTypedValue(&value, nullptr));
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 5);
  CTypedValue text;
  ASSERT_TRUE(pExternal->bReadAs(16, &text, nullptr));
  EXPECT_EQ(text.nLowType(), 16);
  value.SetInt32(9);
  ASSERT_TRUE(pExternal->bAssignTypedValue(value, nullptr));
  EXPECT_EQ(object.Int(0), 9);
  EXPECT_EQ(std::u16string(pExternal->pszGetName()), u"OBJ");
  pExternal->Release();
  EXPECT_EQ(pNode->nRefCount(), 1);
  pNode->Release();
  EXPECT_EQ(object.refs, 1);
}

TEST(ElementExternal, AnOwningInterfaceDropsItsElementAtItsFirstRelease) {
  FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
  object.AddRef();
  CAccessNode* pNode = pNewObjectNode(&object, 0);
  IElementExternal* pExternal = IElementExternal::pCreate(pNode, nullptr, true);
  EXPECT_EQ(pNode->nRefCount(), 2);
  pExternal->AddRef();
  EXPECT_EQ(pExternal->Release(), 1);
  EXPECT_EQ(pNode->nRefCount(), 1);
  pExternal->Detach();
  EXPECT_FALSE(pExternal->bHasElement());
  CTypedValue value;
  EXPECT_FALSE(pExternal->bReadTypedValue(&value, nullptr));
  EXPECT_EQ(pExternal->Release(), 0);
  pNode->Release();
  EXPECT_EQ(object.refs, 1);
}

}  // namespace
