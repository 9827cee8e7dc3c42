#include "vm/native/managed/ManagedMemberRef.h"

#include "tests/vm/native/managed/ManagedFixture.h"

namespace {

using ManagedMemberRefTest = ManagedFixture;

TEST_F(ManagedMemberRefTest, EachKindReadsAndWritesThroughItsOwnBridgeOperation) {
  struct SCase {
    int32_t nKind;
    const char* pszGet;  // null: no bridge call
    const char* pszSet;
  };
  const SCase cases[] = {
      {kManagedField, "get field", "set field"},
      {kManagedProperty, "get property", "set property"},
      {kManagedAnyMember, "get member", "set member"},
      {4, nullptr, nullptr},
      {0, nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    bridge.calls.clear();
    const ManagedHandle h = bridge.hNew();
    CManagedMemberRef* pRef = CManagedMemberRef::pNew(h, c.nKind, u"Length");
    ASSERT_NE(pRef, nullptr);
    CStackEntry out;
    out.SetEmpty();
    EXPECT_EQ(pRef->bGetPropriete(&out, &context, &context.m_clError, 0), c.pszGet != nullptr);
    CStackEntry value;
    value.SetInt32(7);
    EXPECT_EQ(pRef->bSetPropriete(value, &context, &context.m_clError, 0), c.pszSet != nullptr);
    if (c.pszGet) {
      ASSERT_EQ(bridge.calls.size(), 2u);
      EXPECT_EQ(bridge.calls[0].operation, c.pszGet);
      EXPECT_EQ(bridge.calls[1].operation, c.pszSet);
      EXPECT_EQ(bridge.calls[0].h, h);
      EXPECT_EQ(bridge.calls[0].name, u"Length");
      EXPECT_EQ(out.Get<int32_t>(), int32_t(h) * 100);
    } else {
      EXPECT_TRUE(bridge.calls.empty());
    }
    EXPECT_EQ(pRef->Release(), 0);
  }
  EXPECT_TRUE(bridge.Held().empty());
}

TEST_F(ManagedMemberRefTest, AReferenceForAMemberAfterADotHoldsItsOwnHandleReference) {
  const ManagedHandle h = bridge.hNew();
  CManagedMemberRef* pRef = CManagedMemberRef::pNewForMember(h, nullptr);
  ASSERT_NE(pRef, nullptr);
  EXPECT_EQ(bridge.refs[h], 2);
  EXPECT_EQ(pRef->nMemberKind(), kManagedAnyMember);
  EXPECT_EQ(pRef->nGetKind(), kManagedMemberRefKind);
  EXPECT_EQ(pRef->nGetAccessKind(), kManagedMemberRefStorage);
  CStackEntry out;
  out.SetEmpty();
  EXPECT_TRUE(pRef->bGetPropriete(&out, &context, &context.m_clError, 0));
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].name, u"");  // no name: the empty text
  pRef->Release();
  EXPECT_EQ(bridge.refs[h], 1);
  bridge.Release(h);
}

TEST_F(ManagedMemberRefTest, ABridgeFailureIsAFailedRead) {
  bridge.bMemberSucceeds = false;
  CManagedMemberRef* pRef = CManagedMemberRef::pNew(bridge.hNew(), kManagedField, u"X");
  CStackEntry out;
  out.SetEmpty();
  EXPECT_FALSE(pRef->bGetPropriete(&out, &context, &context.m_clError, 0));
  pRef->Release();
  EXPECT_TRUE(bridge.Held().empty());
}

}  // namespace
