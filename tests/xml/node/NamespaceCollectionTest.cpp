// The namespace declarations of an element as a collection: positions from
// 0, declarations joining the list, and removals that leave the names that
// used a declaration without namespace, checked against what libxml2
// serialises.
#include "xml/node/NamespaceCollection.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/xml/node/ParsedElement.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/CollectionKeys.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

using namespace xmlnodetest;

namespace {

// Makes a declaration that belongs to no element yet. The caller owns the reference.
CXmlNamespace* Detached(const char* prefix, const char* uri) {
  CXmlNamespace* ns = CXmlNamespace::pCreateForVariable();
  ns->SetPrefix(prefix);
  ns->SetUri(uri);
  return ns;
}

// A declaration without prefix is the default namespace, and libxml2 holds null as its prefix.
std::string PrefixOf(CXmlNamespace* ns) { return ns->pszPrefix() ? ns->pszPrefix() : "(none)"; }

TEST(NamespaceCollection, PositionsFromZeroGiveTheDeclarationObjects) {
  Parsed p(R"(<r xmlns:a="urn:a" xmlns="urn:d" xmlns:b="urn:b"/>)");
  // Positions count from 0 throughout this collection, and the default declaration takes a place
  // like the others, here 1.
  CNamespaceCollection declarations(p.root);
  EXPECT_EQ(declarations.nCount(), 3);
  CXmlNamespace* first = declarations.pItemAt(0, false, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PrefixOf(first), "a");
  // Asking twice gives the same object with one more reference, so both results have to be
  // released.
  CXmlNamespace* again = declarations.pItemAt(0, false, nullptr);
  EXPECT_EQ(again, first) << "one object per declaration";
  again->Release();
  first->Release();
  CXmlNamespace* unprefixed = declarations.pItemAt(1, false, nullptr);
  EXPECT_EQ(std::string(unprefixed->pszUri()), "urn:d");
  unprefixed->Release();

  CXError error;
  EXPECT_EQ(declarations.pItemAt(3, false, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrXmlNoItemAtIndex);
  // The error object still holds the failure from the call before, and that keeps the empty object
  // from being made. The same request without an error object succeeds, so the order of these
  // calls matters.
  EXPECT_EQ(declarations.pItemAt(7, true, &error), nullptr) << "not after an error of level 3";
  CXmlNamespace* empty = declarations.pItemAt(7, true, nullptr);
  ASSERT_NE(empty, nullptr) << "make-empty gives an unbound object";
  EXPECT_EQ(empty->pDeclaration(), nullptr);
  empty->Release();

  // An object without a node has no list to count or extend. The count is simply 0, adding fails,
  // and a read reports the unbound owner instead of a bad index.
  CXmlNode* unbound = CXmlNode::pCreateUnbound();
  CNamespaceCollection none(unbound);
  CXError unboundError;
  EXPECT_EQ(none.nCount(), 0);
  EXPECT_EQ(none.nAdd(nullptr, nullptr, &unboundError), kXmlEditFailed);
  EXPECT_EQ(none.pItemAt(0, false, &unboundError), nullptr);
  EXPECT_EQ(unboundError.nCode, kErrXmlUnboundOwner);
  unbound->Release();
}

TEST(NamespaceCollection, AddedAndInsertedDeclarationsJoinTheList) {
  Parsed p(R"(<r xmlns:a="urn:a"><c xmlns:o="urn:o"/></r>)");
  CNamespaceCollection declarations(p.root);
  CXmlNamespace* b = Detached("b", "urn:b");
  int32_t count = 0;
  EXPECT_EQ(declarations.nAdd(b, &count, nullptr), kXmlEditDone);
  EXPECT_EQ(count, 2);
  // Index 0 puts the declaration ahead of a. The order is then f, a, b, so the b added earlier is
  // at index 2.
  CXmlNamespace* first = Detached("f", "urn:f");
  EXPECT_EQ(declarations.nInsert(0, first, nullptr), kXmlEditDone);
  EXPECT_EQ(p.Dump(), R"(<r xmlns:f="urn:f" xmlns:a="urn:a" xmlns:b="urn:b"><c xmlns:o="urn:o"/></r>)");
  CXmlNamespace* held = declarations.pItemAt(2, false, nullptr);
  EXPECT_EQ(held, b) << "the added object stands for the element's declaration";
  held->Release();

  // A declaration of another element is copied; the object follows the copy.
  CXmlNode* child = CXmlNode::pOf(p.root->pChild(0));
  // This object stands for the declaration on c, which c itself needs. Moving it would take the
  // namespace from that element, so a copy goes to r and c keeps its own.
  CXmlNamespace* other = CNamespaceCollection(child).pItemAt(0, false, nullptr);
  EXPECT_EQ(declarations.nInsert(3, other, nullptr), kXmlEditDone) << "the count appends";
  EXPECT_EQ(CNamespaceCollection(child).nCount(), 1);
  EXPECT_EQ(p.Dump(),
            R"(<r xmlns:f="urn:f" xmlns:a="urn:a" xmlns:b="urn:b" xmlns:o="urn:o"><c xmlns:o="urn:o"/></r>)");

  // Four refusals are possible here in turn: an index past the count, an object with neither
  // prefix nor URI, and a prefix the element has already. None may change the list, so the count
  // is still 4 at the end.
  CXError error;
  CXmlNamespace* late = Detached("z", "urn:z");
  EXPECT_EQ(declarations.nInsert(9, late, &error), kXmlEditFailed);
  EXPECT_EQ(error.nCode, kErrXmlNoItemAtIndex);
  CXmlNamespace* unbound = CXmlNamespace::pCreateForVariable();
  EXPECT_EQ(declarations.nAdd(unbound, nullptr, nullptr), kXmlEditFailed);
  CXError taken;
  CXmlNamespace* again = Detached("a", "urn:again");
  EXPECT_EQ(declarations.nAdd(again, nullptr, &taken), kXmlEditFailed) << "the prefix is declared already";
  EXPECT_EQ(uint32_t(taken.nCode), kErrXmlPrefixAlreadyDeclared);
  EXPECT_EQ(declarations.nCount(), 4);
  // Inserting does not take the caller's reference, so accepted and refused objects are released
  // alike.
  for (CXmlNamespace* n : {b, first, other, late, unbound, again}) n->Release();
  child->Release();
}

TEST(NamespaceCollection, RemovalsLeaveTheirUsersWithoutNamespace) {
  // The prefix a is used by the root, by one of its attributes, by a child and by an attribute
  // further down. Deleting the declaration has to visit the whole subtree, since each user points
  // at the structure that is freed.
  Parsed p(R"(<a:r xmlns:a="urn:a" xmlns:b="urn:b" a:x="1" b:y="2"><a:c><b:d a:z="3"/></a:c></a:r>)");
  CNamespaceCollection declarations(p.root);
  // Held across the removal to see that the object lets go of its declaration.
  CXmlNamespace* removed = declarations.pItemAt(0, false, nullptr);
  EXPECT_EQ(declarations.nDelete(0, nullptr), kXmlEditDone);
  EXPECT_EQ(removed->pDeclaration(), nullptr) << "the object of a freed declaration is unbound";
  removed->Release();
  EXPECT_EQ(p.Dump(), R"(<r xmlns:b="urn:b" x="1" b:y="2"><c><b:d z="3"/></c></r>)");
  CXError error;
  // One declaration is left after the removal, so index 1 is now out of range.
  EXPECT_EQ(declarations.nDelete(1, &error), kXmlEditFailed);
  EXPECT_EQ(error.nCode, kErrXmlNoItemAtIndex);

  // Takes b away too. b:y and b:d keep their place and content and lose just the namespace.
  EXPECT_EQ(declarations.nDeleteAll(), kXmlEditDone);
  EXPECT_EQ(declarations.nCount(), 0);
  EXPECT_EQ(p.Dump(), R"(<r x="1" y="2"><c><d z="3"/></c></r>)");
}

TEST(NamespaceCollection, SwapAndMoveReorderTheDeclarations) {
  // The list starts as abc. Moving forward lands after the target, so 0 to 2 gives bca; moving
  // back lands before it, so 2 to 0 gives cab. Swapping a position with itself changes nothing and
  // still succeeds.
  const struct {
    bool swap;
    int32_t a, b;
    const char* order;
  } cases[] = {
      {true, 0, 2, "cba"}, {true, 1, 1, "abc"}, {false, 0, 2, "bca"}, {false, 2, 0, "cab"}, {false, 0, 1, "bac"},
  };
  for (const auto& c : cases) {
    // A new element for each case, so the results do not add up.
    Parsed p(R"(<r xmlns:a="urn:a" xmlns:b="urn:b" xmlns:c="urn:c"/>)");
    CNamespaceCollection declarations(p.root);
    EXPECT_EQ(c.swap ? declarations.nSwap(c.a, c.b, nullptr) : declarations.nMove(c.a, c.b, nullptr), kXmlEditDone);
    std::string order;
    // Reads the list libxml2 keeps on the node itself, so a wrongly linked chain would show. The
    // three declarations have prefixes, so none is null here.
    for (xmlNsPtr ns = p.root->pNode()->nsDef; ns; ns = ns->next) order += reinterpret_cast<const char*>(ns->prefix);
    EXPECT_EQ(order, c.order) << c.swap << " " << c.a << " " << c.b;
  }
  Parsed p(R"(<r xmlns:a="urn:a"/>)");
  CXError error;
  // The source index is valid and the target is not. A move checks both and reports the bad index.
  EXPECT_EQ(CNamespaceCollection(p.root).nMove(0, 4, &error), kXmlEditFailed);
  EXPECT_EQ(error.nCode, kErrXmlNoItemAtIndex);
}

}  // namespace
