// Fresh prefixes, putting nodes in a URI's namespace and folding an inner
// declaration into an outer one, checked on the serialised tree.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "tests/xml/node/ParsedElement.h"
#include "xml/node/NamespaceFixups.h"

namespace {

using xmlnodetest::Parsed;

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The deepest first element child chain's last element.
xmlNodePtr Innermost(xmlNodePtr node) {
  for (xmlNodePtr child = xmlFirstElementChild(node); child; child = xmlFirstElementChild(node)) node = child;
  return node;
}

TEST(NamespaceFixups, FreshPrefixSkipsEveryPrefixInScope) {
  struct Row {
    const char* document;
    const char* format;
    const char* expected;
  } table[] = {
      {R"(<r xmlns:ns1="urn:a"><e xmlns:ns2="urn:b"/></r>)", "ns%d", "ns3"},
      {R"(<r xmlns:ns2="urn:a"><e/></r>)", "ns%d", "ns1"},
      {R"(<r xmlns:p1="urn:a"><e/></r>)", "p%d", "p2"},
      {"<r><e/></r>", "%%%d", "%1"},
      {"<r><e/></r>", "ns%s", ""},   // no other directive
      {"<r><e/></r>", "ns", ""},     // and one %d is needed
  };
  for (const auto& row : table) {
    Parsed p(row.document);
    EXPECT_EQ(MakeFreshPrefix(Innermost(p.root->pNode()), row.format), row.expected) << row.document;
  }
  EXPECT_EQ(MakeFreshPrefix(nullptr, "ns%d"), "ns1");
}

TEST(NamespaceFixups, EnsureNamespaceUsesTheDeclarationThatApplies) {
  struct Row {
    const char* document;
    const char* uri;
    const char* expected;
  } table[] = {
      // The outer default applies: used as it is.
      {R"(<r xmlns="urn:a"><e/></r>)", "urn:a", R"(<r xmlns="urn:a"><e/></r>)"},
      // Shadowed by an inner default: declared again with a fresh prefix.
      {R"(<r xmlns="urn:a"><m xmlns="urn:b"><e/></m></r>)", "urn:a",
       R"(<r xmlns="urn:a"><m xmlns="urn:b"><ns1:e xmlns:ns1="urn:a"/></m></r>)"},
      {R"(<r xmlns:q="urn:a"><e/></r>)", "urn:a", R"(<r xmlns:q="urn:a"><q:e/></r>)"},
      {R"(<r xmlns:ns1="urn:x"><e/></r>)", "urn:a", R"(<r xmlns:ns1="urn:x"><ns2:e xmlns:ns2="urn:a"/></r>)"},
      {"<r><e/></r>", "", "<r><e/></r>"},
  };
  for (const auto& row : table) {
    Parsed p(row.document);
    EnsureNamespace(Innermost(p.root->pNode()), row.uri);
    EXPECT_EQ(p.Dump(), row.expected) << row.document;
  }
}

TEST(NamespaceFixups, AnAttributeNeverTakesTheDefaultNamespace) {
  Parsed p(R"(<r xmlns="urn:a"/>)");
  xmlAttrPtr attribute = xmlNewNsProp(p.root->pNode(), nullptr, X("k"), X("v"));
  EnsureNamespace(reinterpret_cast<xmlNodePtr>(attribute), "urn:a");
  EXPECT_EQ(p.Dump(), R"(<r xmlns="urn:a" xmlns:ns1="urn:a" ns1:k="v"/>)");
}

TEST(NamespaceFixups, CollapseFoldsTheOwnDeclarationIntoTheOuterOne) {
  struct Row {
    const char* document;
    const char* expected;
  } table[] = {
      {R"(<r xmlns:o="urn:a"><i:e xmlns:i="urn:a" i:k="1"><i:c/></i:e></r>)",
       R"(<r xmlns:o="urn:a"><o:e o:k="1"><o:c/></o:e></r>)"},
      // Another URI outside, or no prefix: left alone.
      {R"(<r xmlns:o="urn:b"><i:e xmlns:i="urn:a"/></r>)", R"(<r xmlns:o="urn:b"><i:e xmlns:i="urn:a"/></r>)"},
      {R"(<r xmlns:o="urn:a"><e xmlns="urn:a"/></r>)", R"(<r xmlns:o="urn:a"><e xmlns="urn:a"/></r>)"},
      // The namespace is declared further out, not on the element: kept.
      {R"(<r xmlns:o="urn:a"><m xmlns:i="urn:a"><i:e/></m></r>)",
       R"(<r xmlns:o="urn:a"><m xmlns:i="urn:a"><i:e/></m></r>)"},
  };
  for (const auto& row : table) {
    Parsed p(row.document);
    xmlNodePtr e = Innermost(p.root->pNode());
    if (e->parent && e->parent != p.root->pNode() && e->name[0] == 'c') e = e->parent;
    CollapseNamespaceDeclaration(e);
    EXPECT_EQ(p.Dump(), row.expected) << row.document;
  }
}

}  // namespace
