/*
 * Checks how a node over a target finds its children, by position, by name or through the value of
 * a bound property. The fixture builds a small tree of fake targets, wraps the starting one in a
 * node and follows the subscripts down, then compares the target behind the resulting node with
 * the expected one. Fakes start with one reference, so after everything is released each must be
 * back at 1. The last test calls the name search directly, without a node.
 */
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/builtins/propertynodes/AccessNodes.h"

namespace {

// A control with three children named C1..C3, the second of which has two
// children of its own.
class NodeIndexingTest : public ::testing::Test {
 protected:
  NodeIndexingTest() {
    // The tree is linked in the constructor's body because by then all the members it points to
    // have been built.
    for (FakeTarget* p : {&c1, &c2, &c3}) parent.children.push_back(p);
    c2.children = {&g1, &g2};
  }

  CAccessNode* Node(FakeTarget& target) {
    // The node takes over one reference and gives it back when released, so one is added first to
    // keep the fixture's own.
    target.AddRef();
    return pNewControlNode(&target, 0);
  }
  // A null child gives null, which lets rows that expect no child use the same comparison.
  static FakeTarget* TargetOf(IVariable* pVariable) {
    CAccessNode* pNode = CAccessNode::pFrom(pVariable);
    return pNode ? static_cast<FakeTarget*>(pNode->pTarget()) : nullptr;
  }
  void ExpectBalanced() {
    for (FakeTarget* p : {&parent, &c1, &c2, &c3, &g1, &g2}) EXPECT_EQ(p->refs, 1) << std::string(p->name.begin(), p->name.end());
  }

  FakeTarget parent{u"LIST", kTargetFamilyControl, 1};
  FakeTarget c1{u"C1", kTargetFamilyControl, 1};
  // The children differ in family on purpose: the second is an object with its own properties, and
  // the third is a chart series, which cannot be wrapped without its chart.
  FakeTarget c2{u"C2", kTargetFamilyOwnProperties, 2};
  FakeTarget c3{u"C3", kTargetFamilyChartSeries, 1};
  FakeTarget g1{u"G1", kTargetFamilyControl, 1};
  FakeTarget g2{u"G2", kTargetFamilyControl, 1};
};

// Holds the subscripts for one call and clears them at the end of its scope. There is room for
// four.
struct Subscripts {
  explicit Subscripts(std::initializer_list<int32_t> values) {
    for (int32_t n : values) entries[count++].SetInt32(n);
  }
  ~Subscripts() {
    for (uint32_t i = 0; i < count; ++i) entries[i].Clear(nullptr);
  }
  CStackEntry entries[4];
  uint32_t count = 0;
};

// Positions count from 1, and a position outside the list gives null without an error. An error is
// set only when the child cannot be wrapped or the index kind is unknown. Two subscripts go down
// two levels: {2, 2} takes the second child, then its second child.
TEST_F(NodeIndexingTest, ChildrenByPositionWrappedByFamily) {
  const struct {
    std::initializer_list<int32_t> subscripts;
    int32_t indexKind;
    FakeTarget* expected;
    uint32_t error;
  } cases[] = {
      {{1}, kIndexByPosition, &c1, 0},
      {{2, 2}, kIndexByPosition, &g2, 0},
      {{2}, kIndexByValue, &c2, 0},
      {{4}, kIndexByPosition, nullptr, 0},
      {{0}, kIndexByPosition, nullptr, 0},
      {{3}, kIndexByPosition, nullptr, kErrIndexKindUnknown},  // a chart object without its series
      {{1}, kIndexBySecondInterface, &g1, 0},      // the second interface's children
      {{2}, kIndexBySecondInterface, nullptr, kErrIndexKindUnknown},  // a chart object without its series
      {{3}, kIndexBySecondInterface, nullptr, 0},
      {{1}, 9, nullptr, kErrIndexKindUnknown},
  };
  for (const auto& c : cases) {
    parent.indexKind = c.indexKind;
    // This list differs from the ordinary children, so position 1 shows which interface answered:
    // g1 here, c1 otherwise.
    parent.secondChildren = {&g1, &c3};
    Subscripts subscripts(c.subscripts);
    CAccessNode* pNode = Node(parent);
    CXError error;
    IVariable* pChild = pNode->pIndex(subscripts.entries, subscripts.count, nullptr, &error);
    EXPECT_EQ(TargetOf(pChild), c.expected);
    EXPECT_EQ(error.nCode, int32_t(c.error));
    if (pChild) pChild->Release();
    pNode->Release();
    ExpectBalanced();
  }
}

// A node with a property is indexed as any element: the property's value
// is read and the subscripts index that value (here an element of its own).
TEST_F(NodeIndexingTest, ANodeWithAPropertyIndexesThePropertysValue) {
  FakeTarget holder{u"HOLDER", kTargetFamilyControl, 1};
  CAccessNode* pList = Node(parent);
  holder.valueObject = pList;
  holder.valueObjectId = 7;
  Subscripts subscripts({2});
  CAccessNode* pNode = Node(holder);
  // Once property 7 is bound, a subscript no longer picks a child of the holder. It is applied to
  // the property's value, the list node, whose second child is expected.
  ASSERT_TRUE(pNode->bBindProperty(7, nullptr));
  CXError error;
  IVariable* pChild = pNode->pIndex(subscripts.entries, 1, nullptr, &error);
  EXPECT_EQ(TargetOf(pChild), &c2) << error.nCode;
  if (pChild) pChild->Release();
  pNode->Release();
  pList->Release();
  EXPECT_EQ(holder.refs, 1);
  ExpectBalanced();
}

// The second child interface may give an element itself: it is the child.
TEST_F(NodeIndexingTest, TheSecondInterfaceMayGiveAnElementItself) {
  CAccessNode* pElement = Node(c1);
  parent.indexKind = kIndexBySecondInterface;
  parent.secondChildren = {&g1};
  parent.secondElement = pElement;
  Subscripts subscripts({1});
  CAccessNode* pNode = Node(parent);
  IVariable* pChild = pNode->pIndex(subscripts.entries, 1, nullptr, nullptr);
  // The very same element comes back, not a new node over its target. It carries a reference of
  // its own, so both it and the test's pointer are released.
  EXPECT_EQ(pChild, pElement);
  if (pChild) pChild->Release();
  pNode->Release();
  pElement->Release();
  ExpectBalanced();
}

TEST_F(NodeIndexingTest, OwnPropertyObjectsWalkEveryPosition) {
  FakeTarget holder{u"OBJ", kTargetFamilyOwnProperties, 2};
  holder.children = {&c1, &c2};
  holder.AddRef();
  CAccessNode* pNode = pNewObjectNode(&holder, 0);
  // Both subscripts are used, one per level: child 2 of the holder is c2, and child 1 of that is
  // g1.
  Subscripts subscripts({2, 1});
  IVariable* pChild = pNode->pIndex(subscripts.entries, subscripts.count, nullptr, nullptr);
  EXPECT_EQ(TargetOf(pChild), &g1);
  pChild->Release();
  pNode->Release();
  EXPECT_EQ(holder.refs, 1);
  ExpectBalanced();
}

// For a control of type 56 whose name contains "[", subscripts {1, 2} are walked as {2, 1}: the
// second child is the row, and its first child is g1. Without the bracket the order stays as
// given, so the row is placed first in the second half and its second child, g2, is found.
TEST_F(NodeIndexingTest, TwoSubscriptsOfAGridAreExchanged) {
  FakeTarget grid{u"GRID[1]", kTargetFamilyControl, 56};
  FakeTarget row{u"ROW", kTargetFamilyControl, 1};
  row.children = {&g1, &g2};
  grid.children = {&c1, &row};
  Subscripts subscripts({1, 2});
  CAccessNode* pNode = Node(grid);
  IVariable* pCell = pNode->pIndex(subscripts.entries, subscripts.count, nullptr, nullptr);
  EXPECT_EQ(TargetOf(pCell), &g1);  // the second subscript chose the row
  pCell->Release();
  pNode->Release();

  FakeTarget plain{u"GRID", kTargetFamilyControl, 56};  // no "[": a plain control node
  plain.children = {&row, &c1};
  Subscripts again({1, 2});
  CAccessNode* pPlain = Node(plain);
  IVariable* pOther = pPlain->pIndex(again.entries, again.count, nullptr, nullptr);
  EXPECT_EQ(TargetOf(pOther), &g2);  // row 1, then its second child
  pOther->Release();
  pPlain->Release();
  EXPECT_EQ(row.refs, 1);
  ExpectBalanced();
}

// A control of type 19 accepts a text subscript and looks the child up by its name. A name that
// matches nothing is an error, unlike a position out of range.
TEST_F(NodeIndexingTest, NamedChildrenOfAControlOfType19) {
  FakeTarget tabs{u"TABS", kTargetFamilyControl, 19};
  tabs.children = {&c1, &g1};
  CRefString name;
  name.nAssignWideZ(u"G1");
  CStackEntry byName[1];
  byName[0].SetString(name);
  CAccessNode* pNode = Node(tabs);
  IVariable* pChild = pNode->pIndex(byName, 1, nullptr, nullptr);
  EXPECT_EQ(TargetOf(pChild), &g1);
  pChild->Release();
  name.nAssignWideZ(u"NONE");
  // The entry is cleared before it is given the new text, so the string it held is let go first.
  byName[0].Clear(nullptr);
  byName[0].SetString(name);
  CXError error;
  EXPECT_EQ(pNode->pIndex(byName, 1, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrChildNotFound));
  byName[0].Clear(nullptr);
  pNode->Release();
  EXPECT_EQ(tabs.refs, 1);
  ExpectBalanced();
}

TEST_F(NodeIndexingTest, MemberIsAskedExactThenWide) {
  // The fake answers only to the wide search, which forces the exact one to fail first. The
  // recorded flags then prove both the order and that there was no third try.
  parent.namedFlag = kChildByNameWide;
  CAccessNode* pNode = Node(parent);
  IVariable* pChild = pNode->pFindMember(u"C1", nullptr, nullptr);
  EXPECT_EQ(TargetOf(pChild), &c1);
  EXPECT_EQ(parent.namedFlags, (std::vector<uint32_t>{kChildByNameExact, kChildByNameWide}));
  pChild->Release();
  CXError error;
  EXPECT_EQ(pNode->pFindMember(u"NOPE", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrChildNotFound));
  pNode->Release();
  ExpectBalanced();
}

}  // namespace

namespace {

// Each kind has its own fixed list of searches and stops at the first that finds the child. A
// child found only under the second flag is therefore missed by the exact-then-wide kind, and the
// unknown kind 3 asks nothing at all.
TEST(FindChildByName, KindsAskWithTheirFlags) {
  FakeTarget child{u"C1", kTargetFamilyControl, 1};
  const struct {
    int32_t kind;
    uint32_t foundUnder;
    bool found;
    std::vector<uint32_t> asked;
  } cases[] = {
      {kFindChildExactThenWide, kChildByNameExact, true, {kChildByNameExact}},
      {kFindChildExactThenWide, kChildByNameWide, true, {kChildByNameExact, kChildByNameWide}},
      {kFindChildExactThenWide, kChildByNameSecond, false, {kChildByNameExact, kChildByNameWide}},
      {kFindChildSecond, kChildByNameSecond, true, {kChildByNameSecond}},
      {3, kChildByNameExact, false, {}},
  };
  for (const auto& c : cases) {
    // A new parent for each row keeps the recorded flags separate, while the child is shared, so
    // its count shows any reference left over from an earlier row.
    FakeTarget parent{u"P", kTargetFamilyControl, 1};
    parent.children = {&child};
    parent.namedFlag = c.foundUnder;
    ILanguageTarget* pFound = pFindChildByName(&parent, u"C1", c.kind);
    EXPECT_EQ(pFound != nullptr, c.found) << c.kind;
    EXPECT_EQ(parent.namedFlags, c.asked) << c.kind;
    if (pFound) pFound->Release();
    EXPECT_EQ(child.refs, 1);
  }
}

}  // namespace
