#pragma once
// Local memory blocks (LocalAlloc and its family): what the clipboard holds
// and hands out. A block's handle is its address; unknown handles fail with
// error 6 instead of touching memory.
#include <cstddef>
#include <cstdint>

#include "platform/Export.h"

namespace platform {

inline constexpr uint32_t LMEM_FIXED = 0x0000;
inline constexpr uint32_t LMEM_MOVEABLE = 0x0002;
inline constexpr uint32_t LMEM_ZEROINIT = 0x0040;

using LocalBlock = void*;

// Null (error 8) when the memory is not there.
KP_PLATFORM_API LocalBlock LocalAlloc(uint32_t flags, size_t size) noexcept;
// Answers null on success, the block itself on failure (as the device does).
KP_PLATFORM_API LocalBlock LocalFree(LocalBlock block) noexcept;
KP_PLATFORM_API LocalBlock LocalReAlloc(LocalBlock block, size_t size, uint32_t flags) noexcept;
KP_PLATFORM_API size_t LocalSize(LocalBlock block) noexcept;
// Fixed blocks: lock and unlock answer the block's address and true.
KP_PLATFORM_API void* LocalLock(LocalBlock block) noexcept;
KP_PLATFORM_API bool LocalUnlock(LocalBlock block) noexcept;
KP_PLATFORM_API bool IsLocalBlock(LocalBlock block) noexcept;

}  // namespace platform
