#pragma once
#include <cstdint>

#include "platform/Export.h"

namespace platform {

// A per-thread slot: every thread sees its own value, null at first.
using ThreadSlot = uint32_t;
inline constexpr ThreadSlot kNoThreadSlot = 0xFFFFFFFFu;

// Runs when a thread that holds a non-null value ends, with that value; also
// for threads that this layer did not start.
using ThreadSlotDestructor = void (*)(void* value);

// Error 8 when no slot is left.
KP_PLATFORM_API ThreadSlot AllocateThreadSlot(ThreadSlotDestructor destructor = nullptr) noexcept;
// The values still held are not destroyed. Error 87 for an unknown slot.
KP_PLATFORM_API bool FreeThreadSlot(ThreadSlot slot) noexcept;
// Sets the last error to 0 on success, so a null value can be told from a
// failure (87 for an unknown slot).
KP_PLATFORM_API void* GetThreadSlotValue(ThreadSlot slot) noexcept;
KP_PLATFORM_API bool SetThreadSlotValue(ThreadSlot slot, void* value) noexcept;

// Runs the destructors of the calling thread's values, as at the end of the
// thread; the thread entry of this layer calls it before signalling the end.
void RunThreadSlotDestructors() noexcept;

}  // namespace platform
