// Tree nodes: their links, their counts of the nodes below them, row
// offsets, the search among children and the expanded state of subtrees.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/objectmodel/treenodes/TreeNode.h"

namespace {

// A small tree:  root
//                 +- a
//                 |  +- a1
//                 |  +- a2
//                 |     +- a2x
//                 +- b
//                 +- c
class TreeNodeTest : public ::testing::Test {
 protected:
  CTreeNode* Node(const char16_t* text, CTreeNode* parent) {
    nodes_.push_back(std::make_unique<CTreeNode>());
    CTreeNode* node = nodes_.back().get();
    node->texts[0] = text;
    if (parent) parent->AppendChild(node);
    return node;
  }
  std::vector<std::unique_ptr<CTreeNode>> nodes_;
  CTreeNode* root = Node(u"root", nullptr);
  CTreeNode* a = Node(u"Alpha", root);
  CTreeNode* a1 = Node(u"a1", a);
  CTreeNode* a2 = Node(u"a2", a);
  CTreeNode* a2x = Node(u"a2x", a2);
  CTreeNode* b = Node(u"Beta", root);
  CTreeNode* c = Node(u"Gamma", root);
};

TEST_F(TreeNodeTest, ANewNodeIsExpandedWithoutLinksOrRows) {
  CTreeNode node;
  EXPECT_EQ(node.state, CTreeNode::kExpanded | CTreeNode::kStateBit2);
  EXPECT_EQ(node.marker, -1);
  EXPECT_EQ(node.descendants, 0);
  EXPECT_EQ(node.parent, nullptr);
  EXPECT_EQ(node.pFirstChild(), nullptr);
  EXPECT_EQ(node.nRowOffsetOf(&node), -1);
}

TEST_F(TreeNodeTest, CountsAndRowOffsetsCoverEveryLevel) {
  EXPECT_EQ(root->descendants, 6);
  EXPECT_EQ(a->descendants, 3);
  const struct {
    CTreeNode* child;
    int32_t offset;
  } cases[] = {{a, 1}, {b, 5}, {c, 6}, {a1, -1}};
  for (const auto& k : cases) EXPECT_EQ(root->nRowOffsetOf(k.child), k.offset);
  EXPECT_EQ(root->pChildAt(0), a);
  EXPECT_EQ(root->pChildAt(2), c);
  EXPECT_EQ(root->pChildAt(3), nullptr) << "as many as the children";
  EXPECT_EQ(root->pChildAt(-1), nullptr);
  EXPECT_TRUE(a2x->bHasAncestor(root));
  EXPECT_FALSE(a2x->bHasAncestor(b));
  EXPECT_FALSE(root->bHasAncestor(root));
}

TEST_F(TreeNodeTest, UnlinkingTheOnlyChildEmptiesItsParentAndTheAncestorsLoseItsRow) {
  a2x->Unlink();
  EXPECT_EQ(a2->lastChild, nullptr);
  EXPECT_EQ(a2->descendants, 0);
  EXPECT_EQ(a->descendants, 2);
  EXPECT_EQ(root->descendants, 5);
  EXPECT_EQ(a2x->parent, nullptr);

  c->Unlink();  // the last child: the one before it becomes the last
  EXPECT_EQ(root->lastChild, b);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(root->descendants, 4);
  a->Unlink();  // the first child
  EXPECT_EQ(root->pFirstChild(), b);
  EXPECT_EQ(root->descendants, 1);
}

// A node is linked before a sibling (or last) with what lies below it,
// and removed with its rows taken from every ancestor.
TEST_F(TreeNodeTest, InsertedAndRemovedBranchesCountTheirRowsInEveryAncestor) {
  a2->Remove();
  EXPECT_EQ(a->lastChild, a1);
  EXPECT_EQ(a1->next, nullptr);
  EXPECT_EQ(a->descendants, 1);
  EXPECT_EQ(root->descendants, 4);
  EXPECT_EQ(a2->parent, nullptr);
  EXPECT_EQ(a2->descendants, 1) << "its own branch stays";
  root->InsertChild(a2, b);
  EXPECT_EQ(root->pChildAt(1), a2);
  EXPECT_EQ(root->nRowOffsetOf(b), 5);
  EXPECT_EQ(root->descendants, 6);
  EXPECT_EQ(a2x->nDepth(), 2);
  b->Remove();
  a1->InsertChild(b, c);  // c is no child of a1: b goes last
  EXPECT_EQ(a1->lastChild, b);
  EXPECT_EQ(a->descendants, 2);
  EXPECT_EQ(root->descendants, 6);
  EXPECT_EQ(b->nDepth(), 3);
}

TEST_F(TreeNodeTest, SwappedNodesTakeEachOthersPlacesAndTheirAncestorsAreRecounted) {
  a->SwapPositions(b);  // neighbours
  EXPECT_EQ(root->pChildAt(0), b);
  EXPECT_EQ(root->pChildAt(1), a);
  EXPECT_EQ(root->nRowOffsetOf(a), 2);
  a2->SwapPositions(c);  // different parents
  EXPECT_EQ(c->parent, a);
  EXPECT_EQ(a2->parent, root);
  EXPECT_EQ(root->lastChild, a2);
  EXPECT_EQ(a->lastChild, c);
  EXPECT_EQ(a->descendants, 2);
  EXPECT_EQ(root->descendants, 6);
  EXPECT_EQ(a2->RecountAncestors(), root);

  a2->SwapPositions(a2x);  // a node below the other: refused, the tree stays whole
  EXPECT_EQ(a2x->parent, a2);
  EXPECT_EQ(root->lastChild, a2);
}

TEST_F(TreeNodeTest, ChildrenAreFoundByTextRegardlessOfCase) {
  CTypedValue beta;
  beta.SetString(u"BETA value");
  b->value = &beta;
  const struct {
    const char16_t* text;
    bool own;
    int32_t offset;
  } cases[] = {{u"beta", true, 5},  {u"GAMMA", true, 6},       {u"alp", true, -1},
               {nullptr, true, -1}, {u"beta VALUE", false, 5}, {u"beta", false, -1}};
  for (const auto& k : cases) EXPECT_EQ(root->nFindChildByText(k.text, k.own), k.offset) << k.own;
}

TEST_F(TreeNodeTest, CollapsingStopsAtCollapsedChildrenAndShowingNeedsEveryAncestorOpen) {
  EXPECT_TRUE(root->bAllExpanded());
  a2->state &= ~CTreeNode::kExpanded;
  EXPECT_FALSE(root->bAllExpanded());
  EXPECT_TRUE(b->bAllExpanded()) << "a leaf";
  EXPECT_FALSE(a2x->bIsShown()) << "its parent is collapsed";

  // a2 is collapsed already: its subtree is not entered.
  a2x->ExpandAll();
  root->CollapseAll();
  EXPECT_FALSE(root->bExpanded());
  EXPECT_FALSE(a->bExpanded());
  EXPECT_TRUE(a2x->bExpanded());

  a->state |= CTreeNode::kExpanded;
  root->ExpandAll();  // a is expanded already: a2 stays collapsed
  EXPECT_FALSE(a2->bExpanded());
  EXPECT_TRUE(a1->bIsShown());
  EXPECT_FALSE(a2x->bIsShown());
}

TEST_F(TreeNodeTest, AssignCopiesLinksTextsStateAndCount) {
  CTreeNode copy;
  copy.Assign(*a);
  EXPECT_EQ(copy.parent, root);
  EXPECT_EQ(copy.lastChild, a2);
  EXPECT_EQ(copy.next, b);
  EXPECT_EQ(copy.texts[0], u"Alpha");
  EXPECT_EQ(copy.descendants, 3);
  EXPECT_EQ(copy.state, a->state);
}

}  // namespace
