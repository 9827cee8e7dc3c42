/*
 * Checks enumeration tables in memory: how they are filled with own and inherited members,
 * searched by name, stored from stack entries, compared, and bound to imported names. The fixture
 * is itself the source that AddOwnMember asks for a base enumeration, and it owns the definitions
 * the members are made from. Most tests rest on the positions that SetUp gives the members. The
 * import tests add a loader and a stream holding the lists of names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/enumerations/EnumerationImports.h"
#include "vm/builtins/enumerations/EnumerationRecords.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"

namespace {

// Two enumerations of one module: "Base" (index 0) with three members, and
// "Extended" (index 1) that admits the empty value and extends Base with two
// members of its own.
class EnumerationTest : public ::testing::Test, public IEnumerationSource {
 protected:
  // Base has to be filled first, because the inherited members of Extended are looked up in it.
  // Extended ends as Émeraude 0, Noir 1, then the copies of Rouge 2, Vert 3 and Bleu 4.
  void SetUp() override {
    for (const char16_t* name : {u"Rouge", u"Vert", u"Bleu"})
      ASSERT_TRUE(AddOwnMember(base, Definition(name, 0, kOwnMemberDefinition), *this));
    ASSERT_TRUE(AddOwnMember(extended, Definition(u"Émeraude", 1, kOwnMemberDefinition), *this));
    ASSERT_TRUE(AddOwnMember(extended, Definition(u"Noir", 1, kOwnMemberDefinition), *this));
    for (int32_t i = 0; i < 3; ++i)
      ASSERT_TRUE(AddOwnMember(extended, Definition(u"", 0, i), *this));
  }
  CEnumeration* pEnumerationAt(int32_t nIndex) noexcept override {
    return nIndex == 0 ? &base : nIndex == 1 ? &extended : nullptr;
  }
  // Members go on using the definition they were made from, so the returned reference must last as
  // long as the tables. Each definition has its own allocation, which stays in place when the
  // vector grows.
  const SEnumMemberDef& Definition(const char16_t* name, int32_t nBase, int32_t nBaseMember) {
    auto pDefinition = std::make_unique<SEnumMemberDef>();
    pDefinition->name = name;
    pDefinition->nBaseEnumeration = nBase;
    pDefinition->nBaseMember = nBaseMember;
    definitions.push_back(std::move(pDefinition));
    return *definitions.back();
  }
  // The entry is filled from the bytes at pData, so a member is given by the address of a variable
  // that holds its pointer.
  static CStackEntry Entry(uint16_t nCode, const void* pData, size_t nBytes) {
    CStackEntry entry{};
    entry.SetRaw(nCode, pData, nBytes, 0);
    return entry;
  }

  // Declared before the two enumerations, and so destroyed after them.
  std::vector<std::unique_ptr<SEnumMemberDef>> definitions;
  CEnumeration base{u"Base", 0, false};
  CEnumeration extended{u"Extended", 1, true};
};

TEST_F(EnumerationTest, OwnMembersComeFirstThenInheritedCopiesOfTheBase) {
  ASSERT_EQ(extended.nCount(), 5);
  EXPECT_EQ(extended.pMemberAt(2)->Name(), u"Rouge");
  // The copy and its base member are two objects with positions of their own, 2 and 0; the
  // identity is what they share.
  EXPECT_EQ(extended.pMemberAt(2)->pIdentity(), base.pMemberAt(0)->pIdentity());
  EXPECT_EQ(extended.pMemberAt(4)->nPosition(), 4);
  SEnumMemberDef orphan;
  orphan.nBaseEnumeration = 0;
  orphan.nBaseMember = 7;
  EXPECT_FALSE(AddOwnMember(extended, orphan, *this)) << "a base member that does not exist";
}

TEST_F(EnumerationTest, NamesAreFoundIgnoringCaseAndAccents) {
  EXPECT_EQ(pFindMember(extended, u"EMERAUDE", false), extended.pMemberAt(0));
  // The definition behind this copy has an empty name, so the name compared has to be the one of
  // the base member.
  EXPECT_EQ(pFindMember(extended, u"bleu", false), extended.pMemberAt(4));
  CXError error;
  EXPECT_EQ(pFindMemberOrError(extended, u"Jaune", &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrEnumMemberNotFound));
  CXError empty;
  // The empty names in the definitions of the inherited copies must not match here.
  EXPECT_EQ(pFindMemberOrError(extended, u"", &empty), nullptr);
  EXPECT_EQ(empty.nCode, int32_t(kErrEnumMemberNotFound));
}

TEST_F(EnumerationTest, StoringValuesChecksTheEnumeration) {
  const int32_t zero = 0, one = 1;
  const CEnumMember* pBaseRed = base.pMemberAt(0);
  const CEnumMember* pGreen = extended.pMemberAt(3);
  const CEnumMember* pEmerald = extended.pMemberAt(0);
  struct Case {
    const char* what;
    const CEnumeration* pTarget;
    CStackEntry entry;
    bool bStored;
    // Looked at only when the value is stored.
    const CEnumMember* pExpected;
  } cases[] = {
      {"0 into an enumeration that admits the empty value", &extended, Entry(8, &zero, 4), true, nullptr},
      {"0 into one that does not", &base, Entry(8, &zero, 4), false, nullptr},
      {"1 is no member", &extended, Entry(8, &one, 4), false, nullptr},
      {"a base member becomes the inherited copy", &extended, Entry(135, &pBaseRed, sizeof pBaseRed), true,
       extended.pMemberAt(2)},
      {"an extending member is foreign to the base", &base, Entry(135, &pEmerald, sizeof pEmerald), false, nullptr},
      {"a copy goes back to the base member", &base, Entry(391, &pGreen, sizeof pGreen), true, base.pMemberAt(1)},
  };
  for (const Case& c : cases) {
    // Starts on Bleu, which no case expects, so a store that wrote nothing would show, also where
    // the empty value is expected.
    const CEnumMember* pStored = base.pMemberAt(2);
    CXError error;
    EXPECT_EQ(bStoreEnumValue(*c.pTarget, &pStored, c.entry, &error), c.bStored) << c.what;
    EXPECT_EQ(error.bIsError(), !c.bStored) << c.what;
    if (c.bStored) {
      EXPECT_EQ(pStored, c.pExpected) << c.what;
    }
  }
}

// The result is the position of A less that of B, both counted in one enumeration: Noir 1 against
// Bleu 4 gives -3. Rouge of Base counts at the position of its copy, so against Bleu it gives 2 -
// 4 = -2.
TEST_F(EnumerationTest, ComparisonFollowsPositionsInTheEnumerationHoldingBoth) {
  const CEnumMember* pSecond = extended.pMemberAt(1);
  const CEnumMember* pFifth = extended.pMemberAt(4);
  struct Case {
    const CEnumMember* pA;
    const CEnumMember* pB;
    bool bCompared;
    int32_t nExpected;
  } cases[] = {
      {pSecond, pFifth, true, -3},
      {pFifth, pSecond, true, 3},
      {base.pMemberAt(2), pFifth, true, 0},    // the same member through its copy
      {base.pMemberAt(0), pFifth, true, -2},   // the base member matched in the extension
      {pFifth, base.pMemberAt(0), true, 2},
      {nullptr, nullptr, true, 0},
      {pSecond, nullptr, true, 1},             // the extension admits the empty value
      {nullptr, pSecond, true, -1},
      {base.pMemberAt(0), nullptr, false, 0},  // the base does not
  };
  for (const Case& c : cases) {
    // No case expects 99, so a comparison that succeeds without setting n is caught.
    int32_t n = 99;
    EXPECT_EQ(bCompareEnumValues(c.pA, c.pB, &n), c.bCompared);
    if (c.bCompared) {
      EXPECT_EQ(n, c.nExpected);
    }
  }
  // Émeraude is in Extended alone and the stranger belongs to Other, so no enumeration holds both
  // and there are no positions to compare.
  const CEnumMember* pExtendedOnly = extended.pMemberAt(0);
  CEnumeration other{u"Other", 2, false};
  CEnumMember stranger(&other, 0, u"X", nullptr, nullptr);
  int32_t n = 0;
  EXPECT_FALSE(bCompareEnumValues(pExtendedOnly, &stranger, &n));
}

TEST_F(EnumerationTest, AssociatedValuesAndDefaults) {
  SEnumMemberDef& withValue = *definitions[0];
  // Set after the tables were built: the member and its copy in Extended both have to see the
  // change through this one definition.
  withValue.associated.SetInt32(42);
  CStackEntry out{};
  ASSERT_TRUE(bGetAssociatedValue(base.pMemberAt(0), &out, nullptr));
  EXPECT_EQ(out.nKind(), 8);
  EXPECT_EQ(out.Get<int32_t>(), 42);
  out.Clear(nullptr);
  ASSERT_TRUE(bGetAssociatedValue(extended.pMemberAt(2), &out, nullptr)) << "a copy carries the base's value";
  EXPECT_EQ(out.Get<int32_t>(), 42);
  out.Clear(nullptr);
  ASSERT_TRUE(bGetAssociatedValue(nullptr, &out, nullptr));
  EXPECT_EQ(out.nCode(), kSlotNullInt32);
  CXError error;
  EXPECT_FALSE(bGetAssociatedValue(base.pMemberAt(1), &out, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrNoAssociatedValue));

  const CEnumMember* pDefault = nullptr;
  SetDefaultMember(base, &pDefault, u"VERT");
  EXPECT_EQ(pDefault, base.pMemberAt(1));
  // An unknown name falls back to the first member. The pointer held Vert until now, so the change
  // shows.
  SetDefaultMember(base, &pDefault, u"Jaune");
  EXPECT_EQ(pDefault, base.pMemberAt(0));
  SEnumValueDescription description;
  DescribeEnumValue(pDefault, &description);
  EXPECT_EQ(description.text, u"Rouge");
  EXPECT_EQ(description.nType, 135);
}

TEST_F(EnumerationTest, BaseTablesAreTakenOverWithTheirInheritedMembers) {
  // An enumeration whose inherited member copies one of its own members.
  CEnumeration whole{u"Whole", 3, false};
  ASSERT_TRUE(AddOwnMember(whole, Definition(u"A", 3, kOwnMemberDefinition), *this));
  ASSERT_TRUE(AddOwnMember(whole, Definition(u"B", 3, kOwnMemberDefinition), *this));
  // Index 3 is Whole itself, for which pEnumerationAt answers null, so the member to copy has to
  // come from the table being filled.
  ASSERT_TRUE(AddOwnMember(whole, Definition(u"", 3, 0), *this));
  CEnumeration derived{u"Derived", 5, false};
  ASSERT_TRUE(bAddBaseMembers(derived, whole));
  ASSERT_EQ(derived.nCount(), 3);
  EXPECT_EQ(derived.pMemberAt(1)->Name(), u"B");
  // The copy is tied to the A of Derived, not to the A of Whole it was taken over from.
  EXPECT_EQ(derived.pMemberAt(2)->pCopied(), derived.pMemberAt(0));
  EXPECT_EQ(derived.pMemberAt(2)->nPosition(), 2);
  CEnumeration lost{u"Lost", 6, false};
  EXPECT_FALSE(bAddBaseMembers(lost, extended)) << "its inherited members copy another enumeration's";
}

// Serves as the loader too: it knows a single enumeration, and its stream plays the code that
// holds the lists of imported names.
class ImportTest : public EnumerationTest, public IEnumerationLoader {
 protected:
  CEnumeration* pFindEnumeration(const std::u16string& module, const std::u16string& name) noexcept override {
    return module == u"COLOURS" && name == u"Base" ? &base : nullptr;
  }
  CBinaryStream& CodeStream() noexcept override { return stream; }
  static CEnumImport Import(const char16_t* name, uint32_t nOffset) {
    CEnumImport import;
    import.enumerationName = name;
    import.moduleName = u"COLOURS";
    import.nMemberListOffset = nOffset;
    return import;
  }
  CBinaryStream stream;
};

TEST_F(ImportTest, NamesTheModuleNoLongerDeclaresFailOnlyWhenUsed) {
  stream.WriteInt32(0xAAAAAAAA);  // code before the list
  const uint32_t offset = stream.nPosition();
  stream.WriteInt32(2);
  WriteEnumName(stream, u"vert");
  WriteEnumName(stream, u"Violet");
  // A place away from both the list and the end, so a cursor that is not put back shows.
  stream.bSetPosition(2);
  CEnumImport import = Import(u"Base", offset);
  CXError error;
  ASSERT_TRUE(bResolveImport(import, *this, &error));
  EXPECT_EQ(stream.nPosition(), 2u) << "the cursor is restored";
  ASSERT_EQ(import.members.size(), 2u);
  EXPECT_EQ(import.members[0]->pValidate(&error), base.pMemberAt(1));
  EXPECT_FALSE(error.bIsError());
  // Violet has its entry in members and did not make the import fail; the error comes with the
  // first validation.
  EXPECT_EQ(import.members[1]->pValidate(&error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrEnumMemberNotFound));

  CEnumImport missing = Import(u"Autre", offset);
  CXError notFound;
  EXPECT_FALSE(bResolveImport(missing, *this, &notFound));
  EXPECT_EQ(notFound.nCode, int32_t(kErrEnumerationNotFound));
  // Only 2 bytes are left at this offset, fewer than the 4 of the count that opens a list. The
  // failure has to be answered without an error object to fill.
  CEnumImport shortList = Import(u"Base", stream.nSize() - 2);
  EXPECT_FALSE(bResolveImport(shortList, *this, nullptr)) << "a list cut short";
}

}  // namespace
