/*
 * Drives node objects through the node interface and checks the tree behind them, mostly by saving
 * the document and comparing the text. Lookups hand out one shared object per tree node with a
 * reference for the caller, so the tests release what they obtain, repeated results included.
 * Objects can also be unbound, provisional or deleted, and the tests follow how writing, releasing
 * and clearing the document move them between these states. The helpers reduce the various string
 * and value types to UTF-8 so that results compare as plain strings.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/NodeText.h"
#include "xml/node/XmlNode.h"

namespace {

// A null string and an empty one both come out as "", so a test that has to tell them apart must
// look at the CRefString itself.
std::string Utf8(const CRefString& s) {
  return s.bIsNull() ? std::string() : Utf16ToUtf8(std::u16string_view(s.pszGet(), s.nWideLength()));
}

// A parsed document and its root node object.
struct Parsed {
  explicit Parsed(const std::string& text) {
    EXPECT_TRUE(doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr));
    // The top-level lookup gives a reference, which the destructor returns before it lets go of
    // the document.
    root = doc->pTopLevelNode(0);
  }
  ~Parsed() {
    if (root) root->Release();
    doc->Release();
  }
  CXmlDocument* doc = CXmlDocument::pCreate();
  IXmlNode* root = nullptr;
};

// The result of bGetText is ignored: on failure the string stays null and the caller sees "".
std::string TextOf(IXmlNode* node, bool keepBlanks = false) {
  CRefString text;
  node->bGetText(&text, keepBlanks);
  return Utf8(text);
}

std::string SourceOf(IXmlNode* node) {
  CTypedValue value;
  node->bGetXmlSource(&value);
  CRefString text;
  value.nGetRefString(&text);
  return Utf8(text);
}

TEST(XmlNode, OneObjectPerNodeWhicheverWayItIsReached) {
  Parsed p("<r><a/><b/></r>");
  // AddRef returns the new count, so one less is the count before the probe. The same sum after
  // the second lookup must be exactly one higher.
  const int32_t before = p.root->AddRef() - 1;
  p.root->Release();
  IXmlNode* again = p.doc->pTopLevelNode(0);
  EXPECT_EQ(again, p.root);
  EXPECT_EQ(p.root->AddRef() - 1, before + 1);  // one more reference for the caller
  p.root->Release();
  IXmlNode* a = p.root->pChild(0);
  IXmlNode* b = a->pNextSibling(kXmlElement, nullptr);
  IXmlNode* bByName = p.root->pChildElement("b", 0);
  EXPECT_EQ(b, bByName);
  IXmlNode* aFromB = b->pPreviousSibling(kXmlAnyKind, u"a");
  EXPECT_EQ(aFromB, a);
  IXmlNode* parent = a->pParent();
  EXPECT_EQ(parent, p.root);
  // The list names a, b and the root more than once. That is right, because each lookup added its
  // own reference.
  for (IXmlNode* n : {again, a, b, bByName, aFromB, parent}) n->Release();
}

TEST(XmlNode, TextIsTrimmedUnlessBlanksAreKept) {
  struct Case {
    const char* content;
    const char* trimmed;
  };
  // Blanks at the end go, and so do blank lines at the start, but the indentation of the first
  // line with content stays: "\n    word  \n" becomes "    word". Line breaks inside the text are
  // kept, and text of blanks alone becomes empty.
  const Case cases[] = {
      {"\n    word  \n", "    word"},
      {"  word", "  word"},
      {"  \n\t", ""},
      {"a\n  b \t\n", "a\n  b"},
  };
  for (const Case& c : cases) {
    Parsed p(std::string("<r>") + c.content + "</r>");
    EXPECT_EQ(TextOf(p.root), c.trimmed) << c.content;
    EXPECT_EQ(TextOf(p.root, true), c.content) << c.content;
    CTypedValue value;
    p.root->bGetTrimmedText(&value);
    CRefString text;
    value.nGetRefString(&text);
    EXPECT_EQ(Utf8(text), c.trimmed);
  }
}

// The pieces are a, the CDATA content <b>, the entity's ent and an ampersand. The text inside the
// child element x is left out.
TEST(XmlNode, RawTextJoinsTextCDataAndEntities) {
  Parsed p("<!DOCTYPE r [<!ENTITY e \"ent\">]><r>a<![CDATA[<b>]]><x>skip</x>&e;&amp;</r>");
  EXPECT_EQ(TextOf(p.root), "a<b>ent&");
  IXmlNode* cdata = p.root->pChildOfKind(0, kXmlCData);
  ASSERT_NE(cdata, nullptr);
  EXPECT_STREQ(cdata->pszContent(), "<b>");
  EXPECT_EQ(SourceOf(cdata), "<![CDATA[<b>]]>");
  // An element has no content of its own. Its text lies in child nodes, so this is null although
  // TextOf finds text.
  EXPECT_EQ(p.root->pszContent(), nullptr);
  cdata->Release();
}

TEST(XmlNode, ChildrenByIndexKindAndName) {
  Parsed p("<r><!--c--><e n='1'>one</e>text<e n='2' empty=''/><f/></r>");
  IXmlNode* first = p.root->pChild(0);
  EXPECT_STREQ(first->pszName(), "e");
  IXmlNode* text = p.root->pChildOfKind(0, kXmlText);
  EXPECT_STREQ(text->pszContent(), "text");
  EXPECT_EQ(text->nKind(), kXmlText);
  IXmlNode* second = p.root->pChildElement("e", 1);
  EXPECT_STREQ(second->pszAttribute("n"), "2");
  EXPECT_STREQ(second->pszAttribute("empty"), "");
  EXPECT_EQ(second->pszAttribute("missing"), nullptr);
  EXPECT_EQ(p.root->pChildElement("e", 2), nullptr);
  // Comments take no position even when any kind is asked for: e, text, e and f are 0 to 3, so 4
  // is past the end. They are reached through pszComment instead.
  EXPECT_EQ(p.root->pChildOfKind(4, kXmlAnyKind), nullptr);
  EXPECT_STREQ(p.root->pszComment(0), "c");
  for (IXmlNode* n : {first, text, second}) n->Release();
}

// The cursor is one object that is bound to another node with each move. The first move skips the
// text t. The second passes 1 and so deletes the node it leaves. The last finds no element and
// leaves the cursor without a node, but c stays in the document because 0 was passed.
TEST(XmlNode, MovingToNextSiblingsOfAKind) {
  Parsed p("<r><a/>t<b/><c/></r>");
  IXmlNode* cursor = p.root->pChild(0);
  EXPECT_TRUE(cursor->bMoveToNextSibling(kXmlElement, 0));
  EXPECT_STREQ(cursor->pszName(), "b");
  EXPECT_TRUE(cursor->bMoveToNextSibling(kXmlElement, 1));  // deletes b
  EXPECT_STREQ(cursor->pszName(), "c");
  EXPECT_FALSE(cursor->bMoveToNextSibling(kXmlElement, 0));
  EXPECT_EQ(cursor->nKind(), kXmlNoNode);
  cursor->Release();
  CRefString text;
  p.doc->bBuildText(&text, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(text.pszGetA(), text.nByteLength()), "<r><a/>t<c/></r>");
}

TEST(XmlNode, FreeingTheTreeMarksObjectsDeleted) {
  Parsed p("<r><a>x</a></r>");
  IXmlNode* a = p.root->pChild(0);
  IXmlNode* x = a->pChild(0);
  p.doc->Clear();
  // The root is among them: its object outlives the node, and the fixture still releases it
  // afterwards.
  for (IXmlNode* n : {p.root, a, x}) {
    EXPECT_EQ(CXmlNode::pOf(n)->nState(), kXmlNodeDeleted);
    EXPECT_EQ(n->nKind(), kXmlNoNode);
    EXPECT_EQ(n->pszName(), nullptr);
    EXPECT_FALSE(CXmlNode::pOf(n)->bExists());
  }
  CTypedValue text;
  text.SetString(u"new");
  // Writing to a deleted object is refused and does not bring a node back.
  EXPECT_FALSE(a->bSetTextValue(&text));
  a->Release();
  x->Release();
}

TEST(XmlNode, NamesAreSanitisedAndTextNodesRenamedIntoElements) {
  // A digit may not start a name, so 1 becomes an underscore, while the 9 at the end may stay. The
  // colon is replaced too, because it would read as a prefix separator.
  EXPECT_EQ(SanitizeXmlName(u"1a:b-c.9"), u"_a_b-c.9");
  EXPECT_EQ(SanitizeXmlName(u"\u00D7x\u00E9\u4E2D"), u"_x\u00E9\u4E2D");
  Parsed p("<r>hello</r>");
  IXmlNode* text = p.root->pChild(0);
  CTypedValue name;
  name.SetString(u"9 lives");
  // A text node has no name to change, so it becomes an element that holds the old text. Both the
  // 9 and the blank turn into underscores, giving "__lives". The object stays the same, now bound
  // to the element.
  ASSERT_TRUE(text->bSetNameFromValue(&name));
  EXPECT_STREQ(text->pszName(), "__lives");
  EXPECT_EQ(text->nKind(), kXmlElement);
  EXPECT_EQ(TextOf(text), "hello");
  EXPECT_EQ(p.root->pChild(0), text);
  // Released twice: once for the first lookup and once for the one inside the comparison above.
  text->Release();
  text->Release();
}

// The source of an inner element reads as a document of its own, with a declaration, two blanks of
// indentation per level and a final line break.
TEST(XmlNode, OuterXmlIsACompleteIndentedDocument) {
  Parsed p("<r><a k='v'><b/></a></r>");
  IXmlNode* a = p.root->pChild(0);
  EXPECT_EQ(SourceOf(a), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a k=\"v\">\n  <b/>\n</a>\n");
  // The document is back as it was.
  IXmlNode* again = p.doc->pTopLevelNode(0);
  EXPECT_EQ(again, p.root);
  again->Release();
  a->Release();
}

// Both text nodes, old and more, are removed and the new text goes to the end, so it follows c
// even though old stood before it.
TEST(XmlNode, SettingTextKeepsElementChildren) {
  Parsed p("<r k='1'>old<c/>more</r>");
  CTypedValue text;
  text.SetString(u"new");
  ASSERT_TRUE(p.root->bSetTextValue(&text));
  CRefString out;
  p.doc->bBuildText(&out, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "<r k=\"1\"><c/>new</r>");
}

TEST(XmlNode, WideAttributesAreSetWithoutNamespace) {
  Parsed p(R"(<r xmlns:p="urn:p" k="old"/>)");
  ASSERT_TRUE(p.root->bSetAttributeWide(u"k", u"n\u00e9w"));
  ASSERT_TRUE(p.root->bSetAttributeWide(u"p:x", nullptr));  // the name as it is, no lookup
  // An empty name is refused, whereas the null value above is accepted and written as an empty
  // one.
  EXPECT_FALSE(p.root->bSetAttributeWide(u"", u"v"));
  CRefString out;
  p.doc->bBuildText(&out, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "<r xmlns:p=\"urn:p\" k=\"n&#xE9;w\" p:x=\"\"/>");
  // The attribute is found under the full name "p:x" and has no namespace, although the prefix p
  // is declared on this very element.
  xmlAttrPtr x = xmlHasProp(CXmlNode::pOf(p.root)->pNode(), reinterpret_cast<const xmlChar*>("p:x"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->ns, nullptr);
}

// With x and v present, inserting at 0 gives first, x, v. Position 3 is then the end and still
// allowed, but with four children 5 lies beyond it and fails. Removing an attribute reports
// whether there was one, so the second call returns false.
TEST(XmlNode, AddedChildrenReadBack) {
  Parsed p("<r><x/></r>");
  CTypedValue value;
  value.SetString(u"  text");
  IXmlNode* added = nullptr;
  ASSERT_TRUE(p.root->bAddChildValue("v", &value, &added));
  EXPECT_EQ(TextOf(added), "  text");
  added->Release();
  ASSERT_TRUE(p.root->bInsertChildElement("first", nullptr, 0, nullptr));
  ASSERT_TRUE(p.root->bInsertChildElement("last", nullptr, 3, nullptr));
  EXPECT_FALSE(p.root->bInsertChildElement("late", nullptr, 5, nullptr));
  ASSERT_TRUE(p.root->bSetAttribute("k", "v"));
  EXPECT_TRUE(p.root->bRemoveAttribute("k"));
  EXPECT_FALSE(p.root->bRemoveAttribute("k"));
  CRefString out;
  p.doc->bBuildText(&out, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "<r><first/><x/><v>  text</v><last/></r>");
}

// Reading does not confirm a provisional node, so releasing the two objects takes both elements
// out again. Writing text into the grandchild confirms its parent as well, since a kept node needs
// a kept parent.
TEST(XmlNode, ProvisionalNodesVanishUnlessWrittenInto) {
  Parsed p("<r/>");
  CXmlNode* root = CXmlNode::pOf(p.root);
  CXmlNode* child = nullptr;
  ASSERT_TRUE(root->bCreateProvisionalElement("c", nullptr, &child));
  CXmlNode* grandchild = nullptr;
  ASSERT_TRUE(child->bCreateProvisionalElement("g", nullptr, &grandchild));
  EXPECT_EQ(TextOf(grandchild), "");
  grandchild->Release();
  child->Release();
  EXPECT_EQ(root->pChild(0), nullptr);

  ASSERT_TRUE(root->bCreateProvisionalElement("c", nullptr, &child));
  ASSERT_TRUE(child->bCreateProvisionalElement("g", nullptr, &grandchild));
  grandchild->SetText("v");  // writing confirms the whole chain
  EXPECT_EQ(child->nState(), kXmlNodeNormal);
  grandchild->Release();
  child->Release();
  CRefString out;
  p.doc->bBuildText(&out, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "<r><c><g>v</g></c></r>");
}

TEST(XmlNode, DetachedNodesBelongToTheirObject) {
  CXmlNode* node = CXmlNode::pCreateUnbound();
  CXError error;
  // Kind 3 is not accepted for a detached node, while 4 makes a CDATA section. Once the node has a
  // kind, asking for another one is an error of its own.
  EXPECT_FALSE(node->bSetKind(3, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlUnknownKind));
  ASSERT_TRUE(node->bSetKind(4, nullptr));
  EXPECT_EQ(node->nGetKind(), 4);
  EXPECT_FALSE(node->bSetKind(1, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlKindChange));
  node->Release();  // frees the detached CDATA section (checked by the sanitizer)

  CXmlNode* parsed = CXmlNode::pCreateUnbound();
  ASSERT_TRUE(parsed->bSetXmlSource("<a><b>1</b></a>", nullptr));
  EXPECT_STREQ(parsed->pszName(), "a");
  // A source that does not parse leaves the object without a node: the element a from the
  // successful call before it is not kept.
  EXPECT_FALSE(parsed->bSetXmlSource("<a>", &error));
  EXPECT_EQ(parsed->nKind(), kXmlNoNode);
  parsed->Release();
}

// The second argument of bAppendNode chooses between copying with 0 and moving with 1. The copy
// leaves m where it was, so it can still be moved afterwards. A move keeps the object, so the
// pointer returned equals the one passed in, while the old parent is left empty.
TEST(XmlNode, NodesMoveAndCopyBetweenDocuments) {
  Parsed from("<r><m a='1'><n/></m></r>");
  CXmlDocument* to = CXmlDocument::pCreate();
  IXmlNode* top = nullptr;
  ASSERT_TRUE(to->bAddTopLevelElement("t", &top));
  IXmlNode* moving = from.root->pChild(0);
  IXmlNode* copyOut = nullptr;
  ASSERT_TRUE(top->bAppendNode(moving, 0, &copyOut));
  IXmlNode* movedOut = nullptr;
  ASSERT_TRUE(top->bAppendNode(moving, 1, &movedOut));
  EXPECT_EQ(movedOut, moving);
  EXPECT_EQ(from.root->pChild(0), nullptr);
  // The target lies inside top, so moving top there would make it its own descendant.
  EXPECT_FALSE(movedOut->bAppendNode(top, 1, nullptr));  // no cycles
  from.doc->Clear();  // the moved nodes no longer depend on the old document
  CRefString out;
  to->bBuildText(&out, nullptr, kXmlSaveNoDeclaration | kXmlSaveNoFinalLineBreak);
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "<t><m a=\"1\"><n/></m><m a=\"1\"><n/></m></t>");
  IXmlNode* copy = moving->pCopyForDocument(from.doc, nullptr);
  ASSERT_NE(copy, nullptr);
  copy->Release();
  for (IXmlNode* n : {top, moving, copyOut, movedOut}) n->Release();
  to->Release();
}

// The declarations sit on the parent, yet they count for c because they are in scope there: ns1
// and ns2 are taken, so ns3 results. The format must hold exactly one %d and no other directive.
TEST(XmlNode, FreshPrefixesSkipDeclaredOnes) {
  Parsed p("<r xmlns:ns1='u1' xmlns:ns2='u2'><c/></r>");
  IXmlNode* c = p.root->pChild(0);
  CRefString prefix;
  ASSERT_TRUE(c->bMakeFreshPrefix("ns%d", &prefix));
  EXPECT_EQ(std::string(prefix.pszGetA(), prefix.nByteLength()), "ns3");
  EXPECT_FALSE(c->bMakeFreshPrefix("ns%s", &prefix));
  EXPECT_FALSE(c->bMakeFreshPrefix("ns%d%d", &prefix));
  c->Release();
}

}  // namespace
