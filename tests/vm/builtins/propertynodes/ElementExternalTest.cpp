#include "vm/variables/model/ElementExternal.h"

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

// The cached interface: the same one for every caller, each holding the
// node until it drops its reference; the node's end detaches it. Rows: who
// lets go last.
TEST(ElementExternal, AnElementKeepsOneInterfaceAndEachCallerHoldsTheElement) {
  for (const bool bCallersLast : {false, true}) {
    SCOPED_TRACE(bCallersLast);
    FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
    object.AddRef();
    CAccessNode* pNode = pNewObjectNode(&object, 0);
    IElementExternal* pFirst = pNode->pGetExternal(nullptr);
    IElementExternal* pSecond = pNode->pGetExternal(nullptr);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pNode->nRefCount(), 3) << "one reference per call";
    EXPECT_EQ(pFirst->Release(), 2) << "the node's own and the second caller's";
    EXPECT_EQ(pNode->nRefCount(), 2);
    if (bCallersLast) {
      pNode->Release();
      EXPECT_TRUE(pSecond->bHasElement()) << "the second caller still holds the node";
      EXPECT_EQ(object.refs, 2);
      EXPECT_EQ(pSecond->Release(), 0) << "the node ended and let go of its interface";
    } else {
      EXPECT_EQ(pSecond->Release(), 1);
      EXPECT_EQ(pNode->nRefCount(), 1);
      pNode->Release();
    }
    EXPECT_EQ(object.refs, 1);
  }
}

TEST(ElementExternal, AnInterfaceOutlivesTheElementItWasCachedIn) {
  FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
  object.AddRef();
  CAccessNode* pNode = pNewObjectNode(&object, 0);
  IElementExternal* pExternal = pNode->pGetExternal(nullptr);
  pExternal->AddRef();  // the component keeps it beyond its use
  EXPECT_EQ(pExternal->Release(), 2) << "the caller's use ends: the node is given back";
  pNode->Release();
  EXPECT_EQ(object.refs, 1) << "the node ended";
  EXPECT_FALSE(pExternal->bHasElement());
  CTypedValue value;
  EXPECT_FALSE(pExternal->bReadTypedValue(&value, nullptr));
  EXPECT_EQ(pExternal->Release(), 0);
}

TEST(ElementExternal, ANewInterfaceIsOwnAndDoesNotHoldTheElement) {
  FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
  object.AddRef();
  CAccessNode* pNode = pNewObjectNode(&object, 0);
  IElementExternal* pCached = pNode->pGetExternal(nullptr);
  IElementExternal* pNew = pNode->pNewExternal(nullptr);
  ASSERT_NE(pNew, nullptr);
  EXPECT_NE(pNew, pCached);
  IElementExternal* pOther = pNode->pNewExternal(nullptr);
  EXPECT_NE(pOther, pNew) << "a new one each time";
  EXPECT_EQ(pOther->Release(), 0);
  EXPECT_EQ(pNode->nRefCount(), 2) << "only the cached interface's caller holds the node";
  EXPECT_EQ(pNew->Release(), 0);
  EXPECT_EQ(pCached->Release(), 1);
  EXPECT_EQ(pNode->nRefCount(), 1);
  pNode->Release();
  EXPECT_EQ(object.refs, 1);
}

}  // namespace
