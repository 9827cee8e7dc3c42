// Lookups of a class by the other names of its members: the named items of
// type descriptions, the mapped names that display-name attributes give,
// and the references that deferred descriptions write for themselves.
#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/ClassDescription.h"

using namespace testclasses;

namespace {

// The source text must be set before UpdateNameKey, which brings the rest of the key in line with
// it.
CNameKey Key(const char16_t* name) {
  CNameKey key;
  key.source = name;
  UpdateNameKey(key);
  return key;
}

// Copies the written content into a vector, so two streams are compared by their bytes and not by
// identity.
std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return {stream.pData(), stream.pData() + stream.nSize()};
}

TEST(ScopeNames, NamedItemsAreFoundByFoldedNameOrNumberThroughTheBasesWithAccess) {
  CClassDescription* base = NewClass(u"Base");
  // Type descriptions store the items under their lookup form.
  base->m_namedItems.push_back(new CNamedItemEntry(base, LookupName(u"red"), 3, 2));
  CClassDescription* derived = NewClass(u"Derived");
  derived->AddBase(base, 4, 0);
  derived->m_namedItems.push_back(new CNamedItemEntry(derived, LookupName(u"blue"), 9, 2));

  // The access is both input and output: a direct hit leaves it at 2, a hit through the base
  // changes it, and a miss leaves it alone. It is therefore set again before each lookup.
  uint8_t access = 2;
  ASSERT_NE(derived->pFindNamedItem(Key(u"BLUE"), &access), nullptr);
  EXPECT_EQ(access, 2);
  access = 2;
  CNamedItemEntry* red = derived->pFindNamedItemByNumber(3, &access);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name, LookupName(u"red"));
  EXPECT_EQ(access, 36);  // through a base derived with access 4
  access = 2;
  // Looking up by name must give the very entry that the lookup by number gave.
  EXPECT_EQ(derived->pFindNamedItem(Key(u"Red"), &access), red);
  access = 2;
  EXPECT_EQ(derived->pFindNamedItemByNumber(4, &access), nullptr);
  EXPECT_EQ(access, 2);
  Free({derived, base});
}

TEST(ScopeNames, MappedNamesComeFromTheDisplayNameAttributeAndAddBaseOffsets) {
  CClassDescription* base = NewClass(u"Base");
  // Fills the first four bytes, so the offset found for the next variable is 4 and cannot be
  // mistaken for an unset 0.
  AddVariable(base, u"Pad", 0);
  CVariableEntry* code = AddVariable(base, u"Code", 4);
  code->pAttributes = testattributes::MakeList({{kAttrDisplayName, u"Référence"}});
  CClassDescription* derived = NewClass(u"Derived", {base});
  AddVariable(derived, u"Label", 0);

  uint32_t offset = 0;
  // Matching ignores both case and accents, so the unaccented capitals find the accented display
  // name.
  EXPECT_EQ(derived->pFindVariableByMappedName(Key(u"REFERENCE"), &offset), code);
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(derived->pFindVariableByMappedName(Key(u"Code"), &offset), nullptr);  // hidden by its mapped name
  ASSERT_NE(derived->pFindVariableByMappedName(Key(u"label"), &offset), nullptr);
  // The variable is declared at 0 in its own class, but the base's part comes first, so the offset
  // found is 0 plus the base's instance size.
  EXPECT_EQ(offset, base->m_nInstanceSize);

  // The text of an entry or a class is its display name when it has that attribute, and its plain
  // name otherwise.
  EXPECT_EQ(CMemberScope::pEntryText(*code), u"Référence");
  EXPECT_EQ(CMemberScope::pEntryText(*derived->m_variables[0]), u"Label");
  derived->m_pAttributes = testattributes::MakeList({{kAttrDisplayName, u"Dérivée"}});
  EXPECT_EQ(derived->pEntryText(), u"Dérivée");
  EXPECT_EQ(base->pEntryText(), u"Base");
  Free({derived, base});
}

TEST(ScopeNames, DeferredDescriptionsWriteTheirRegisteredNameOrTheClassName) {
  struct {
    std::u16string registered;
    uint32_t tag;
  } cases[] = {{u"Lib.Shape", 2}, {u"", 1}};
  // A registered name is written as tag 2 and zero-terminated UTF-8. Without one, the reference
  // falls back to tag 1 and the class name as a string record.
  for (const auto& c : cases) {
    auto* deferred = new CDeferredClassDescription(nullptr, nullptr, c.registered, 0, 0);
    deferred->SetName(u"Shape");
    CBinaryStream written, expected;
    ASSERT_TRUE(deferred->bWriteClassReference(written));
    expected.WriteInt32(c.tag);
    if (c.tag == 2)
      expected.WriteUtf8Z(c.registered);
    else
      expected.WriteStringRecord(u"Shape");
    EXPECT_EQ(Bytes(written), Bytes(expected)) << c.tag;

    CBinaryStream named, expectedName;
    ASSERT_TRUE(deferred->bWriteRegisteredName(named));
    // Unlike the class reference, this form has no fallback: it is tag 1 and the registered name
    // even when that is empty, so the second case writes an empty record and not the class name.
    expectedName.WriteInt32(1);
    expectedName.WriteStringRecord(c.registered);
    EXPECT_EQ(Bytes(named), Bytes(expectedName));
    deferred->Release();
  }
}

}  // namespace
