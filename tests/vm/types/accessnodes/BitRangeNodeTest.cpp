/*
 * Checks that a range of bits in an integer can be read and written through a node laid over the
 * integer's variable. Each test puts a variable over a plain C++ integer, makes a node for a first
 * and last bit, both inclusive, and then goes through the node. Reads come back in a stack entry
 * and are compared as 64-bit numbers, while writes are checked in the integer itself. The integer
 * must outlive its variable and the nodes over it.
 */
#include <gtest/gtest.h>

#include "vm/types/accessnodes/BitRangeNode.h"

namespace {

// An integer variable over local storage.
template <class T>
struct IntegerVariable {
  // The type code follows the width of T, 8 for four bytes and 9 otherwise. nValue is declared
  // before p, so it already holds n when its address is handed over.
  explicit IntegerVariable(T n) : nValue(n), p(pAllocVariable(CValueType(sizeof(T) == 4 ? 8 : 9, 0), &nValue, nullptr, 0)) {}
  ~IntegerVariable() { p->Release(); }
  T nValue;
  CVariable* p;
};

int64_t Read(CVariable* pNode) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pNode->bGetPropriete(&entry, nullptr, nullptr, 0));
  // Kind 8 is widened with its sign, so a 32-bit -1 compares equal to the expected -1.
  return entry.nKind() == 8 ? entry.Get<int32_t>() : entry.Get<int64_t>();
}

void Write(CVariable* pNode, int64_t n) {
  CStackEntry entry;
  entry.SetInt64(n);
  EXPECT_TRUE(pNode->bSetPropriete(entry, nullptr, nullptr, 0));
}

TEST(BitRangeNode, ReadsBitsOf32And64BitIntegers) {
  struct Case {
    int64_t nValue;
    bool b64;
    int64_t nStart, nEnd, nExpected;
  };
  const Case cases[] = {
      {0x1234, false, 0, 3, 4},
      {0x1234, false, 4, 7, 3},
      {-1, false, 31, 31, -1},  // the 32-bit read carries the sign
      {-1, true, 31, 31, 1},
      {0x1234, false, 7, 4, 0},  // end before start: empty mask
      {-1, true, 0, 63, -1},     // the whole 64 bits: no shift by 64
      {INT64_MIN, true, 63, 63, 1},
      {-1, true, 60, 70, 0xF},  // cut at bit 63
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nValue << " bits " << c.nStart << ".." << c.nEnd);
    int64_t nRead;
    if (c.b64) {
      IntegerVariable<int64_t> parent(c.nValue);
      CBitRangeNode* pNode = CBitRangeNode::pCreate(parent.p, c.nStart, c.nEnd);
      nRead = Read(pNode);
      pNode->Release();
    } else {
      IntegerVariable<int32_t> parent(int32_t(c.nValue));
      CBitRangeNode* pNode = CBitRangeNode::pCreate(parent.p, c.nStart, c.nEnd);
      nRead = Read(pNode);
      pNode->Release();
    }
    EXPECT_EQ(c.nExpected, nRead);
  }
}

TEST(BitRangeNode, WritesReplaceOnlyTheRange) {
  IntegerVariable<int32_t> narrow(0x1234);
  CBitRangeNode* pNode = CBitRangeNode::pCreate(narrow.p, 4, 7);
  // Bits 4 to 7 of 0x1234 hold 3; putting 0xF there gives 0x12F4, with the digits on both sides
  // kept.
  Write(pNode, 0xF);
  EXPECT_EQ(0x12F4, narrow.nValue);
  pNode->Release();

  IntegerVariable<int32_t> unchanged(0x1234);
  pNode = CBitRangeNode::pCreate(unchanged.p, 7, 4);
  Write(pNode, 0xFF);
  EXPECT_EQ(0x1234, unchanged.nValue);
  pNode->Release();

  IntegerVariable<int64_t> wide(0);
  pNode = CBitRangeNode::pCreate(wide.p, 0, 63);
  Write(pNode, -2);
  EXPECT_EQ(-2, wide.nValue);
  pNode->Release();

  IntegerVariable<int64_t> high(0);
  pNode = CBitRangeNode::pCreate(high.p, 62, 63);
  // The value is moved up to bit 62, so 3 sets the two highest bits.
  Write(pNode, 3);
  EXPECT_EQ(int64_t(0xC000000000000000ull), high.nValue);
  pNode->Release();
}

TEST(BitRangeNode, CloneReadsTheSameBitsAndKeepsTheParent) {
  auto* pParent = new IntegerVariable<int32_t>(0x1234);
  CBitRangeNode* pNode = CBitRangeNode::pCreate(pParent->p, 8, 15);
  CVariable* pClone = pNode->pClone();
  // The first node goes before the clone is used, so the clone has to work without it.
  pNode->Release();
  EXPECT_EQ(kNodeKindBitRange, pClone->nKind());
  EXPECT_EQ(8, pClone->nGetTypeCode(nullptr));
  EXPECT_EQ(0x12, Read(pClone));
  Write(pClone, 0xAB);
  EXPECT_EQ(0xAB34, pParent->nValue);
  pClone->Release();
  delete pParent;
}

}  // namespace
