#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// A kernel object (event, semaphore, mutex, thread, process, shared memory)
// shared by every deliverable of the process through its handle. 0 is never a
// handle. Failing calls set the last error (platform/LastError.h).
using ObjectHandle = uint32_t;
inline constexpr ObjectHandle kNoObject = 0;

// Time-outs are in milliseconds; this one never ends.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Wait results: the index of the signalled object (0 for a wait on all),
// the time-out, or a failure (last error set: 6 unknown or unwaitable handle,
// 87 bad count or the same object twice in a wait on all).
inline constexpr uint32_t kWaitTimedOut = 258;
// kWaitAbandoned + index: the object was a mutex whose owning thread ended
// without releasing it; the waiting thread now owns it.
inline constexpr uint32_t kWaitAbandoned = 0x80;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
inline constexpr uint32_t kMaximumWaitObjects = 64;

// Named objects are shared within the process. Creating an object whose name
// exists answers a new handle to the existing object (its initial state and
// counts are ignored) and sets the last error to 183; otherwise the last
// error is 0. A name held by an object of another kind fails with 6.

// Events: a manual-reset event stays set until reset; an auto-reset event
// lets exactly one wait through and resets itself.
KP_PLATFORM_API ObjectHandle CreateEvent(bool manualReset, bool initiallySet,
                                         std::u16string_view name = {}) noexcept;
KP_PLATFORM_API bool SetEvent(ObjectHandle event) noexcept;
KP_PLATFORM_API bool ResetEvent(ObjectHandle event) noexcept;
// Releases the threads waiting at this moment (all of them for a manual-reset
// event, one for an auto-reset event) and leaves the event reset.
KP_PLATFORM_API bool PulseEvent(ObjectHandle event) noexcept;

// Semaphores: each wait takes one count. Errors: 87 when the counts are
// negative, the initial above the maximum or the maximum 0.
KP_PLATFORM_API ObjectHandle CreateSemaphore(int32_t initialCount, int32_t maximumCount,
                                             std::u16string_view name = {}) noexcept;
// Adds `count` (> 0) and answers the previous count. A release past the
// maximum fails with 298 and leaves the count unchanged.
KP_PLATFORM_API bool ReleaseSemaphore(ObjectHandle semaphore, int32_t count,
                                      int32_t* previousCount = nullptr) noexcept;

// Mutexes: owned by one thread at a time, recursively; a wait by the owner
// counts one more entry.
KP_PLATFORM_API ObjectHandle CreateMutex(bool initiallyOwned, std::u16string_view name = {}) noexcept;
// Leaves one entry. Fails with 288 when the calling thread is not the owner.
KP_PLATFORM_API bool ReleaseMutex(ObjectHandle mutex) noexcept;

// Waits until the object is signalled (and takes it: an auto-reset event is
// reset, a semaphore count taken, a mutex owned) or the time-out passes.
// Threads and processes are signalled once they have ended.
KP_PLATFORM_API uint32_t WaitForObject(ObjectHandle object, uint32_t timeoutMs) noexcept;
// Waits for any one of the objects (the lowest signalled index wins) or for
// all of them at once (taken together, only when all are signalled).
KP_PLATFORM_API uint32_t WaitForObjects(uint32_t count, const ObjectHandle* objects, bool waitAll,
                                        uint32_t timeoutMs) noexcept;

// Closes a handle; the object lives on while other handles, a running thread
// or a watched process still hold it. Error 6 for an unknown handle.
KP_PLATFORM_API bool CloseObject(ObjectHandle object) noexcept;

}  // namespace platform
