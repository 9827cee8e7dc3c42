#pragma once
// The arguments of a procedure called with a parameter buffer: a list of
// type codes and the data block that holds the values in that order.
#include <cstddef>
#include <cstdint>

class CExecContext;

struct SParameterBuffer {
  const uint16_t* pTypeCodes = nullptr;  // one per parameter
  uint32_t nParameters = 0;
  const uint8_t* pData = nullptr;
  size_t nDataSize = 0;  // bytes of the data block
};

// The bytes a parameter of the type code takes in the data block: 8 for
// the 64-bit integers and the 8-byte real, 4 for every other code.
size_t nParameterCellSize(uint16_t nTypeCode) noexcept;

// Pushes an empty result slot, one slot per parameter read from its cell
// (unsigned integers of 1 to 4 bytes as type 4; texts as owned copies of
// the wide (16) or 8-bit (19) text the cell points to; codes without a
// reading of their own as the 32-bit cell, type 8), then the count as an
// integer; answers the count. With nothing left pushed: kPushFailed (the
// error in the context) when the stack is full, kPushBufferShort when a
// cell lies past the data block.
enum : int32_t {
  kPushFailed = -1,
  kPushBufferShort = -2,
};
int32_t PushStructureMembers(CExecContext* pContext, const SParameterBuffer& buffer) noexcept;
