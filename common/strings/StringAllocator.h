#pragma once
#include <cstdint>

class CRefString;

// The allocator of every CRefString block. One object serves the whole
// process (the virtual machine's service 13), so a string made in one library
// can be grown or freed in another. Operations are in this fixed order.
class IStringAllocator {
 public:
  // 0: interface level; 2 means callers use operations 4 and 5.
  virtual int32_t nLevel() noexcept = 0;
  // 1, 2: operations 4 and 5 with flags 0.
  virtual int32_t nAllocate(char** ppText, uint32_t nBytes) noexcept = 0;
  virtual int32_t nReallocate(char** ppText, uint32_t nBytes) noexcept = 0;
  // 3: gives a block back (the handle's text pointer).
  virtual void Free(char* pText) noexcept = 0;
  // 4, 5: 0 or 100 (no memory). Flag bit 0 asks for the exact capacity.
  virtual int32_t nAllocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept = 0;
  virtual int32_t nReallocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept = 0;

  // Resizes a string's block to n bytes through this allocator's reallocate
  // operation (the text is kept up to n bytes). A null or shared handle
  // first gets a block of its own. 0, 100 or 108 (n above the longest text).
  int32_t nRealloc(CRefString* pString, uint32_t nBytes) noexcept;

 protected:
  ~IStringAllocator() = default;
};

constexpr uint32_t kAllocExact = 1;

// Binds this library's copy to the process's allocator (null restores the
// plain heap allocator used until a library is attached). Its level is asked
// here, once, to pick the pair of operations the string code calls.
void BindStringAllocator(IStringAllocator* pAllocator) noexcept;
IStringAllocator* pBoundStringAllocator() noexcept;
// Allocate and reallocate with flags 0 through the bound allocator's pair.
int32_t nAllocateBoundBlock(char** ppText, uint32_t nBytes) noexcept;
int32_t nReallocateBoundBlock(char** ppText, uint32_t nBytes) noexcept;
