// The collection members of documents and nodes as the runtime drives
// them: counting on the owner, the tables' items and named access, the
// named child's same-named siblings, and positions of the namespace editor.
#include "xml/node/NodeMembers.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "tests/xml/node/ParsedElement.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

using namespace xmlnodetest;

namespace {

// The void pointer must hold an IXmlNode address, because the cast back from void does no
// adjustment. An object without a name gives an empty string, and the caller keeps its reference.
std::string NameOf(void* node) {
  CRefString name;
  CXmlNode::pOf(static_cast<IXmlNode*>(node))->GetName(&name);
  return name.bIsNull() ? std::string() : Utf16ToUtf8(std::u16string_view(name.pszGet(), name.nWideLength()));
}

// Items come out of the tables as void pointers with a reference the caller owns, so a test gives
// it back through the interface they were handed out as.
void Drop(void* node) { static_cast<IXmlNode*>(node)->Release(); }

// Editors take a position as a typed value because the same parameter can also carry text.
CTypedValue Int(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

TEST(NodeMembers, TablesCountOnTheirOwner) {
  Parsed p("<r a='1'/>");
  CXmlNode* node = p.root;
  // AddRef returns the count after the increment, so taking one off gives the count before it. The
  // Release on the next line undoes the probe.
  const int32_t base = node->AddRef() - 1;
  node->Release();
  auto count = [&] {
    const int32_t n = node->AddRef() - 1;
    node->Release();
    return n - base;
  };
  SNodeMembers& m = node->Members();
  // The four objects are different members, yet the results climb from base + 1 to base + 4 in one
  // run. That holds only if they share the node's counter instead of keeping their own.
  EXPECT_EQ(m.children.pCollection()->AddRef(), base + 1);
  EXPECT_EQ(m.attributes.pNamed()->AddRef(), base + 2);
  EXPECT_EQ(m.namespaces.pCollection()->AddRef(), base + 3);
  EXPECT_EQ(m.siblings.AddRef(), base + 4);
  // pHeader and pEditor take a reference on the owner themselves: 4 from the calls above and 2
  // from here make the 6 expected below. Destroy and DestroyEditor give these two back, and the
  // four Release calls bring the count to 0.
  IXmlMemberHeader* header = m.children.pCollection()->pHeader();
  IXmlEditableArray* editor = m.attributes.pEditor();
  EXPECT_EQ(count(), 6);
  header->Destroy();
  editor->DestroyEditor();
  m.children.pCollection()->Release();
  m.attributes.pNamed()->Release();
  m.namespaces.pCollection()->Release();
  m.siblings.Release();
  EXPECT_EQ(count(), 0);
}

TEST(NodeMembers, TableSlotsAnswerAsTheRuntimeExpects) {
  Parsed p("<r/>");
  IXmlCollection* children = p.root->Members().children.pCollection();
  IXmlCollection* topLevel = p.doc->TopLevelMember().pCollection();
  IXmlNamespaceCollection* namespaces = p.root->Members().namespaces.pCollection();
  IXmlSameNamedSiblings* siblings = &p.root->Members().siblings;
  IXmlNamedAccess* named = p.root->Members().attributes.pNamed();
  // Fixed answers the caller of these interfaces gets. The cast to int32_t lets the not-supported
  // code sit in the same table as the small numbers.
  const struct {
    int32_t got, expected;
  } answers[] = {
      {children->nCollectionKind(), 4}, {children->nHasNamedView(), 1}, {topLevel->nHasNamedView(), 0},
      {int32_t(children->nCollectionNotSupported12()), int32_t(kXmlNotSupported)},
      {namespaces->nNamespacesKind(), 7}, {namespaces->nNamespacesOne19(), 1}, {siblings->nSiblingsKind(), 7},
      {siblings->nSiblingsTwo14(), 2}, {named->nNamedKind(), 2},
  };
  for (const auto& a : answers) EXPECT_EQ(a.got, a.expected);
  // This agrees with nHasNamedView returning 0 for the top level: asking for the view anyway gives
  // null, even though an element called r exists.
  EXPECT_EQ(topLevel->pNamedView(u"r", nullptr), nullptr);
}

TEST(NodeMembers, DocumentTopLevelSkipsCommentsAndFindsElementsByName) {
  Parsed p("<!--c--><r/><?pi x?>");
  CChildMember<CXmlDocument>& top = p.doc->TopLevelMember();
  // Three nodes stand at the top level, but neither the comment nor the processing instruction is
  // counted, so position 0 is the element r.
  EXPECT_EQ(top.nCount(), 1);
  void* first = top.pItemAt(0, false, nullptr);
  ASSERT_NE(first, nullptr);
  // The result is a void pointer, so the root is cast to IXmlNode first. Comparing with the
  // CXmlNode address itself could fail where the base lies at another offset.
  EXPECT_EQ(first, static_cast<IXmlNode*>(p.root));
  Drop(first);
  void* byName = top.pNamed()->pByName(u"r", kXmlByNameReadOnly, nullptr);
  EXPECT_EQ(byName, static_cast<IXmlNode*>(p.root));
  Drop(byName);
  void* header = top.pHeader()->pFirstItem(nullptr);
  EXPECT_TRUE(header && !top.bAccepts(header)) << "the walk starts at the comment, which takes no position";
  // Gives back the reference that pHeader took above.
  top.Destroy();
}

TEST(NodeMembers, NamedAccessReadsOrCreatesAndTheNamedViewSelectsAmongSameNamedChildren) {
  Parsed p("<r><c i='1'/><d/><c i='2'/></r>");
  CChildMember<CXmlNode>& children = p.root->Members().children;

  CXError missing;
  void* absent = children.pNamed()->pByName(u"x", kXmlByNameReadOnly, nullptr);
  ASSERT_NE(absent, nullptr);
  EXPECT_EQ(CXmlNode::pOf(static_cast<IXmlNode*>(absent))->pNode(), nullptr) << "read only: an unbound object";
  Drop(absent);
  // Without the read-only flag a missing name yields a provisional child instead of an unbound
  // object. Dropping it unwritten takes it out of the tree again, so it does not disturb the
  // checks that follow.
  void* made = children.pNamed()->pByName(u"x", 0, &missing);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(CXmlNode::pOf(static_cast<IXmlNode*>(made))->nState(), kXmlNodeProvisional);
  EXPECT_EQ(missing.nCode, 0u) << "a created child clears the lookup's error";
  Drop(made);

  IXmlSameNamedSiblings* view = children.pNamedView(u"c", nullptr);
  ASSERT_NE(view, nullptr);
  // Positions in the view count the c elements alone: the d between them takes none, so position 1
  // is the c with i='2'.
  EXPECT_EQ(view->nCount(), 2);
  void* second = view->pItemAt(1, false, nullptr);
  ASSERT_NE(second, nullptr);
  const char* i = CXmlNode::pOf(static_cast<IXmlNode*>(second))->pszAttributeValue("i");
  EXPECT_EQ(std::string(i ? i : ""), "2");
  Drop(second);
  CXError past;
  // Position 5 lies past the two items. The error is set, but the caller still gets an object: a
  // provisional c that it could write into.
  void* third = view->pItemAt(5, false, &past);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(past.nCode, kErrXmlNoItemAtIndex);
  EXPECT_EQ(NameOf(third), "c");
  EXPECT_EQ(CXmlNode::pOf(static_cast<IXmlNode*>(third))->nState(), kXmlNodeProvisional);
  Drop(third);
  view->Release();
}

TEST(NodeMembers, EditorsTakeItemObjectsAndNamespacePositions) {
  Parsed p("<r xmlns:a='urn:a'><c/></r>");
  IXmlEditableArray* editor = p.root->Members().children.pEditor();
  CXmlNode* added = CXmlNode::pCreateUnbound();
  added->SetName("n");
  int32_t count = 0;
  EXPECT_EQ(editor->nAdd(static_cast<IXmlNode*>(added), &count, nullptr, nullptr), kXmlEditDone);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(editor->nAdd(nullptr, nullptr, nullptr, nullptr), kXmlEditFailed);
  // Swap names the two children as 1 and 2, while pItemAt below counts from 0. The list c, n
  // becomes n, c, so item 0 is n.
  EXPECT_EQ(editor->nSwap(Int(1), Int(2), nullptr), kXmlEditDone);
  void* first = p.root->Members().children.pItemAt(0, false, nullptr);
  EXPECT_EQ(NameOf(first), "n");
  Drop(first);
  editor->DestroyEditor();
  added->Release();

  IXmlEditableArray* declarations = p.root->Members().namespaces.pEditor();
  // A detached declaration, given its prefix and URI before the editor gets it.
  CXmlNamespace* b = CXmlNamespace::pCreateForVariable();
  b->SetPrefix("b");
  b->SetUri("urn:b");
  EXPECT_EQ(declarations->nInsert(Int(0), static_cast<IXmlNamespace*>(b), nullptr), kXmlEditDone);
  CTypedValue text;
  text.SetString(u"a");
  CXError error;
  EXPECT_EQ(declarations->nDelete(text, &error), kXmlEditFailed) << "declarations are reached by position";
  EXPECT_EQ(declarations->nDelete(Int(1), nullptr), kXmlEditDone);
  // Of the declarations a and b only b may remain. The list head has to be checked before its
  // prefix is read.
  ASSERT_NE(p.root->pNode()->nsDef, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(p.root->pNode()->nsDef->prefix), "b");
  EXPECT_EQ(p.root->pNode()->nsDef->next, nullptr);
  declarations->DestroyEditor();
  b->Release();
}

}  // namespace
