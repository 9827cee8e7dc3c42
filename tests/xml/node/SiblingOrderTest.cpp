// Swapping and moving siblings relinks both directions of the list and the
// parent's first and last links, whatever the two items' places.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "tests/xml/node/ParsedElement.h"
#include "xml/node/ListOrder.h"
#include "xml/node/NodeLinks.h"

namespace {

using xmlnodetest::Parsed;

// Finds the first child whose name starts with the letter, and null when there is none. The
// one-letter element names in these documents make that enough to tell them apart.
xmlNodePtr Child(xmlNodePtr parent, char name) {
  for (xmlNodePtr child = parent->children; child; child = child->next)
    if (child->name[0] == xmlChar(name)) return child;
  return nullptr;
}

// The names forwards, then backwards from the last link.
std::string Order(xmlNodePtr parent) {
  // A wrong link shows up as a difference between the two walks. If prev of b were null, for
  // instance, abcd forwards would come back as "abcd / bcd", which matches no expected order.
  std::string forward, backward;
  for (xmlNodePtr child = parent->children; child; child = child->next) forward += char(child->name[0]);
  for (xmlNodePtr child = parent->last; child; child = child->prev) backward.insert(0, 1, char(child->name[0]));
  return forward == backward ? forward : forward + " / " + backward;
}

// For a move, a is the item that travels and b the one it is placed next to.
struct Reorder {
  char a, b;
  int mode;  // 0 swap, 1 move before, 2 move after
  const char* expected;
};

// The rows cover neighbours in both argument orders, both ends at once, an item swapped with
// itself, and moves to a place the item already has. For example, moving a after d turns abcd into
// bcda, which changes both the first and the last link.
TEST(SiblingOrder, SwapsAndMovesKeepEveryLinkRight) {
  const Reorder table[] = {
      {'a', 'b', 0, "bacd"}, {'b', 'a', 0, "bacd"}, {'a', 'd', 0, "dbca"}, {'d', 'a', 0, "dbca"},
      {'b', 'd', 0, "adcb"}, {'c', 'd', 0, "abdc"}, {'a', 'a', 0, "abcd"}, {'a', 'd', 2, "bcda"},
      {'d', 'a', 1, "dabc"}, {'b', 'c', 2, "acbd"}, {'c', 'b', 1, "acbd"}, {'a', 'b', 1, "abcd"},
      {'d', 'c', 2, "abcd"}, {'b', 'd', 1, "acbd"},
  };
  for (const Reorder& row : table) {
    Parsed p("<r><a/><b/><c/><d/></r>");
    xmlNodePtr r = p.root->pNode();
    xmlNodePtr a = Child(r, row.a), b = Child(r, row.b);
    if (row.mode == 0)
      SwapSiblings(&r->children, &r->last, a, b);
    else
      MoveSibling(&r->children, &r->last, a, b, row.mode == 1);
    EXPECT_EQ(Order(r), row.expected) << row.a << row.b << row.mode;
  }
}

// An element has a head link for its attributes but no last link, so null is passed for it.
// Swapping x and z gives z, y, x. The head is then z, and moving x before it gives x, z, y.
TEST(SiblingOrder, AttributeListsFollowWithoutALastLink) {
  Parsed p(R"(<r x="1" y="2" z="3"/>)");
  xmlNodePtr r = p.root->pNode();
  xmlAttrPtr x = r->properties, z = x->next->next;
  SwapSiblings(&r->properties, static_cast<xmlAttrPtr*>(nullptr), x, z);
  MoveSibling(&r->properties, static_cast<xmlAttrPtr*>(nullptr), x, r->properties, true);
  EXPECT_EQ(p.Dump(), R"(<r x="1" z="3" y="2"/>)");
  // Two steps forwards and two back must end at the head, which checks the prev links that the
  // dump does not show.
  EXPECT_EQ(r->properties->next->next->prev->prev, r->properties);
}

// Deleting a takes its child b along. The text and c remain, and DeleteChildren must then clear
// last as well as children, or a later append would follow a link to a freed node.
TEST(SiblingOrder, DeletingChildrenEmptiesBothLinks) {
  Parsed p("<r><a><b/></a>text<c/></r>");
  xmlNodePtr r = p.root->pNode();
  DeleteNode(Child(r, 'a'));
  EXPECT_EQ(p.Dump(), "<r>text<c/></r>");
  DeleteChildren(r);
  EXPECT_EQ(r->children, nullptr);
  EXPECT_EQ(r->last, nullptr);
  EXPECT_EQ(p.Dump(), "<r/>");
}

}  // namespace
