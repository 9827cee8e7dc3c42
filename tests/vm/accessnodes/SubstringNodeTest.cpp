/*
 * Checks a node that presents part of another variable's text as a variable of its own, for
 * reading and for writing. TextVariable supplies the parent text, pCreate builds a node on it from
 * a mode and two positions, and Text reads either of them back as a plain string. Writes go
 * through the node but are checked on the parent, since that is where the change must land.
 */
#include <gtest/gtest.h>

#include "vm/accessnodes/SubstringNode.h"
#include "vm/storage/StorageValues.h"

namespace {

// A wide-string variable with its own storage.
struct TextVariable {
  explicit TextVariable(const char16_t* pszText) : p(pAllocVariable(CValueType(16, 0), storage, nullptr, 0)) {
    p->bInitVariable(0, nullptr, nullptr);
    Set(pszText);
  }
  ~TextVariable() {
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
  // Declared before p because members are initialised in declaration order: p is built over these
  // bytes, so zeroing them afterwards would wipe the variable.
  alignas(8) uint8_t storage[32] = {};
  CVariable* p;
};

std::u16string Text(CVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  CRefString text;
  entry.nToRefString(&text, 0);
  entry.Clear(nullptr);
  // The null test matters because a u16string cannot be built from a null pointer.
  return std::u16string(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
}

TEST(SubstringNode, ReadsEachMode) {
  struct Case {
    int32_t nMode, nFirst, nSecond;
    const char16_t* pszExpected;
  };
  // Positions count from 1, so in "abcdef" Mid 2, 3 gives "bcd" and Between 2, 4 gives the same,
  // its end included. Lengths past the end are cut, and a reversed range is empty.
  const Case cases[] = {
      {kSubstringChar, 2, -1, u"b"},     {kSubstringChar, 0, -1, u""},     {kSubstringChar, 9, -1, u""},
      {kSubstringFrom, 4, -1, u"def"},   {kSubstringFrom, -3, -1, u"abcdef"},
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
  // The new text need not match the length replaced: Mid 2, 2 on "abcd" takes out "bc" and gives
  // "aXYd". Char 0 inserts in front, and Char -1 replaces everything.
  const Case cases[] = {
      {kSubstringChar, 2, -1, u"aXYcd"}, {kSubstringChar, 0, -1, u"XYabcd"}, {kSubstringChar, -1, -1, u"XY"},
      {kSubstringFrom, 3, -1, u"abXY"},  {kSubstringLeft, 1, -1, u"XYbcd"},  {kSubstringMid, 2, 2, u"aXYd"},
      {kSubstringBetween, 1, 3, u"XYd"},
  };
  // A fresh parent for each case, because the write changes it.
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

TEST(SubstringNode, NumberParentIsReadAsTextAndCloneSharesTheParent) {
  int32_t nValue = 12345;
  CVariable* pNumber = pAllocVariable(CValueType(8, 0), &nValue, nullptr, 0);
  CSubstringNode* pNode = CSubstringNode::pCreate(pNumber, kSubstringMid, 2, 3);
  EXPECT_EQ(16, pNode->nGetTypeCode(nullptr));
  EXPECT_EQ(u"234", Text(pNode));
  CVariable* pClone = pNode->pClone();
  // The node and the test's reference to the number go first, so the clone can only read "234" if
  // it holds the parent itself.
  pNode->Release();
  pNumber->Release();
  EXPECT_EQ(u"234", Text(pClone));
  pClone->Release();
}

}  // namespace
