/*
 * Copies byte code into a new caller-owned buffer and zeroes the guard behind it.
 */
#include "vm/code/codemodules/AcceptedCode.h"

#include <cstring>
#include <new>

std::unique_ptr<uint8_t[]> pAcceptCode(const uint8_t* pCode, uint32_t nSize) noexcept {
  std::unique_ptr<uint8_t[]> pCopy(new (std::nothrow) uint8_t[size_t(nSize) + kCodeGuardBytes]);
  if (!pCopy) return nullptr;
  // With size 0, pCode may be null, which memcpy does not allow.
  if (nSize) std::memcpy(pCopy.get(), pCode, nSize);
  std::memset(pCopy.get() + nSize, 0, kCodeGuardBytes);
  return pCopy;
}
