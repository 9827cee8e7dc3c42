/*
 * Covers nodes that stand for a part of a text: one character, the start, the rest, a length or a
 * span. A node is made over a parent variable with a mode and two numbers; reading it yields the
 * part, and writing it changes the parent's text. Wide strings, 8-bit strings, buffers and numbers
 * serve as parents, and the same cutting is tried directly on a stack entry. Stack entries that
 * carry text are cleared after use, and variables free their storage before they are released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "vm/types/accessnodes/SubstringNode.h"
#include "vm/types/values/StringPrimitives.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// A string variable (wide, 8-bit or buffer) with its own storage.
struct TextVariable {
  // The delegated constructor has already made and initialised the variable, so Set can write to
  // it straight away.
  explicit TextVariable(const char16_t* pszText) : TextVariable(16) { Set(pszText); }
  TextVariable(uint16_t nCode, const char* pBytes) : TextVariable(nCode) {
    CRefString text;
    // Code 19 takes zero-terminated 8-bit text; the other code used here, 28, takes raw bytes and
    // needs their length.
    if (nCode == 19) {
      text.nAssignAnsi(pBytes, -1);
    } else {
      text.nAssignBytes(pBytes, int32_t(std::strlen(pBytes)));
    }
    CStackEntry entry;
    entry.SetString(text, nCode);
    EXPECT_TRUE(p->bSetPropriete(entry, nullptr, nullptr, 0));
    entry.Clear(nullptr);
  }
  // storage is declared before p, so it is zeroed before the variable is placed over it and
  // initialised.
  explicit TextVariable(uint16_t nCode) : p(pAllocVariable(CValueType(nCode, 0), storage, nullptr, 0)) {
    p->bInitVariable(0, nullptr, nullptr);
  }
  ~TextVariable() {
    // Has to come before Release, since it is called through p and clears what lies in the
    // storage.
    p->FreeVariableStorage();
    p->Release();
  }
  void Set(const char16_t* pszText) {
    CRefString text;
    text.nAssignWideZ(pszText);
    CStackEntry entry;
    entry.SetString(text, 16);
    EXPECT_TRUE(p->bSetPropriete(entry, nullptr, nullptr, 0));
    entry.Clear(nullptr);
  }
  alignas(8) uint8_t storage[32] = {};
  CVariable* p;
};

// The value's code and its bytes.
std::pair<uint16_t, std::string> Bytes(CVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  // The entry's value is viewed as a string handle without conversion, so this helper suits text
  // and buffer values only; the bytes are copied out before Clear.
  const auto& text = *static_cast<const CRefString*>(entry.pValue());
  std::pair<uint16_t, std::string> result(entry.nKind(), std::string(reinterpret_cast<const char*>(text.pBytes()),
                                                                    text.nByteLength()));
  entry.Clear(nullptr);
  return result;
}

std::u16string Text(CVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  CRefString text;
  // Converts whatever the node returned to wide text, so numbers and 8-bit strings could be
  // compared the same way.
  entry.nToRefString(&text, 0);
  entry.Clear(nullptr);
  // A null pointer must not reach the string constructor, so empty text is replaced by a literal.
  return std::u16string(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
}

TEST(SubstringNode, ReadsEachMode) {
  struct Case {
    int32_t nMode, nFirst, nSecond;
    const char16_t* pszExpected;
  };
  // Positions count from 1. In "abcdef", Mid 2,3 takes three characters from b, and Between 2,4
  // includes both ends, so both give "bcd". Lengths past the end are cut: Mid 5,10 gives "ef". The
  // -1 stands in the second number for modes whose cases use only the first.
  const Case cases[] = {
      {kSubstringChar, 2, -1, u"b"},     {kSubstringChar, 0, -1, u""},     {kSubstringChar, 9, -1, u""},
      {kSubstringFrom, 4, -1, u"def"},   {kSubstringFrom, -3, -1, u""},
      {kSubstringLeft, 3, -1, u"abc"},   {kSubstringLeft, 0, -1, u""},     {kSubstringLeft, 99, -1, u"abcdef"},
      {kSubstringMid, 2, 3, u"bcd"},     {kSubstringMid, 5, 10, u"ef"},
      {kSubstringBetween, 2, 4, u"bcd"}, {kSubstringBetween, 4, 2, u""},
  };
  TextVariable parent(u"abcdef");
  for (const Case& c : cases) {
    CSubstringNode* pNode = CSubstringNode::pCreate(parent.p, c.nMode, c.nFirst, c.nSecond);
    EXPECT_EQ(std::u16string(c.pszExpected), Text(pNode)) << c.nMode << " " << c.nFirst << " " << c.nSecond;
    pNode->Release();
  }
}

TEST(SubstringNode, WritesReplaceThePart) {
  struct Case {
    int32_t nMode, nFirst, nSecond;
    const char16_t* pszExpected;
  };
  // The new text need not be as long as the part it replaces: Char 2 turns "abcd" into "aXYcd".
  // Char 0 puts the text in front and removes nothing, while Char -1 replaces the whole text.
  const Case cases[] = {
      {kSubstringChar, 2, -1, u"aXYcd"}, {kSubstringChar, 0, -1, u"XYabcd"}, {kSubstringChar, -1, -1, u"XY"},
      {kSubstringFrom, 3, -1, u"abXY"},  {kSubstringLeft, 1, -1, u"XYbcd"},  {kSubstringMid, 2, 2, u"aXYd"},
      {kSubstringBetween, 1, 3, u"XYd"},
  };
  for (const Case& c : cases) {
    TextVariable parent(u"abcd");
    CSubstringNode* pNode = CSubstringNode::pCreate(parent.p, c.nMode, c.nFirst, c.nSecond);
    CRefString text;
    text.nAssignWideZ(u"XY");
    CStackEntry entry;
    entry.SetString(text, 16);
    EXPECT_TRUE(pNode->bSetPropriete(entry, nullptr, nullptr, 0));
    entry.Clear(nullptr);
    EXPECT_EQ(std::u16string(c.pszExpected), Text(parent.p)) << c.nMode << " " << c.nFirst;
    pNode->Release();
  }
}

TEST(SubstringNode, StartBelowOneFollowsTheCompatibilityOption) {
  TextVariable parent(u"abcdef");
  CSubstringNode* pNode = CSubstringNode::pCreate(parent.p, kSubstringFrom, -3, -1);
  // The node exists already, so the option takes effect at the time of reading. It is shared by
  // the whole program and must be set back, because ReadsEachMode expects an empty text for the
  // same start of -3.
  SetPartStartBelowOneIsOne(true);
  EXPECT_EQ(u"abcdef", Text(pNode));
  SetPartStartBelowOneIsOne(false);
  EXPECT_EQ(u"", Text(pNode));
  pNode->Release();
}

TEST(SubstringNode, EightBitAndBufferPartsKeepTheirKindAndCountBytes) {
  for (uint16_t nCode : {uint16_t(19), uint16_t(28)}) {
    TextVariable parent(nCode, "abcdef");
    CSubstringNode* pNode = CSubstringNode::pCreate(parent.p, kSubstringMid, 2, 3);
    EXPECT_EQ(nCode, pNode->nGetTypeCode(nullptr));
    // The part keeps the parent's code; b, c and d are counted as single bytes.
    EXPECT_EQ(std::make_pair(nCode, std::string("bcd")), Bytes(pNode));
    CRefString replacement;
    replacement.nAssignWideZ(u"XY");
    CStackEntry entry;
    entry.SetString(replacement, 16);
    EXPECT_TRUE(pNode->bSetPropriete(entry, nullptr, nullptr, 0)) << nCode;
    entry.Clear(nullptr);
    const auto written = Bytes(parent.p);
    EXPECT_EQ(nCode, written.first);
    // The exact bytes are compared for 8-bit text only, where the wide "XY" is converted and
    // replaces "bcd"; for the buffer the test checks just the kind.
    if (nCode == 19) EXPECT_EQ("aXYef", written.second);
    pNode->Release();
  }
}

TEST(SubstringNode, WritingIntoANumberAndAskingForAMemberAreRefused) {
  int32_t nValue = 12345;
  CVariable* pNumber = pAllocVariable(CValueType(8, 0), &nValue, nullptr, 0);
  CSubstringNode* pNode = CSubstringNode::pCreate(pNumber, kSubstringChar, 1, -1);
  CStackEntry entry;
  entry.SetInt32(9);
  CXError error;
  EXPECT_FALSE(pNode->bSetPropriete(entry, nullptr, &error, 0));
  EXPECT_EQ(int32_t(kErrSubstringOfValue), error.nCode);
  // The refused write must leave the number as it was.
  EXPECT_EQ(12345, nValue);
  CXError memberError;
  EXPECT_EQ(nullptr, pNode->pFindMember(u"Size", nullptr, &memberError));
  EXPECT_EQ(int32_t(kErrSubstringMember), memberError.nCode);
  pNode->Release();
  pNumber->Release();
}

TEST(SubstringOfEntry, ReplacesTheEntryWithItsPart) {
  CRefString text;
  text.nAssignWideZ(u"abcdef");
  CStackEntry entry;
  entry.SetString(text, 16);
  // The part takes the place of the text in the same entry: characters 2 to 3 of "abcdef" are
  // "bc".
  ASSERT_TRUE(bSubstringOfEntry(&entry, kSubstringBetween, 2, 3, nullptr));
  CRefString part;
  entry.nToRefString(&part, 0);
  EXPECT_EQ(u"bc", std::u16string(part.pszGet(), part.nWideLength()));
  entry.Clear(nullptr);

  // A number is taken as its text.
  entry.SetInt32(4567);
  ASSERT_TRUE(bSubstringOfEntry(&entry, kSubstringLeft, 2, -1, nullptr));
  // The entry began as an integer and ends as a wide string, so its kind changes along with its
  // value.
  EXPECT_EQ(16, entry.nKind());
  entry.nToRefString(&part, 0);
  EXPECT_EQ(u"45", std::u16string(part.pszGet(), part.nWideLength()));
  entry.Clear(nullptr);
}

TEST(SubstringNode, NumberParentIsReadAsTextAndCloneSharesTheParent) {
  int32_t nValue = 12345;
  CVariable* pNumber = pAllocVariable(CValueType(8, 0), &nValue, nullptr, 0);
  CSubstringNode* pNode = CSubstringNode::pCreate(pNumber, kSubstringMid, 2, 3);
  EXPECT_EQ(16, pNode->nGetTypeCode(nullptr));
  // 12345 is read as the text "12345", and three characters from the second are "234".
  EXPECT_EQ(u"234", Text(pNode));
  CVariable* pClone = pNode->pClone();
  pNode->Release();
  pNumber->Release();
  // The node and the test's own hold on the number are both gone, so the clone must keep the
  // parent alive; nValue itself stays on the stack.
  EXPECT_EQ(u"234", Text(pClone));
  pClone->Release();
}

}  // namespace
