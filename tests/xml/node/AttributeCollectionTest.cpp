// The attributes of an element as a collection: positions and names as
// keys, provisional attributes made by reading a missing name, and the
// editing operations, checked against the element libxml2 serialises.
#include "xml/node/AttributeCollection.h"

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
#include "xml/node/XmlNode.h"

using namespace xmlnodetest;

namespace {

// The name comes without its prefix: for q:b this gives "b". A null name becomes an empty string.
std::string NameOf(CXmlAttribute* attribute) {
  CRefString name;
  attribute->GetName(&name);
  return name.bIsNull() ? std::string() : Utf16ToUtf8(std::u16string_view(name.pszGet(), name.nWideLength()));
}

std::string ValueOf(_xmlAttr* attribute) {
  // libxml2 returns a newly allocated copy, which is taken over into the string before it is
  // freed. The cast works because attributes and nodes begin with the same fields in libxml2.
  xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
  std::string out = text ? reinterpret_cast<const char*>(text) : "(none)";
  xmlFree(text);
  return out;
}

TEST(AttributeCollection, PositionsAndNamesFindTheirAttributes) {
  Parsed p(R"(<r a="1" xmlns:q="urn:q" q:b="2" b="3"/>)");
  CAttributeCollection attributes(p.root);
  EXPECT_EQ(attributes.nCount(), 3);  // the declaration is no attribute
  // Position keys count from 1, so 0 and 4 miss in a list of three. "q:b" asks for the namespace
  // of the prefix, ":b" for a name without namespace, and plain "b" takes the first b of either
  // kind, which is q:b with value 2.
  const struct {
    CTypedValue key;
    const char* value;  // null: not found
  } cases[] = {
      {Position(1), "1"}, {Position(2), "2"}, {Position(3), "3"}, {Position(4), nullptr}, {Position(0), nullptr},
      {Name(u"q:b"), "2"}, {Name(u":b"), "3"}, {Name(u"b"), "2"}, {Name(u"x:b"), nullptr}, {Name(u"zz"), nullptr},
  };
  for (const auto& c : cases) {
    CXError error;
    _xmlAttr* found = attributes.pFindByKey(c.key, &error);
    EXPECT_EQ(found ? ValueOf(found) : "null", c.value ? c.value : "null");
    // A missing position reports the same code as a missing name, as long as the lookup goes
    // through a key.
    EXPECT_EQ(uint32_t(error.nCode), c.value ? 0u : uint32_t(kErrXmlNoItemNamed));
  }
  CXError error;
  // pItemAt counts from 0, unlike the position keys: index 1 is the second attribute, and 3 is
  // already past the end. bItemName counts the same way.
  CXmlAttribute* second = attributes.pItemAt(1, false, &error);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(NameOf(second), "b");
  second->Release();
  EXPECT_EQ(attributes.pItemAt(3, false, &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), kErrXmlNoItemAtIndex);
  CRefString name;
  EXPECT_TRUE(attributes.bItemName(0, &name, nullptr));
  EXPECT_FALSE(attributes.bItemName(3, &name, nullptr));
}

TEST(AttributeCollection, ReadingAMissingNameMakesAProvisionalAttribute) {
  Parsed p(R"(<r a="1" xmlns:q="urn:q"/>)");
  CAttributeCollection attributes(p.root);
  // Dropped without a write: it vanishes.
  CXError error;
  // The provisional attribute is really linked into the element while its object is held, which is
  // why the count rises from 1 to 2. Releasing the object without a write takes it out again.
  CXmlAttribute* made = attributes.pItemByKey(Name(u"fresh"), &error);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(error.bIsError());  // the failed lookup's error is cleared
  EXPECT_EQ(made->nState(), kXmlNodeProvisional);
  EXPECT_EQ(attributes.nCount(), 2);
  made->Release();
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q" a="1"/>)");
  // Written into: it stays, in the namespace of its prefix.
  made = attributes.pByName(u"q:kept", 0, &error);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->bSetRawValue("v"));
  made->Release();
  EXPECT_EQ(p.Dump(), R"(<r xmlns:q="urn:q" a="1" q:kept="v"/>)");
  // Read only: error 40098 unless suppressed, and nothing is made.
  const struct {
    uint32_t flags;
    uint32_t code;
  } readOnly[] = {{kXmlByNameReadOnly, kErrXmlNoAttributeNamed}, {kXmlByNameReadOnly | kXmlByNameNoError, 0}};
  for (const auto& c : readOnly) {
    CXError e;
    CXmlAttribute* none = attributes.pByName(u"none", c.flags, &e);
    EXPECT_EQ(uint32_t(e.nCode), c.code);
    // Both null and an object bound to no attribute count as nothing found. An object that does
    // come back still has to be released.
    if (none) {
      EXPECT_EQ(none->pAttribute(), nullptr);
      none->Release();
    }
  }
  // A prefix not declared in scope, or a position, creates nothing.
  for (const CTypedValue& key : {Name(u"nope:x"), Position(9)}) {
    CXError e;
    if (CXmlAttribute* none = attributes.pItemByKey(key, &e)) {
      EXPECT_EQ(none->pAttribute(), nullptr);
      none->Release();
    }
    EXPECT_TRUE(e.bIsError());
  }
  EXPECT_EQ(attributes.nCount(), 2);
}

TEST(AttributeCollection, EditingAddsInsertsReordersAndDeletes) {
  Parsed p(R"(<r a="1" b="2"/>)");
  CAttributeCollection attributes(p.root);
  // Builds an attribute that belongs to no element. The caller holds the reference and releases
  // it, whether or not an insertion succeeds.
  const auto detached = [](const char* name, const char* value) {
    CXmlAttribute* item = CXmlAttribute::pCreateForVariable();
    item->CreateDetached(name, value);
    return item;
  };
  // The cases build on each other, so each expected text contains the earlier insertions. The new
  // attribute goes in front of the one the key finds: "e" with the key "b" lands between a and b.
  const struct {
    const char* name;
    CTypedValue position;
    const char* expected;
  } inserts[] = {
      {"c", Position(3), R"(<r a="1" b="2" c="3"/>)"},   // count plus 1 appends
      {"d", Position(1), R"(<r d="3" a="1" b="2" c="3"/>)"},
      {"e", Name(u"b"), R"(<r d="3" a="1" e="3" b="2" c="3"/>)"},
  };
  for (const auto& c : inserts) {
    CXmlAttribute* item = detached(c.name, "3");
    EXPECT_EQ(attributes.nInsert(c.position, item, nullptr), kXmlEditDone) << c.name;
    // The caller's object now stands for the attribute inside the element, so it can be used
    // further after the insertion.
    EXPECT_EQ(item->pAttribute()->parent, p.root->pNode());
    item->Release();
    EXPECT_EQ(p.Dump(), c.expected);
  }
  CXmlAttribute* item = detached("f", "4");
  int32_t count = 0;
  CRefString name;
  EXPECT_EQ(attributes.nAdd(item, &count, &name, nullptr), kXmlEditDone);
  EXPECT_EQ(count, 6);
  item->Release();
  // Refused: a name already there, an unknown position, no item.
  CXError error;
  // The element already has an "a", and two attributes of one name are not allowed in XML. The
  // refused item stays with the caller and is tried again below with an unknown key.
  item = detached("a", "9");
  EXPECT_EQ(attributes.nAdd(item, nullptr, nullptr, &error), kXmlEditFailed);
  EXPECT_EQ(error.nCode, 40034);
  EXPECT_EQ(attributes.nInsert(Name(u"zz"), item, nullptr), kXmlEditFailed);
  item->Release();
  EXPECT_EQ(attributes.nAdd(nullptr, nullptr, nullptr, nullptr), kXmlEditFailed);

  // Before this the order is d a e b c f. Swapping exchanges the two places and leaves the others
  // alone.
  EXPECT_EQ(attributes.nSwap(Name(u"d"), Name(u"c"), nullptr), kXmlEditDone);
  EXPECT_EQ(p.Dump(), R"(<r c="3" a="1" e="3" b="2" d="3" f="4"/>)");
  EXPECT_EQ(attributes.nMove(Name(u"c"), Name(u"b"), nullptr), kXmlEditDone);  // b follows: after it
  EXPECT_EQ(p.Dump(), R"(<r a="1" e="3" b="2" c="3" d="3" f="4"/>)");
  EXPECT_EQ(attributes.nMove(Name(u"f"), Name(u"e"), nullptr), kXmlEditDone);  // e precedes: before it
  EXPECT_EQ(p.Dump(), R"(<r a="1" f="4" e="3" b="2" c="3" d="3"/>)");

  // The order is now a f e b c d, so position 3 is the attribute held here. Deleting it must reach
  // the object too, or the object would point at freed memory.
  CXmlAttribute* held = attributes.pByName(u"e", 0, nullptr);
  EXPECT_EQ(attributes.nDelete(Position(3), nullptr), kXmlEditDone);
  EXPECT_EQ(held->pAttribute(), nullptr);  // its object knows it is gone
  EXPECT_EQ(p.Dump(), R"(<r a="1" f="4" b="2" c="3" d="3"/>)");
  held->Release();
  // Deleting everything must also reach objects still held: this one loses its attribute and
  // changes to the deleted state.
  held = attributes.pByName(u"a", 0, nullptr);
  EXPECT_EQ(attributes.nDeleteAll(), kXmlEditDone);
  EXPECT_EQ(held->pAttribute(), nullptr);
  EXPECT_EQ(held->nState(), kXmlNodeDeleted);
  held->Release();
  EXPECT_EQ(attributes.nCount(), 0);
  EXPECT_EQ(p.Dump(), "<r/>");
}

}  // namespace
