#pragma once
// Copies between native addresses that the language gives, allowed only
// inside blocks the machine knows: blocks it handed to native code or that
// its owners registered. Anything else is refused, never touched.
#include <cstddef>
#include <cstdint>

class CXError;
class IValueInterface;

// Registers a block (false when no memory is left) and forgets it; a
// forgotten block releases the object attached to it.
bool bRegisterKnownBlock(const void* pBlock, size_t nBytes) noexcept;
void UnregisterKnownBlock(const void* pBlock) noexcept;
// Attaches a counted object to the known block that starts at pBlock, which
// takes the caller's reference; false (the reference still the caller's)
// when no known block starts there or the block already holds one.
bool bAttachToKnownBlock(const void* pBlock, IValueInterface* pAttached) noexcept;
// Whether [p, p + n) lies inside one known block.
bool bInKnownBlock(uintptr_t nAddress, size_t nBytes) noexcept;

// Moves n bytes (overlap allowed); error 2702 when the source, 2703 when
// the destination lies outside the known blocks. Nothing for 0 bytes.
void CopyMemoryChecked(uintptr_t nDestination, uintptr_t nSource, uint32_t nBytes, CXError* pError) noexcept;
