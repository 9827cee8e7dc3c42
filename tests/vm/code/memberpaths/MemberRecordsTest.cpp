/*
 * Checks member records built by the two factory functions, along with helpers that split type
 * text, pick a name by language and compare message numbers. Each record a test creates is handed
 * back through DestroyMemberRecord. Most checks run from tables whose rows cover both ordinary
 * values and fallbacks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "vm/code/memberpaths/MemberRecords.h"

namespace {

TEST(MemberRecords, UsabilityByAccessKind) {
  // Kinds need not be equal to match: declared 7 serves a request for 9. Kind 254 has no bit, so
  // it fails even against itself. An nBuilder0 of 1 blocks a member that would otherwise match,
  // while 2 does not.
  const struct {
    uint32_t nDeclared, nAsked, nBuilder0;
    bool bUsable;
  } cases[] = {
      {1, 1, 0, true},  {2, 2, 0, true},   {3, 3, 0, true},   {7, 9, 0, true},  {1, 2, 0, false},
      {2, 3, 0, false}, {254, 254, 0, false}, {3, 254, 0, false}, {1, 1, 1, false}, {1, 1, 2, true},
  };
  for (const auto& c : cases) {
    CMemberRecord* pRecord = pNewFieldRecord(nullptr, CValueType(8, 0), 0, c.nDeclared, c.nBuilder0, 0);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(bIsMemberUsable(*pRecord, c.nAsked), c.bUsable) << c.nDeclared << " " << c.nAsked;
    DestroyMemberRecord(pRecord);
  }
  EXPECT_EQ(nAccessKindBit(254), 0u);
}

TEST(MemberRecords, FieldLevelsFromFlags) {
  // Flag 0x2 lowers the read level to 2 and 0x1 the write level; without its flag a level is 8.
  // nAccess is the smaller of the two.
  const struct {
    uint32_t nFlags;
    uint8_t nRead, nWrite, nAccess;
  } cases[] = {{0, 8, 8, 8}, {0x2, 2, 8, 2}, {0x1, 8, 2, 2}, {0x3, 2, 2, 2}};
  for (const auto& c : cases) {
    CMemberRecord* pRecord = pNewFieldRecord(nullptr, CValueType(16, 0), c.nFlags, 1, 0, 0);
    EXPECT_EQ(pRecord->nReadLevel, c.nRead);
    EXPECT_EQ(pRecord->nWriteLevel, c.nWrite);
    EXPECT_EQ(pRecord->nAccess, c.nAccess);
    EXPECT_EQ(pRecord->nKindTag, kMemberRecordField);
    DestroyMemberRecord(pRecord);
  }
}

TEST(MemberRecords, Utf8NameIsFoldedAndCached) {
  CMemberRecord* pRecord = pNewPropertyRecord(nullptr, CValueType(8, 0), 2, 0, 1, 0, 0);
  const char* pszFirst = pszMemberNameUtf8(*pRecord, u"Num\u00e9ro");
  EXPECT_GT(std::strlen(pszFirst), 0u);
  // The first call fixes the name: a later call returns the same pointer and ignores its argument.
  // That is why the null name below needs a fresh record.
  EXPECT_EQ(pszMemberNameUtf8(*pRecord, u"other"), pszFirst);
  DestroyMemberRecord(pRecord);
  CMemberRecord* pEmpty = pNewPropertyRecord(nullptr, CValueType(8, 0), 2, 0, 1, 0, 0);
  EXPECT_STREQ(pszMemberNameUtf8(*pEmpty, nullptr), "");
  DestroyMemberRecord(pEmpty);
}

TEST(MemberRecords, TypeDescriptorSplit) {
  // With three or more colons the head is the text before the last one; with fewer, the text stays
  // whole and the numbers are not written. "070" reads as decimal 70, and only the first eight
  // digits of 123456789 are kept.
  const struct {
    std::u16string text, head;
    int32_t nComponent, nIndex;
  } cases[] = {
      {u"+:070:0:MODEL:RendezVous", u"+:070:0:MODEL", 70, 0},
      {u"a:12:34:", u"a:12:34", 12, 34},
      {u"a:123456789:7:x", u"a:123456789:7", 12345678, 7},
      {u"no colons", u"no colons", -5, -6},
      {u"a:1:2", u"a:1:2", -5, -6},
  };
  for (const auto& c : cases) {
    std::u16string head;
    // Starting values that no row parses to, so an untouched output can be recognised.
    int32_t nComponent = -5, nIndex = -6;
    SplitTypeDescriptor(c.text, &head, &nComponent, &nIndex);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(nComponent, c.nComponent);
    EXPECT_EQ(nIndex, c.nIndex);
  }
  EXPECT_EQ(nTypeIndexOf("+:070:3:MODEL:X", 1252), 3);
  EXPECT_EQ(nTypeIndexOf("plain", 1252), -1);
  EXPECT_EQ(nTypeIndexOf(nullptr, 1252), -1);
}

TEST(MemberRecords, LanguageColumnsAndMessageNumbers) {
  // A column of -1 lets the language choose; a valid column overrides it. Column 5 is out of range
  // and gives the first name, not the "de" that language 4 would select.
  const std::u16string columns[3] = {u"fr", u"en", u"de"};
  const struct {
    int32_t nColumn, nLanguage;
    const char16_t* pszName;
  } cases[] = {{-1, 4, u"de"}, {-1, 9, u"en"}, {-1, 12, u"fr"}, {-1, 7, u"en"}, {1, 4, u"en"}, {5, 4, u"fr"}};
  for (const auto& c : cases) EXPECT_EQ(std::u16string(pszNameForLanguage(columns, c.nColumn, c.nLanguage)), c.pszName);
  // The number sits low byte first in bytes 2 and 3, giving 0x1234; the leading 0xff bytes do not
  // affect the comparison.
  const uint8_t record[4] = {0xff, 0xff, 0x34, 0x12};
  EXPECT_EQ(nCompareMessageNumber(0x1234, record), 0);
  EXPECT_EQ(nCompareMessageNumber(0x1235, record), 1);
  EXPECT_LT(nCompareMessageNumber(0x0001, record), 0);
}

}  // namespace
