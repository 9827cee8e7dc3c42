#pragma once
// The thunk of native calls: calls a function at an address with a row of
// 32-bit argument words, through libffi and the host's C calling
// convention, and gives back the 64-bit result as two words. Reals and
// structures come back as the host convention returns them, so the result
// kind tells libffi where to find them.
#include <cstddef>
#include <cstdint>

// How the result of a native function comes back.
enum class ENativeResult : uint8_t {
  kWord,       // a 32-bit integer or pointer
  kDoubleWord, // a 64-bit integer
  kReal32,     // a 4-byte real
  kReal64,     // an 8-byte real
  kStructure,  // a structure of the given size, written to pStructure
};

struct SNativeResult {
  uint32_t nLow = 0;
  uint32_t nHigh = 0;
};

// Calls pfn with the n words; for kStructure the callee's structure of
// nStructureSize bytes is written to pStructure. False when libffi refuses
// the call's description (no call is made then).
bool bInvokeNative(void* pfn, const uint32_t* pWords, uint32_t nWords, ENativeResult kind, size_t nStructureSize,
                   void* pStructure, SNativeResult* pResult) noexcept;
