/*
 * Presents a run of bits of another variable as a variable of its own. A node stores no value,
 * just a counted reference on the parent, the mask and the start bit: a read fetches the parent's
 * value and extracts from it, a write fetches, merges and stores it back. Both take a 32-bit path
 * when the parent's value has kind 8 and a 64-bit path otherwise. Nodes are built in pool blocks
 * and go back there through DeleteThis.
 */
#include "vm/types/accessnodes/BitRangeNode.h"

#include <new>

#include "vm/types/pools/ThreadPools.h"
#include "vm/types/sequences/EntryIntegers.h"

namespace {

// Shifts that treat a count of 64 or more as shifting everything out. A
// negative count (a range starting before bit 0, whose mask is empty)
// shifts nothing.
uint64_t ShiftLeft(uint64_t n, int64_t nBy) { return nBy >= 64 ? 0 : n << (nBy < 0 ? 0 : nBy); }
uint64_t ShiftRight(uint64_t n, int64_t nBy) { return nBy >= 64 ? 0 : n >> (nBy < 0 ? 0 : nBy); }
uint32_t ShiftLeft32(uint32_t n, int64_t nBy) { return nBy >= 32 ? 0 : n << (nBy < 0 ? 0 : nBy); }
// A count of 31 already fills the result with the sign bit, and a larger one would be undefined
// for 32 bits.
int32_t ShiftRightArithmetic32(int32_t n, int64_t nBy) { return n >> (nBy >= 32 ? 31 : nBy < 0 ? 0 : nBy); }

}  // namespace

// Bits 4 to 7 have width 4, so 0xF shifted by 4 gives 0xF0. For 60 to 70 the width is 11 and the
// bits shifted past 63 drop out, leaving the top four.
uint64_t nBitRangeMask(int64_t nStart, int64_t nEnd) noexcept {
  if (nEnd < nStart || nStart < 0 || nStart > 63) return 0;
  const int64_t nWidth = nEnd - nStart + 1;
  // A width of 64 or more needs its own case, as shifting a 64-bit one by 64 is undefined.
  const uint64_t nBits = nWidth >= 64 ? ~uint64_t(0) : (uint64_t(1) << nWidth) - 1;
  return nBits << nStart;
}

bool bExtractBits(const CStackEntry& value, uint64_t nMask, int64_t nStart, CStackEntry* pOut, CExecContext* pContext,
                  CXError* pError) noexcept {
  if (value.nKind() == 8) {
    // The 32-bit form shifts arithmetically: the top bit of a range ending
    // at bit 31 carries the sign.
    const int32_t nMasked = int32_t(uint32_t(nMask) & value.Get<uint32_t>());
    // Bits 4 to 7 of 0xAB give 10, but bits 28 to 31 of 0xF0000000 give -1.
    pOut->SetInt32(ShiftRightArithmetic32(nMasked, nStart));
    return true;
  }
  int64_t n = 0;
  if (!bEntryToInt64(value, &n, pContext, pError)) return false;
  // This shift is unsigned, so bits 60 to 63 of -1 give 15 here, not -1.
  pOut->SetInt64(int64_t(ShiftRight(nMask & uint64_t(n), nStart)));
  return true;
}

CBitRangeNode::CBitRangeNode(IVariable* pParent, uint64_t nMask, int64_t nStart) noexcept
    : CVariable(0, CValueType(8, 0), nullptr, nullptr), m_pParentVariable(pParent), m_nMask(nMask), m_nStart(nStart) {
  m_pParentVariable->AddRef();
}

CBitRangeNode::~CBitRangeNode() { m_pParentVariable->Release(); }

CBitRangeNode* CBitRangeNode::pCreate(IVariable* pParent, int64_t nStart, int64_t nEnd) noexcept {
  void* pBlock = pPoolTake(kPooledBitRangeNode, sizeof(CBitRangeNode));
  // The parent gains its reference in the constructor, so a failed pool request leaves its count
  // unchanged.
  return pBlock ? new (pBlock) CBitRangeNode(pParent, nBitRangeMask(nStart, nEnd), nStart) : nullptr;
}

// The copy refers to the same parent, so writes through either node reach the same variable.
CVariable* CBitRangeNode::pClone() noexcept {
  void* pBlock = pPoolTake(kPooledBitRangeNode, sizeof(CBitRangeNode));
  return pBlock ? new (pBlock) CBitRangeNode(m_pParentVariable, m_nMask, m_nStart) : nullptr;
}

// The destructor runs explicitly because the node was placed in a pool block; without bFree the
// caller keeps that memory.
void CBitRangeNode::DeleteThis(bool bFree) noexcept {
  this->~CBitRangeNode();
  if (bFree) PoolGive(kPooledBitRangeNode, this);
}

bool CBitRangeNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!m_pParentVariable->bGetPropriete(&value, pContext, pError, 0)) return false;
  const bool bOk = bExtractBits(value, m_nMask, m_nStart, pOut, pContext, pError);
  // The fetched value is cleared whether or not the extraction succeeded.
  value.Clear(pContext);
  return bOk;
}

bool CBitRangeNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                  uint32_t) noexcept {
  CStackEntry current;
  current.SetEmpty();
  if (!m_pParentVariable->bGetPropriete(&current, pContext, pError, 0)) return false;
  bool bOk;
  if (current.nKind() == 8) {
    int32_t nAssigned = 0;
    bOk = bEntryToInt32(source, &nAssigned, pContext, pError);
    const uint32_t nMask = uint32_t(m_nMask);
    // Writing 3 to bits 4 to 7 of 0xAB gives 0x30 | 0x0B = 0x3B. Writing 0x1F gives 0xFB, as the
    // mask cuts what does not fit the range.
    current.Put<uint32_t>((nMask & ShiftLeft32(uint32_t(nAssigned), m_nStart)) |
                          (current.Get<uint32_t>() & ~nMask));
  } else {
    int64_t nAssigned = 0;
    bOk = bEntryToInt64(source, &nAssigned, pContext, pError);
    current.Put<uint64_t>((m_nMask & ShiftLeft(uint64_t(nAssigned), m_nStart)) |
                          (current.Get<uint64_t>() & ~m_nMask));
  }
  // The merge touched a local copy only, so a source that does not convert leaves the parent
  // unwritten.
  bOk = bOk && m_pParentVariable->bSetPropriete(current, pContext, pError, 0);
  current.Clear(pContext);
  return bOk;
}
