// The class MembreVariant of the running machine: the instance that stands
// for a node, found again while it lives and made anew after it went, and
// the debugger's view of what it wraps.
#include "vm/variables/instancevalues/VariantNodeClass.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/storage/ValueDescription.h"

namespace {

// Answers false to raw bytes, so the debugger test depends only on displayText, a field that comes
// with the base type.
struct SDescription final : IValueDescription {
  bool bTakeRawBytes(const void*, uint32_t) noexcept override { return false; }
};

class VariantNodeClass : public ::testing::Test {
 protected:
  // Runs before each test, so the host is in place before Standing dereferences pVariantHost().
  void SetUp() override { InstallVariantNodeHost(); }
  // The caller owns one reference for each call, also when an instance already stands for the
  // node, and has to release each of them.
  static CInstance* Standing(CVariantMember& node) { return pVariantHost()->pInstanceForNode(node, nullptr, nullptr); }
};

TEST_F(VariantNodeClass, OneInstanceStandsForANodeWhileItLives) {
  CVariantMember* node = CVariantMember::pNewRoot();
  CInstance* first = Standing(*node);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pDescription(), pVariantMemberClass());
  EXPECT_EQ(first->pDescription()->Name(), u"MembreVariant");
  EXPECT_TRUE(first->bIsComponentClass(kVariantMemberClass));
  EXPECT_EQ(Standing(*node), first) << "found again";
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(first), node);
  IElement* element = first->pGetElement();
  EXPECT_EQ(element, static_cast<IElement*>(node)) << "the instance's element is the node";
  // A failed EXPECT does not end the test, so a null element still gets here. pGetElement hands
  // over a reference of its own, which would otherwise spoil the node's count below.
  if (element) element->Release();
  // Two releases for one pointer, because Standing was called twice on this node. The instance
  // goes with the second one.
  first->Release();
  first->Release();
  // The one left is the test's own reference from pNewRoot.
  EXPECT_EQ(node->nRefCount(), 1) << "the instance gave the node back";

  // The new pointer is not compared with first, since the allocator may reuse the same address.
  // What counts is that it leads back to the node.
  CInstance* second = Standing(*node);
  ASSERT_NE(second, nullptr) << "a new instance once the first went";
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(second), node);
  second->Release();

  CInstance* other = CInstance::pNew(pVariantMemberClass());
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(other), nullptr) << "an instance made without a node wraps none";
  other->Release();
  // Zero shows that neither the second instance nor the bare one still holds the node.
  EXPECT_EQ(node->Release(), 0);
}

// A leaf shows its value; an object node shows the class name.
TEST_F(VariantNodeClass, DebuggerShowsTheValueOfALeaf) {
  CVariantMember* root = CVariantMember::pNewRoot();
  // Creates the child under root and returns a reference that the test gives back before it lets
  // root go.
  CVariantMember* leaf = root->pLookup(u"leaf", false, kLookupCreateAttached);
  CTypedValue value;
  value.SetInt32(42);
  leaf->SetValue(value);
  struct SCase {
    CVariantMember* node;
    const char16_t* text;
  } const cases[] = {{leaf, u"42"}, {root, u"<MembreVariant>"}};
  for (const SCase& c : cases) {
    CInstance* standing = Standing(*c.node);
    ASSERT_NE(standing, nullptr);
    // A new description for each row, so text left by the leaf cannot pass for the root's.
    SDescription d;
    ASSERT_TRUE(standing->DescribeForDebugger(&d, nullptr, nullptr));
    EXPECT_EQ(d.displayText, c.text);
    standing->Release();
  }
  leaf->Release();
  EXPECT_EQ(root->Release(), 0);
}

// An instance made without a node has nothing to read, write or list: each
// use says so instead of failing silently.
TEST_F(VariantNodeClass, AnInstanceWithoutANodeReportsTheMissingObject) {
  constexpr uint32_t kElementNotUsable = 1198;
  CInstance* bare = CInstance::pNew(pVariantMemberClass());
  ASSERT_NE(bare, nullptr);
  IComponentClass* machinery = bare->pDescription()->m_pComponentClass;
  ASSERT_NE(machinery, nullptr);
  {
    // Each use gets its own error object, so a code left by an earlier use cannot satisfy the
    // check.
    CXError error;
    CStackEntry out;
    EXPECT_FALSE(machinery->bReadValue(bare, &out, nullptr, &error));
    EXPECT_EQ(error.nCode, kElementNotUsable) << "read";
  }
  {
    CXError error;
    CStackEntry value;
    value.SetInt32(5);
    EXPECT_FALSE(machinery->bWriteValue(bare, value, nullptr, &error));
    EXPECT_EQ(error.nCode, kElementNotUsable) << "write";
  }
  const CCollectionMemberTable* table = pCollectionMembersOf(bare);
  ASSERT_NE(table, nullptr);
  // Stops here on any other size, as an empty table would let the loop below pass without checking
  // anything.
  ASSERT_EQ(table->m_members.size(), 2u);
  for (const CCollectionMember* member : table->m_members) {
    CXError error;
    EXPECT_EQ(member->pCollection(bare, nullptr, &error), nullptr) << member->nKind();
    EXPECT_EQ(error.nCode, kElementNotUsable);
  }
  bare->Release();
}

}  // namespace
