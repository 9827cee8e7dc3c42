// The children of a node as a collection: comments take no position, keys
// by position and by name with prefixes, provisional children made by
// reading a missing key, the editing operations, and same-named siblings.
#include "xml/node/ChildCollection.h"
#include "tests/xml/node/ParsedElement.h"
#include "xml/node/SameNamedSiblings.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlNode.h"

using namespace xmlnodetest;

namespace {

// A missing node becomes the word "null", so the tables below can state a miss as plain text. The
// copy from libxml2 is freed after it is taken over.
std::string Content(_xmlNode* node) {
  if (!node) return "null";
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

TEST(ChildCollection, PositionsAndNamesSkipCommentsAndHonourPrefixes) {
  // Positions go to a, the text t, q:b and b. Neither the comment nor the processing instruction
  // has one, so the count is 4 and position 4 is b.
  Parsed p(R"(<r xmlns:q="urn:q"><!--c--><a>1</a>t<q:b>2</q:b><b>3</b><?pi x?></r>)");
  CChildCollection children(p.root);
  EXPECT_EQ(children.nCount(), 4);
  // With 1 as the second argument the text drops out as well, leaving the three elements.
  EXPECT_EQ(CChildCollection(p.root, 1).nCount(), 3);  // elements only
  const struct {
    CTypedValue key;
    const char* content;
  } cases[] = {
      {Position(1), "1"}, {Position(2), "t"}, {Position(4), "3"},  {Position(5), "null"},
      {Name(u"q:b"), "2"}, {Name(u":b"), "3"}, {Name(u"b"), "2"}, {Name(u"x:b"), "null"}, {Name(u"pi"), "null"},
  };
  for (const auto& c : cases) {
    CXError error;
    EXPECT_EQ(Content(children.pFindByKey(c.key, &error)), c.content);
    // An error is set exactly when nothing is found, so both signs of a miss must agree.
    EXPECT_EQ(error.bIsError(), std::string(c.content) == "null");
  }
  CXError error;
  // Indexes start at 0 here while position keys start at 1. Index 4 equals the count and is
  // therefore already out of range.
  CXmlNode* first = children.pItemAt(0, false, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Content(first->pNode()), "1");
  first->Release();
  EXPECT_EQ(children.pItemAt(4, false, &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlNoItemAtIndex);
}

TEST(ChildCollection, ReadingAMissingKeyMakesAProvisionalChild) {
  Parsed p(R"(<r xmlns:q="urn:q"><a/></r>)");
  CChildCollection children(p.root);
  CXError error;
  // The lookup fails first and then makes the child, so the error must be cleared again on the
  // way. The prefix is declared on the parent, which gives the new element its namespace.
  CXmlNode* made = children.pItemByKey(Name(u"q:new"), &error);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(made->nState(), kXmlNodeProvisional);
  made->Release();  // nothing written: it vanishes
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q"><a/></r>)");
  made = children.pItemByKey(Name(u"q:kept"), &error);
  ASSERT_NE(made, nullptr);
  // Writing text makes the child permanent. The same release that removed the previous one now
  // leaves it in place.
  made->SetText("v");
  made->Release();
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q"><a/><q:kept>v</q:kept></r>)");
  // The parent has two children at this point. Position 7 does not fill a gap: one text is
  // appended at the end, and it goes away on release because nothing is written.
  made = children.pItemByKey(Position(7), &error);  // an empty text at the end
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->nInternalKind(), 2);
  made->Release();
  CXError e;
  // Without a declared prefix there is no element to make. The result may be null or an object
  // without a node, and the error must remain.
  if (CXmlNode* none = children.pItemByKey(Name(u"nope:x"), &e)) {  // prefix not in scope
    EXPECT_EQ(none->pNode(), nullptr);
    none->Release();
  }
  EXPECT_EQ(uint32_t(e.nCode), kErrXmlNoItemNamed);
}

TEST(ChildCollection, ProvisionalTextAfterATextChildIsANodeOfItsOwn) {
  Parsed p("<r>t</r>");
  CChildCollection children(p.root);
  // In libxml2, xmlAddChild merges a text into a preceding text and frees the new node. A
  // provisional text has to be linked so that it stays a separate node, or its object would refer
  // to freed memory and its removal would touch "t".
  CXmlNode* made = children.pItemByKey(Position(2), nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(children.nCount(), 2);  // not merged into "t"
  EXPECT_NE(made->pNode(), p.root->pNode()->children);
  made->Release();
  EXPECT_EQ(children.nCount(), 1);
  EXPECT_EQ(p.Dump(), "<r>t</r>");
}

TEST(ChildCollection, EditingInsertsReordersAndDeletes) {
  Parsed p(R"(<r><a/><!--c--><b/></r>)");
  CChildCollection children(p.root);
  // Gives an unbound object one empty element through its XML source. The reference belongs to the
  // caller, also after a refused insertion.
  const auto detached = [](const char* name) {
    CXmlNode* node = CXmlNode::pCreateUnbound();
    EXPECT_TRUE(node->bSetXmlSource(("<" + std::string(name) + "/>").c_str(), nullptr));
    return node;
  };
  // Each case works on the result of the one before. The comment takes no position: with a and b
  // present the count is 2, so position 3 appends. A name key inserts directly before the element
  // found, here between the comment and b.
  const struct {
    const char* name;
    CTypedValue position;
    const char* expected;
  } inserts[] = {
      {"c", Position(3), "<r><a/><!--c--><b/><c/></r>"},  // count plus 1 appends
      {"d", Position(1), "<r><d/><a/><!--c--><b/><c/></r>"},
      {"e", Name(u"b"), "<r><d/><a/><!--c--><e/><b/><c/></r>"},
  };
  for (const auto& c : inserts) {
    CXmlNode* item = detached(c.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(children.nInsert(c.position, item, nullptr), kXmlEditDone) << c.name;
    item->Release();
    EXPECT_EQ(p.Dump(), c.expected);
  }
  // An unknown key leaves the tree unchanged and the stray node with the caller. A null item is
  // refused as well.
  CXmlNode* stray = detached("x");
  EXPECT_EQ(children.nInsert(Name(u"zz"), stray, nullptr), kXmlEditFailed);
  stray->Release();
  EXPECT_EQ(children.nAdd(nullptr, nullptr, nullptr, nullptr), kXmlEditFailed);
  // d and c trade places. The comment is no part of the exchange and stays behind a.
  EXPECT_EQ(children.nSwap(Name(u"d"), Name(u"c"), nullptr), kXmlEditDone);
  EXPECT_EQ(p.Dump(), "<r><c/><a/><!--c--><e/><b/><d/></r>");
  EXPECT_EQ(children.nMove(Name(u"c"), Name(u"e"), nullptr), kXmlEditDone);  // e follows: after it
  EXPECT_EQ(p.Dump(), "<r><a/><!--c--><e/><c/><b/><d/></r>");
  EXPECT_EQ(children.nMove(Name(u"d"), Name(u"a"), nullptr), kXmlEditDone);  // a precedes: before it
  EXPECT_EQ(p.Dump(), "<r><d/><a/><!--c--><e/><c/><b/></r>");
  // The parent's end link follows the reordering (d was last before it moved).
  EXPECT_STREQ(reinterpret_cast<const char*>(p.root->pNode()->last->name), "b");
  // The positions are d, a, e, c, b, so 2 is a. The comment behind it stays.
  EXPECT_EQ(children.nDelete(Position(2), nullptr), kXmlEditDone);
  EXPECT_EQ(p.Dump(), "<r><d/><!--c--><e/><c/><b/></r>");
  // Comments have no position but are still children, and deleting everything removes them too.
  EXPECT_EQ(children.nDeleteAll(), kXmlEditDone);
  EXPECT_EQ(p.Dump(), "<r/>");
}

TEST(SameNamedSiblings, IndexSelectsAmongChildrenOfOneName) {
  Parsed p(R"(<r xmlns:q="urn:q"><a>1</a><q:a>x</q:a><b/><a>2</a></r>)");
  CChildCollection children(p.root);
  CXmlNode* first = children.pItemByKey(Name(u"a"), nullptr);
  ASSERT_NE(first, nullptr);
  // The group is formed around one element: its siblings with the same name and the same
  // namespace, the element itself included.
  CSameNamedSiblings same(first);
  EXPECT_EQ(same.nCount(false, nullptr), 2);  // q:a has another namespace
  // The index counts from 0 within the group. Index 1 is the last a, although q:a and b stand
  // between the two.
  CXmlNode* second = same.pItemAt(1, true, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Content(second->pNode()), "2");
  second->Release();
  // Past the last one: the error stays and a provisional third one comes.
  CXError error;
  // The group has two members, so index 5 is out of range. One new element follows the last, not
  // several to reach the index, and the error is kept although an object is returned.
  CXmlNode* third = same.pItemAt(5, true, &error);
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlNoItemAtIndex);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->nState(), kXmlNodeProvisional);
  EXPECT_EQ(same.nCount(false, nullptr), 3);
  // Seen from a provisional element the group counts as empty unless the first argument asks to
  // count it anyway. From the real first element the provisional one is included in both the count
  // and the order.
  EXPECT_EQ(CSameNamedSiblings(third).nCount(false, nullptr), 0);  // provisional owner
  EXPECT_EQ(CSameNamedSiblings(third).nCount(true, nullptr), 3);
  third->Release();  // dropped without a write: it vanishes
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q"><a>1</a><q:a>x</q:a><b/><a>2</a></r>)");
  // Index 2 equals the count, so again a new element is made. The text written into it makes it
  // last beyond the release.
  third = same.pItemAt(2, true, nullptr);
  ASSERT_NE(third, nullptr);
  third->SetText("3");
  third->Release();
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q"><a>1</a><q:a>x</q:a><b/><a>2</a><a>3</a></r>)");
  first->Release();
  // An object without a node has no siblings: the count is 0 and the error tells why.
  CXmlNode* unbound = CXmlNode::pCreateUnbound();
  CXError e;
  EXPECT_EQ(CSameNamedSiblings(unbound).nCount(false, &e), 0);
  EXPECT_EQ(uint32_t(e.nCode), kErrXmlNoItemNamed);
  unbound->Release();
}

TEST(ChildCollection, DocumentTopLevelCountsOnlyTheRootAndCreatesByName) {
  Parsed p("<!--c--><r/><?pi x?>");
  // The same collection class works on a document. Comments and processing instructions beside the
  // root are not counted, so index 0 is the root itself.
  CChildCollection top(p.doc);
  EXPECT_EQ(top.nCount(), 1);
  CXmlNode* root = top.pItemAt(0, false, nullptr);
  ASSERT_NE(root, nullptr);
  // The node yields the same object as the one already held, with a further reference that must be
  // released.
  EXPECT_EQ(root, p.root);
  root->Release();
  CXError error;
  // A missing name at the top level has an error code of its own, different from the one for the
  // children of an element.
  EXPECT_EQ(top.pFindByKey(Name(u"zz"), &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlNoTopLevelNamed);
  EXPECT_EQ(top.pItemByKey(Position(3), &error), nullptr);  // no text is made at the top level
  // An empty document can receive its root by name. The provisional root already counts while its
  // object is held, and that object is released before the document.
  CXmlDocument* empty = CXmlDocument::pCreate();
  CChildCollection fresh(empty);
  CXmlNode* made = fresh.pItemByKey(Name(u"made"), nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(fresh.nCount(), 1);
  EXPECT_STREQ(made->pszName(), "made");
  made->Release();
  empty->Release();
}

}  // namespace
