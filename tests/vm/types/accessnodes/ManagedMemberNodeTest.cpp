/*
 * Exercises nodes that stand for managed objects found by name or by index, including members
 * whose lookup has not finished yet. A fake scope offers a root object, and that object answers
 * each find with a child, a pending code, a null object or a failure. The holder keeps one root
 * node for the scope, and lookups start from it. Reference counts on the fakes show which nodes
 * still hold an object, so the order in which nodes and holders are released matters to the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/types/accessnodes/ManagedMemberNode.h"

namespace {

// A managed object that counts its references and answers finds from a
// fixed set of names (and the same for indexes 1 to 4).
struct FakeObject final : IManagedObject {
  // The count may fall to zero without anything being deleted, since the fakes are members of the
  // fixture.
  void AddRef(CVariable*) noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  uint32_t nFindByName(const char16_t* pszName, IManagedObject** ppFound) noexcept override {
    const std::u16string_view name(pszName);
    // Names are turned into the case numbers that the index lookup passes directly, so "System"
    // and index 2 give the same answer.
    return nAnswer(name == u"Console" ? 1 : name == u"System" ? 2 : name == u"Nothing" ? 3 : 4, ppFound);
  }
  uint32_t nFindByIndex(int32_t nIndex, IManagedObject** ppFound) noexcept override {
    return nAnswer(nIndex, ppFound);
  }
  uint32_t nAnswer(int nCase, IManagedObject** ppFound) {
    switch (nCase) {
      // The child is handed out without touching its count, so the 1 expected after a lookup is
      // the reference taken by the node.
      case 1: *ppFound = pChild; return 0;
      case 2: return kManagedMemberPending;
      case 3: *ppFound = nullptr; return 0;
      default: return 5;
    }
  }
  int nRefs = 0;
  FakeObject* pChild = nullptr;
};

struct FakeScope final : IManagedScope {
  IManagedObject* pRootObject() noexcept override { return &root; }
  FakeObject root;
};

class ManagedMemberNodeTest : public testing::Test {
 protected:
  void SetUp() override { scope.root.pChild = &child; }
  void TearDown() override {
    // Runs after the holder in the test body is gone, while the scope and its objects, being
    // fixture members, still exist.
    if (pNode) pNode->Release();
  }
  FakeObject child;
  FakeScope scope;
  CVariable* pNode = nullptr;
};

TEST_F(ManagedMemberNodeTest, RootIsMadeOnceAndHoldsItsObjectUntilTheHolderGoes) {
  {
    CManagedScopeHolder holder(&scope);
    CPendingMemberNode* pRoot = CreateScopeRootNode(holder);
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(pRoot, CreateScopeRootNode(holder));
    EXPECT_EQ(kNodeKindScopeRoot, pRoot->nKind());
    EXPECT_EQ(-1, pRoot->nPendingIndex());
    EXPECT_EQ(-1, pRoot->nNumber());
    EXPECT_EQ(1, scope.root.nRefs);
  }
  // The holder ended with the inner block, and its root node gave back the one reference.
  EXPECT_EQ(0, scope.root.nRefs);
}

TEST_F(ManagedMemberNodeTest, LookupsByNameWrapFoundObjectsOrKeepThePendingName) {
  CManagedScopeHolder holder(&scope);
  ASSERT_EQ(1, bScopeLookupByName(holder, u"Console", &pNode, nullptr));
  ASSERT_NE(nullptr, pNode);
  auto* pFound = static_cast<CPendingMemberNode*>(pNode);
  EXPECT_EQ(kNodeKindPendingMember, pFound->nKind());
  EXPECT_EQ(kPendingMemberTypeCode, pFound->nGetTypeCode(nullptr));
  EXPECT_EQ(&child, pFound->pObject());
  EXPECT_EQ(1, child.nRefs);

  // Not resolved yet: a copy of the root with the name pending replaces
  // (and releases) the node held before.
  ASSERT_EQ(1, bScopeLookupByName(holder, u"System", &pNode, nullptr));
  EXPECT_EQ(0, child.nRefs);
  auto* pPending = static_cast<CPendingMemberNode*>(pNode);
  EXPECT_EQ(&scope.root, pPending->pObject());
  EXPECT_EQ(kMemberNamePending | kMemberOriginBridge, pPending->nMemberFlags());
  EXPECT_EQ(u"System", std::u16string(pPending->PendingName().pszGet()));
  // One reference belongs to the holder's root node and one to the pending copy.
  EXPECT_EQ(2, scope.root.nRefs);

  // A found null object leaves the node; a failed find answers 0.
  CVariable* pBefore = pNode;
  EXPECT_EQ(1, bScopeLookupByName(holder, u"Nothing", &pNode, nullptr));
  EXPECT_EQ(0, bScopeLookupByName(holder, u"Bad", &pNode, nullptr));
  // Neither the null object nor the failure may replace or release the held node, because TearDown
  // still releases it.
  EXPECT_EQ(pBefore, pNode);
}

TEST_F(ManagedMemberNodeTest, LookupByIndexAndOnePendingMemberPerNode) {
  CManagedScopeHolder holder(&scope);
  CPendingMemberNode* pFound = pScopeLookupByIndex(holder, 1, nullptr);
  ASSERT_NE(nullptr, pFound);
  EXPECT_EQ(&child, pFound->pObject());
  pFound->Release();
  EXPECT_EQ(nullptr, pScopeLookupByIndex(holder, 7, nullptr));

  CPendingMemberNode* pPending = pScopeLookupByIndex(holder, 2, nullptr);
  ASSERT_NE(nullptr, pPending);
  // Handing the node to the fixture lets TearDown release it even if a later assertion ends the
  // test.
  pNode = pPending;
  EXPECT_EQ(2, pPending->nPendingIndex());
  EXPECT_EQ(kMemberIndexPending | kMemberOriginBridge, pPending->nMemberFlags());

  // A clone copies the node whole; a second pending member is refused.
  auto* pClone = static_cast<CPendingMemberNode*>(pPending->pClone());
  ASSERT_NE(nullptr, pClone);
  EXPECT_EQ(pPending->nMemberFlags(), pClone->nMemberFlags());
  EXPECT_EQ(2, pClone->nPendingIndex());
  CXError error;
  EXPECT_FALSE(pClone->bSetPendingName(u"Again", &error));
  EXPECT_EQ(int32_t(kErrSecondPendingMember), error.nCode);
  pClone->Release();
  // The clone's reference is returned, which leaves those of the root node and pPending.
  EXPECT_EQ(2, scope.root.nRefs);
}

}  // namespace
