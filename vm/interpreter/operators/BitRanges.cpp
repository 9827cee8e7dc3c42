/*
 * Turns the numbers an instruction finds on the stack into a range of bits, and cuts such a range
 * out of a slot in place. BuildBitRange pops one or two numbers depending on the kind and converts
 * 1-based positions into 0-based first and last bits, both inclusive, in the caller's CBitRange.
 * bExtract then applies the mask of those two bits.
 */
#include "vm/interpreter/operators/BitRanges.h"

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/accessnodes/BitRangeNode.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// How many numbers a kind pops; 0 for a kind this engine does not know.
uint32_t nNumbersOf(uint8_t nKind) noexcept {
  switch (nKind) {
    case kBitRangeOne:
    case kBitRangeToEnd:
    case kBitRangeFirst:
      return 1;
    case kBitRangeStartLength:
    case kBitRangeStartEnd:
    case kBitRangeUnit:
      return 2;
    default:
      return 0;
  }
}

// The width in bits of a unit code; 0 for a code this engine does not know.
int64_t nUnitBits(int32_t nUnit) noexcept {
  switch (nUnit) {
    case kBitUnit8:
      return 8;
    case kBitUnit16:
      return 16;
    case kBitUnit32:
      return 32;
    default:
      return 0;
  }
}

}  // namespace

uint64_t CBitRange::nMask() const noexcept { return nBitRangeMask(m_nFirst, m_nLast); }

bool CBitRange::bExtract(CStackEntry* pSlot, CExecContext* pContext, CXError* pError) const noexcept {
  // Extracting into a separate slot leaves the source untouched on failure; its old value is
  // released only once the bits are there.
  CStackEntry bits;
  if (!bExtractBits(*pSlot, nMask(), m_nFirst, &bits, pContext, pError)) return false;
  ClearIfOwned(pContext, *pSlot);
  pSlot->Move(bits);
  return true;
}

CBitRange* BuildBitRange(CExecContext* p, uint8_t nKind, uint32_t nBelow, CBitRange* pOut) noexcept {
  const uint32_t nCount = nNumbersOf(nKind);
  if (nCount == 0) {
    ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), kPlaceBitRangeKind);
    return nullptr;
  }
  // nBelow is the number of slots that must remain under the numbers. The sum is made in 64 bits
  // so it cannot wrap.
  if (!p->bRunHolds(uint64_t(nCount) + nBelow)) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return nullptr;
  }
  // The last number pushed is on top: b, l or the unit code.
  int32_t anNumbers[2] = {0, 0};
  bool bRead = true;
  for (uint32_t i = nCount; i-- > 0;) {
    // The read stands left of the && so that it happens for every number, and each is popped even
    // after one has failed.
    bRead = p->bGetInt32At(0, &anNumbers[i]) && bRead;
    p->Pop();
  }
  if (!bRead) return nullptr;
  // Widened so that the sums and products below cannot overflow for any 32-bit input.
  const int64_t n = anNumbers[0];
  const int64_t m = anNumbers[1];
  switch (nKind) {
    case kBitRangeOne:
      *pOut = CBitRange(n - 1, n - 1);
      return pOut;
    case kBitRangeToEnd:
      *pOut = CBitRange(n - 1, 63);
      return pOut;
    case kBitRangeFirst:
      *pOut = CBitRange(0, n - 1);
      return pOut;
    // Start 5 with length 3 gives bits 4 to 6, the same as start 5 with end 7 in the next case.
    case kBitRangeStartLength:
      *pOut = CBitRange(n - 1, n + m - 2);
      return pOut;
    case kBitRangeStartEnd:
      *pOut = CBitRange(n - 1, m - 1);
      return pOut;
    // Only kBitRangeUnit arrives here, unknown kinds having been refused above. The second unit of
    // 16 bits gives bits 16 to 31.
    default: {
      const int64_t nBits = nUnitBits(int32_t(m));
      if (nBits == 0) {
        ReportNewFeature(&p->m_clError, nRunningCodeVersion(p), kPlaceBitRangeUnit);
        return nullptr;
      }
      *pOut = CBitRange((n - 1) * nBits, n * nBits - 1);
      return pOut;
    }
  }
}
