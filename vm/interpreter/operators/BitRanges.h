#pragma once
// Ranges of bits of an integer named by byte code: the kind of range and
// the numbers on the stack give the first and the last bit (0-based); the
// range reads those bits from a value.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// Range kinds of the bitwise instruction (positions count from 1).
enum : uint8_t {
  kBitRangeOne = 1,          // n: bit n
  kBitRangeToEnd = 2,        // n: from bit n to the end
  kBitRangeFirst = 3,        // n: the first n bits
  kBitRangeStartLength = 4,  // a, then length l
  kBitRangeStartEnd = 5,     // a, then b
  kBitRangeUnit = 7,         // n, then a unit code: the n-th unit
};
// Unit codes of kBitRangeUnit.
enum : int32_t {
  kBitUnit8 = 6,
  kBitUnit16 = 7,
  kBitUnit32 = 8,
};
// Places reported for code newer than the engine.
enum : uint32_t {
  kPlaceBitRangeKind = 46,
  kPlaceBitRangeUnit = 47,
};

class CBitRange {
 public:
  CBitRange() noexcept = default;
  CBitRange(int64_t nFirst, int64_t nLast) noexcept : m_nFirst(nFirst), m_nLast(nLast) {}

  int64_t nFirst() const noexcept { return m_nFirst; }
  int64_t nLast() const noexcept { return m_nLast; }
  // The bits first to last (none when last < first), cut at bit 63.
  uint64_t nMask() const noexcept;
  // Replaces the slot by the range's bits of its value: a 32-bit integer
  // (code 8) gives a 32-bit result shifted arithmetically, any other value
  // converted to 64 bits a 64-bit result. False with the error set when
  // the value does not convert (the slot unchanged).
  bool bExtract(CStackEntry* pSlot, CExecContext* pContext, CXError* pError) const noexcept;

 private:
  int64_t m_nFirst = 0;
  int64_t m_nLast = -1;
};

// Pops the numbers of a range kind (the last pushed first) and makes the
// range in *pOut; answers pOut. Null with the error in the context's error
// object: a number that does not read as a 32-bit integer, or a kind or
// unit this engine does not know (code newer than the engine, places 46
// and 47). Every number of a known kind is popped in every case. The
// running frame must hold the numbers and the nBelow slots under them,
// else nothing is popped and the error is 1001.
CBitRange* BuildBitRange(CExecContext* pContext, uint8_t nKind, uint32_t nBelow, CBitRange* pOut) noexcept;
