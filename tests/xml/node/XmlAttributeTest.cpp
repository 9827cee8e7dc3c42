// Attribute and namespace objects reached through the node interface: one
// object per item, values and names, namespaces in scope, detached items of
// their own, and objects that outlive the tree they were bound to.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

// The document is created by its member initialiser, before the constructor body parses into it.
struct Parsed {
  explicit Parsed(const std::string& text) {
    EXPECT_TRUE(doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr));
    root = doc->pTopLevelNode(0);
  }
  ~Parsed() {
    // The root is null when there was no top-level node to bind, so it is checked before its
    // reference is given back.
    if (root) root->Release();
    doc->Release();
  }
  CXmlDocument* doc = CXmlDocument::pCreate();
  IXmlNode* root = nullptr;
};

// Reads through a copy, so the caller's value stays as it is whatever the conversion does. A null
// string comes out empty.
std::string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  CRefString s;
  copy.nGetRefString(&s);
  return s.bIsNull() ? std::string() : Utf16ToUtf8(std::u16string_view(s.pszGet(), s.nWideLength()));
}

// Building a std::string from null is undefined. The marker also keeps a missing text apart from
// an empty one in failure output.
std::string Str(const char* psz) { return psz ? psz : "(null)"; }

// The element as libxml2 serialises it.
std::string Dump(IXmlNode* node) {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlNodeDump(buffer, CXmlNode::pOf(node)->pNode()->doc, CXmlNode::pOf(node)->pNode(), 0, 0);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
  xmlBufferFree(buffer);
  return out;
}

// Whichever key leads to an attribute, the same object must come back, so comparing pointers is
// enough to show identity.
TEST(XmlAttribute, ReachedByIndexAndNameAsOneObject) {
  Parsed p(R"(<r a="1" b="two" xmlns:q="urn:q" q:c="3"/>)");
  IXmlAttribute* byIndex = p.root->pAttributeAt(1);
  IXmlAttribute* byName = p.root->pAttribute("b");
  IXmlAttribute* byWide = p.root->pAttributeWide(u"b");
  ASSERT_NE(byIndex, nullptr);
  EXPECT_EQ(byIndex, byName);
  EXPECT_EQ(byIndex, byWide);
  EXPECT_EQ(byIndex->nVersion(), 3);
  EXPECT_EQ(Str(byIndex->pszName()), "b");
  CTypedValue value;
  ASSERT_TRUE(byIndex->bGetValue(&value));
  EXPECT_EQ(Text(value), "two");
  EXPECT_EQ(p.root->pAttributeAt(3), nullptr);  // three attributes; the declaration is none of them

  // Keys: prefix and name, colon and name (no prefix), plain name (any namespace).
  IXmlAttribute* prefixed = p.root->pAttribute("q:c");
  // The plain name ignores namespaces and so finds q:c, while ":c" asks for an attribute without a
  // prefix, which this element does not have.
  IXmlAttribute* plain = p.root->pAttribute("c");
  IXmlAttribute* noPrefix = p.root->pAttribute(":c");
  EXPECT_EQ(Str(prefixed->pszFirstText()), "3");
  EXPECT_EQ(prefixed, plain);
  EXPECT_EQ(noPrefix->pszName(), nullptr);  // missing: an unbound object
  IXmlAttribute* byUri = p.root->pNsAttribute("c", "urn:q");
  EXPECT_EQ(byUri, prefixed);
  // A miss differs by method: pAttribute hands out an unbound object, while pNsAttribute and
  // pAttributeAt return null.
  EXPECT_EQ(p.root->pNsAttribute("c", "urn:other"), nullptr);
  IXmlNamespace* ns = prefixed->pNamespace();
  EXPECT_EQ(Str(ns->pszUri()), "urn:q");

  // Every lookup added a reference of its own, even where it returned the same pointer, so the
  // shared object is released once per lookup.
  for (IXmlAttribute* a : {byIndex, byName, byWide, prefixed, plain, noPrefix, byUri}) a->Release();
  ns->Release();
}

// The raw value replaces the typed one, so only x is left in the dump. The blank in the new name
// becomes an underscore. The object stays bound through the rename, and its value can still be
// read afterwards.
TEST(XmlAttribute, WritingValuesAndNames) {
  Parsed p(R"(<r a="1"/>)");
  IXmlAttribute* a = p.root->pAttribute("a");
  CTypedValue value;
  value.SetString(u"caf\u00e9");
  ASSERT_TRUE(a->bSetValue(&value));
  ASSERT_TRUE(a->bSetRawValue("x"));
  CXmlAttribute::pOf(a)->SetName(u"new name");  // made into an XML name
  EXPECT_EQ(Dump(p.root), R"(<r new_name="x"/>)");
  CRefString text;
  EXPECT_TRUE(CXmlAttribute::pOf(a)->bGetValue(&text, nullptr));
  a->Release();
}

// The attribute's children are an entity reference and then the text "tail". The CRefString
// overload stops at the first text child and misses the entity, while the typed value joins both
// into "Etail".
TEST(XmlAttribute, ValueIsTheFirstTextChildOnly) {
  Parsed p(R"(<!DOCTYPE r [<!ENTITY e "E">]><r a="&e;tail"/>)");
  IXmlAttribute* a = p.root->pAttribute("a");
  CRefString first;
  ASSERT_TRUE(CXmlAttribute::pOf(a)->bGetValue(&first, nullptr));
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(first.pszGet(), first.nWideLength())), "tail");
  CTypedValue whole;
  a->bGetValue(&whole);
  EXPECT_EQ(Text(whole), "Etail");
  a->Release();
}

// Clear frees the tree while objects still point into it. They must drop those pointers: the
// attribute turns deleted, its name reads as null instead of freed memory, and reading its value
// reports a distinct error.
TEST(XmlAttribute, FreedTreeLeavesObjectsDeletedAndNamespacesUnbound) {
  Parsed p(R"(<r xmlns:q="urn:q" a="1"><q:c/></r>)");
  IXmlAttribute* a = p.root->pAttribute("a");
  IXmlNode* c = p.root->pChild(0);
  IXmlNamespace* own = c->pOwnNamespace();
  IXmlNamespace* byPrefix = p.root->pNamespaceByPrefix("q");
  EXPECT_EQ(own, byPrefix);
  p.doc->Clear();
  EXPECT_EQ(CXmlAttribute::pOf(a)->nState(), kXmlNodeDeleted);
  EXPECT_EQ(a->pszName(), nullptr);
  CXError error;
  CRefString text;
  EXPECT_FALSE(CXmlAttribute::pOf(a)->bGetValue(&text, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlDeletedAttribute);
  EXPECT_EQ(own->pszUri(), nullptr);  // the declaration went with its element
  for (IXmlNamespace* ns : {own, byPrefix}) ns->Release();
  a->Release();
  c->Release();
}

TEST(XmlNamespace, TheXmlPrefixDeclarationGoesWithItsDocument) {
  // The xml prefix is declared by the document itself, not by an element.
  Parsed p(R"(<r xml:lang="en"/>)");
  // The plain name is enough to find xml:lang, since such a key matches in any namespace.
  IXmlAttribute* lang = p.root->pAttribute("lang");
  ASSERT_NE(lang, nullptr);
  IXmlNamespace* ns = lang->pNamespace();
  ASSERT_NE(ns, nullptr);
  EXPECT_STREQ(ns->pszPrefix(), "xml");
  p.doc->Clear();
  EXPECT_EQ(ns->pszUri(), nullptr);
  ns->Release();
  lang->Release();
}

// The lookup methods return null when nothing is in scope, but pOwnNamespace answers with an
// unbound object for a node without a namespace. That object is then used to show that setting it
// is refused.
TEST(XmlNamespace, FoundInScopeDeclaredAndSetOnNodes) {
  Parsed p(R"(<r xmlns:q="urn:q"><c/></r>)");
  IXmlNode* c = p.root->pChild(0);
  IXmlNamespace* byUri = c->pNamespaceByUri("urn:q");
  ASSERT_NE(byUri, nullptr);
  EXPECT_EQ(Str(byUri->pszPrefix()), "q");
  EXPECT_EQ(c->pNamespaceByUri("urn:none"), nullptr);
  EXPECT_EQ(c->pNamespaceByPrefix("z"), nullptr);
  IXmlNamespace* none = c->pOwnNamespace();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->pszUri(), nullptr);  // no namespace: an unbound object

  EXPECT_TRUE(c->bSetNamespace(byUri));
  // Only c is dumped, so the declaration of q, which sits on r, does not appear.
  EXPECT_EQ(Dump(c), "<q:c/>");
  EXPECT_FALSE(c->bSetNamespace(none));  // unbound: refused, unchanged
  EXPECT_EQ(Dump(c), "<q:c/>");

  IXmlNamespace* declared = nullptr;
  ASSERT_TRUE(c->bDeclareNamespace("z", "urn:z", &declared));
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(Str(declared->pszUri()), "urn:z");
  IXmlNamespace* again = c->pNamespaceByPrefix("z");
  EXPECT_EQ(again, declared);
  // Null removes the namespace, unlike an unbound object, which is refused. The declaration of z
  // stays on the element although nothing uses it.
  EXPECT_TRUE(c->bSetNamespace(nullptr));
  EXPECT_EQ(Dump(c), R"(<c xmlns:z="urn:z"/>)");
  for (IXmlNamespace* ns : {byUri, none, declared, again}) ns->Release();
  c->Release();
}

// Assign copies the declaration instead of sharing it, so the two objects hold different pointers,
// and clearing ns leaves copy usable for the attribute further down.
TEST(XmlNamespace, DetachedDeclarationsBelongToTheirObject) {
  CXmlNamespace* ns = CXmlNamespace::pCreateForVariable();
  ns->SetUri("urn:a");
  EXPECT_EQ(Str(ns->pszUri()), "urn:a");
  EXPECT_EQ(ns->pszPrefix(), nullptr);
  ns->SetPrefix("a");
  CXmlNamespace* copy = CXmlNamespace::pCreateForVariable();
  copy->Assign(*ns);
  EXPECT_NE(copy->pDeclaration(), ns->pDeclaration());
  EXPECT_EQ(Str(copy->pszPrefix()), "a");
  CXError error;
  ns->Clear();
  EXPECT_EQ(ns->pDeclarationOrError(&error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlUnboundNamespace);

  // A detached attribute takes a copy of the declaration it is given.
  CXmlAttribute* a = CXmlAttribute::pCreateForVariable();
  EXPECT_FALSE(a->bSetNamespace(copy, &error));  // unbound attribute
  // Writing a value is what creates the detached attribute. Until then there is nothing to carry a
  // namespace, so the call above fails.
  a->SetRawValue("v");
  ASSERT_NE(a->pAttribute(), nullptr);
  EXPECT_TRUE(a->bSetNamespace(copy, nullptr));
  IXmlNamespace* used = a->pNamespace();
  EXPECT_EQ(Str(used->pszUri()), "urn:a");
  EXPECT_NE(CXmlNamespace::pOf(used)->pDeclaration(), copy->pDeclaration());
  used->Release();
  a->Release();  // frees the detached attribute and its declaration
  ns->Release();
  copy->Release();
}

// The copied attribute takes the place of the old one, ahead of z, and the object a now answers
// with the name b. The source document keeps its own attribute, which the differing pointers
// confirm.
TEST(XmlAttribute, AssigningReplacesTheCarriedAttributeInPlace) {
  Parsed p(R"(<r a="1" z="0"/>)");
  Parsed q(R"(<s b="2"/>)");
  IXmlAttribute* a = p.root->pAttribute("a");
  IXmlAttribute* b = q.root->pAttribute("b");
  CXmlAttribute::pOf(a)->AssignFrom(*CXmlAttribute::pOf(b));
  EXPECT_EQ(Dump(p.root), R"(<r b="2" z="0"/>)");
  EXPECT_EQ(Dump(q.root), R"(<s b="2"/>)");
  EXPECT_NE(CXmlAttribute::pOf(a)->pAttribute(), CXmlAttribute::pOf(b)->pAttribute());
  EXPECT_EQ(Str(a->pszName()), "b");
  a->Release();
  b->Release();
}

}  // namespace

namespace {

// An attribute object keeps its element's tree alive; namespace objects do
// not, and let go of their declarations when the tree goes.
TEST(XmlAttribute, ObjectsOutlivingTheirDocumentObject) {
  const std::string text = "<r xmlns:p=\"u\"><p:c p:a=\"1\"/>\n   mixed  </r>";
  CXmlDocument* doc = CXmlDocument::pCreate();
  ASSERT_TRUE(doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr));
  IXmlNode* root = doc->pTopLevelNode(0);
  IXmlNode* c = root->pChild(0);
  IXmlAttribute* a = c->pAttributeAt(0);
  IXmlNamespace* viaAttribute = a->pNamespace();
  IXmlNamespace* own = c->pOwnNamespace();
  EXPECT_EQ(own, viaAttribute);
  // Setting the namespace the element already has must succeed and leave the declaration in place,
  // since own is read again below.
  EXPECT_TRUE(c->bSetNamespace(own));
  c->Release();
  root->Release();
  doc->Release();
  EXPECT_EQ(Str(a->pszName()), "a");
  EXPECT_EQ(Str(own->pszUri()), "u");
  a->Release();  // the last holder of the tree
  EXPECT_EQ(own->pszUri(), nullptr);
  viaAttribute->Release();
  own->Release();
}

}  // namespace
