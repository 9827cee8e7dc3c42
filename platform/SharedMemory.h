#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Export.h"
#include "platform/Synchronization.h"

namespace platform {

// Named shared memory, seen by every process of the same user. The object is
// closed with CloseObject; the name goes away when the process that created
// it closes its last handle. Errors: 87 an empty name or size 0, 123 a name
// too long for the host, 5 an existing segment that belongs to another user
// or that others may write, 2 (open only) no segment of that name.

// Creates the segment with `size` bytes (zero-filled), or opens an existing
// one (then the last error is 183 and its content is kept; a smaller one is
// grown to `size`).
KP_PLATFORM_API ObjectHandle CreateSharedMemory(std::u16string_view name, uint32_t size) noexcept;
// Opens an existing segment with its present size.
KP_PLATFORM_API ObjectHandle OpenSharedMemory(std::u16string_view name) noexcept;

// The segment's size in bytes (0 with error 6 for a handle that is not one).
KP_PLATFORM_API uint32_t SharedMemorySize(ObjectHandle memory) noexcept;

// Maps the whole segment; the view stays valid after the handle is closed
// until it is unmapped.
KP_PLATFORM_API void* MapSharedMemory(ObjectHandle memory, bool writable) noexcept;
// Error 87 for an address that is not the start of a view.
KP_PLATFORM_API bool UnmapSharedMemory(void* view) noexcept;

}  // namespace platform
