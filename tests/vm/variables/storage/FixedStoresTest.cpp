/*
 * Stores strings into the storage of declared types and compares the raw bytes, the result code
 * and the error. Texts that are too long are cut and still stored, and a warning appears only when
 * the execution context asks for it. Other tests follow the reference counts of strings kept in
 * storage, in lists and on stack entries. Those counts are exact, so each test clears its entries
 * and frees its storage in a set order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

CRefString Wide(const char16_t* psz) {
  CRefString s;
  s.nAssignWideZ(psz);
  return s;
}

struct SFitCase {
  uint16_t nCode;
  uint32_t nLength;
  const char16_t* pszText;
  int nResult;
  // A string object and not a plain pointer, because the expected bytes may contain zeros; such
  // rows give their length explicitly.
  std::string bytes;  // the storage after the store
};

void ExpectFits(const SFitCase& c) {
  CRefString text = Wide(c.pszText);
  uint8_t storage[16];
  // The filler differs from the spaces, zeros and letters expected, so a missing pad or terminator
  // is noticed.
  std::memset(storage, 0xEE, sizeof storage);
  CXError error;
  const int r = nStoreFixedForm({&text, kTypeString, 0, nullptr, &error}, storage, CValueType(c.nCode, c.nLength));
  EXPECT_EQ(r, c.nResult) << c.nCode;
  // Only as many bytes as the row names are compared; what follows a short text is not checked.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), c.bytes.size()), c.bytes) << c.nCode;
  EXPECT_FALSE(error.bIsError()) << "no warning without a context that reports them";
}

// Code 22 fills up with spaces: "AB" in length 4 becomes "AB" and two spaces. Code 21 puts a count
// byte in front, so length 3 takes four bytes: 3, A, B, C.
TEST(FixedStores, PaddedAndLengthPrefixedTextsFitTheDeclaredLength) {
  const SFitCase cases[] = {
      {22, 4, u"ABCDEF", kStoreTruncated, "ABCD"},
      {22, 4, u"AB", kStoreDone, "AB  "},
      {21, 3, u"ABCDE", kStoreTruncated, std::string("\x03" "ABC", 4)},
      {21, 3, u"A", kStoreDone, std::string("\x01" "A", 2)},
  };
  for (const auto& c : cases) ExpectFits(c);
}

// Codes 23 and 28 count the terminator in the declared length, so length 4 keeps three letters.
// Code 19 adds it on top, so length 3 also keeps three letters but takes four bytes.
TEST(FixedStores, TerminatedTextsAndBuffersFitTheDeclaredLength) {
  const SFitCase cases[] = {
      {23, 4, u"ABCDE", kStoreTruncated, std::string("ABC\0", 4)},
      {19, 3, u"ABCD", kStoreTruncated, std::string("ABC\0", 4)},
      {28, 2, u"ABC", kStoreTruncated, std::string("A\0", 2)},
  };
  for (const auto& c : cases) ExpectFits(c);
}

TEST(FixedStores, FixedWideTextKeepsTerminatorAndWarns) {
  CExecContext context;
  context.m_bReportWarnings = true;
  CXError error;
  CRefString text = Wide(u"ABCDE");
  // Code 16 with length 4 needs five units, four characters and the terminator.
  char16_t storage[5];
  std::memset(storage, 0xEE, sizeof storage);
  EXPECT_EQ(nStoreFixedForm({&text, kTypeString, 0, &context, &error}, storage, CValueType(16, 4)), kStoreTruncated);
  EXPECT_EQ(std::u16string(storage, 5), std::u16string(u"ABCD\0", 5));
  EXPECT_EQ(error.nCode, 1172u);
}

// An assignment hands its context to the store: the cut is reported as
// warning 1172 only when the context reports warnings, and stored either way.
TEST(FixedStores, AssignmentCutsWithTheWarningOfItsContext) {
  for (bool bReport : {false, true}) {
    CExecContext context;
    context.m_bReportWarnings = bReport;
    CXError error;
    CStackEntry source;
    source.SetEmpty();
    source.SetString(Wide(u"ABCDEF"));
    // Exactly the declared length, as code 22 writes no terminator.
    uint8_t storage[4];
    ASSERT_TRUE(bAssignToStorage(source, storage, CValueType(22, 4), nullptr, &context, &error));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), 4), "ABCD");
    EXPECT_EQ(error.nCode, bReport ? 1172u : 0u);
    // The entry holds a reference on its string, which is given back before the next round.
    source.Clear(nullptr);
  }
}

TEST(FixedStores, VariableFormsReplaceTheHeldString) {
  CRefString first = Wide(u"old");
  CRefString second = Wide(u"new text");
  // Must start as null, because a store releases the string held before it.
  uint8_t storage[sizeof(void*)] = {};
  const CValueType type(kTypeString, 0);
  ASSERT_EQ(nStoreWideString({&first, kTypeString}, storage, type), kStoreDone);
  ASSERT_EQ(nStoreWideString({&second, kTypeString}, storage, type), kStoreDone);
  const auto* pText = LoadStorage<const char16_t*>(storage);
  EXPECT_EQ(std::u16string(pText, 8), u"new text");
  // A count of 1 means that only the local variable still refers to the string.
  EXPECT_EQ(first.nRefCount(), 1) << "the first string's stored reference was released";
  FreeStorageForType(type, storage);
}

TEST(FixedStores, CharactersAndNumerics) {
  CRefString text = Wide(u"Zz");
  uint8_t narrow = 0;
  ASSERT_TRUE(bStoreChar({&text, kTypeString}, &narrow));
  EXPECT_EQ(narrow, 'Z');
  uint8_t wide[2] = {};
  CRefString euro = Wide(u"\u20ac");
  ASSERT_TRUE(bStoreWideChar({&euro, kTypeString}, wide));
  // Puts the two bytes together with the low one first, as the character is stored.
  EXPECT_EQ(wide[0] | (wide[1] << 8), 0x20ac);

  // A packed numeric of 5 digits with 2 decimals, then back as text.
  const CValueType numeric(kTypeNumeric, 2 | (5 << 8));
  uint8_t packed[18] = {};
  CRefString number = Wide(u"-123.45");
  // The type's second argument is 2 + 5 * 256 = 1282, with the decimals in the low byte and the
  // digits in the next. The number -123.45 uses all five digits.
  ASSERT_TRUE(bStoreNumeric({&number, kTypeString}, packed, numeric));
  std::u16string shown;
  ASSERT_TRUE(FormatPackedNumeric(packed, numeric, &shown));
  EXPECT_EQ(shown, u"-123.45");
}

TEST(FixedStores, ZeroBasedIndexes) {
  const struct {
    int32_t nIndex;
    int32_t nExpected;
  } cases[] = {{-1, 0}, {1, 0}, {7, 6}, {0, -1}, {-2, -1}};
  // A positive index goes down by one, so 7 gives 6, and -1 means the first element. Zero and
  // other negative values give -1 together with error 1129.
  for (const auto& c : cases) {
    CXError error;
    EXPECT_EQ(nToZeroBasedIndex(c.nIndex, &error), c.nExpected) << c.nIndex;
    EXPECT_EQ(error.bIsError() ? error.nCode : 0u, c.nExpected < 0 ? 1129u : 0u) << c.nIndex;
  }
}

TEST(FixedStores, IndexedStringsGrowTheList) {
  CStringList list;
  CRefString text = Wide(u"third");
  // Index 3 counts from one, so an empty list grows to three strings and the text goes into the
  // last.
  ASSERT_TRUE(bSetIndexedString({&text, kTypeString}, list, 3));
  EXPECT_EQ(list.size(), 3u);
  CStackEntry entry;
  ASSERT_TRUE(bGetIndexedString(&entry, list, 3, nullptr));
  EXPECT_EQ(entry.nKind(), kTypeString);
  EXPECT_EQ(std::u16string(static_cast<const CRefString*>(entry.pValue())->pszGet()), u"third");
  // The entry holds its own reference: released before the entry is reused.
  entry.Clear(nullptr);
  // One reference belongs to the local variable, the other to the list.
  EXPECT_EQ(text.nRefCount(), 2) << "the list's reference remains";
  ASSERT_TRUE(bGetIndexedString(&entry, list, 5, nullptr));
  EXPECT_EQ(list.size(), 5u) << "reading past the end extends the list";
  EXPECT_TRUE(static_cast<const CRefString*>(entry.pValue())->bIsNull());
  entry.Clear(nullptr);
  ASSERT_TRUE(bGetIndexedString(&entry, list, -1, nullptr));
  EXPECT_TRUE(static_cast<const CRefString*>(entry.pValue())->bIsNull()) << "-1 is the first string";
  entry.Clear(nullptr);
  CXError error;
  // The index 0 is refused here too, with the same error as in the plain conversion.
  EXPECT_FALSE(bSetIndexedString({&text, kTypeString, 0, nullptr, &error}, list, 0));
  EXPECT_EQ(error.nCode, 1129u);
}

}  // namespace
